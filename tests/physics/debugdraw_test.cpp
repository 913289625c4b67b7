// The physics debug view without a display: a drawer that records its draw
// calls instead of sending them to a render context.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SFML/Graphics/Vertex.hpp>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "tq/physics/physicsdebugdraw.h"
#include "tq/physics/physicssystem.h"

namespace tq {
namespace {

struct Recorded {
  sf::PrimitiveType type;
  std::vector<sf::Vertex> vertices;
};

class RecordingDraw final : public PhysicsDebugDraw {
 public:
  RecordingDraw() : PhysicsDebugDraw(nullptr) {}
  std::vector<Recorded> draws;

 protected:
  void submit(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type) override {
    draws.push_back({type, std::vector<sf::Vertex>(vertices, vertices + count)});
  }
};

bool Near(sf::Vector2f a, b2Vec2 b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

b2Body* MakeBody(b2World& world, b2BodyType type, b2Vec2 position, float angle = 0.0f) {
  b2BodyDef def;
  def.type = type;
  def.position = position;
  def.angle = angle;
  return world.CreateBody(&def);
}

b2Fixture* AddBox(b2Body* body) {
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  return body->CreateFixture(&box, 1.0f);
}

TEST(PhysicsDebugDraw, FixturesTakeTheColourOfTheirBodyState) {
  b2World world(b2Vec2(0.0f, -10.0f));
  struct Case {
    const char* name;
    b2BodyType type;
    bool enabled;
    bool awake;
    sf::Color outline;
    sf::Color fill;
  };
  const Case cases[] = {
      {"inactive dynamic", b2_dynamicBody, false, true, {127, 127, 76, 255}, {63, 63, 38, 31}},
      {"inactive static", b2_staticBody, false, true, {127, 127, 76, 255}, {63, 63, 38, 31}},
      {"static", b2_staticBody, true, true, {127, 229, 127, 255}, {63, 114, 63, 31}},
      {"kinematic", b2_kinematicBody, true, true, {127, 127, 229, 255}, {63, 63, 114, 31}},
      {"sleeping dynamic", b2_dynamicBody, true, false, {153, 153, 153, 255}, {76, 76, 76, 31}},
      {"awake dynamic", b2_dynamicBody, true, true, {229, 178, 178, 255}, {114, 89, 89, 31}},
  };
  for (const Case& c : cases) {
    b2Body* body = MakeBody(world, c.type, b2Vec2(0.0f, 0.0f));
    b2Fixture* fixture = AddBox(body);
    body->SetAwake(c.awake);
    body->SetEnabled(c.enabled);
    RecordingDraw draw;
    draw.drawFixture(*fixture);
    ASSERT_EQ(draw.draws.size(), 2u) << c.name;
    EXPECT_EQ(draw.draws[0].type, sf::TriangleFan) << c.name;
    EXPECT_EQ(draw.draws[0].vertices[0].color, c.fill) << c.name;
    EXPECT_EQ(draw.draws[1].type, sf::LineStrip) << c.name;
    EXPECT_EQ(draw.draws[1].vertices[0].color, c.outline) << c.name;
  }
}

TEST(PhysicsDebugDraw, PolygonsAreFilledFansUnderClosedOutlines) {
  const b2Vec2 triangle[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 1.0f}};
  const DebugColour white{1.0f, 1.0f, 1.0f};
  RecordingDraw draw;
  draw.drawPolygon(triangle, 0, white);
  draw.drawSolidPolygon(triangle, 0, white);
  EXPECT_TRUE(draw.draws.empty()) << "a polygon of no points draws nothing";

  draw.drawSolidPolygon(triangle, 3, white);
  ASSERT_EQ(draw.draws.size(), 2u);
  const Recorded& fan = draw.draws[0];
  EXPECT_EQ(fan.type, sf::TriangleFan);
  ASSERT_EQ(fan.vertices.size(), 3u);
  EXPECT_EQ(fan.vertices[0].color, sf::Color(127, 127, 127, 31));
  const Recorded& outline = draw.draws[1];
  EXPECT_EQ(outline.type, sf::LineStrip);
  ASSERT_EQ(outline.vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(outline.vertices[i].position, triangle[i % 3])) << i;
  EXPECT_EQ(outline.vertices[3].color, sf::Color(255, 255, 255, 255));
}

// A body at (10, 5) turned a quarter: local (1, 0) lands on (10, 6).
TEST(PhysicsDebugDraw, ShapesAreDrawnThroughTheBodyTransform) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2Body* body = MakeBody(world, b2_staticBody, b2Vec2(10.0f, 5.0f), 0.5f * b2_pi);
  const b2Vec2 centre(10.0f, 6.0f);

