// Mob services whose systems are not built yet: the spawner's spot searches,
// the spawn sets and spawning a single mob. Each answers "nothing" (no
// spot, no requests, no mob) until the issue that brings it replaces its
// body here; they are listed in core_systems.cpp with the other calls not
// built yet.

#include <utility>

#include "tq/system/mobspawner.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/system/spawnposition.h"
#include "tq/system/spawnsets.h"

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

SpawnMobSetFunction& SpawnSetSeam() {
  static SpawnMobSetFunction function;
  return function;
}

SpawnMobFunction& SpawnMobSeam() {
  static SpawnMobFunction function;
  return function;
}

ProcessSpawnRequestFunction& ProcessRequestSeam() {
  static ProcessSpawnRequestFunction function;
  return function;
}

GiveItemFunction& GiveItemSeam() {
  static GiveItemFunction function;
  return function;
}

}  // namespace

void SetSpawnSpotSearchesForTests(SpawnSpotSearch standing, SpawnSpotSearch open) {
  StandingSeam() = std::move(standing);
  OpenSeam() = std::move(open);
}
void SetSpawnMobSetForTests(SpawnMobSetFunction function) { SpawnSetSeam() = std::move(function); }
void SetSpawnMobForTests(SpawnMobFunction function) { SpawnMobSeam() = std::move(function); }
void SetProcessSpawnRequestForTests(ProcessSpawnRequestFunction function) {
  ProcessRequestSeam() = std::move(function);
}
void SetGiveItemForTests(GiveItemFunction function) { GiveItemSeam() = std::move(function); }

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

// Spawn requests carried out at once.                      (not built yet)
EntityID MobSpawner::processSpawnRequest(const MobSpawnRequest& request, bool leader) {
  if (ProcessRequestSeam()) return ProcessRequestSeam()(request, leader);
  return InvalidID;
}

// Giving a mob an item to wear.                             (not built yet)
EntityID MobSpawner::giveItem(Random& random, EntityID entity, ResourceID item, int slot, int part) {
  if (GiveItemSeam()) return GiveItemSeam()(random, entity, item, slot, part);
  return InvalidID;
}

}  // namespace tq
