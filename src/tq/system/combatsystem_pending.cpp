// Placeholders while the combat system's parts are built; each group goes
// when its part arrives.

#include "tq/system/combatsystem.h"

namespace tq {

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
