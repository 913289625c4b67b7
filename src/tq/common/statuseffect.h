#pragma once
// Status effects: the vocabulary of effect types and the plain effect record
// that items, mobs and world objects carry and that events hand over whole.

#include <cstdint>
#include <ostream>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "vek/fixed_string.h"

namespace tq {

enum class StatusEffectType : std::int32_t {
  Recovering = 1,
  Spawning = 2,
  Heal = 3,
  Damage = 4,
  Bleed = 5,
  Ignite = 6,
  Freeze = 7,
  Poison = 8,
  Cure = 9,
  Curse = 10,
  Uncurse = 11,
  ModifyMining = 16,
  Knockback = 17,
  Stun = 18,
  Illuminate = 19,
  BreatheWater = 20,
  ResistDamage = 21,
  MoveSpeed = 22,
  JumpHeight = 23,
  FallSpeed = 24,
  ResistEffect = 32,
  SpawnMob = 33,
  Blind = 34,
  Confused = 35,
  OreSight = 36,
  Haggle = 37,
  Poisonous = 38,
  Protection = 39,
  Armoured = 40,
  Wounded = 41,
  CriticallyWounded = 42,
  RenderEffect = 56,
  Frenzy = 70,
  Immortal = 71,
  Hellfire = 72,
  Polymorph = 73,
  Butterflies = 90,
};

// How long an effect lasts.
enum class EffectDuration : std::int32_t {
  Permanent = 0,
  Temporary = 1,
  Used = 2,      // while the item is wielded or worn
  OneShot = 3,   // acts once
};

// One status effect. A plain record: it is copied byte for byte into event
// streams, so a new record starts with every byte zero (padding included)
// before its defaults are set.
struct StatusEffect {
  bool notify;                        // tell the player when it is applied
  bool forceNotify;                   // keep the notification where it would be dropped
  bool visible;                       // listed in the status bar
  StatusEffectType type;
  vek::fixed_string<32> altName;      // shown instead of the type's name when set
  EffectDuration durationType;
  double duration;
  double value;
  double percentage;
  double radius;
  sf::Vector2<double> knockbackDirection;
  DamageType damageType;              // what a resist-damage effect resists
  sf::Color colour;                   // light of an illuminate effect
  bool flare;
  sf::Color glowColour;
  double illuminateFactor;
  ResourceID mobInfoId;               // mob spawned by a butterflies effect
  std::uint8_t reservedA;
  std::uint8_t reservedB;
  std::int32_t renderFlags;           // 1 darker, 2 yellower, 32 distort

  StatusEffect() noexcept;
};

// The display name of an effect type; the sign of the value names the
// speed, jump and fall types. "unknown effect" for any other type.
std::string StatusEffectTypeName(StatusEffectType type, double value);

// "{Status Effect: <display name>}".
std::ostream& operator<<(std::ostream& out, const StatusEffect& effect);

}  // namespace tq
