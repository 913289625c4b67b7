#pragma once
// tq::Health: hit points and the timers of being hurt. The health system
// applies damage and counts the timers. Plain bytes.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

// Of a blow's damage, what a player takes (while protected, the less).
constexpr float kPlayerDamageTaken = 1.1f;
constexpr float kProtectedPlayerDamageTaken = 0.9f;

struct Health : Component {
  struct RecentHit {
    EntityID attacker = InvalidID;
    std::int32_t tick = 0;  // the attacker's swing count
  };

  // A fresh store's null component is Health(1.0, 0, true).
  Health() : Health(1.0f, 0u, true) {}
  // colour: packed, red in the top byte (the integer form of sf::Color).
  Health(float value, std::uint32_t packedColour, bool bones)
      : health(value), maxHealth(value), hasBones(bones), bloodColour(packedColour) {}

  float health;
  float maxHealth;
  float maxHealthLoss = 0.0f;  // taken off maxHealth for the effective maximum
  bool hasBones;              // it bleeds (every playable character does)
  std::uint32_t bloodColour;  // packed RGBA
  bool flag2 = false;
  std::int32_t hurtTimer = 0;  // ms of recovery from the last hit; reaching 0 from above posts an event
  std::int32_t hitTimer = 0;   // ms before world-object contact may hurt again; stops at 0
  RecentHit recentHits[4];
  std::int32_t mRecentHitIndex = 0;  // where recentHits is written next, 0..3
  float playerDamage = 0.0f;  // damage taken from the player so far
  float sinceHit = 30.0f;     // seconds since the last damaging hit, counted up to 30
};

}  // namespace tq
