// Walls read as behind the ground: whole frames of a moss cave drawn with the
// authored block sheet and definitions (built from content/blocks by the block
// tool), the real tile renderers, lighting and programs, at the lowest and the
// highest preset. A wall is at most 60% as bright as the block of its
// material, and on the full path a wall near a light is brighter than the
// same wall in the dark.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>
#include <vector>

#include "blockcontent.h"
#include "renderer/support/entity_systems.h"
#include "renderer/support/gltest.h"
#include "renderer/support/moss_blocks.h"
#include "support/temp_folder.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"
#include "tq/world/world.h"
#include "world/support/installed_world.h"

namespace tq {
namespace {

// 32 x 24 cells of 8 pixels around (300, 300).
constexpr unsigned kW = 256;
constexpr unsigned kH = 192;
constexpr double kCentre = 300.0;

// The cave: moss walls over the whole chunk; a moss block; a hole in the
// walls (open to the sky, the light) far from it.
constexpr int kBlockX = 288;
constexpr int kDarkWallX = 291;
constexpr int kLitWallX = 309;
constexpr int kHoleX = 311;
constexpr int kRow = 300;

class WallsBehind : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::InstallMossBlocks(content, installed, sprites, savedSprites, sheet));
    buildCave();

    test::UseContentHost({kW, kH});
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    gCore->defaultUntexturedShader = untextured;
    gCore->camera->setCentre(kCentre, kCentre);
    gCore->camera->setZoom(1.0f);
    gRenderHost.camera = gCore->camera;

    delete renderSystem().mSpriteShader;
    renderSystem().mSpriteShader = new Shaders::render_sprite;
    renderSystem().mSpriteShader->load();

    Renderer& r = renderer();
    load(r.mToneMapShader);
    load(r.mDropShadowShader);
    load(r.mDistortTextureShader);
    load(r.mSceneCompShader);
    load(r.mSceneComp1bShader);
    load(r.mSceneComp2Shader);
    load(r.mFluidCompositeShader);
    load(r.mApplyLightingShader);
    load(r.mRenderWithMaskShader);
    r.createBlurEffect();
    r.mBlocksTexture = &sheet;
    r.mFogOfWarEnabled = false;
    r.mDrawBackdrop = false;
    // Midday under a bright sky.
    r.mTimeOfDay = 0.5;
    r.mNaturalLight = 1.0f;

