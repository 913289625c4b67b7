#pragma once
// Status effects: the vocabulary of effect types, the plain effect record
// that items, mobs and world objects carry and that events hand over whole,
// the reader of effect lists in data files and the saved form of an effect.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "vek/fixed_string.h"

namespace tq {

class Archive;
class Dictionary;
struct Status;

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
// A permanent light of the value and colour, without a flare.
StatusEffect PermanentLight(double value, sf::Color colour);

std::string StatusEffectTypeName(StatusEffectType type, double value);

// "{Status Effect: <display name>}".
std::ostream& operator<<(std::ostream& out, const StatusEffect& effect);

// -1 harmful, +1 helpful, 0 neutral. The mining, speed, jump and fall types
// take the sign of the value.
int StatusEffectPolarity(StatusEffectType type, double value);

// Whether active effects of the type are kept when an entity is saved.
bool IsPersistentStatusEffect(StatusEffectType type);

// Reads the effect list under listKey ("ON_HIT", "ON_WIELD", "ON_CREATE" ...)
// of a data file entry: array items in order, or object members in key order.
// A missing list, or one that is neither array nor object, gives no effects.
// Unknown effect names and damage types are warned about (naming the owner)
// and skipped or defaulted; the trigger named by the list key decides how
// long an effect lasts and how strong it is.
std::vector<StatusEffect> ParseStatusEffects(const std::string& owner, const Dictionary& entry, const char* listKey);

// The saved form of one effect. Written in one of three layouts, chosen by
// the record that holds it: 97 bytes in layout 1, 101 in layout 2 (adds the
// render flags) and 107 in layout 3 (adds the mob id and the two reserved
// bytes). forceNotify, percentage, radius and the knockback direction are not
// kept. A default record (type 0) marks an empty slot.
struct SerialisedStatusEffect {
  bool notify = false;
  bool visible = false;
  StatusEffectType type = static_cast<StatusEffectType>(0);
  vek::fixed_string<32> altName;
  EffectDuration durationType = EffectDuration::Permanent;
  double duration = 0.0;  // the time that remained when it was saved
  double value = 0.0;
  DamageType damageType = DamageType::Normal;
  sf::Color colour = sf::Color(255, 255, 255, 255);
  bool flare = false;
  sf::Color glowColour = sf::Color(0, 0, 0, 0);
  double illuminateFactor = 0.0;
  std::int32_t renderFlags = 0;
  ResourceID mobInfoId;
  std::uint8_t reservedA = 0;
  std::uint8_t reservedB = 0;

  static constexpr std::uint32_t kLayout1Size = 97;
  static constexpr std::uint32_t kLayout2Size = 101;
  static constexpr std::uint32_t kLayout3Size = 107;

  SerialisedStatusEffect() = default;
  // The remaining time is the effect's duration.
  explicit SerialisedStatusEffect(const StatusEffect& effect);
  // A live status: the remaining time is its duration minus the time elapsed.
  explicit SerialisedStatusEffect(const Status& status);

  // The saved fields copied into a new effect; the rest keep their defaults.
  StatusEffect toStatusEffect() const;

  // Writes or reads the record in the given layout (1, 2 or 3), in the
  // archive's direction. Reserved words are written as 0 and skipped when
  // read.
  void serialise(Archive& archive, std::uint32_t layout);
};

}  // namespace tq
