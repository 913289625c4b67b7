// Placeholders while the combat system's parts are built; each group goes
// when its part arrives.

#include "tq/system/combatsystem.h"

namespace tq {

// ---- combat ----

bool CombatSystem::handlesComponentType(int) { return false; }
void CombatSystem::onComponentEnabled(Entity&, ComponentID) {}
void CombatSystem::onComponentDisabled(Entity&, ComponentID) {}
void CombatSystem::update(int, double) {}
void CombatSystem::clearFrameState() {}
void CombatSystem::onEvent(EventType, void*) {}
bool CombatSystem::canReachMeleeTarget(EntityID, EntityID, double, double, double, double,
                                       PhysicsSystem::MeleeTestResult&) {
  return false;
}
MiningAbility GetMiningAbility(EntityID, EntityID, const BlockInfo&) { return MiningAbility(); }
std::array<float, 12> GetRangedDamage(const ItemInfo*) { return {}; }

// ---- hits ----

bool CombatSystem::resolveMeleeHits(EntityID, double, double, const HitList&, unsigned, EntityID, double, bool) {
  return false;
}
bool CombatSystem::hitWorldObject(EntityID, EntityID, unsigned, EntityID, double, double, double) { return false; }
double DefenceFactor(double, double) { return 1.0; }
double GetHumanoidDefence(const Humanoid&, DamageType, double, double, int&, int&, bool&, bool&) { return 0.0; }
double GetWornArmourDefence(const Humanoid&, DamageType, int&) { return 0.0; }
double GetShieldDefence(const Humanoid&, DamageType, int&) { return 0.0; }
void ApplyItemEffects(const ItemEffectList&, EntityID, EntityID, EntityID, double, double) {}
void GetObjectMaterialWeights(Entity&, const WorldObject&, double*) {}

}  // namespace tq
