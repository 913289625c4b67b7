#pragma once
// The physics system's queries that other systems use before the physics
// system itself arrives.

#include <SFML/System/Vector2.hpp>

namespace tq {

class Entity;
struct Physics;

// The world centre of the entity's body (blocks).
sf::Vector2<double> GetBodyPosition(Entity& entity, Physics& physics);

}  // namespace tq
