// The region scene's main layer on a small target: black for the first
// 0.2 s after entry whatever the world holds, then the world the renderer
// composes.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "physics/support/physics_world.h"
#include "renderer/support/block_tiles.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr unsigned kW = 64;
constexpr unsigned kH = 48;
const sf::Color kBlock(200, 120, 40, 255);

bool Near(sf::Color a, sf::Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class RegionSceneDrawing : public test::PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    world->horizon = 300.0;
    world->region = &region;
    for (int x = 280; x < 340; ++x)
      for (int y = 280; y < 300; ++y) setCell(x, y, blocks.id("stone"));

    test::UseContentHost({kW, kH});
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    gCore->defaultUntexturedShader = untextured;
    gRenderHost.camera = gCore->camera;

    delete gCore->renderSystem->mSpriteShader;
    gCore->renderSystem->mSpriteShader = new Shaders::render_sprite;
    gCore->renderSystem->mSpriteShader->load();

    Renderer& r = *gCore->renderer;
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
    r.mTileRenderer = std::make_unique<test::BlockTiles>(sf::IntRect(8, 8, kW - 16, kH - 16), kBlock);
    r.mFogOfWarEnabled = false;
    r.mDrawBackdrop = false;

    GraphicsSettings settings;
    settings.lighting = false;
    gCore->graphicsSettings = settings;
    gRenderHost.lighting = false;
    gCore->renderTextureManager->createRenderTextures(kW, kH);
    r.mTimeSinceReset = 10.0;

    target = gCore->textureManager->createRenderTexture("scene-target", kW, kH);
    ASSERT_NE(target, nullptr);

    scene = std::make_unique<RegionScene>(nullptr);
    scene->mCameraBounds = world->bounds;
    player = gCore->entitySystem->createEntity().id;
    gCore->entitySystem->getEntity(player).position = {310.0, 300.0};
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
    scene->initCamera();
  }
  void TearDown() override {
    scene.reset();
    gCore->renderTextureManager->destroyRenderTextures();
    gCore->textureManager->destroyRenderTexture(target);
    gCore->renderer->mTileRenderer.reset();
    world->region = nullptr;
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  template <typename Program>
  static void load(std::unique_ptr<Program>& program) {
    program = std::make_unique<Program>();
    program->load();
  }

  // One main-layer frame of dt seconds; the colour at the target's centre.
  sf::Color frame(float dt) {
    {
      RenderContext context(target, "main layer");
      context.clear(sf::Color(0, 0, 255, 255));
      scene->updateCamera(dt);
      scene->drawWorld(dt, context);
    }
    target->getRenderTexture().display();
    return target->getRenderTexture().getTexture().copyToImage().getPixel(kW / 2, kH / 2);
  }

  Region region;
  std::unique_ptr<RegionScene> scene;
  EntityID player;
  RenderTextureFBO* target = nullptr;
};

TEST_F(RegionSceneDrawing, BlackForTheFirstFifthOfASecondThenTheWorld) {
  // Frames of 0.05 s: 0, 0.05, 0.1 and 0.15 are still black.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(frame(0.05f), sf::Color::Black, 2)) << "frame " << i;
  const sf::Color world = frame(0.05f);
  EXPECT_FALSE(Near(world, sf::Color::Black, 8));
  EXPECT_TRUE(Near(world, kBlock, 24)) << static_cast<int>(world.r) << " " << static_cast<int>(world.g) << " "
                                       << static_cast<int>(world.b);
  // The renderer is centred on the player.
  EXPECT_EQ(gCore->renderer->mPlayerPosition, sf::Vector2<double>(310.0, 300.0));
}

}  // namespace
}  // namespace tq
