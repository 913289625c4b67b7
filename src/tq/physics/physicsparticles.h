#pragma once
// The physics system's ring of loose particles (debris, drops, sparks), as
// the physics system keeps it and the renderer draws it.

#include <array>
#include <cstddef>
#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

constexpr int MaxNumberOfParticles = 512;

// One loose particle; the physics system moves it, the renderer draws it while
// active.
struct PhysicsParticle {
  sf::Color colour;  // not used for fluid drops
  float width = 0.0f;
  float height = 0.0f;
  sf::Vector2<double> position{0.0, 0.0};  // blocks, y up
  sf::Vector2<double> previousPosition{0.0, 0.0};
  sf::Vector2f velocity{0.0f, 0.0f};  // blocks per second
  float age = 0.0f;
  // A splash: passes through blocks, ends after `life`, weaker gravity.
  bool fluidDrop = false;
  float life = 0.0f;
  // Stops for good at its first block contact.
  bool sticky = false;
  bool active = false;
  // The fluid of a drop, which picks its colour: 0 and 5 water-like, 1, 2
  // lava-like, 4; others plain.
  std::uint8_t fluidKind = 0;
};

// A full ring drops its oldest particle for a new one.
struct PhysicsParticleRing {
  static constexpr std::size_t kSlots = MaxNumberOfParticles;
  std::array<PhysicsParticle, kSlots> slots{};
  std::size_t oldest = 0;
  std::size_t count = 0;
};

}  // namespace tq
