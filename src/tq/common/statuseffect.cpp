#include "tq/common/statuseffect.h"

#include <cstring>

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
