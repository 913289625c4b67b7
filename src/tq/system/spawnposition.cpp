// Where a mob can be spawned: standing ground or open cells near a point.

#include "tq/system/spawnposition.h"

#include <utility>

namespace tq {

namespace {

SpawnSpotSearch& StandingSeam() {
  static SpawnSpotSearch search;
  return search;
}

SpawnSpotSearch& OpenSeam() {
  static SpawnSpotSearch search;
  return search;
}

}  // namespace

void SetSpawnSpotSearchesForTests(SpawnSpotSearch standing, SpawnSpotSearch open) {
  StandingSeam() = std::move(standing);
  OpenSeam() = std::move(open);
}

SpawnSpot FindStandingSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                               int startSize) {
  if (StandingSeam()) return StandingSeam()(random, centre, rect, height, startSize);
  return SpawnSpot();
}

SpawnSpot FindOpenSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                           int startSize) {
  if (OpenSeam()) return OpenSeam()(random, centre, rect, height, startSize);
  return SpawnSpot();
}

SpawnSpot FindSpawnPosition(const World& /*world*/, Random& /*random*/, int /*sx*/, int /*sy*/, MobType /*type*/,
                            const MobInfo* /*info*/) {
  return SpawnSpot();
}

}  // namespace tq
