#pragma once
// What the renderer draws of the physics system: its ring of loose particles
// (debris, droplets, sparks) and its list of projectiles. The physics system
// owns both; without one the lookups below answer null.

#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/physics/physicsparticles.h"

namespace tq {

class PhysicsSystem;

struct Projectile {
  int kind = 0;
  sf::Vector2<double> position{0.0, 0.0};
  sf::Vector2<double> trailPoint{0.0, 0.0};
  sf::Vector2f velocity{0.0f, 0.0f};
  bool inactive = false;
  // Written by the renderer: near enough to the view to be drawn.
  bool visible = false;
};

// The physics system's ring and projectiles; null without a physics system.
PhysicsParticleRing* GetPhysicsParticles(PhysicsSystem* physics);
std::vector<Projectile>* GetPhysicsProjectiles(PhysicsSystem* physics);
// How many particles the physics system simulates; 0 without one.
int GetPhysicsParticleCount(PhysicsSystem* physics);

}  // namespace tq
