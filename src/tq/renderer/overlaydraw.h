#pragma once
// The colour choices and vertex building behind the renderer's particle,
// projectile and fog drawing, apart from any GL state.

#include <cstddef>
#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

class Camera;
struct PhysicsParticleRing;

// Vertex room of the particle quads and of the projectile streaks.
constexpr std::size_t kParticleVertexCapacity = 8192;
constexpr std::size_t kStreakVertexCapacity = 8192;
// How many particles or projectiles one frame looks at.
constexpr std::size_t kMaxDrawnEntries = 2048;
constexpr std::size_t kMaxProjectileLights = 256;

sf::Color ProjectileColour(int kind);
// Alpha 0 for kinds without a glow.
sf::Color ProjectileGlowColour(int kind);

// Six vertices of a streak from head to tail (view coordinates) at
// buffer[used], when fewer than capacity - 5 are in use; false (nothing
// added) otherwise.
bool AppendProjectileStreak(sf::Vertex* buffer, std::size_t& used, std::size_t capacity, sf::Vector2f head,
                            sf::Vector2f tail, const sf::Color& colour);

// The glow colour of an emissive particle of a kind.
sf::Color EmissiveParticleColour(std::uint8_t kind);

// Quads (four vertices each) of the ring's particles into out, oldest first:
// the plain ones in their own colour, or the emissive ones in odd slots in
// their kind's glow colour. Returns the vertex count.
std::size_t BuildParticleQuads(const PhysicsParticleRing& ring, bool emissive, const Camera& camera, sf::Vertex* out,
                               std::size_t capacity);

// The ground fog's colour for a region's fog kind.
sf::Color FogColourOfKind(int kind, std::uint8_t alpha);
// Alpha of the added second fog of a kind; 0 when the kind has none.
std::uint8_t SecondFogAlpha(int kind);

}  // namespace tq
