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

}  // namespace tq
