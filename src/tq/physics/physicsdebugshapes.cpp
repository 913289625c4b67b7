#include "tq/physics/physicsdebugshapes.h"

#include <cmath>

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

#include <box2d/b2_polygon_shape.h>

#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"

namespace tq {

Renderer* PhysicsDebugRenderer() {
  if (gCore == nullptr) return nullptr;
  Renderer* renderer = gCore->renderer;
  return renderer != nullptr && renderer->mDrawPhysicsDebug ? renderer : nullptr;
}

void SpawnDebugStroke(Renderer& renderer, sf::Vector2f start, sf::Vector2f end, sf::Color colour, float lifetime) {
  const float dx = end.x - start.x;
  const float dy = -(end.y - start.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0f)) return;
  const float px = -dy / length * 0.05f;
  const float py = dx / length * 0.05f;
  auto* shape = new sf::ConvexShape(3);
  shape->setPoint(0, {px, py});
  shape->setPoint(1, {-px, -py});
  shape->setPoint(2, {dx, dy});
  shape->setFillColor(colour);
  renderer.spawnDebugShape(shape, lifetime, start.x, start.y);
}

void SpawnDebugSquare(Renderer& renderer, sf::Vector2<double> centre, float side, sf::Color colour, float lifetime) {
  auto* square = new sf::RectangleShape({side, side});
  square->setOrigin(side / 2.0f, side / 2.0f);
  square->setFillColor(colour);
  renderer.spawnDebugShape(square, lifetime, centre.x, centre.y);
}

void SpawnDebugBounds(Renderer& renderer, const Physics& physics, float thickness, sf::Color colour, float lifetime) {
  const sf::Rect<double> bounds = GetPhysicsBounds(physics);
  const auto w = static_cast<float>(bounds.width);
  const auto h = static_cast<float>(bounds.height);
  auto* outline = new sf::RectangleShape({w, h});
  outline->setOrigin(w / 2.0f, h / 2.0f);
  outline->setFillColor(sf::Color::Transparent);
  outline->setOutlineColor(colour);
  outline->setOutlineThickness(thickness);
  // Bounds are y up: their top edge is the larger y.
  renderer.spawnDebugShape(outline, lifetime, bounds.left + bounds.width / 2.0, bounds.top - bounds.height / 2.0);
}

void SpawnDebugPolygon(Renderer& renderer, const b2PolygonShape& polygon, const b2Vec2& origin, bool mirrored,
                       sf::Color colour, float lifetime) {
  const int count = polygon.m_count;
  if (count <= 0) return;
  auto* shape = new sf::ConvexShape(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const b2Vec2& v = polygon.m_vertices[i];
    shape->setPoint(static_cast<std::size_t>(i), {mirrored ? -v.x : v.x, -v.y});
  }
  shape->setFillColor(colour);
  renderer.spawnDebugShape(shape, lifetime, origin.x, origin.y);
}

void SpawnDebugQuad(Renderer& renderer, const b2Vec2& lower, const b2Vec2& upper, const b2Vec2& origin,
                    sf::Color colour, float lifetime) {
  const float w = upper.x - lower.x;
  const float h = upper.y - lower.y;
  auto* quad = new sf::RectangleShape({w, h});
  quad->setOrigin(w / 2.0f, h / 2.0f);
  quad->setFillColor(colour);
  const double cx = static_cast<double>(origin.x) + (lower.x + upper.x) / 2.0;
  const double cy = static_cast<double>(origin.y) + (lower.y + upper.y) / 2.0;
  renderer.spawnDebugShape(quad, lifetime, cx, cy);
}

}  // namespace tq
