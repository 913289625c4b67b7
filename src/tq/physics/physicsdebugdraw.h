#pragma once
// The physics debug view: every fixture drawn as lines and translucent fills
// in the colour of its body's state (points in world blocks, drawn in the
// render context's current view with the program the caller has bound).
// Shapes are built per draw; nothing is cached. Included by the physics
// system's own files and tests only (it pulls in Box2D).

#include <cstddef>
#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/System/Vector2.hpp>

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

class b2Body;
class b2Fixture;
class b2World;

namespace sf {
class Vertex;
}

namespace tq {

class RenderContext;

// Colour channels in [0, 1].
struct DebugColour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

// 8-bit channels: each channel times 255, truncated.
sf::Color DebugColourBytes(const DebugColour& colour, std::uint8_t alpha);

// Olive when inactive, then green static, blue kinematic, grey sleeping and
// pink awake dynamic bodies.
DebugColour BodyStateColour(b2Body& body);

class PhysicsDebugDraw {
 public:
  static constexpr int kCirclePoints = 30;
  static constexpr float kOutlineThickness = 1.0f / 32.0f;
  static constexpr float kChainJointRadius = 0.05f;
  static constexpr std::uint8_t kFillAlpha = 31;

  explicit PhysicsDebugDraw(RenderContext* context) : mContext(context) {}
  virtual ~PhysicsDebugDraw() = default;
  PhysicsDebugDraw(const PhysicsDebugDraw&) = delete;
  PhysicsDebugDraw& operator=(const PhysicsDebugDraw&) = delete;

  void drawPolygon(const b2Vec2* points, int count, const DebugColour& colour);
  void drawSolidPolygon(const b2Vec2* points, int count, const DebugColour& colour);
  void drawCircle(float radius, const b2Vec2& centre, const DebugColour& colour);
  void drawSolidCircle(float radius, const b2Vec2& centre, const b2Vec2& axis, const DebugColour& colour);
  void drawSegment(const b2Vec2& p1, const b2Vec2& p2, const DebugColour& colour);
  void drawShape(b2Fixture& fixture, const b2Transform& transform, const DebugColour& colour);
  void drawFixture(b2Fixture& fixture);

  RenderContext* context() const { return mContext; }

 protected:
  // One draw call into the context's current target.
  virtual void submit(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type);

 private:
  RenderContext* mContext = nullptr;
};

// Draws every fixture it is told about with its drawer; the query goes on
// over the whole box.
class PhysicsDrawCallback final : public b2QueryCallback {
 public:
  explicit PhysicsDrawCallback(PhysicsDebugDraw& drawer) : mDrawer(&drawer) {}
  bool ReportFixture(b2Fixture* fixture) override;

  PhysicsDebugDraw* mDrawer = nullptr;
  int mCount = 0;
};

// Draws the fixtures of the world overlapping the box from lower to upper
// (world blocks, y up); answers how many were drawn (0 without a world).
int DrawWorldFixtures(b2World* world, PhysicsDebugDraw& drawer, const sf::Vector2<double>& lower,
                      const sf::Vector2<double>& upper);

}  // namespace tq
