// The enemy and animal spawn sets.

#include "tq/system/spawnsets.h"

#include <utility>

namespace tq {

namespace {

SpawnMobSetFunction& SpawnSetSeam() {
  static SpawnMobSetFunction function;
  return function;
}

}  // namespace

void SetSpawnMobSetForTests(SpawnMobSetFunction function) { SpawnSetSeam() = std::move(function); }

MobSpawnRequestList SpawnMobSet(Random& random, int seed, MobSpawnSet set) {
  if (SpawnSetSeam()) return SpawnSetSeam()(random, seed, set);
  return {};
}

}  // namespace tq
