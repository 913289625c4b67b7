// Particle quads built into plain vertex arrays, headless: which particles
// make quads, where the corners go, their colours, and the quad cache that a
// second pass of the same frame re-tints.

#include <gtest/gtest.h>

#include <memory>

#include <SFML/Graphics/VertexArray.hpp>

#include "renderer/support/entity_systems.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

class ParticleQuads : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    rs = &renderSystem();
    rs->mTexelSize = {0.25f, 0.25f};
    SpriteResource dot;
    SpriteFrame frame;
    frame.left = 8;
    frame.top = 16;
    frame.width = 2;
    frame.height = 4;
    dot.frames.push_back(frame);
    dot.frameCount = 1;
    rs->mParticleSprites[0] = dot;  // "p1": type 0 at size 0
    rs->mParticleSprites[6] = dot;  // "o1": type 1 at size 0
  }

  // A live particle of type 0 and size 0 at a world position, opaque white.
  template <int N>
  static Particle& add(ParticleEmitterState<N>& batch, sf::Vector2<double> position = {100.0, 100.0}) {
    Particle& p = batch.particles[batch.particleCount++];
    p = Particle();
    p.size = 0.0f;
    p.variant = 0;
    p.life = 1.0f;
    p.lifeTotal = 1.0f;
    p.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    p.position = position;
    return p;
  }

  RenderSystem* rs = nullptr;
  sf::VertexArray out{sf::Quads};
};

TEST_F(ParticleQuads, AtMost1025QuadsOfABatchPerCall) {
  auto batch = std::make_unique<ParticleEmitterState<2048>>();
  for (int i = 0; i < 2000; ++i) add(*batch);
  rs->buildParticleQuads(RenderLayer::Particles, out, *batch);
  EXPECT_EQ(out.getVertexCount(), 1025u * 4u);

  // Skipped particles do not count against the cap.
  out.clear();
  batch->drawDelay = 0.5f;
  // The first thousand are too young to draw, the rest old enough.
  for (int i = 1000; i < 2000; ++i) batch->particles[i].life = 0.2f;
  rs->buildParticleQuads(RenderLayer::Particles, out, *batch);
  EXPECT_EQ(out.getVertexCount(), 1000u * 4u);
}

TEST_F(ParticleQuads, AParticleYoungerThanTheDrawDelayIsNotDrawn) {
  auto batch = std::make_unique<ParticleEmitterState<256>>();
  batch->drawDelay = 0.5f;
  add(*batch).life = 1.5f;
  batch->particles[0].lifeTotal = 2.0f;  // exactly at the delay: drawn
  add(*batch).life = 1.50001f;
  batch->particles[1].lifeTotal = 2.0f;  // a moment younger: not drawn
  rs->buildParticleQuads(RenderLayer::Particles, out, *batch);
  ASSERT_EQ(out.getVertexCount(), 4u);
}

TEST_F(ParticleQuads, CornersSizesTextureAndTexelSnapping) {
  auto batch = std::make_unique<ParticleEmitterState<256>>();
  batch->pixelSnap = false;
  Particle& p = add(*batch, {10.55, 20.0});
  p.scaleX = 2.0f;
  rs->buildParticleQuads(RenderLayer::Particles, out, *batch);
  ASSERT_EQ(out.getVertexCount(), 4u);
  const sf::Vector2f v = gCore->camera->worldToView({10.55, 20.0});
  // Two texels wide at scale 2 and texel 0.25 (1.0), four high (1.0).
  EXPECT_FLOAT_EQ(out[0].position.x, v.x - 0.5f);
  EXPECT_FLOAT_EQ(out[0].position.y, v.y - 0.5f);
  EXPECT_FLOAT_EQ(out[2].position.x, v.x + 0.5f);
  EXPECT_FLOAT_EQ(out[2].position.y, v.y + 0.5f);
  EXPECT_EQ(out[0].texCoords, sf::Vector2f(8.f, 16.f));
  EXPECT_EQ(out[1].texCoords, sf::Vector2f(10.f, 16.f));
  EXPECT_EQ(out[2].texCoords, sf::Vector2f(10.f, 20.f));
  EXPECT_EQ(out[3].texCoords, sf::Vector2f(8.f, 20.f));

  // Snapping moves the top-left corner down onto the texel grid, on both
  // sides of zero; the size stays.
  struct Case {
    double x;
    float left;
  };
  batch->pixelSnap = true;
  p.scaleX = 1.0f;  // half a block wide: left = x - 0.25
  for (const Case c : {Case{10.55, 10.25f}, Case{10.5, 10.25f}, Case{10.45, 10.0f}, Case{-10.05, -10.5f}}) {
    out.clear();
    p.position = {c.x, 20.0};
    rs->buildParticleQuads(RenderLayer::Particles, out, *batch);
    ASSERT_EQ(out.getVertexCount(), 4u);
    EXPECT_NEAR(out[0].position.x, c.left, 1e-4) << c.x;
    EXPECT_NEAR(out[1].position.x - out[0].position.x, 0.5f, 1e-4) << c.x;
  }

  // Relative particles sit around the batch's anchor.
  out.clear();
  batch->pixelSnap = false;
  batch->localSpace = true;
  batch->anchorPosition = {300.0, 200.0};
  p.position = {1.0, 2.0};
  rs->buildParticleQuads(RenderLayer::Particles, out, *batch);
  const sf::Vector2f anchored = gCore->camera->worldToView({301.0, 202.0});
  EXPECT_FLOAT_EQ(out[0].position.x, anchored.x - 0.25f);
  EXPECT_FLOAT_EQ(out[0].position.y, anchored.y - 0.5f);
}

