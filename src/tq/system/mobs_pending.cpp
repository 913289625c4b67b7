// Mob services whose systems are not built yet: the mob table, the
// spawner's spot searches and the spawn sets. Each answers "nothing" (no
// record, no spot, no requests) until the issue that brings it replaces its
// body here; they are listed in core_systems.cpp with the other calls not
// built yet.

#include <utility>

#include "tq/system/core.h"
#include "tq/system/mobmanager.h"
#include "tq/system/mobspawner.h"
#include "tq/system/spawnposition.h"
#include "tq/system/spawnsets.h"

namespace tq {

namespace {

MobInfoLookup& MobInfoSeam() {
  static MobInfoLookup lookup;
  return lookup;
}

SpawnSpotSearch& StandingSeam() {
  static SpawnSpotSearch search;
  return search;
}

SpawnSpotSearch& OpenSeam() {
  static SpawnSpotSearch search;
  return search;
}

SpawnMobSetFunction& SpawnSetSeam() {
  static SpawnMobSetFunction function;
  return function;
}

SpawnMobFunction& SpawnMobSeam() {
  static SpawnMobFunction function;
  return function;
}

}  // namespace

void SetMobInfoLookupForTests(MobInfoLookup lookup) { MobInfoSeam() = std::move(lookup); }
void SetSpawnSpotSearchesForTests(SpawnSpotSearch standing, SpawnSpotSearch open) {
  StandingSeam() = std::move(standing);
  OpenSeam() = std::move(open);
}
void SetSpawnMobSetForTests(SpawnMobSetFunction function) { SpawnSetSeam() = std::move(function); }
void SetSpawnMobForTests(SpawnMobFunction function) { SpawnMobSeam() = std::move(function); }

// The mob table.                                            (not built yet)
const MobInfo* MobManager::getMobInfo(ResourceID /*id*/) const { return nullptr; }

const MobInfo* MOB_INFO(ResourceID id) {
  if (MobInfoSeam()) return MobInfoSeam()(id);
  if (gCore == nullptr || gCore->mobManager == nullptr) return nullptr;
  return gCore->mobManager->getMobInfo(id);
}

// The spawner's spot searches.                              (not built yet)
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

// The spawn sets.                                           (not built yet)
MobSpawnRequestList SpawnMobSet(Random& random, int seed, MobSpawnSet set) {
  if (SpawnSetSeam()) return SpawnSetSeam()(random, seed, set);
  return {};
}

// Spawning a single mob.                                    (not built yet)
EntityID MobSpawner::spawnMob(ResourceID type, sf::Vector2<double> position, sf::Vector2<double> velocity) {
  if (SpawnMobSeam()) return SpawnMobSeam()(type, position, velocity);
  return InvalidID;
}

}  // namespace tq
