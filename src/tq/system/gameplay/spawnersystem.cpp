// The spawner system: a spawner tries to spawn when it is first updated and
// again once its creature has been dead for the respawn delay.

#include "tq/system/gameplay/spawnersystem.h"

#include "tq/common/log.h"
#include "tq/component/spawner.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

// Where and how a spawner would place its creature is not settled, so the
// attempt always fails; the spawner counts as active all the same.
void TryRespawn(Spawner& spawner) {
  (void)spawner.getEntity();  // refreshes the owner cache
  spawner.spawned = true;
  spawner.respawnPending = false;
  TQ_LOG(DEBUG) << "Couldn't find suitable place to spawn mob";
}

}  // namespace

SpawnerSystem::~SpawnerSystem() = default;

bool SpawnerSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Spawner>(); }

void SpawnerSystem::onComponentEnabled(Entity&, ComponentID) {}

void SpawnerSystem::update(int phase, double dt) {
  if (phase != 2 || mPaused || gCore == nullptr || gCore->entitySystem == nullptr) return;
  for (Spawner& spawner : gCore->entitySystem->getComponentArray<Spawner>()) {
    if (!spawner.spawned) {
      TryRespawn(spawner);
    } else if (spawner.respawnPending) {
      spawner.respawnTimer += dt;
      if (spawner.respawnTimer > kRespawnDelay) TryRespawn(spawner);
    }
  }
}

void SpawnerSystem::onEvent(EventType kind, void* record) {
  if (kind != EV_KILL_ENTITY || gCore == nullptr || gCore->entitySystem == nullptr) return;
  const EntityID killed = static_cast<const EvKillEntity*>(record)->entity;
  for (Spawner& spawner : gCore->entitySystem->getComponentArray<Spawner>()) {
    if (!spawner.spawned || spawner.spawnedEntity != killed) continue;
    spawner.respawnPending = true;
    spawner.respawnTimer = 0.0;
    return;
  }
}

}  // namespace tq
