#pragma once
// The mob spawner's searches for a spot near a point where a creature fits:
// standing ground with headroom for walkers, open cells for flyers and
// swimmers. Both try ever larger boxes around the point, inside a rectangle
// of world cells {left, top, width, height} (top the largest row).

#include <cstdint>
#include <functional>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

class Random;
class World;
struct MobInfo;
enum class MobType : std::int32_t;

// A search's answer: (0, 0) when nothing was found.
struct SpawnSpot {
  bool found = false;
  sf::Vector2<double> position{0.0, 0.0};
};

// A standing spot near centre for a creature height cells tall, the first box
// startSize cells wide.
SpawnSpot FindStandingSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                               int startSize);
// An open spot near centre, likewise.
SpawnSpot FindOpenSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                           int startSize);

// Where a mob of the type fits in sub-chunk (sx, sy) of the world.
SpawnSpot FindSpawnPosition(const World& world, Random& random, int sx, int sy, MobType type, const MobInfo* info);

// Test seam: while set, the searches answer with these instead.
using SpawnSpotSearch = std::function<SpawnSpot(Random&, sf::Vector2<int>, const sf::IntRect&, int, int)>;
void SetSpawnSpotSearchesForTests(SpawnSpotSearch standing, SpawnSpotSearch open);

}  // namespace tq
