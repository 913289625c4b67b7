// Spawn budgets, the tracked mobs and the despawn sweep.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tq/common/log.h"
#include "tq/component/mob.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/mobspawner_internal.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kAmbient = static_cast<int>(SpawnCategory::Ambient);
constexpr int kEnemy = static_cast<int>(SpawnCategory::Enemy);
constexpr int kPersist = static_cast<int>(SpawnCategory::Persist);
constexpr int kMisc = static_cast<int>(SpawnCategory::Misc);
constexpr std::size_t kMostDespawnsPerSweep = 8;

// The grid cell of a sub-chunk, or null outside the grid: such a mob (from a
// position outside the world) is charged to its category alone.
MobSpawner::SubchunkCosts* CellOf(MobSpawner& spawner, int sx, int sy) {
  if (sx < 0 || sy < 0 || sx >= spawner.mSubchunksWide || sy >= spawner.mSubchunksHigh) return nullptr;
  const std::size_t index = static_cast<std::size_t>(sx) + static_cast<std::size_t>(sy) * spawner.mSubchunksWide;
  if (index >= spawner.mSubchunkCosts.size()) return nullptr;
  return &spawner.mSubchunkCosts[index];
}

bool ValidCategory(int category) { return category >= 0 && category < MobSpawner::kCategories; }

}  // namespace

void SetUpSpawnBudgets(MobSpawner& spawner) {
  const Region* region = spawner.mWorld != nullptr ? spawner.mWorld->region : nullptr;
  const int type = spawner.mWorld != nullptr ? spawner.mWorld->getRegionType() : 0;
  float passCap = 0.3f;
  if (type == static_cast<int>(RegionType::ForestNew)) passCap = 0.6f;
  if (type == static_cast<int>(RegionType::Mountain)) passCap = 0.15f;

  // Ambient, animal and enemy: their default recoveries per second.
  constexpr float kRecovery[3] = {0.05f, 0.0125f, 0.05f};
  for (int c = 0; c < MobSpawner::kCategories; ++c) {
    SpawnBudget& b = spawner.mBudgets[c];
    b.recovery = 0.0f;
    b.passCap = passCap;
    if (c >= kAmbient && c <= kEnemy) {
      const int i = c - kAmbient;
      const float capacity = region != nullptr ? region->attributes.spawnCostLimits[i] : -1.0f;
      const float subchunkCap = region != nullptr ? region->attributes.spawnCostLimits[3 + i] : -1.0f;
      b.capacity = capacity >= 0.0f ? capacity : 10.0f;
      b.subchunkCap = subchunkCap >= 0.0f ? subchunkCap : 1.5f;
      b.recovery = kRecovery[i];
    } else if (c == kPersist) {
      b.capacity = 0.0f;
      b.subchunkCap = 0.0f;
    } else if (c == kMisc) {
      b.capacity = 30.0f;
      b.subchunkCap = 10.0f;
    }
    b.passCap = 2.0f * b.passCap;
    b.available = b.capacity;
    b.live = 0.0f;
    b.spent = 0.0f;
    b.totalSpent = 0.0f;
    b.currentSubchunkCap = b.subchunkCap;
  }
  for (int c = 0; c < MobSpawner::kCategories; ++c) {
    SpawnBudget& b = spawner.mBudgets[c];
    const float saved = region != nullptr ? region->spent_spawn_costs[c] : 0.0f;
    b.totalSpent = saved;
    b.spent = std::min(saved, b.capacity);
  }
  spawner.updateBudgets(0.0);
}

