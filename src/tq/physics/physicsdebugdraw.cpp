#include "tq/physics/physicsdebugdraw.h"

#include <array>
#include <cmath>
#include <vector>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

sf::Vector2f ToView(const b2Vec2& p) { return {p.x, p.y}; }

DebugColour Half(const DebugColour& c) { return {0.5f * c.r, 0.5f * c.g, 0.5f * c.b}; }

sf::Uint8 Channel(float value) { return static_cast<sf::Uint8>(value * 255.0f); }

// Point i of the circle's ring of kCirclePoints.
b2Vec2 RingPoint(const b2Vec2& centre, float radius, int i) {
  const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(PhysicsDebugDraw::kCirclePoints);
  return b2Vec2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

}  // namespace

sf::Color DebugColourBytes(const DebugColour& colour, std::uint8_t alpha) {
  return sf::Color(Channel(colour.r), Channel(colour.g), Channel(colour.b), alpha);
}

DebugColour BodyStateColour(b2Body& body) {
  if (!IsBodyActive(&body)) return {0.5f, 0.5f, 0.3f};
  switch (body.GetType()) {
    case b2_staticBody: return {0.5f, 0.9f, 0.5f};
    case b2_kinematicBody: return {0.5f, 0.5f, 0.9f};
    case b2_dynamicBody: break;
  }
  if (!body.IsAwake()) return {0.6f, 0.6f, 0.6f};
  return {0.9f, 0.7f, 0.7f};
}

void PhysicsDebugDraw::submit(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type) {
  if (mContext == nullptr) return;
  // The caller has bound the default untextured program.
  mContext->drawVerticesWithBoundShader(vertices, count, type, sf::RenderStates::Default);
}

void PhysicsDebugDraw::drawPolygon(const b2Vec2* points, int count, const DebugColour& colour) {
  if (points == nullptr || count <= 0) return;
  const sf::Color c = DebugColourBytes(colour, 255);
  std::vector<sf::Vertex> strip;
  strip.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i < count; ++i) strip.emplace_back(ToView(points[i]), c);
  strip.emplace_back(ToView(points[0]), c);
  submit(strip.data(), strip.size(), sf::LineStrip);
}

void PhysicsDebugDraw::drawSolidPolygon(const b2Vec2* points, int count, const DebugColour& colour) {
  if (points == nullptr || count <= 0) return;
  const sf::Color fill = DebugColourBytes(Half(colour), kFillAlpha);
  std::vector<sf::Vertex> fan;
  fan.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) fan.emplace_back(ToView(points[i]), fill);
  submit(fan.data(), fan.size(), sf::TriangleFan);
  drawPolygon(points, count, colour);
}

void PhysicsDebugDraw::drawCircle(float radius, const b2Vec2& centre, const DebugColour& colour) {
  // The outline lies outside the radius, as a shape's outline does.
  const sf::Color c = DebugColourBytes(colour, 255);
  std::array<sf::Vertex, 2 * (kCirclePoints + 1)> strip;
  for (int i = 0; i <= kCirclePoints; ++i) {
    const int k = i % kCirclePoints;
    strip[2 * i] = sf::Vertex(ToView(RingPoint(centre, radius, k)), c);
    strip[2 * i + 1] = sf::Vertex(ToView(RingPoint(centre, radius + kOutlineThickness, k)), c);
  }
  submit(strip.data(), strip.size(), sf::TriangleStrip);
}

void PhysicsDebugDraw::drawSolidCircle(float radius, const b2Vec2& centre, const b2Vec2& axis,
                                       const DebugColour& colour) {
  const sf::Color fill = DebugColourBytes(Half(colour), kFillAlpha);
  std::array<sf::Vertex, kCirclePoints + 2> fan;
  fan[0] = sf::Vertex(ToView(centre), fill);
  for (int i = 0; i <= kCirclePoints; ++i) {
    fan[static_cast<std::size_t>(i) + 1] = sf::Vertex(ToView(RingPoint(centre, radius, i % kCirclePoints)), fill);
  }
  submit(fan.data(), fan.size(), sf::TriangleFan);
  drawCircle(radius, centre, colour);
  drawSegment(centre, centre + radius * axis, colour);
}

void PhysicsDebugDraw::drawSegment(const b2Vec2& p1, const b2Vec2& p2, const DebugColour& colour) {
  const sf::Color c = DebugColourBytes(colour, 255);
  const sf::Vertex line[2] = {sf::Vertex(ToView(p1), c), sf::Vertex(ToView(p2), c)};
  submit(line, 2, sf::Lines);
}

void PhysicsDebugDraw::drawShape(b2Fixture& fixture, const b2Transform& transform, const DebugColour& colour) {
  switch (fixture.GetType()) {
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(fixture.GetShape());
      drawSolidCircle(circle->m_radius, b2Mul(transform, circle->m_p), transform.q.GetXAxis(), colour);
      break;
    }
    case b2Shape::e_edge: {
      const auto* edge = static_cast<const b2EdgeShape*>(fixture.GetShape());
      drawSegment(b2Mul(transform, edge->m_vertex1), b2Mul(transform, edge->m_vertex2), colour);
      break;
    }
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(fixture.GetShape());
      b2Vec2 points[b2_maxPolygonVertices];
      for (int i = 0; i < polygon->m_count; ++i) points[i] = b2Mul(transform, polygon->m_vertices[i]);
      drawSolidPolygon(points, polygon->m_count, colour);
      break;
    }
    case b2Shape::e_chain: {
      const auto* chain = static_cast<const b2ChainShape*>(fixture.GetShape());
      if (chain->m_vertices == nullptr) break;
      for (int i = 0; i + 1 < chain->m_count; ++i) {
        const b2Vec2 a = b2Mul(transform, chain->m_vertices[i]);
        const b2Vec2 b = b2Mul(transform, chain->m_vertices[i + 1]);
        drawSegment(a, b, colour);
        drawCircle(kChainJointRadius, a, colour);
      }
      break;
    }
    case b2Shape::e_typeCount: break;
  }
}

void PhysicsDebugDraw::drawFixture(b2Fixture& fixture) {
  b2Body& body = *fixture.GetBody();
  drawShape(fixture, body.GetTransform(), BodyStateColour(body));
}

bool PhysicsDrawCallback::ReportFixture(b2Fixture* fixture) {
  if (fixture != nullptr && mDrawer != nullptr) {
    mDrawer->drawFixture(*fixture);
    ++mCount;
  }
  return true;
}

int DrawWorldFixtures(b2World* world, PhysicsDebugDraw& drawer, const sf::Vector2<double>& lower,
                      const sf::Vector2<double>& upper) {
  if (world == nullptr) return 0;
  b2AABB box;
  box.lowerBound = b2Vec2(static_cast<float>(lower.x), static_cast<float>(lower.y));
  box.upperBound = b2Vec2(static_cast<float>(upper.x), static_cast<float>(upper.y));
  PhysicsDrawCallback callback(drawer);
  world->QueryAABB(&callback, box);
  return callback.mCount;
}

void DrawPhysicsFixtures(RenderContext& context, const sf::Vector2<double>& lower, const sf::Vector2<double>& upper) {
  if (gCore == nullptr || gCore->physicsSystem == nullptr) return;
  PhysicsDebugDraw drawer(&context);
  DrawWorldFixtures(gCore->physicsSystem->bodyWorld(), drawer, lower, upper);
}

}  // namespace tq
