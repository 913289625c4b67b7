// The statuses that bring creatures: polymorph turns the carrier into another
// creature, butterflies keep a small swarm around it; curses use the same
// companion spawning for their skull flies.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/status.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

namespace {

using Vec = sf::Vector2<double>;

struct WeightedMob {
  ResourceID mob;
  double weight;
};

const std::vector<WeightedMob>& PolymorphTargets() {
  static const std::vector<WeightedMob> kTargets = {
      {GetResourceID("mob/frog"), 1.0},        {GetResourceID("mob/vole"), 1.0},
      {GetResourceID("mob/horse_feathered"), 1.0}, {GetResourceID("mob/lobster"), 1.0},
      {GetResourceID("mob/spider_sentinel"), 1.0}, {GetResourceID("mob/sentry"), 1.0},
      {GetResourceID("mob/blowfish"), 1.0},    {GetResourceID("mob/blep"), 1.0},
  };
  return kTargets;
}

ResourceID PickWeighted(const std::vector<WeightedMob>& mobs) {
  double total = 0.0;
  for (const WeightedMob& m : mobs) total += m.weight;
  double left = RandUnit() * total;
  for (const WeightedMob& m : mobs) {
    if (left < m.weight) return m.mob;
    left -= m.weight;
  }
  return mobs.back().mob;
}

// A mob made at once through the spawner; the invalid id without one.
EntityID SpawnMobNow(ResourceID mob, Vec at, int seed) {
  if (gCore->mobSpawner == nullptr) return InvalidID;
  MobSpawnRequest request;
  request.type = MobType::Mob;
  request.mob = mob;
  request.x = at.x;
  request.y = at.y;
  request.seed = seed;
  return gCore->mobSpawner->processSpawnRequest(request).first;
}


}  // namespace

void EffectSystem::applyPolymorph(const Application& a) {
  if (!a.first) return;
  Entity& entity = a.entity;
  notice(a, "polymorph");
  const ResourceID current = entity.has<Mob>() ? entity.get<Mob>().info : ResourceID();
  ResourceID target;
  do {
    target = PickWeighted(PolymorphTargets());
  } while (target == current);

  Vec at = entity.position;
  at.x += RandRange(-1.0, 1.0);
  at.y += RandRange(0.0, 1.0);
  SpawnMobNow(target, at, RandSeed());

  EvKillEntity kill;
  kill.entity = entity.id;
  kill.killer = InvalidID;
  kill.item = InvalidID;
  kill.removeInstantly = true;
  stream(kill);
  SpawnPuff({entity.position.x, entity.position.y + 1.0});
  if (gCore->soundManager != nullptr) {
    gCore->soundManager->playSound(SFX_TELEPORT, entity.position.x, entity.position.y, 1.0f);
  }
}

void EffectSystem::applyButterflies(const Application& a) {
  const int level = gCore->graphicsSettings.graphicsLevel;
  if (level == 0) return;
  Entity& entity = a.entity;
  Status& status = a.status;
  Vec at = GetBodyOrEntityPosition(entity);
  at.y += 3.5;
  const double perValue = level >= 2 ? 4.0 : 2.0;
  // Clamped before the conversion: a value from data may be huge or not a number.
  const double wanted = std::floor(perValue * status.effect.value);
  const int n = !(wanted >= 1.0) ? 1 : wanted >= 8.0 ? 8 : static_cast<int>(wanted);

  if (a.first) {
    for (int i = 0; i < n; ++i) spawnAttachedMob(status, entity, status.effect.mobInfoId, at);
    status.tickTimer = 3.0;
    return;
  }
  // Butterflies that died or flew off come back one by one.
  auto& swarm = status.linkedEntities;
  for (std::size_t i = swarm.size(); i-- > 0;) {
    if (!GetEntity(swarm[i]).valid()) swarm.erase(swarm.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const int missing = n - static_cast<int>(swarm.size());
  for (int i = 0; i < missing; ++i) {
    if (RandUnit() < 0.25) spawnAttachedMob(status, entity, status.effect.mobInfoId, at);
  }
  status.tickTimer = static_cast<int>(swarm.size()) < n ? 1.0 : 3.0;
}

EntityID EffectSystem::spawnAttachedMob(Status& status, Entity& entity, ResourceID mob, sf::Vector2<double> at) {
  static const ResourceID kDefaultButterfly = GetResourceID("mob/butterfly_green");
  if (mob == ResourceID()) mob = kDefaultButterfly;
  at.x += 2.0 * RandUnit() - 1.0;
  at.y += 2.0 * RandUnit() - 1.0;
  const EntityID id = SpawnMobNow(mob, at, 0);
  Entity& spawned = GetEntity(id);
  if (!spawned.valid()) return InvalidID;
  status.linkedEntities.push_back(id);
  if (spawned.has<Animal>()) spawned.get<Animal>().mLeader = entity.id;
  if (spawned.has<Renderable>()) spawned.get<Renderable>().depth = entity.get<Renderable>().depth + 1;
  return id;
}

}  // namespace tq
