// The light after a preset change or a region's entry, frames stepped
// through the real renderer and tile renderers over a whole 256 x 256 region
// (ground full of small holes and light sources under open sky). The light
// layer of the first frame drawn is already the settled one, and no drawn
// frame shows the light target's clear colour, which would read as full
// light.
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

constexpr unsigned kLightW = 512;
constexpr unsigned kLightH = 384;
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
    ASSERT_NO_FATAL_FAILURE(test::InstallMossBlocks(content, installed, sprites, savedSprites, sheet));
    buildRegion();

    test::UseContentHost({kLightW, kLightH});
    gCore->camera->setCentre(384.0, 350.0);
    gCore->camera->setZoom(0.3f);
    gRenderHost.camera = gCore->camera;

    Renderer& r = renderer();
    r.mBlocksTexture = &sheet;
    r.mFogOfWarEnabled = false;
    r.mDrawBackdrop = false;
    installed.world->region = &region;
    installed.world->bounds = sf::IntRect(256, 511, 256, 256);
    target = gCore->textureManager->createRenderTexture("light-target", kLightW, kLightH);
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

  // Ground with walls up to row 460, open sky above; in the ground, from a
  // fixed seed, one cell in five is open and one in ten has no wall, which
  // makes it a light source. Light from so many small sources takes five
  // passes of the light managers to settle, more than one update's share;
  // the camera looks into the ground, below the sky.
  void buildRegion() {
    World& world = *installed.world;
    const std::uint16_t wall = installed.blocks.wallId("moss_wall");
    const std::uint16_t moss = installed.blocks.id("moss");
    std::uint32_t seed = 44021;
    auto percent = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return ((seed >> 16) & 0x7fff) % 100;
    };
    for (unsigned x = 256; x < 512; ++x) {
      for (unsigned y = 256; y < 460; ++y) {
        if (percent() >= 20) world.setBlock(x, y, Block(moss));
        if (percent() >= 10) world.setBackgroundBlock(x, y, Block(wall));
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
    pool.createRenderTextures(kLightW, kLightH);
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
    pool.createRenderTextures(kLightW, kLightH);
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
// are: 60 a second, or as few as on a software renderer (2 a second: the
// first frame drawn after a change follows its first update).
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
    {"change to High, slow frames", true, GraphicsPreset::Medium, 0.5},
    {"entry at Medium", false, GraphicsPreset::Low, 1.0 / 60.0},
    {"entry at High", false, GraphicsPreset::Medium, 1.0 / 60.0},
    {"entry at High, slow frames", false, GraphicsPreset::Medium, 0.5},
};

// Frames are stepped (no wall time) until three seconds of them have run,
// past the first seconds in which light renders every frame and one
// interval of the slower rendering after them: the last one is the settled
// light. Entering a region, the first update draws: without the whole
// region's light prepared in it, its view would wait for the light of the
// updates after it.
TEST_F(LightAfterChange, FirstDrawnFrameIsTheSettledLight) {
  for (const LightCase& c : kLightCases) {
    SCOPED_TRACE(c.name);
    if (c.presetChange) {
      enterRegion(GraphicsPreset::Legacy);
      for (int i = 0; i < 10; ++i) step(1.0 / 60.0);
      apply(GetPresetGraphicsSettings(c.preset));
    } else {
      enterRegion(c.preset);
      // Long after start-up and any settings change: light renders at its
      // slower pace from the first frame.
      renderer().mTimeSinceReset = 10.0;
    }
    Renderer& r = renderer();
    std::vector<sf::Image> drawn;
    std::vector<int> drawnAt;
    const int frames = static_cast<int>(3.0 / c.frameSeconds);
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
