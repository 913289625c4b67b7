// Spawn passes: region entry and the periodic passes around the player.

#include "tq/system/mobspawner.h"

namespace tq {

void MobSpawner::spawnRegionEntities() {}
void MobSpawner::spawnPass(bool /*initial*/) {}
sf::Vector2<int> MobSpawner::findNearbySubchunk(Random& /*random*/, int /*centreX*/, int /*centreY*/, int /*dirX*/,
                                                int /*dirY*/, bool /*outsideView*/) {
  return {-1, -1};
}

}  // namespace tq