TEST_F(ParticleQuads, ColourFactorsAlphaOnTheEmissiveLayerAndByteWrapping) {
  struct Case {
    int renderType;
    bool legacy;
    RenderLayer layer;
    float red;
    sf::Color expected;
  };
  const Case cases[] = {
      {0, false, RenderLayer::Particles, 1.0f, {255, 255, 255, 255}},
      {1, false, RenderLayer::Particles, 1.0f, {31, 31, 31, 255}},  // an eighth, alpha untouched
      {1, true, RenderLayer::Particles, 1.0f, {255, 255, 255, 255}},
      {2, false, RenderLayer::Particles, 1.0f, {255, 255, 255, 255}},
      {0, false, RenderLayer::FireEmit, 1.0f, {255, 255, 255, 127}},
      {1, false, RenderLayer::FireEmit, 1.0f, {31, 31, 31, 127}},
      {0, false, RenderLayer::Particles, 1.2f, {50, 255, 255, 255}},  // 306 taken modulo 256
  };
  auto batch = std::make_unique<ParticleEmitterState<2048>>();
  Particle& p = add(*batch);
  for (const Case& c : cases) {
    out.clear();
    batch->particleRenderType = c.renderType;
    gCore->graphicsSettings.legacyRenderer = c.legacy;
    p.colour[0] = c.red;
    rs->buildParticleQuads(c.layer, out, *batch);
    ASSERT_EQ(out.getVertexCount(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(out[k].color, c.expected) << "type " << c.renderType << " legacy " << c.legacy << " layer "
                                          << static_cast<int>(c.layer) << " red " << c.red;
    }
  }
}

TEST_F(ParticleQuads, TheEmissiveParticleLayerSkipsBatchesThatDoNotEmit) {
  auto batch = std::make_unique<ParticleEmitterState<256>>();
  add(*batch);
  rs->buildParticleQuads(RenderLayer::ParticlesEmit, out, *batch);
  EXPECT_EQ(out.getVertexCount(), 0u);
  batch->drawEmissive = true;
  rs->buildParticleQuads(RenderLayer::ParticlesEmit, out, *batch);
  EXPECT_EQ(out.getVertexCount(), 4u);
}

TEST_F(ParticleQuads, TheCacheIsReTintedInTheSameFrameAndRebuiltInTheNext) {
  auto fire = std::make_unique<ParticleEmitterState<4096>>();
  fire->particleRenderType = 1;
  fire->pixelSnap = false;
  add(*fire, {100.0, 100.0}).colour = {1.0f, 0.5f, 0.0f, 1.0f};
  RenderSystem::QuadCache cache;
  rs->mFrameCounter = 7;

  // The emissive pass builds first: halved alpha in its output, plain colours kept.
  rs->buildParticleQuads(RenderLayer::FireEmit, out, *fire, &cache);
  ASSERT_EQ(out.getVertexCount(), 4u);
  EXPECT_EQ(out[0].color, sf::Color(31, 15, 0, 127));
  EXPECT_EQ(cache.frame, 7);
  ASSERT_EQ(cache.quads.getVertexCount(), 4u);
  EXPECT_EQ(cache.quads[0].color, sf::Color(255, 127, 0, 255));
  const sf::Vector2f built = out[0].position;

  // The fire pass of the same frame re-tints the cached quads: the moved
  // particle is not rebuilt.
  fire->particles[0].position = {120.0, 100.0};
  sf::VertexArray second(sf::Quads);
  rs->buildParticleQuads(RenderLayer::Fire, second, *fire, &cache);
  ASSERT_EQ(second.getVertexCount(), 4u);
  EXPECT_EQ(second[0].position, built);
  EXPECT_EQ(second[0].color, sf::Color(31, 15, 0, 255));

  // A new frame builds again.
  rs->mFrameCounter = 8;
  sf::VertexArray third(sf::Quads);
  rs->buildParticleQuads(RenderLayer::Fire, third, *fire, &cache);
  ASSERT_EQ(third.getVertexCount(), 4u);
  EXPECT_NE(third[0].position, built);
  EXPECT_EQ(cache.frame, 8);
  EXPECT_EQ(cache.quads.getVertexCount(), 4u);
}

}  // namespace
}  // namespace tq
