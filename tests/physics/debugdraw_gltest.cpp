// The physics debug view drawn for real: fixtures of the physics system's
// world into a small render texture, read back pixel by pixel.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

#include <memory>

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "renderer/support/gltest.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"

namespace tq {
namespace {

constexpr unsigned kSize = 32;

class PhysicsDebugDrawGl : public test::PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    test::UseContentHost({kSize, kSize});
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    ASSERT_TRUE(target.create(kSize, kSize));
    untextured = std::make_unique<Shaders::default_untextured>();
    untextured->load();
  }
  void TearDown() override {
    untextured.reset();
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  void addBox(b2BodyType type, b2Vec2 centre, float half) {
    b2BodyDef def;
    def.type = type;
    def.position = centre;
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half, half);
    body->CreateFixture(&box, 1.0f);
  }

  sf::RenderTexture target;
  std::unique_ptr<Shaders::default_untextured> untextured;
};

// The view shows blocks 296..304 both ways at 4 pixels a block, y up: world
// (x, y) is pixel ((x - 296) * 4, (304 - y) * 4).
TEST_F(PhysicsDebugDrawGl, FixturesInTheBoxAreDrawnInTheirBodyColours) {
  addBox(b2_staticBody, b2Vec2(298.0f, 300.0f), 1.0f);
  addBox(b2_dynamicBody, b2Vec2(302.0f, 300.0f), 1.0f);
  // In view but outside the box asked for.
  addBox(b2_dynamicBody, b2Vec2(300.0f, 303.5f), 0.25f);

  int drawCalls = 0;
  {
    RenderContext context(&target, "physics debug");
    context.clear(sf::Color::Black);
    context.pushView(sf::View(sf::Vector2f(300.0f, 300.0f), sf::Vector2f(8.0f, -8.0f)));
    context.bindShader(*untextured);
    const int before = context.mDrawCalls;
    DrawPhysicsFixtures(context, {296.0, 296.0}, {304.0, 302.0});
    drawCalls = context.mDrawCalls - before;
    context.unbindShader();
    context.popView();
  }
  EXPECT_EQ(drawCalls, 4) << "a fill and an outline for each box in the query";

  target.display();
  const sf::Image image = target.getTexture().copyToImage();
  const sf::Color staticFill = image.getPixel(8, 16);
  EXPECT_GT(staticFill.g, staticFill.r) << "static bodies are green";
  EXPECT_GT(staticFill.g, 0);
  const sf::Color dynamicFill = image.getPixel(24, 16);
  EXPECT_GT(dynamicFill.r, dynamicFill.g) << "awake dynamic bodies are pink";
  EXPECT_GT(dynamicFill.r, 0);
  // The static box's outline along its left side, x = 297.
  bool outlined = false;
  for (unsigned x = 3; x <= 5; ++x) {
    const sf::Color c = image.getPixel(x, 16);
    outlined = outlined || (c.g > 200 && c.r > 100 && c.r < 150);
  }
  EXPECT_TRUE(outlined);
  EXPECT_EQ(image.getPixel(16, 2), sf::Color::Black) << "outside the query box";
  EXPECT_EQ(image.getPixel(16, 28), sf::Color::Black);
}

}  // namespace
}  // namespace tq