    installed.world->region = &region;
    installed.world->bounds = sf::IntRect(256, 511, 256, 256);
    target = gCore->textureManager->createRenderTexture("walls-target", kW, kH);
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    renderer().mTileRenderer.reset();
    renderer().mBlocksTexture = nullptr;
    gCore->renderTextureManager->destroyRenderTextures();
    if (target != nullptr) gCore->textureManager->destroyRenderTexture(target);
    gCore->blockSprites = savedSprites;
    gRenderHost = RenderHost();
    installed.uninstall();
    EntitySystemsTest::TearDown();
  }

  template <typename Program>
  static void load(std::unique_ptr<Program>& program) {
    program = std::make_unique<Program>();
    program->load();
  }

  Renderer& renderer() { return *gCore->renderer; }

  void buildCave() {
    World& world = *installed.world;
    const std::uint16_t wall = installed.blocks.wallId("moss_wall");
    const std::uint16_t moss = installed.blocks.id("moss");
    for (unsigned x = 256; x < 512; ++x)
      for (unsigned y = 256; y < 512; ++y) world.setBackgroundBlock(x, y, Block(wall));
    for (unsigned x = kBlockX; x < kBlockX + 2; ++x)
      for (unsigned y = kRow; y < kRow + 2; ++y) world.setBlock(x, y, Block(moss));
    for (unsigned x = kHoleX; x < kHoleX + 2; ++x)
      for (unsigned y = kRow; y < kRow + 2; ++y) world.setBackgroundBlock(x, y, Block());
  }

  // The preset's settings in force, with a fresh tile renderer and light for
  // them, as the game has them after choosing the preset.
  void usePreset(GraphicsPreset preset) {
    const GraphicsSettings settings = GetPresetGraphicsSettings(preset);

    const GraphicsSettings before = gCore->graphicsSettings;
    gCore->graphicsSettings = settings;
    gRenderHost.legacyRenderer = settings.legacyRenderer;
    gRenderHost.lighting = settings.lighting;
    gRenderHost.distortion = settings.distortion;
    gRenderHost.enableParticles = settings.enableParticles;
    gRenderHost.motionBlur = settings.motionBlur;
    gRenderHost.glow = settings.glow;
    gRenderHost.tileModeFBO = settings.tileModeFBO;
    gRenderHost.resolutionScale = settings.resolutionScale;
    RenderTextureManager& pool = *gCore->renderTextureManager;
    if (pool.isCreated()) pool.destroyRenderTextures();
    pool.createRenderTextures(kW, kH);
    Renderer& r = renderer();
    r.onGraphicsSettingsChanged(before, settings);
    r.mTileRenderer = Renderer::makeTileRenderer(settings, &sheet);
    r.mTileRenderer->initialise();
    r.createLightingManagers();
    // The pool is already made for the target; the tiles are painted afresh
    // on the next update.
    r.mRenderTexturesDirty = false;
    r.mTilesDirty = true;
    r.mRenderEntireWorld = true;
  }

  // A few frames updated and drawn, so that the light has spread; the last.
  sf::Image frames() {
    Renderer& r = renderer();
    for (int i = 0; i < 4; ++i) {
      RenderContext context(target, "frame");
      context.clear(sf::Color::Black);
      r.update(0.25, context);
      r.mTimeSinceReset = 10.0;
      r.draw(context);
    }
    target->getRenderTexture().display();
    return target->getRenderTexture().getTexture().copyToImage();
  }

  // The mean Rec. 601 luminance of the inner 6 x 6 pixels of a cell.
  static double CellLuminance(const sf::Image& image, int cellX, int cellY) {
    const int left = static_cast<int>(kW / 2) + 8 * (cellX - static_cast<int>(kCentre)) + 1;
    const int top = static_cast<int>(kH / 2) - 8 * (cellY - static_cast<int>(kCentre) + 1) + 1;
    double sum = 0.0;
    for (int y = top; y < top + 6; ++y) {
      for (int x = left; x < left + 6; ++x) {
        const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      }
    }
    return sum / 36.0;
  }

  void expectWallDarkerThanBlock(GraphicsPreset preset);

  test::TempFolder content;
  test::InstalledWorld installed;
  BlockSpriteManager sprites;
  BlockSpriteManager* savedSprites = nullptr;
  sf::Texture sheet;
  Region region;
  RenderTextureFBO* target = nullptr;
};

// Each preset from a fresh renderer, as the game starts with it.
void WallsBehind::expectWallDarkerThanBlock(GraphicsPreset preset) {
  usePreset(preset);
  const sf::Image image = frames();
  const double block = CellLuminance(image, kBlockX, kRow);
  const double wall = CellLuminance(image, kDarkWallX, kRow);
  EXPECT_GT(block, 8.0) << "the block is drawn";
  EXPECT_GT(wall, 0.0) << "the wall is drawn";
  EXPECT_LE(wall, 0.6 * block) << "wall " << wall << ", block " << block;
}

TEST_F(WallsBehind, AtTheLowestPresetAWallIsDarkerThanItsBlock) { expectWallDarkerThanBlock(GraphicsPreset::Legacy); }

TEST_F(WallsBehind, AtTheHighestPresetAWallIsDarkerThanItsBlock) { expectWallDarkerThanBlock(GraphicsPreset::High); }

TEST_F(WallsBehind, AtTheHighestPresetAWallNearALightIsBrighterThanInTheDark) {
  usePreset(GraphicsPreset::High);
  const sf::Image image = frames();
  const double lit = CellLuminance(image, kLitWallX, kRow);
  const double dark = CellLuminance(image, kDarkWallX, kRow);
  EXPECT_GT(lit, 1.25 * dark) << "lit " << lit << ", dark " << dark;
}

}  // namespace
}  // namespace tq
