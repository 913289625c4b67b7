#pragma once
// The physics system's queries that other systems use before the physics
// system itself arrives.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

class Entity;
class RenderContext;
struct Physics;

// The world centre of the entity's body (blocks).
sf::Vector2<double> GetBodyPosition(Entity& entity, Physics& physics);

// The world box of the body's first Hitbox or Pickupable fixture (not the
// wide hitbox or the shield): left, top (the upper y; blocks, y up), width,
// height; all zero for a component without a body.
sf::Rect<double> GetPhysicsBounds(const Physics& physics);

// Draws every fixture of the physics world that overlaps the box from lower
// to upper (world blocks, y up) into the context, in its current view.
void DrawPhysicsFixtures(RenderContext& context, const sf::Vector2<double>& lower, const sf::Vector2<double>& upper);

}  // namespace tq
