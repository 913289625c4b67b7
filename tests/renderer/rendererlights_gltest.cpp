// The renderer's light sprites, physics overlay and iris mask on a small
// target: where they land, what they leave of the picture and what they
// leave bound.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <vector>

#include "renderer/support/entity_systems.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

constexpr int kTargetSize = 32;
const sf::Color kPicture(200, 100, 50, 255);

class RendererLights : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    test::UseContentHost({kTargetSize, kTargetSize});
    // The core owns and deletes its programs.
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    gCore->defaultUntexturedShader = untextured;
    gCore->camera->setCentre(300.0, 300.0);
    gRenderHost.camera = gCore->camera;
    gCore->renderTextureManager->createRenderTextures(kTargetSize, kTargetSize);
    target = gCore->textureManager->createRenderTexture("target", kTargetSize, kTargetSize);
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    gCore->textureManager->destroyRenderTexture(target);
    gRenderHost = RenderHost();
    EntitySystemsTest::TearDown();
  }

  // The target painted with the picture, then masked.
  sf::Image irisOver(float radius, double x, double y, bool* handed = nullptr) {
    RenderContext context(target, "iris");
    context.clear(kPicture);
    RenderTextureManager& pool = *gCore->renderTextureManager;
    RenderTextureHandle mask = gCore->renderer->drawIrisMask(context, radius, x, y);
    if (handed != nullptr) *handed = mask.isValid();
    if (mask.isValid()) pool.returnTexture(mask);
    return read();
  }

  sf::Image read() {
    target->getRenderTexture().display();
    return target->getRenderTexture().getTexture().copyToImage();
  }

  RenderTextureFBO* target = nullptr;
};

// One target pixel is an eighth of a block; an 8 x 8 halo at scale 0.125 is
// one block, centred on the light.
TEST_F(RendererLights, TorchLightsLandOnTheirCellsAndLeaveNothingBound) {
  sf::Image white;
  white.create(8, 8, sf::Color::White);
  sf::Texture halo;
  ASSERT_TRUE(halo.loadFromImage(white));
  Renderer& r = *gCore->renderer;
  r.mTorchHaloSprite = Sprite(halo, sf::IntRect(0, 0, 8, 8));
  r.mTorchHaloSprite.setOrigin(4.0f, 4.0f);
  r.mTorchLights.push_back({300.0, 300.0});

  RenderContext context(target, "torch");
  context.clear(sf::Color::Black);
  context.pushView(ViewMode::Camera);
  r.drawTorchLights(context);
  context.popView();
  EXPECT_EQ(context.getBoundShader(), nullptr);
  EXPECT_EQ(r.mTorchHaloSprite.getScale(), sf::Vector2f(1.0f, 1.0f));
  EXPECT_EQ(r.mTorchHaloSprite.getColor(), sf::Color::White);

  const sf::Image image = read();
  const sf::Color lit = image.getPixel(kTargetSize / 2, kTargetSize / 2);
  EXPECT_GT(lit.r, lit.g);
  EXPECT_GT(lit.g, 0);
  EXPECT_EQ(lit.b, 0);
  EXPECT_EQ(image.getPixel(kTargetSize / 2 - 6, kTargetSize / 2), sf::Color::Black);
  EXPECT_EQ(image.getPixel(kTargetSize / 2 + 6, kTargetSize / 2), sf::Color::Black);
}

TEST_F(RendererLights, PhysicsDebugDarkensTheScreen) {
  RenderContext context(target, "physics");
  context.clear(kPicture);
  const std::size_t views = context.getViewStackSize();
  gCore->renderer->drawPhysicsDebug(context);
  EXPECT_EQ(context.getViewStackSize(), views);
  EXPECT_EQ(context.getBoundShader(), nullptr);
  const sf::Color dark = read().getPixel(3, 3);
  EXPECT_NEAR(dark.r, 100, 1);
  EXPECT_NEAR(dark.g, 50, 1);
  EXPECT_NEAR(dark.b, 25, 1);
}

