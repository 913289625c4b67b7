// The renderer's lighting passes and overlays on small render textures, read
// back by region: lighting over a uniform light, the drop shadow's offset,
// the fog band and the second fog by kind, and the block highlight's stages.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "renderer/support/colour_text.h"
#include "renderer/support/gltest.h"
#include "system/support/core_fixture.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/renderer/overlaydraw.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr int kPassSize = 32;

sf::Image TargetPixels(RenderTextureFBO* fbo) { return fbo->getRenderTexture().getTexture().copyToImage(); }

// Replaces the FBO's pixels by the image's (no blending).
void FillTarget(RenderTextureFBO* fbo, const sf::Image& image) {
  sf::Texture texture;
  texture.loadFromImage(image);
  sf::RenderTexture& rt = fbo->getRenderTexture();
  rt.setActive(true);
  rt.resetGLStates();
  rt.setView(rt.getDefaultView());
  rt.clear(sf::Color::Transparent);
  rt.draw(sf::Sprite(texture), sf::RenderStates(sf::BlendNone));
  rt.display();
}

sf::Image Uniform(sf::Color colour, unsigned size = kPassSize) {
  sf::Image image;
  image.create(size, size, colour);
  return image;
}

bool NearColour(sf::Color a, sf::Color b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

using test::Text;

class RendererPasses : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    test::UseContentHost({kPassSize, kPassSize});
    textured.load();
    gRenderHost.defaultTexturedShader = &textured;
    camera.setCentre(300.0, 300.0);
    gRenderHost.camera = &camera;
    gRenderHost.findImage = [this](ResourceID id) -> ImageResource* {
      if (id == GetResourceID("png/bg/new/fog")) return &fog;
      return nullptr;
    };
    fog.image = std::make_unique<sf::Image>(Uniform(sf::Color::White, 4));
    for (RenderTextureFBO*& fbo : fbos) {
      fbo = textures.createRenderTexture("passes-" + std::to_string(&fbo - fbos), kPassSize, kPassSize);
      ASSERT_NE(fbo, nullptr);
    }
    renderer.mApplyLightingShader = std::make_unique<Shaders::apply_lighting>();
    renderer.mApplyLightingShader->load();
    renderer.mDropShadowShader = std::make_unique<Shaders::render_drop_shadow>();
    renderer.mDropShadowShader->load();
  }
  void TearDown() override {
    for (RenderTextureFBO* fbo : fbos) textures.destroyRenderTexture(fbo);
    gRenderHost = RenderHost();
  }

  RenderTextureFBO* target() { return fbos[0]; }

  Shaders::default_textured textured;
  Camera camera;
  ImageResource fog;
  TextureManager textures;
  RenderTextureFBO* fbos[6] = {};
  Renderer renderer;
};

TEST_F(RendererPasses, LightingReplacesTheLayerByTheLitCopy) {
  gCore->graphicsSettings.lighting = true;
  gCore->graphicsSettings.graphicsLevel = 2;
  renderer.mTimeOfDay = 0.5;
  renderer.mNaturalLight = 1.0f;  // natural light 1
  renderer.mAmbientLight = 0.0f;
  renderer.mMixSkyColour = true;
  renderer.mSkyColour = sf::Color(0, 0, 255, 255);
  RenderTextureFBO* layer = fbos[1];
  RenderTextureFBO* lighting = fbos[2];
  RenderTextureFBO* torch = fbos[3];
  RenderTextureFBO* scratch = fbos[4];
  RenderTextureFBO* emit = fbos[5];
  const sf::Color scene(200, 100, 40, 255);

  enum Call { Foreground, Background, BackgroundEmit, Additive };
  struct Case {
    Call call;
    sf::Color expected;
  };
  const Case cases[] = {
      {Foreground, {100, 50, 20, 255}},       // half light, no sky on the foreground side
      {Background, {0, 0, 255, 255}},         // open sky where no light reaches
      {BackgroundEmit, {200, 100, 40, 255}},  // emissive pixels keep their colour
      {Additive, {100, 50, 20, 255}},         // never the sky
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    FillTarget(layer, Uniform(scene));
    // Half the block light (red), no object light (blue).
    FillTarget(lighting, Uniform(sf::Color(128, 0, 0, 0)));
    FillTarget(torch, Uniform(sf::Color(0, 0, 0, 255)));
    FillTarget(scratch, Uniform(sf::Color::Red));
    FillTarget(emit, Uniform(sf::Color::White));
    RenderContext context(target(), "lighting");
    switch (c.call) {
      case Foreground: renderer.applyLighting(context, true, layer, lighting, torch, scratch, false, nullptr); break;
      case Background: renderer.applyLighting(context, false, layer, lighting, torch, scratch, false, nullptr); break;
      case BackgroundEmit: renderer.applyLighting(context, false, layer, lighting, torch, scratch, true, emit); break;
      case Additive: renderer.applyAdditiveLighting(context, layer, lighting, torch, scratch); break;
    }
    EXPECT_EQ(context.getBoundFBO(), nullptr);
    EXPECT_EQ(context.getBoundShader(), nullptr);
    const sf::Image out = TargetPixels(layer);
    ASSERT_EQ(out.getSize(), sf::Vector2u(kPassSize, kPassSize));
    for (unsigned y : {0u, 13u, kPassSize - 1u})
      for (unsigned x : {0u, 21u, kPassSize - 1u})
        EXPECT_TRUE(NearColour(out.getPixel(x, y), c.expected)) << x << "," << y << " " << Text(out.getPixel(x, y));
  }
}

