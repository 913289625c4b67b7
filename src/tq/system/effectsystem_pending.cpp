// The per-type work of the harmful, healing and companion statuses is not in
// yet: each application of those types does nothing.

#include "tq/system/effectsystem.h"

namespace tq {

// ---- harm ----
void EffectSystem::applyHeal(const Application&) {}
void EffectSystem::applyDamage(const Application&) {}
void EffectSystem::applyBleed(const Application&) {}
void EffectSystem::applyIgnite(const Application&) {}
void EffectSystem::applyFreeze(const Application&) {}
void EffectSystem::applyPoison(const Application&) {}
void EffectSystem::applyCurse(const Application&) {}
void EffectSystem::applyUncurse(const Application&) {}
void EffectSystem::applyHaggle(const Application&) {}
void EffectSystem::applyPoisonous(const Application&) {}
void EffectSystem::applyHellfire(const Application&) {}
bool EffectSystem::burnWornItem(Entity&, int) { return false; }

// ---- spawns ----
void EffectSystem::applyPolymorph(const Application&) {}
void EffectSystem::applyButterflies(const Application&) {}
EntityID EffectSystem::spawnAttachedMob(Status&, Entity&, ResourceID, sf::Vector2<double>) { return InvalidID; }

}  // namespace tq
