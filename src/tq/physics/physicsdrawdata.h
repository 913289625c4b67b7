#pragma once
// What the renderer draws of the physics system: its ring of loose particles
// (debris, droplets, sparks) and its list of projectiles. The physics system
// owns both; until it exists the lookups below answer null.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

class PhysicsSystem;

struct PhysicsParticle {
  sf::Color colour;
  float width = 0.0f;
  float height = 0.0f;
  sf::Vector2<double> position{0.0, 0.0};
  sf::Vector2f velocity{0.0f, 0.0f};
  bool emissive = false;
  bool active = false;
  // 0 and 5 water-like, 1, 2 lava-like, 4; others plain.
  std::uint8_t kind = 0;
};

// A full ring drops its oldest particle for a new one.
struct PhysicsParticleRing {
  static constexpr std::size_t kSlots = 512;
  std::array<PhysicsParticle, kSlots> slots{};
  std::size_t oldest = 0;
  std::size_t count = 0;
};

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