TEST_F(RendererPasses, DropShadowFallsDownRightOntoTheReceiversOwnPixels) {
  RenderTextureFBO* caster = fbos[1];
  RenderTextureFBO* receiver = fbos[2];
  RenderTextureFBO* scratch = fbos[3];
  sf::Image square = Uniform(sf::Color::Transparent);
  for (unsigned y = 10; y < 14; ++y)
    for (unsigned x = 10; x < 14; ++x) square.setPixel(x, y, sf::Color::Green);
  FillTarget(caster, square);
  sf::Image receiving = Uniform(sf::Color::White);
  for (unsigned x = 0; x < kPassSize; ++x) receiving.setPixel(x, 20, sf::Color::Transparent);  // no pixel of its own
  FillTarget(receiver, receiving);

  {
    RenderContext context(target(), "shadow");
    renderer.applyDropShadow(context, caster, receiver, scratch);
    EXPECT_EQ(context.getBoundFBO(), nullptr);
    EXPECT_EQ(context.getBoundShader(), nullptr);
  }
  const sf::Image out = TargetPixels(receiver);
  struct Case {
    unsigned x, y;
    int grey;  // 255 x (1 - 0.3 x the shadow's weight)
  };
  const Case cases[] = {
      {14, 14, 194},  {15, 15, 194},  // the square two and four pixels up-left: 0.5 + 0.3
      {16, 16, 217},  {17, 17, 217},  // four and six: 0.3 + 0.2
      {18, 18, 240},  // six: 0.2
      {21, 21, 255},  {11, 11, 255},  // under the caster itself
      {8, 8, 255},    {16, 8, 255},   {8, 16, 255},  // up, right only, down only
  };
  for (const Case& c : cases) {
    const sf::Color p = out.getPixel(c.x, c.y);
    EXPECT_TRUE(NearColour(p, sf::Color(c.grey, c.grey, c.grey, 255))) << c.x << "," << c.y << " " << Text(p);
  }
  EXPECT_EQ(out.getPixel(15, 20).a, 0) << "the shadow falls only on the receiver's pixels";
}