  b2CircleShape circle;
  circle.m_radius = 2.0f;
  circle.m_p.Set(1.0f, 0.0f);
  b2Fixture* round = body->CreateFixture(&circle, 1.0f);
  RecordingDraw circleDraw;
  circleDraw.drawFixture(*round);
  ASSERT_EQ(circleDraw.draws.size(), 3u);
  const Recorded& fill = circleDraw.draws[0];
  EXPECT_EQ(fill.type, sf::TriangleFan);
  ASSERT_EQ(fill.vertices.size(), 32u);
  EXPECT_TRUE(Near(fill.vertices[0].position, centre));
  EXPECT_EQ(fill.vertices[0].color.a, 31);
  const Recorded& ring = circleDraw.draws[1];
  EXPECT_EQ(ring.type, sf::TriangleStrip);
  ASSERT_EQ(ring.vertices.size(), 62u);
  for (std::size_t i = 0; i < ring.vertices.size(); ++i) {
    const sf::Vector2f p = ring.vertices[i].position;
    const float distance = std::hypot(p.x - centre.x, p.y - centre.y);
    EXPECT_NEAR(distance, i % 2 == 0 ? 2.0f : 2.0f + 1.0f / 32.0f, 1e-4f) << i;
  }
  const Recorded& spoke = circleDraw.draws[2];
  EXPECT_EQ(spoke.type, sf::Lines);
  ASSERT_EQ(spoke.vertices.size(), 2u);
  EXPECT_TRUE(Near(spoke.vertices[0].position, centre));
  EXPECT_TRUE(Near(spoke.vertices[1].position, b2Vec2(10.0f, 8.0f))) << "along the body's x axis";

  b2EdgeShape edge;
  edge.SetTwoSided(b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
  b2Fixture* line = body->CreateFixture(&edge, 0.0f);
  RecordingDraw edgeDraw;
  edgeDraw.drawFixture(*line);
  ASSERT_EQ(edgeDraw.draws.size(), 1u);
  EXPECT_EQ(edgeDraw.draws[0].type, sf::Lines);
  EXPECT_TRUE(Near(edgeDraw.draws[0].vertices[0].position, b2Vec2(10.0f, 5.0f)));
  EXPECT_TRUE(Near(edgeDraw.draws[0].vertices[1].position, centre));
}

// A chain of n points draws n - 1 links, each a segment and a small circle at
// its first point; a loop closes back to its first point.
TEST(PhysicsDebugDraw, ChainsDrawOneSegmentAndJointPerLink) {
  const b2Vec2 points[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 1.0f}, {3.0f, 1.0f}};
  struct Case {
    const char* name;
    bool loop;
    std::size_t links;
  };
  for (const Case c : {Case{"open chain", false, 3}, Case{"loop", true, 4}}) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2Body* body = MakeBody(world, b2_staticBody, b2Vec2(100.0f, 200.0f));
    b2ChainShape chain;
    if (c.loop) {
      chain.CreateLoop(points, 4);
    } else {
      chain.CreateChain(points, 4, b2Vec2(-1.0f, 0.0f), b2Vec2(4.0f, 1.0f));
    }
    b2Fixture* fixture = body->CreateFixture(&chain, 0.0f);
    RecordingDraw draw;
    draw.drawFixture(*fixture);
    ASSERT_EQ(draw.draws.size(), 2 * c.links) << c.name;
    for (std::size_t i = 0; i < c.links; ++i) {
      const b2Vec2 from = points[i] + b2Vec2(100.0f, 200.0f);
      const b2Vec2 to = points[(i + 1) % 4] + b2Vec2(100.0f, 200.0f);
      const Recorded& segment = draw.draws[2 * i];
      ASSERT_EQ(segment.type, sf::Lines) << c.name << " link " << i;
      EXPECT_TRUE(Near(segment.vertices[0].position, from)) << c.name << " link " << i;
      EXPECT_TRUE(Near(segment.vertices[1].position, to)) << c.name << " link " << i;
      const Recorded& joint = draw.draws[2 * i + 1];
      ASSERT_EQ(joint.type, sf::TriangleStrip) << c.name << " link " << i;
      const sf::Vector2f inner = joint.vertices[0].position;
      EXPECT_NEAR(std::hypot(inner.x - from.x, inner.y - from.y), 0.05f, 1e-4f) << c.name << " link " << i;
    }
  }
}

