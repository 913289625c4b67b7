// The light after a preset change or a region's entry, frames stepped
// through the real renderer and tile renderers over a whole 256 x 256 region
// (ground under open sky, caves lit through shafts and through a patch
// without walls). The light layer of the first frame drawn is already the
// settled one, and no drawn frame shows the light target's clear colour,
// which would read as full light.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "blockcontent.h"
#include "renderer/support/entity_systems.h"
#include "renderer/support/gltest.h"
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
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"
#include "tq/world/world.h"
#include "world/support/installed_world.h"

namespace tq {
namespace {

constexpr unsigned kW = 512;
constexpr unsigned kH = 384;
const sf::Color kUnpainted(0, 255, 0, 255);
// A frame's light may differ from the settled one by this much per channel
// (rounding of the blended edges between pictures).
constexpr int kSettledTolerance = 2;

int UnpaintedPixels(const sf::Image& image) {
  int n = 0;
  for (unsigned y = 0; y < image.getSize().y; ++y)
    for (unsigned x = 0; x < image.getSize().x; ++x) n += image.getPixel(x, y).g != 0 ? 1 : 0;
  return n;
}

// The largest difference of one channel between two pictures of one size.
int LargestDifference(const sf::Image& a, const sf::Image& b) {
  int largest = 0;
  for (unsigned y = 0; y < a.getSize().y; ++y)
    for (unsigned x = 0; x < a.getSize().x; ++x) {
      const sf::Color p = a.getPixel(x, y);
      const sf::Color q = b.getPixel(x, y);
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return largest;
}

class LightAfterChange : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    std::vector<velmora::blocks::BlockRow> rows;
    std::string error;
    ASSERT_TRUE(velmora::blocks::ReadBlockTable(VELMORA_CONTENT_DIR "/blocks/blocks.csv", rows, error)) << error;
    ASSERT_TRUE(velmora::blocks::WriteBlockContent(rows, content.path(), error)) << error;
    installed.blocks.define("moss", test::ReadFileBytes(content / "block/moss.block"));
    installed.blocks.define("moss_wall", test::ReadFileBytes(content / "block/moss_wall.block"));
    installed.blocks.fg("moss").wall("moss_wall");
    installed.install();
    sprites.assign(installed.blocks.manager.blockSprites(), installed.blocks.manager.wallSprites());
    savedSprites = gCore->blockSprites;
    gCore->blockSprites = &sprites;
    ASSERT_TRUE(sheet.loadFromFile((content / "texture/blocks.png").string()));
    buildRegion();

    test::UseContentHost({kW, kH});
    gCore->camera->setCentre(300.0, 300.0);
    gCore->camera->setZoom(1.0f);
    gRenderHost.camera = gCore->camera;

    Renderer& r = renderer();
    r.mBlocksTexture = &sheet;
    r.mFogOfWarEnabled = false;
    r.mDrawBackdrop = false;
    installed.world->region = &region;
    installed.world->bounds = sf::IntRect(256, 511, 256, 256);
    target = gCore->textureManager->createRenderTexture("light-target", kW, kH);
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

  Renderer& renderer() { return *gCore->renderer; }

  // Ground with walls up to row 460, open sky above. Three caves cross
  // several sub-chunks: one lit through a shaft up to the sky, one through a
  // patch without walls (open cells there are light sources themselves), one
  // dark; the camera looks at them, below the sky.
  void buildRegion() {
    World& world = *installed.world;
    const std::uint16_t wall = installed.blocks.wallId("moss_wall");
    const std::uint16_t moss = installed.blocks.id("moss");
    for (unsigned x = 256; x < 512; ++x) {
      for (unsigned y = 256; y < 460; ++y) {
        const bool upper = y >= 300 && y < 310 && x > 262 && x < 505;
        const bool lower = y >= 278 && y < 286 && x > 270 && x < 350;
        const bool dark = y >= 318 && y < 324 && x > 330 && x < 380;
        const bool shaft = x >= 300 && x < 304 && y >= 300;
        const bool noWalls = x >= 280 && x < 296 && y >= 286 && y < 300;
        if (!noWalls) world.setBackgroundBlock(x, y, Block(wall));
        if (!upper && !lower && !dark && !shaft && !noWalls) world.setBlock(x, y, Block(moss));
      }
    }
  }

  void apply(const GraphicsSettings& settings) {
    const GraphicsSettings before = gCore->graphicsSettings;
    gCore->graphicsSettings = settings;
    gRenderHost.legacyRenderer = settings.legacyRenderer;
    gRenderHost.lighting = settings.lighting;
    gRenderHost.tileModeFBO = settings.tileModeFBO;
    gRenderHost.resolutionScale = settings.resolutionScale;
    RenderTextureManager& pool = *gCore->renderTextureManager;
    if (pool.isCreated()) pool.destroyRenderTextures();
    pool.createRenderTextures(kW, kH);
    renderer().onGraphicsSettingsChanged(before, settings);
    // The pool is made for the target.
    renderer().mRenderTexturesDirty = false;
  }

  void enterRegion(GraphicsPreset preset) {
    const GraphicsSettings settings = GetPresetGraphicsSettings(preset);
    gCore->graphicsSettings = settings;
    gRenderHost.legacyRenderer = settings.legacyRenderer;
    gRenderHost.lighting = settings.lighting;
    gRenderHost.tileModeFBO = settings.tileModeFBO;
    RenderTextureManager& pool = *gCore->renderTextureManager;
    if (pool.isCreated()) pool.destroyRenderTextures();
    pool.createRenderTextures(kW, kH);
    Renderer& r = renderer();
    r.mTileRenderer = Renderer::makeTileRenderer(settings, &sheet);
    r.mStarted = true;
    if (!fogChunks) {
      FowManager::createChunks();
      r.mOwnsFowChunks = true;
      fogChunks = true;
    }
    r.setUpRegion();
    r.mRenderTexturesDirty = false;
  }

  // The light layer as the composition draws it. The target is cleared to a
  // colour no light picture holds (they keep block light in red, object
  // light in blue and no green), so a cell without a picture is told from a
  // fully lit one.
  sf::Image lightLayer() {
    RenderContext c(target, "light");
    c.pushView(ViewMode::Camera);
    c.clear(kUnpainted);
    renderer().mTileRenderer->draw(c, TileRenderLayer::Lighting, 0);
    c.popView();
    target->getRenderTexture().display();
    return target->getRenderTexture().getTexture().copyToImage();
  }

  void step(double dt) {
    RenderContext context(target, "frame");
    renderer().update(dt, context);
  }

  test::TempFolder content;
  test::InstalledWorld installed;
  BlockSpriteManager sprites;
  BlockSpriteManager* savedSprites = nullptr;
  sf::Texture sheet;
  Region region;
  RenderTextureFBO* target = nullptr;
  bool fogChunks = false;
};

// How the renderer is brought to the lit preset, and how long its frames
// are: 60 a second, and 4 a second as on a slow software renderer, where
// the first drawn frame after a change comes after only two updates.
struct LightCase {
  const char* name;
  bool presetChange;  // from Lowest by the settings; else a region entered at the preset
  GraphicsPreset preset;
  double frameSeconds;
};

const LightCase kLightCases[] = {
    {"change to Medium", true, GraphicsPreset::Low, 1.0 / 60.0},
    {"change to High", true, GraphicsPreset::Medium, 1.0 / 60.0},
    {"change to Highest", true, GraphicsPreset::High, 1.0 / 60.0},
    {"change to High, slow frames", true, GraphicsPreset::Medium, 0.25},
    {"entry at Medium", false, GraphicsPreset::Low, 1.0 / 60.0},
    {"entry at High", false, GraphicsPreset::Medium, 1.0 / 60.0},
    {"entry at High, slow frames", false, GraphicsPreset::Medium, 0.25},
};

// Frames are stepped (no wall time) until six seconds of them have run,
// past the first seconds in which light renders every frame: the last one
// is the settled light.
TEST_F(LightAfterChange, FirstDrawnFrameIsTheSettledLight) {
  for (const LightCase& c : kLightCases) {
    SCOPED_TRACE(c.name);
    if (c.presetChange) {
      enterRegion(GraphicsPreset::Legacy);
      for (int i = 0; i < 10; ++i) step(1.0 / 60.0);
      apply(GetPresetGraphicsSettings(c.preset));
    } else {
      enterRegion(c.preset);
    }
    Renderer& r = renderer();
    std::vector<sf::Image> drawn;
    std::vector<int> drawnAt;
    const int frames = static_cast<int>(6.0 / c.frameSeconds);
    for (int i = 0; i < frames; ++i) {
      step(c.frameSeconds);
      if (r.drawPath() == Renderer::DrawPath::Flush) continue;
      // The first frames and one a second afterwards.
      if (drawn.size() < 3 || i + 1 == frames || i % static_cast<int>(1.0 / c.frameSeconds) == 0) {
        drawn.push_back(lightLayer());
        drawnAt.push_back(i);
      }
    }
    ASSERT_GE(drawn.size(), 2u);
    const sf::Image& settled = drawn.back();
    ASSERT_EQ(UnpaintedPixels(settled), 0) << "the settled light leaves cells unpainted";
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(drawnAt[k]));
      EXPECT_EQ(UnpaintedPixels(drawn[k]), 0);
      EXPECT_LE(LargestDifference(drawn[k], settled), kSettledTolerance);
    }
  }
}
}  // namespace
}  // namespace tq