TEST_F(RendererPasses, ParticlesAndStreaksDrawInOneCallEach) {
  PhysicsParticleRing ring;
  ring.count = 2;
  ring.slots[0].active = true;
  ring.slots[0].colour = sf::Color::Red;
  ring.slots[0].width = 1.0f;
  ring.slots[0].height = 1.0f;
  ring.slots[0].position = {300.5, 301.0};
  std::vector<PhysicsBullet> bullets(2);
  bullets[0].type = 6;
  bullets[0].previousPosition = {298.5, 299.5};
  bullets[0].velocity = {0.0f, 10.0f};  // streak two blocks up
  bullets[0].inView = true;
  // A dying bullet is not drawn even when marked in view.
  bullets[1] = bullets[0];
  bullets[1].previousPosition = {301.5, 299.5};
  bullets[1].dying = true;

  auto draw = [&](auto&& call) {
    FillTarget(target(), Uniform(sf::Color::Black));
    RenderContext context(target(), "overlays");
    context.pushView(ViewMode::Camera);
    call(context);
    context.popView();
    return context.mDrawCalls;
  };
  EXPECT_EQ(draw([&](RenderContext& c) { renderer.drawPhysicsParticles(c, ring, false, false); }), 1);
  sf::Image out = TargetPixels(target());
  int red = 0;
  for (unsigned y = 0; y < kPassSize; ++y)
    for (unsigned x = 0; x < kPassSize; ++x) red += out.getPixel(x, y) == sf::Color::Red;
  EXPECT_EQ(red, 8 * 8) << "one block-sized quad";
  // The glowing selection without glow colours draws nothing at all; with
  // them, one call even when no particle qualifies.
  EXPECT_EQ(draw([&](RenderContext& c) { renderer.drawPhysicsParticles(c, ring, true, false); }), 0);
  EXPECT_EQ(draw([&](RenderContext& c) { renderer.drawPhysicsParticles(c, ring, true, true); }), 1);

  EXPECT_EQ(draw([&](RenderContext& c) { renderer.drawProjectiles(c, bullets, false); }), 1);
  out = TargetPixels(target());
  // The streak's widest point (world 298.5, 300.5) in the kind's colour.
  EXPECT_TRUE(NearColour(out.getPixel(4, 12), sf::Color(246, 246, 246, 255))) << Text(out.getPixel(4, 12));
  EXPECT_EQ(out.getPixel(28, 12), sf::Color::Black) << "where the dying bullet's streak would be";
  // Kind 8 has no glow; the buffer starts from zero on every call.
  bullets[0].type = 8;
  EXPECT_EQ(draw([&](RenderContext& c) { renderer.drawProjectiles(c, bullets, true); }), 1);
  EXPECT_EQ(renderer.mStreakVertexCount, 0u);
  EXPECT_EQ(TargetPixels(target()).getPixel(4, 12), sf::Color::Black);
}

class FogPasses : public RendererPasses {
 protected:
  void SetUp() override {
    RendererPasses::SetUp();
    world = std::make_unique<World>(WorldWidth, WorldHeight);
    world->region = &region;
    saved = gCore->world;
    gCore->world = world.get();
    renderer.mTime = 0.0;
  }
  void TearDown() override {
    gCore->world = saved;
    RendererPasses::TearDown();
  }
  // The centre pixel after drawing the fog once over a uniform target.
  sf::Color drawOnce(sf::Color background, float offset, std::uint8_t alpha, const sf::RenderStates& states,
                     int* drawCalls = nullptr) {
    FillTarget(target(), Uniform(background));
    {
      RenderContext context(target(), "fog");
      const std::size_t views = context.getViewStackSize();
      renderer.drawFog(context, offset, alpha, states);
      EXPECT_EQ(context.getViewStackSize(), views);
      if (drawCalls) *drawCalls = context.mDrawCalls;
    }
    return TargetPixels(target()).getPixel(kPassSize / 2, kPassSize / 2);
  }

  Region region;
  std::unique_ptr<World> world;
  World* saved = nullptr;
};

TEST_F(FogPasses, DarkUnderTheBandOnlyWellBelowTheFogLine) {
  int calls = 0;
  // Fog line 400: the dark fills rows 256..336 (the camera looks at 300).
  world->fogHeight = 400.0;
  EXPECT_TRUE(NearColour(drawOnce(sf::Color::White, 0.f, 255, sf::RenderStates::Default, &calls), sf::Color::Black));
  EXPECT_EQ(calls, 2);
  // Fog line 320: only the band (rows 256..320; at 300, 44/64 of the way to the fog colour).
  world->fogHeight = 320.0;
  region.attributes.kindB = 9;
  const sf::Color band = drawOnce(sf::Color::White, 0.f, 255, sf::RenderStates::Default, &calls);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(NearColour(band, sf::Color(135, 135, 135, 255))) << Text(band);
  // Fog line 200: nothing over the camera's rows.
  world->fogHeight = 200.0;
  EXPECT_TRUE(NearColour(drawOnce(sf::Color::White, 0.f, 255, sf::RenderStates::Default), sf::Color::White));
}