TEST(PhysicsDebugDraw, TheCallbackDrawsAndCountsEveryFixtureInTheBox) {
  b2World world(b2Vec2(0.0f, -10.0f));
  AddBox(MakeBody(world, b2_dynamicBody, b2Vec2(1.0f, 1.0f)));
  b2Body* twoFixtures = MakeBody(world, b2_staticBody, b2Vec2(3.0f, 1.0f));
  AddBox(twoFixtures);
  AddBox(twoFixtures);
  AddBox(MakeBody(world, b2_dynamicBody, b2Vec2(50.0f, 50.0f)));

  RecordingDraw draw;
  PhysicsDrawCallback callback(draw);
  EXPECT_TRUE(callback.ReportFixture(twoFixtures->GetFixtureList()));
  EXPECT_EQ(callback.mCount, 1);

  RecordingDraw inBox;
  EXPECT_EQ(DrawWorldFixtures(&world, inBox, {0.0, 0.0}, {10.0, 10.0}), 3);
  EXPECT_EQ(inBox.draws.size(), 6u) << "a fill and an outline per box";
  RecordingDraw empty;
  EXPECT_EQ(DrawWorldFixtures(&world, empty, {20.0, 20.0}, {30.0, 30.0}), 0);
  EXPECT_TRUE(empty.draws.empty());
}

class PhysicsDebugDrawWorld : public test::PhysicsWorldTest {};

// Over the physics system's own world: nothing before a region's world is
// made, then the block collision in the colour of a static body.
TEST_F(PhysicsDebugDrawWorld, DrawsNothingWithoutAWorldAndBlocksInGreen) {
  RecordingDraw before;
  EXPECT_EQ(DrawWorldFixtures(physics().bodyWorld(), before, {0.0, 0.0}, {768.0, 768.0}), 0);
  EXPECT_TRUE(before.draws.empty());

  blocks.simple("stone");
  blocks.fg("stone");
  installWorld();
  for (int x = 296; x <= 304; ++x) setCell(x, 299, blocks.id("stone"));
  frame(1.0 / 30.0);
  RecordingDraw draw;
  EXPECT_GT(DrawWorldFixtures(physics().bodyWorld(), draw, {298.0, 298.0}, {302.0, 301.0}), 0);
  ASSERT_FALSE(draw.draws.empty());
  for (const Recorded& d : draw.draws) {
    if (d.type == sf::LineStrip) {
      EXPECT_EQ(d.vertices[0].color, sf::Color(127, 229, 127, 255));
    }
  }
}

}  // namespace
}  // namespace tq