// A view range of chunk 1 alone, seen from its middle at 32 blocks a pixel:
// chunk 1 is pixels 12..19, the frames 4..11 and 20..27 on each side.
TEST_F(RendererLights, ChunkBordersFrameTheRangeOneChunkWide) {
  Renderer& r = *gCore->renderer;
  r.mLeftChunk = r.mRightChunk = r.mBottomChunk = r.mTopChunk = 1;
  gCore->camera->setCentre(384.0, 384.0);
  gCore->camera->setZoom(1.0f / 256.0f);

  RenderContext context(target, "borders");
  context.clear(kPicture);
  context.pushView(ViewMode::Camera);
  r.drawChunkBorders(context);
  context.popView();
  const sf::Image image = read();

  EXPECT_EQ(image.getPixel(16, 16), kPicture);
  for (auto [x, y] : {std::pair{8, 16}, {24, 16}, {16, 8}, {16, 24}, {8, 8}, {24, 24}})
    EXPECT_EQ(image.getPixel(x, y), sf::Color::Black) << x << "," << y;
  for (auto [x, y] : {std::pair{2, 16}, {29, 16}, {16, 2}, {16, 29}})
    EXPECT_EQ(image.getPixel(x, y), kPicture) << x << "," << y;
}

// At zoom 1 a block is 8 pixels; the centre puts world column 300 (a 4-block
// line) on pixel column 11 and 301 (a block line) on 19.
TEST_F(RendererLights, BlockGridDrawsEveryFourthLineBrighter) {
  Renderer& r = *gCore->renderer;
  gCore->camera->setCentre(300.5625, 300.5625);

  RenderContext context(target, "grid");
  context.clear(sf::Color::Black);
  context.pushView(ViewMode::Camera);
  r.drawBlockGrid(context);
  context.popView();
  const sf::Image image = read();

  // The darkest pixel of a column skips the rows crossed by horizontal lines.
  auto darkest = [&](unsigned x) {
    int low = 255;
    for (unsigned y = 0; y < kTargetSize; ++y) low = std::min<int>(low, image.getPixel(x, y).r);
    return low;
  };
  EXPECT_EQ(darkest(15), 0);
  EXPECT_GT(darkest(19), 0);
  EXPECT_GT(darkest(11), darkest(19));
}

TEST_F(RendererLights, IrisKeepsTheCircleAndBlacksTheRest) {
  struct Case {
    float radius;
    sf::Color centre;
    sf::Color corner;
  };
  for (const Case& c : {Case{-1.0f, sf::Color::Black, sf::Color::Black},  // closed
                        Case{8.0f, kPicture, sf::Color::Black},          // opening
                        Case{1000.0f, kPicture, kPicture}}) {            // wider than the screen
    SCOPED_TRACE(c.radius);
    bool handed = false;
    const sf::Image image = irisOver(c.radius, kTargetSize / 2.0, kTargetSize / 2.0, &handed);
    EXPECT_TRUE(handed);
    EXPECT_EQ(image.getPixel(kTargetSize / 2, kTargetSize / 2), c.centre);
    for (auto [x, y] :
         {std::pair{0, 0}, {kTargetSize - 1, 0}, {0, kTargetSize - 1}, {kTargetSize - 1, kTargetSize - 1}})
      EXPECT_EQ(image.getPixel(x, y), c.corner) << x << "," << y;
    EXPECT_EQ(gCore->renderTextureManager->numTexturesUsed(), 0);
  }
}

TEST_F(RendererLights, IrisWithoutAFreeTextureBlacksTheScreen) {
  RenderTextureManager& pool = *gCore->renderTextureManager;
  std::vector<RenderTextureHandle> taken;
  while (pool.hasFreeTexture()) taken.push_back(pool.acquireTexture());
  ASSERT_FALSE(taken.empty());

  bool handed = true;
  const sf::Image image = irisOver(1000.0f, kTargetSize / 2.0, kTargetSize / 2.0, &handed);
  EXPECT_FALSE(handed);
  EXPECT_EQ(image.getPixel(kTargetSize / 2, kTargetSize / 2), sf::Color::Black);
  for (RenderTextureHandle& h : taken) pool.returnTexture(h);
}

}  // namespace
}  // namespace tq
