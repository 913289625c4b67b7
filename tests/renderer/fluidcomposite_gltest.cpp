// The fluid composition program over a scene with a body standing in water:
// the body's colours show through the water on the full path as they do on
// the simple path (the water's colour at 143 of 255 over the scene), whatever
// the blurred scene holds, and where there is no fluid the scene is kept.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "renderer/support/gltest.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"

namespace tq {
namespace {

constexpr unsigned kSize = 32;
// The body's colour (a shirt) and the water's colour of the simple path.
const sf::Color kBody(200, 40, 40);
const sf::Color kWater(119, 159, 238, 143);

std::unique_ptr<sf::RenderTexture> Filled(sf::Color colour, sf::IntRect area = {0, 0, int(kSize), int(kSize)}) {
  auto texture = std::make_unique<sf::RenderTexture>();
  EXPECT_TRUE(texture->create(kSize, kSize));
  texture->clear(sf::Color::Transparent);
  sf::RectangleShape rect(sf::Vector2f(float(area.width), float(area.height)));
  rect.setPosition(float(area.left), float(area.top));
  rect.setFillColor(colour);
  texture->draw(rect, sf::RenderStates(sf::BlendNone));
  texture->display();
  return texture;
}

// The simple path's water drawn over the scene colour.
sf::Color OverWater(sf::Color scene) {
  const double a = kWater.a / 255.0;
  auto mix = [a](int s, int w) { return static_cast<int>(std::lround(s * (1.0 - a) + w * a)); };
  return sf::Color(mix(scene.r, kWater.r), mix(scene.g, kWater.g), mix(scene.b, kWater.b));
}

int Distance(sf::Color a, sf::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(FluidComposite, ABodyInWaterShowsThroughAsOnTheSimplePath) {
  test::UseContentHost({kSize, kSize});
  Shaders::light_and_composite_fluid program;
  program.load();

  // The scene: the body over the left half; the blurred scene has smeared it
  // into the dark around it.
  const auto scene = Filled(kBody, {0, 0, int(kSize / 2), int(kSize)});
  const auto blurred = Filled(sf::Color(30, 20, 20));
  // Water (green code 0, full depth) over the lower half only.
  const auto fluid = Filled(sf::Color(0, 0, 255, 255), {0, int(kSize / 2), int(kSize), int(kSize / 2)});
  const auto none = Filled(sf::Color::Transparent);

  auto target = std::make_unique<sf::RenderTexture>();
  ASSERT_TRUE(target->create(kSize, kSize));
  {
    RenderContext context(target.get(), "fluid");
    context.clear(sf::Color::Black);
    context.bindShader(program);
    program.setInvWindowSize({1.f / kSize, 1.f / kSize});
    program.setZoom(1.f);
    program.setTime(0.f);
    program.setCamera({0.f, 0.f});
    program.setCompositeTexture(&scene->getTexture());
    program.setSceneBlurredTexture(&blurred->getTexture());
    program.setFluidTexture(&fluid->getTexture());
    program.setFluidDecorationTexture(&none->getTexture());
    program.setFgTexture(&none->getTexture());
    program.setEnableLighting(false);
    program.setEnableReflection(true);
    context.drawFullScreenEffect();
    context.unbindShader();
    context.flush();
  }
  target->display();
  const sf::Image image = target->getTexture().copyToImage();

  // The water fills the lower half, the body the left half.
  const sf::Color inWater = image.getPixel(kSize / 4, 3 * kSize / 4);
  const sf::Color dry = image.getPixel(kSize / 4, kSize / 4);
  EXPECT_LE(Distance(inWater, OverWater(kBody)), 30)
      << int(inWater.r) << "," << int(inWater.g) << "," << int(inWater.b);
  // The body's red stays the strongest channel over the water's blue.
  EXPECT_GT(inWater.r, inWater.b - 40);
  EXPECT_LE(Distance(dry, kBody), 3);
  // Water with nothing behind it keeps the water's colour over black.
  const sf::Color open = image.getPixel(3 * kSize / 4, 3 * kSize / 4);
  EXPECT_LE(Distance(open, OverWater(sf::Color::Black)), 30);
}

}  // namespace
}  // namespace tq