TEST_F(FogPasses, SecondFogAddsItsKindsColourAtItsKindsAlpha) {
  // The camera's centre row sits 4 blocks under the fog line: 60/64 fog colour.
  world->fogHeight = 304.0;
  const sf::RenderStates additive(sf::BlendAdd);
  for (int kind = 0; kind <= 10; ++kind) {
    SCOPED_TRACE(kind);
    region.attributes.kindB = kind;
    const std::uint8_t alpha = SecondFogAlpha(kind);
    sf::Color expected = sf::Color::Black;
    if (alpha != 0) {
      const sf::Color colour = FogColourOfKind(kind, 255);
      auto channel = [alpha](sf::Uint8 c) { return static_cast<sf::Uint8>(c * (60.0 / 64.0) * alpha / 255.0 + 0.5); };
      expected = sf::Color(channel(colour.r), channel(colour.g), channel(colour.b), 255);
      const sf::Color p = drawOnce(sf::Color::Black, 0.5f, alpha, additive);
      EXPECT_TRUE(NearColour(p, expected, 1)) << Text(p) << " expected " << Text(expected);
    }
  }
  // Kinds 3, 6, 9 add twice what 1, 4, 7 add.
  region.attributes.kindB = 9;
  const sf::Color strong = drawOnce(sf::Color::Black, 0.5f, SecondFogAlpha(9), additive);
  region.attributes.kindB = 7;
  const sf::Color weak = drawOnce(sf::Color::Black, 0.5f, SecondFogAlpha(7), additive);
  EXPECT_GT(strong.r, weak.r);
  EXPECT_EQ(SecondFogAlpha(2), 0);
}

TEST_F(RendererPasses, BlockHighlightDrawsItsStagesSprite) {
  const sf::Color stages[4] = {sf::Color::Red, sf::Color::Green, sf::Color::Blue, sf::Color::Yellow};
  sf::Image sheet = Uniform(sf::Color::Transparent, 64);
  for (int i = 0; i < 4; ++i)
    for (unsigned y = 32; y < 40; ++y)
      for (unsigned x = 32 + 8 * i; x < 40u + 8 * i; ++x) sheet.setPixel(x, y, stages[i]);
  sf::Texture blocks;
  ASSERT_TRUE(blocks.loadFromImage(sheet));
  for (int i = 0; i < 4; ++i) {
    Sprite& stage = renderer.mBlockHighlightSprites[i];
    stage = Sprite(blocks, sf::IntRect(32 + 8 * i, 32, 8, 8));
    stage.setOrigin(0.0f, 8.0f);
    stage.setColor(sf::Color(255, 255, 255, 128));
    stage.setScale(0.125f, 0.125f);
  }
  // Four blocks across the target, eight pixels each: block (301, 300) is
  // right of the centre.
  renderer.mBlockHighlight.x = 301;
  renderer.mBlockHighlight.y = 300;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    renderer.mBlockHighlight.stage = i;
    FillTarget(target(), Uniform(sf::Color::Black));
    {
      RenderContext context(target(), "highlight");
      context.pushView(ViewMode::Camera);
      renderer.drawBlockHighlight(context);
      context.popView();
    }
    const sf::Image out = TargetPixels(target());
    const sf::Color half(stages[i].r / 2, stages[i].g / 2, stages[i].b / 2, 255);
    int covered = 0;
    for (unsigned y = 0; y < kPassSize; ++y)
      for (unsigned x = 0; x < kPassSize; ++x) {
        const sf::Color p = out.getPixel(x, y);
        if (NearColour(p, half)) {
          ++covered;
          EXPECT_TRUE(x >= kPassSize / 2 + kPassSize / 4) << x << "," << y;
        } else {
          EXPECT_EQ(p, sf::Color::Black) << x << "," << y << " " << Text(p);
        }
      }
    EXPECT_EQ(covered, 8 * 8);
  }
}

}  // namespace
}  // namespace tq
