// The distortion texture through the first composition pass: where no fluid
// and no source warps the air, the scene comes out as it does with the
// distortion off, pixel for pixel, at every zoom (a close zoom magnifies any
// offset the texture stores for "none"); inside fluid it still ripples.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <memory>

#include "renderer/support/gltest.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"

namespace tq {
namespace {

constexpr unsigned kWarpSize = 32;

std::unique_ptr<sf::RenderTexture> WarpTarget() {
  auto texture = std::make_unique<sf::RenderTexture>();
  EXPECT_TRUE(texture->create(kWarpSize, kWarpSize));
  texture->clear(sf::Color::Transparent);
  texture->display();
  return texture;
}

// One-pixel columns of two colours: a shift of half a pixel or more shows.
std::unique_ptr<sf::RenderTexture> WarpStripes() {
  auto texture = WarpTarget();
  sf::RectangleShape column(sf::Vector2f(1.0f, static_cast<float>(kWarpSize)));
  for (unsigned x = 0; x < kWarpSize; ++x) {
    column.setPosition(static_cast<float>(x), 0.0f);
    column.setFillColor(x % 2 == 0 ? sf::Color(230, 200, 40) : sf::Color(30, 60, 160));
    texture->draw(column, sf::RenderStates(sf::BlendNone));
  }
  texture->display();
  return texture;
}

// Fluid over the lower half of the target (rows kWarpSize / 2 on, top down).
std::unique_ptr<sf::RenderTexture> WarpLowerHalfFluid() {
  auto texture = WarpTarget();
  sf::RectangleShape half(sf::Vector2f(static_cast<float>(kWarpSize), static_cast<float>(kWarpSize / 2)));
  half.setPosition(0.0f, static_cast<float>(kWarpSize / 2));
  half.setFillColor(sf::Color(40, 90, 200, 255));
  texture->draw(half, sf::RenderStates(sf::BlendNone));
  texture->display();
  return texture;
}

class DistortionPass : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseContentHost({kWarpSize, kWarpSize});
    distortProgram.load();
    sceneProgram.load();
  }

  void makeDistortion(const sf::Texture& fluid, float zoom) {
    RenderContext context(distortion.get(), "distortion");
    context.clear(sf::Color::Black);
    context.bindShader(distortProgram);
    distortProgram.setTime(1.25f);
    distortProgram.setInvWindowSize({1.f / kWarpSize, 1.f / kWarpSize});
    distortProgram.setZoom(zoom);
    distortProgram.setFluidTexture(&fluid);
    distortProgram.setFgTexture(&clear->getTexture());
    distortProgram.setTorchTexture(&clear->getTexture());
    context.drawFullScreenEffect();
    context.unbindShader();
    context.flush();
    distortion->display();
  }

  sf::Image compose(bool distorted, float zoom) {
    auto scene = WarpTarget();
    {
      RenderContext context(scene.get(), "scene");
      context.clear(sf::Color::Transparent);
      context.bindShader(sceneProgram);
      sceneProgram.setInvWindowSize({1.f / kWarpSize, 1.f / kWarpSize});
      sceneProgram.setEnableDropShadow(false);
      sceneProgram.setEnableGlow(false);
      sceneProgram.setEnableDistortion(distorted);
      sceneProgram.setColourCycle(false);
      sceneProgram.setZoom(zoom);
      sceneProgram.setTime(0.f);
      sceneProgram.setBackdropTexture(&stripes->getTexture());
      sceneProgram.setBgTexture(&clear->getTexture());
      sceneProgram.setFgTexture(&clear->getTexture());
      sceneProgram.setBgGlowTexture(&clear->getTexture());
      sceneProgram.setDistortTexture(&distortion->getTexture());
      context.drawFullScreenEffect();
      context.unbindShader();
      context.flush();
    }
    scene->display();
    return scene->getTexture().copyToImage();
  }

  // Pixels of rows [from, to) (top down) that differ between the two.
  static int Differing(const sf::Image& a, const sf::Image& b, unsigned from, unsigned to) {
    int differing = 0;
    for (unsigned y = from; y < to; ++y) {
      for (unsigned x = 0; x < kWarpSize; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
    }
    return differing;
  }

  Shaders::create_distort_texture distortProgram;
  Shaders::scene_comp sceneProgram;
  std::unique_ptr<sf::RenderTexture> clear = WarpTarget();
  std::unique_ptr<sf::RenderTexture> stripes = WarpStripes();
  std::unique_ptr<sf::RenderTexture> distortion = WarpTarget();
};

TEST_F(DistortionPass, NoWarpLeavesTheSceneAsWithoutDistortion) {
  for (const float zoom : {1.0f, 4.0f, 48.0f, 96.0f}) {
    SCOPED_TRACE(zoom);
    makeDistortion(clear->getTexture(), zoom);
    EXPECT_EQ(Differing(compose(true, zoom), compose(false, zoom), 0, kWarpSize), 0);
  }
}

TEST_F(DistortionPass, FluidRipplesOnlyWhereItLies) {
  const auto fluid = WarpLowerHalfFluid();
  constexpr float kZoom = 4.0f;
  makeDistortion(fluid->getTexture(), kZoom);
  const sf::Image warped = compose(true, kZoom);
  const sf::Image plain = compose(false, kZoom);
  EXPECT_EQ(Differing(warped, plain, 0, kWarpSize / 2), 0) << "above the fluid";
  EXPECT_GT(Differing(warped, plain, kWarpSize / 2, kWarpSize), 0) << "in the fluid";
}

}  // namespace
}  // namespace tq
