#pragma once
// tq::HealthSystem: turns damage requests into health changes and their
// consequences. A TryDamageEntity is reduced by the victim's resistances,
// armour and shield and becomes a DamageEntity; a DamageEntity lowers health,
// decides death and brings the side effects of a hit: recovery time, status
// effects, the health bar, hit particles, reaction lines, damage numbers,
// sounds, the skeleton's head, provoked villagers, the frenzy potion's charge
// and the player's health events. It also counts the recovery and contact
// timers down. Main thread only.

#include <string>

#include "tq/system/entity/componentsystem.h"
#include "tq/system/events/events.h"

namespace tq {

class HealthSystem final : public ComponentSystem {
 public:
  HealthSystem() = default;
  ~HealthSystem() override;

  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "health system"; }

  // While set the player never falls to 0 health in a hit (the region scene
  // and a debug key set it).
  bool mPlayerInvulnerable = false;
  // The last damage record that cost the player 3 or more health.
  EvDamageEntity mLastPlayerDamage;

 private:
  void onTryDamage(const EvTryDamageEntity& event);
  void onDamage(const EvDamageEntity& event);
};

}  // namespace tq