void MobSpawner::updateBudgets(double seconds) {
  for (SpawnBudget& b : mBudgets) {
    b.available = b.capacity;
    b.currentSubchunkCap = b.subchunkCap;
  }
  if (mDynamicSpawning) {
    // Ambient, animal, enemy: each swings between half and all of its
    // capacity, from the region's random phase.
    constexpr double kSpeed[3] = {0.005, 0.004, 0.003};
    constexpr double kPhase[3] = {0.33, 0.5, 0.0};
    for (int i = 0; i < 3; ++i) {
      SpawnBudget& b = mBudgets[kAmbient + i];
      const double t = static_cast<double>(mClock * static_cast<float>(kSpeed[i])) + mCyclePhase + kPhase[i];
      const double k = 0.5 + 0.5 * std::cos(std::numbers::pi * t);
      const double f = 0.5 + 0.5 * k;
      b.available = static_cast<float>(b.capacity * f);
      b.currentSubchunkCap = static_cast<float>(b.subchunkCap * f);
    }
  }
  for (SpawnBudget& b : mBudgets) {
    if (b.recovery > 0.0f) b.spent -= static_cast<float>(b.recovery * seconds);
    b.spent = std::max(b.spent, 0.0f);
    b.available = b.available - b.spent > b.capacity ? b.capacity : std::max(0.0f, b.available - b.spent);
  }
}

void MobSpawner::trackMob(EntityID entity, int sx, int sy, SpawnCategory category, float cost) {
  if (entity == InvalidID) return;
  mTrackedMobs.insert(entity);
  const int c = static_cast<int>(category);
  if (ValidCategory(c)) {
    if (SubchunkCosts* cell = CellOf(*this, sx, sy)) cell->cost[c] += cost;
    mBudgets[c].live += cost;
  }
  mMobSubchunks[entity] = {sx, sy};
}

void MobSpawner::untrackMob(EntityID entity) {
  const auto it = mMobSubchunks.find(entity);
  if (it == mMobSubchunks.end()) return;
  Entity& e = GetEntity(entity);
  if (e.has<Mob>()) {
    const Mob& mob = e.get<Mob>();
    if (ValidCategory(mob.bank)) {
      if (SubchunkCosts* cell = CellOf(*this, it->second.x, it->second.y)) cell->cost[mob.bank] -= mob.cost;
      mBudgets[mob.bank].live -= mob.cost;
    }
    mSpawnLog.push_back({mClock, SpawnLogLine('-', static_cast<SpawnCategory>(mob.bank), mob.cost, entity,
                                              SpawnLogName(entity, static_cast<MobType>(mob.type), mob.info))});
  }
  mMobSubchunks.erase(it);
}

void MobSpawner::registerKill(EntityID entity) {
  Entity& e = GetEntity(entity);
  if (!e.has<Mob>()) return;
  const Mob& mob = e.get<Mob>();
  if (!ValidCategory(mob.bank)) return;
  mBudgets[mob.bank].totalSpent += mob.cost;
  mBudgets[mob.bank].spent += mob.cost;
}

void MobSpawner::trackExistingMob(EntityID entity) {
  Entity& e = GetEntity(entity);
  if (!e.has<Mob>()) return;
  Mob& mob = e.get<Mob>();
  const int sx = static_cast<int>(std::floor(e.position.x)) / 16;
  const int sy = static_cast<int>(std::floor(e.position.y)) / 16;
  if (mob.cost < 0.0f) mob.cost = 0.0f;
  trackMob(entity, sx, sy, static_cast<SpawnCategory>(mob.bank), mob.cost);
}

SpawnBudget& MobSpawner::getBudget(SpawnCategory category) { return mBudgets[static_cast<int>(category)]; }

void RunDespawnSweep(MobSpawner& spawner) {
  std::vector<EntityID> collected;
  for (const EntityID id : spawner.mTrackedMobs) {
    if (collected.size() >= kMostDespawnsPerSweep) break;
    Entity& e = GetEntity(id);
    if (!e.valid()) {
      collected.push_back(id);
      continue;
    }
    if (spawner.mDynamicSpawning && spawner.isOutsideActiveArea(e.position)) {
      collected.push_back(id);
      if (gCore->renderSystem != nullptr) gCore->renderSystem->removeEffects(id);
      // Refunded before the removal: a removed entity no longer shows its Mob.
      spawner.untrackMob(id);
      gCore->entitySystem->removeEntity(id, 3);
    }
  }
  for (const EntityID id : collected) spawner.mTrackedMobs.erase(id);
}

}  // namespace tq
