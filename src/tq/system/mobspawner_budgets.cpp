// Spawn budgets, the tracked mobs and the despawn sweep.

#include "tq/system/mobspawner.h"

namespace tq {

void MobSpawner::updateBudgets(double /*seconds*/) {}
void MobSpawner::trackMob(EntityID /*entity*/, int /*sx*/, int /*sy*/, SpawnCategory /*category*/, float /*cost*/) {}
void MobSpawner::untrackMob(EntityID /*entity*/) {}
void MobSpawner::registerKill(EntityID /*entity*/) {}
void MobSpawner::trackExistingMob(EntityID /*entity*/) {}
SpawnBudget& MobSpawner::getBudget(SpawnCategory category) { return mBudgets[static_cast<int>(category)]; }

}  // namespace tq
