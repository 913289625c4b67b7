#include "tq/common/statuseffect.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <json/json.h>

#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/hexcolour.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/status.h"

namespace tq {

StatusEffect::StatusEffect() noexcept {
  // Every byte zero first, so copies of a new effect are byte-identical.
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  notify = true;
  visible = true;
  type = StatusEffectType::Heal;
  durationType = EffectDuration::Temporary;
  percentage = 1.0;
  radius = 1.0;
  colour.r = 255;
  colour.g = 255;
  colour.b = 255;
  colour.a = 255;
}

StatusEffect PermanentLight(double value, sf::Color colour) {
  StatusEffect effect;
  effect.type = StatusEffectType::Illuminate;
  effect.durationType = EffectDuration::Permanent;
  effect.value = value;
  effect.colour = colour;
  effect.flare = false;
  return effect;
}

std::string StatusEffectTypeName(StatusEffectType type, double value) {
  switch (type) {
    case StatusEffectType::Recovering: return "recovering";
    case StatusEffectType::Spawning: return "spawning";
    case StatusEffectType::Heal: return "heal";
    case StatusEffectType::Damage: return "damage";
    case StatusEffectType::Bleed: return "bleed";
    case StatusEffectType::Ignite: return "ignite";
    case StatusEffectType::Freeze: return "freeze";
    case StatusEffectType::Poison: return "poison";
    case StatusEffectType::Cure: return "cure";
    case StatusEffectType::Curse: return "curse";
    case StatusEffectType::Uncurse: return "uncurse";
    case StatusEffectType::ModifyMining: return "modify mining";
    case StatusEffectType::Knockback: return "knockback";
    case StatusEffectType::Stun: return "stun";
    case StatusEffectType::Illuminate: return "illuminate";
    case StatusEffectType::BreatheWater: return "breathe water";
    case StatusEffectType::ResistDamage: return "resist damage";
    case StatusEffectType::MoveSpeed: return value > 0 ? "speed up" : "slow down";
    case StatusEffectType::JumpHeight: return value > 0 ? "jump higher" : "jump lower";
    case StatusEffectType::FallSpeed: return value < 0 ? "heavier" : "floatier";
    case StatusEffectType::ResistEffect: return "resist effect";
    case StatusEffectType::SpawnMob: return "spawn mob";
    case StatusEffectType::Blind: return "blind";
    case StatusEffectType::Confused: return "confused";
    case StatusEffectType::OreSight: return "ore sight";
    case StatusEffectType::Haggle: return "haggle";
    case StatusEffectType::Poisonous: return "poisonous";
    case StatusEffectType::Protection: return "protection";
    case StatusEffectType::Armoured: return "armoured";
    case StatusEffectType::Wounded: return "wounded";
    case StatusEffectType::CriticallyWounded: return "critically wounded";
    case StatusEffectType::RenderEffect: return "render effect";
    case StatusEffectType::Frenzy: return "frenzy";
    case StatusEffectType::Immortal: return "immortal";
    case StatusEffectType::Hellfire: return "hellfire";
    case StatusEffectType::Polymorph: return "polymorph";
    case StatusEffectType::Butterflies: return "butterflies";
  }
  return "unknown effect";
}

std::ostream& operator<<(std::ostream& out, const StatusEffect& effect) {
  return out << "{Status Effect: " << StatusEffectTypeName(effect.type, effect.value) << "}";
}

}  // namespace tq

