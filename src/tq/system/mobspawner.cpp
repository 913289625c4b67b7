// The mob spawner itself: region set-up, the view and the player, the frame
// step, requests, items given and single mobs.

#include "tq/system/mobspawner.h"

#include <utility>

namespace tq {

namespace {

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

void SetSpawnMobForTests(SpawnMobFunction function) { SpawnMobSeam() = std::move(function); }
void SetProcessSpawnRequestForTests(ProcessSpawnRequestFunction function) {
  ProcessRequestSeam() = std::move(function);
}
void SetGiveItemForTests(GiveItemFunction function) { GiveItemSeam() = std::move(function); }

MobSpawner::MobSpawner() = default;
MobSpawner::~MobSpawner() = default;

void MobSpawner::setupRegion() {}
void MobSpawner::resetState() {}
void MobSpawner::setViewSize(int /*wide*/, int /*high*/) {}
void MobSpawner::setPlayerPosition(sf::Vector2<double> position) { mPlayerPosition = position; }
sf::Vector2<int> MobSpawner::subchunkDistance(sf::Vector2<double> /*position*/) const { return {0, 0}; }
bool MobSpawner::isOutsideActiveArea(sf::Vector2<double> /*position*/) const { return false; }
void MobSpawner::update(double /*seconds*/) {}

std::pair<EntityID, float> MobSpawner::processSpawnRequest(const MobSpawnRequest& request, bool first) {
  if (ProcessRequestSeam()) return {ProcessRequestSeam()(request, first), 0.0f};
  return {InvalidID, 0.0f};
}

void MobSpawner::onEvent(EventType /*kind*/, void* /*record*/) {}
void MobSpawner::clear() {}
std::vector<std::string> MobSpawner::getSpawnLog() const { return {}; }

EntityID MobSpawner::giveItem(Random& random, EntityID target, ResourceID item, int slot, int part) {
  if (GiveItemSeam()) return GiveItemSeam()(random, target, item, slot, part);
  return InvalidID;
}

EntityID MobSpawner::spawnMob(ResourceID mobId, sf::Vector2<double> position, sf::Vector2<double> velocity) {
  if (SpawnMobSeam()) return SpawnMobSeam()(mobId, position, velocity);
  return InvalidID;
}

}  // namespace tq
