// The renderer's iris mask on a small target: what it leaves of the picture
// for each radius, and its black fallback with no free render texture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <vector>

#include "renderer/support/entity_systems.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendertexturemanager.h"
#include "tq/renderer/shaders.h"
#include "tq/renderer/texturemanager.h"
#include "tq/system/core.h"

namespace tq {
namespace {

constexpr int kSize = 32;
const sf::Color kPicture(200, 100, 50, 255);

class RendererLights : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    test::UseContentHost({kSize, kSize});
    textured.load();
    gRenderHost.defaultTexturedShader = &textured;
    gCore->renderTextureManager->createRenderTextures(kSize, kSize);
    target = gCore->textureManager->createRenderTexture("target", kSize, kSize);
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
    context.display();
    return target->getRenderTexture().getTexture().copyToImage();
  }

  Shaders::default_textured textured;
  RenderTextureFBO* target = nullptr;
};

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
    const sf::Image image = irisOver(c.radius, kSize / 2.0, kSize / 2.0, &handed);
    EXPECT_TRUE(handed);
    EXPECT_EQ(image.getPixel(kSize / 2, kSize / 2), c.centre);
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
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
  const sf::Image image = irisOver(1000.0f, kSize / 2.0, kSize / 2.0, &handed);
  EXPECT_FALSE(handed);
  EXPECT_EQ(image.getPixel(kSize / 2, kSize / 2), sf::Color::Black);
  for (RenderTextureHandle& h : taken) pool.returnTexture(h);
}

}  // namespace
}  // namespace tq