namespace tq {

namespace {

using T = StatusEffectType;

int Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// The names a data file uses in an effect's "effect" key. Three of them ask
// for a render effect with different tints.
const std::unordered_map<std::string, StatusEffectType>& EffectNames() {
  static const std::unordered_map<std::string, StatusEffectType> names = {
      {"heal", T::Heal},
      {"damage", T::Damage},
      {"bleed", T::Bleed},
      {"ignite", T::Ignite},
      {"freeze", T::Freeze},
      {"poison", T::Poison},
      {"cure", T::Cure},
      {"curse", T::Curse},
      {"uncurse", T::Uncurse},
      {"knock", T::Knockback},
      {"stun", T::Stun},
      {"light", T::Illuminate},
      {"water_breathing", T::BreatheWater},
      {"resist_damage", T::ResistDamage},
      {"move_speed", T::MoveSpeed},
      {"jump_height", T::JumpHeight},
      {"fall_speed", T::FallSpeed},
      {"blind", T::Blind},
      {"haggle", T::Haggle},
      {"poisonous", T::Poisonous},
      {"protection", T::Protection},
      {"render_darker", T::RenderEffect},
      {"render_yellower", T::RenderEffect},
      {"render_distort", T::RenderEffect},
      {"frenzy", T::Frenzy},
      {"immortal", T::Immortal},
      {"hellfire", T::Hellfire},
      {"polymorph", T::Polymorph},
      {"butterflies", T::Butterflies},
  };
  return names;
}

// How a hit, a successful hit or a defence turns the value v of an effect
// into its strength and duration.
void ApplyHitRule(StatusEffect& effect, double v) {
  effect.durationType = EffectDuration::Temporary;
  effect.value = v;
  switch (effect.type) {
    case T::Heal:
    case T::Ignite:
      effect.value = v * 0.1;
      effect.duration = 5.0;
      break;
    case T::Bleed:
    case T::Poison:
      effect.value = v * 0.1;
      effect.duration = v * 5.0;
      break;
    case T::Freeze:
      effect.value = v * 0.1;
      effect.duration = v * 10.0;
      break;
    case T::Curse:
      effect.duration = v * 30.0;
      break;
    case T::Knockback:
      effect.durationType = EffectDuration::OneShot;
      effect.value = v * 4.0;
      break;
    case T::Stun:
      effect.value = 0.0;
      effect.duration = v;
      break;
    default:
      break;
  }
}

void ApplyTriggerRule(StatusEffect& effect, std::string_view listKey, double v) {
  if (listKey == "ON_HIT" || listKey == "ON_HIT_SUCCESS" || listKey == "ON_DEFEND") {
    ApplyHitRule(effect, v);
  } else if (listKey == "ON_WIELD" || listKey == "ON_WEAR") {
    effect.durationType = EffectDuration::Used;
    effect.value = v;
  } else if (listKey == "ON_USE") {
    effect.durationType = EffectDuration::OneShot;
    effect.value = v;
  } else if (listKey == "ON_CREATE") {
    effect.durationType = EffectDuration::Permanent;
    effect.value = v;
  }
  // Any other trigger (taking an item off among them) leaves a temporary
  // effect of value 0.
}

void ApplyTypeRule(StatusEffect& effect, const std::string& owner, const std::string& name, const Dictionary& element,
                   double v) {
  switch (effect.type) {
    case T::Illuminate: {
      effect.colour = ColorFromHex(element.get<std::string>("illuminate.colour", "#aaaaaa"));
      effect.flare = element.get<bool>("illuminate.flare", true);
      effect.illuminateFactor = 2.0;
      effect.glowColour = effect.colour;
      effect.glowColour.a = static_cast<sf::Uint8>(effect.colour.a / 4);
      effect.value = v * 4.0;
      if (effect.value < 0) effect.altName = "darkness";
      break;
    }
    case T::ResistDamage: {
      const std::string code = element.get<std::string>("damage_type", "NRM");
      if (const std::optional<DamageType> type = StringToDamageType(code)) {
        effect.damageType = *type;
        effect.value = v;
      } else {
        TQ_LOG(WARN) << "Unknown damage type " << code << " in " << owner;
        effect.damageType = DamageType::Bash;
        effect.value = 1.0;
      }
      break;
    }
    case T::RenderEffect:
      effect.notify = false;
      effect.visible = false;
      effect.renderFlags = 0;
      if (name == "render_darker") {
        effect.renderFlags = 1;
      } else if (name == "render_yellower") {
        effect.renderFlags = 2;
      } else if (name == "render_distort") {
        effect.renderFlags = 32;
        effect.visible = true;
      }
      break;
    case T::Butterflies: {
      effect.notify = false;
      effect.visible = false;
      const std::string mob = element.get<std::string>("butterflies.mobInfoId", "");
      if (!mob.empty()) effect.mobInfoId = GetResourceID(mob);
      break;
    }
    default:
      break;
  }
}

void ApplyDurationType(StatusEffect& effect, const Dictionary& element) {
  if (!element.has("duration_type")) return;
  const std::string kind = element.get<std::string>("duration_type", "");
  if (kind == "one_shot") {
    effect.durationType = EffectDuration::OneShot;
  } else if (kind == "permanent") {
    effect.durationType = EffectDuration::Permanent;
  } else if (kind == "temporary") {
    effect.durationType = EffectDuration::Temporary;
    effect.duration = element.get<double>("duration", 1.0);
  } else if (kind == "used") {
    effect.durationType = EffectDuration::Used;
  }
}

// Appends the effect described by one list element, or nothing when its
// effect name is unknown.
void ParseOne(const std::string& owner, const Dictionary& element, const char* listKey,
              std::vector<StatusEffect>& effects) {
  const std::string name = element.get<std::string>("effect", "");
  const auto& names = EffectNames();
  const auto found = names.find(name);
  if (found == names.end()) {
    TQ_LOG(WARN) << "Status effect \"" << name << "\" in " << owner << " not implemented.";
    return;
  }

  StatusEffect effect;
  effect.notify = element.get<bool>("notify", true);
  effect.type = found->second;
  const std::string altName = element.get<std::string>("alt_name", "");
  try {
    effect.altName = altName;
  } catch (const std::runtime_error&) {
    // Too long for the name field (already logged): keep what fits.
    TQ_LOG(WARN) << "Status effect \"" << name << "\" in " << owner << ": alt_name cut to "
                 << decltype(effect.altName)::capacity << " characters.";
    effect.altName.set_truncate(true);
    effect.altName = altName;
    effect.altName.set_truncate(false);
  }
  const double v = element.get<double>("value", 1.0);
  effect.radius = element.get<double>("radius", 1.0);
  effect.percentage = element.get<double>("percentage", 1.0);

  ApplyTriggerRule(effect, listKey, v);
  ApplyTypeRule(effect, owner, name, element, v);
  ApplyDurationType(effect, element);
  effects.push_back(effect);
}

}  // namespace

int StatusEffectPolarity(StatusEffectType type, double value) {
  switch (type) {
    case T::Heal:
    case T::Cure:
    case T::Uncurse:
    case T::Illuminate:
    case T::BreatheWater:
    case T::ResistDamage:
    case T::ResistEffect:
    case T::OreSight:
    case T::Haggle:
    case T::Protection:
    case T::Armoured:
    case T::Frenzy:
    case T::Immortal:
    case T::Hellfire:
      return 1;
    case T::Damage:
    case T::Bleed:
    case T::Ignite:
    case T::Freeze:
    case T::Poison:
    case T::Curse:
    case T::Stun:
    case T::Blind:
    case T::Confused:
    case T::Wounded:
    case T::CriticallyWounded:
    case T::Polymorph:
      return -1;
    case T::ModifyMining:
    case T::MoveSpeed:
    case T::JumpHeight:
    case T::FallSpeed:
      return Sign(value);
    default:
      return 0;
  }
}

bool IsPersistentStatusEffect(StatusEffectType type) {
  static const std::unordered_set<std::int32_t> persistent = [] {
    std::unordered_set<std::int32_t> types;
    for (T t : {T::Heal, T::Bleed, T::Ignite, T::Freeze, T::Poison, T::Curse, T::Illuminate, T::MoveSpeed,
                T::JumpHeight, T::Blind, T::Confused, T::Wounded, T::CriticallyWounded, T::RenderEffect, T::Frenzy,
                T::Polymorph, T::Butterflies}) {
      types.insert(static_cast<std::int32_t>(t));
    }
    return types;
  }();
  return persistent.count(static_cast<std::int32_t>(type)) != 0;
}

std::vector<StatusEffect> ParseStatusEffects(const std::string& owner, const Dictionary& entry, const char* listKey) {
  std::vector<StatusEffect> effects;
  const Json::Value* root = entry.view();
  if (root == nullptr || listKey == nullptr || !root->isObject()) return effects;
  const Json::Value* list = root->find(listKey, listKey + std::strlen(listKey));
  if (list == nullptr || !(list->isArray() || list->isObject())) return effects;

  // Arrays iterate in index order, objects in the order of their keys.
  for (const Json::Value& item : *list) {
    ParseOne(owner, Dictionary(&item), listKey, effects);
  }
  return effects;
}

SerialisedStatusEffect::SerialisedStatusEffect(const StatusEffect& effect)
    : notify(effect.notify),
      visible(effect.visible),
      type(effect.type),
      altName(effect.altName),
      durationType(effect.durationType),
      duration(effect.duration),
      value(effect.value),
      damageType(effect.damageType),
      colour(effect.colour),
      flare(effect.flare),
      glowColour(effect.glowColour),
      illuminateFactor(effect.illuminateFactor),
      renderFlags(effect.renderFlags),
      mobInfoId(effect.mobInfoId),
      reservedA(effect.reservedA),
      reservedB(effect.reservedB) {}

SerialisedStatusEffect::SerialisedStatusEffect(const Status& status) : SerialisedStatusEffect(status.effect) {
  duration = status.effect.duration - status.elapsed;
}

StatusEffect SerialisedStatusEffect::toStatusEffect() const {
  StatusEffect effect;
  effect.notify = notify;
  effect.visible = visible;
  effect.type = type;
  effect.altName = altName;
  effect.durationType = durationType;
  effect.duration = duration;
  effect.value = value;
  effect.damageType = damageType;
  effect.colour = colour;
  effect.flare = flare;
  effect.glowColour = glowColour;
  effect.illuminateFactor = illuminateFactor;
  effect.renderFlags = renderFlags;
  effect.mobInfoId = mobInfoId;
  effect.reservedA = reservedA;
  effect.reservedB = reservedB;
  return effect;
}

void SerialisedStatusEffect::serialise(Archive& archive, std::uint32_t layout) {
  // Reserved words: written as 0, read and dropped.
  std::uint32_t reservedWord = 0;
  std::uint8_t reservedByte = 0;

  archive.serialise(reservedWord);
  archive.serialise(notify);
  archive.serialise(visible);
  archive.serialise(type);
  archive.serialise(altName);
  archive.serialise(durationType);
  archive.serialise(duration);
  reservedWord = 0;
  archive.serialise(reservedWord);
  archive.serialise(value);
  archive.serialise(damageType);
  archive.serialise(colour);
  archive.serialise(flare);
  archive.serialise(reservedByte);
  archive.serialise(glowColour);
  archive.serialise(illuminateFactor);
  if (layout >= 2) archive.serialise(renderFlags);
  if (layout >= 3) {
    archive.serialise(mobInfoId.value);
    archive.serialise(reservedA);
    archive.serialise(reservedB);
  }
}

}  // namespace tq
