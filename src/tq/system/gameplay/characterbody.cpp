// What a character's id does to its entity when the entity is built: body
// values, skin palette and head sprite, and the statuses it is born with.

#include <array>
#include <cstdint>
#include <initializer_list>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/colour.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/gameplay/particlepresets.h"

namespace tq {

namespace {

// Body constants are authored in single precision; a double field keeps the
// float's value.
constexpr double F(float value) { return static_cast<double>(value); }

template <class C>
C& Writable(Entity& e, C& scratch) {
  return e.has<C>() ? e.get<C>() : scratch;
}

void SetResistance(Mob& mob, DamageType type, float value) {
  mob.effectResistance[static_cast<int>(type)] = F(value);
}

void SetResistances(Mob& mob, std::initializer_list<DamageType> types, float value) {
  for (const DamageType type : types) SetResistance(mob, type, value);
}

void SetSizeFactors(Humanoid& humanoid, float scale) {
  humanoid.sizeFactors.x = scale;
  humanoid.sizeFactors.y = scale;
}

void SetBodyScale(Humanoid& humanoid, float scale) {
  humanoid.scale.x = scale;
  humanoid.scale.y = scale;
}

void SetBreath(Breather& breather, float value) {
  breather.breath = value;
  breather.maxBreath = value;
}

constexpr std::uint32_t kUnused = 0xff00ffffu;
constexpr std::uint32_t kBlood = 0x77212effu;

// A skin: palette entries 0 to 7 and the head. With blendFrom set, entry 5 is
// LerpColor(blendFrom, 0.6, entry 2).
struct Skin {
  std::array<std::uint32_t, 8> colours;
  std::uint32_t blendFrom;
  const char* head;
};

constexpr std::uint32_t kHumanBlend = 0x834848ffu;
constexpr std::uint32_t kDarkBlend = 0x693c35ffu;
constexpr std::uint32_t kLightBlend = 0x95724cffu;

constexpr std::array<std::uint32_t, 8> kGreen = {0x00bf2aff, 0x009d23ff, 0x008a1fff, 0x00781bff,
                                                 kUnused,    0x008a1fff, kUnused,    0x04231cff};
constexpr std::array<std::uint32_t, 8> kHuman = {0xf6a481ff, 0xc97c5bff, 0xa76b51ff, 0x875b48ff,
                                                 0x172928ff, kUnused,    0x26413fff, 0x471e19ff};
constexpr std::array<std::uint32_t, 8> kHumanDark = {0xa86e4dff, 0x8a5a3fff, 0x6e4632ff, 0x573627ff,
                                                     0x172928ff, kUnused,    0x26413fff, 0x2e140fff};
constexpr std::array<std::uint32_t, 8> kHumanLight = {0xffd1b3ff, 0xe8ad8eff, 0xc99479ff, 0xa97a64ff,
                                                      0x172928ff, kUnused,    0x26413fff, 0x5a2a22ff};
// Human skin with other eyes and outline; entry 2 stays the human one, which
// the blend reads.
constexpr std::array<std::uint32_t, 8> HumanWith(std::uint32_t eyes, std::uint32_t under, std::uint32_t outline) {
  return {0xf6a481ff, 0xc97c5bff, 0xa76b51ff, 0x875b48ff, eyes, kUnused, under, outline};
}

Skin SkinOf(std::int16_t id, bool& known) {
  known = true;
  switch (id) {
    case 0: return {kGreen, 0, "sprite/head/green_1"};
    case 1: return {kGreen, 0, "sprite/head/green_2"};
    case 264:
      return {{0xf9e300ff, 0xf9be00ff, 0xf99500ff, 0xf96016ff, kUnused, 0xf99500ff, kUnused, 0xf96016ff},
              0,
              "sprite/head/meteor"};
    case 32: return {kHuman, kHumanBlend, "sprite/head/male_5"};
    case 40: return {kHuman, kHumanBlend, "sprite/head/female_1"};
    case 33: return {kHumanDark, kDarkBlend, "sprite/head/male_6"};
    case 41: return {kHumanDark, kDarkBlend, "sprite/head/female_3"};
    case 34: return {kHumanLight, kLightBlend, "sprite/head/male_4"};
    case 42: return {kHumanLight, kLightBlend, "sprite/head/female_2"};
    case 2:
      return {{0xfff45cff, 0xf2e23aff, 0xd9c421ff, 0xb8a314ff, kUnused, 0xd9c421ff, kUnused, 0x6b5a0aff},
              0,
              "sprite/head/lemon"};
    case 8: {
      // Its eyes come in two colours.
      const std::uint32_t eyes = RandUnit() > 0.5 ? 0x01dac7ffu : 0x9dcf7bffu;
      return {{0x7c6f57ff, 0x665a45ff, 0x524836ff, 0x3f3728ff, kUnused, 0x524836ff, kUnused, eyes},
              0,
              "sprite/head/twilight_3"};
    }
    case 16:
      return {{0x5fc7a8ff, 0x43a88cff, 0x2f8a72ff, 0x206b58ff, 0x0e2b26ff, 0x2f8a72ff, kUnused, 0x0b2420ff},
              0,
              "sprite/head/fibb"};
    case 128: return {HumanWith(0x2a1c3aff, 0x3b2f5cff, 0x471e19ff), kHumanBlend, "sprite/head/wexel"};
    case 130: return {HumanWith(0x172928ff, 0x5c4a2fff, 0x3a1a12ff), kHumanBlend, "sprite/head/crawl"};
    case 131: return {HumanWith(0x1c2f5aff, 0x26413fff, 0x471e19ff), kHumanBlend, "sprite/head/quib"};
    case 132: return {HumanWith(0x3a2a1cff, 0x26413fff, 0x471e19ff), kHumanBlend, "sprite/head/kelbo"};
    case 256: return {HumanWith(0x0f3a5aff, 0x2b5d7aff, 0x471e19ff), kHumanBlend, "sprite/head/zevo"};
    case 257:
      return {{0xc98a6aff, 0xa06a50ff, 0x7a4634ff, 0x5e3628ff, 0x172928ff, kUnused, 0x26413fff, 0x3a1a14ff},
              kDarkBlend,
              "sprite/head/zava"};
    case 260: return {HumanWith(0x2f4a6aff, 0x26413fff, 0x471e19ff), kHumanBlend, "sprite/head/human_f"};
    case 261: return {HumanWith(0x172928ff, 0x26413fff, 0x471e19ff), kHumanBlend, "sprite/head/human_m"};
    case 268: return {HumanWith(0x172928ff, 0x1a1a1aff, 0x2a0e0bff), kHumanBlend, "sprite/head/outlaw"};
    case 269: return {HumanWith(0x2a3a1cff, 0x1a1a1aff, 0x2a0e0bff), kHumanBlend, "sprite/head/hunter"};
    case 272: return {HumanWith(0x4a2a6aff, 0xdcdcdcff, 0x471e19ff), kHumanBlend, "sprite/head/radizid"};
    case 273:
      return {{0x2fbf8aff, 0x0c8a5eff, 0x056846ff, 0x035236ff, 0x172928ff, kUnused, 0x26413fff, 0x02261aff},
              kHumanBlend,
              "sprite/head/zezurud"};
    case 276: return {HumanWith(0x5a1c1cff, 0x26413fff, 0x471e19ff), kHumanBlend, "sprite/head/gromlet"};
    case 300:
      return {{0x8a7464ff, 0x6f5b4dff, 0x574538ff, 0x41332aff, kUnused, 0xc24a3aff, kUnused, 0x1e1612ff},
              0,
              "sprite/head/werewolf"};
    default: break;
  }
  known = false;
  Skin skin{kGreen, 0, "sprite/head/green_1"};
  skin.colours[7] = 0x140910ffu;
  return skin;
}

struct Light {
  const char* name;
  float value;
  std::uint32_t colour;
};

StatusEffect Innate(StatusEffectType type, const char* altName, double value) {
  StatusEffect effect;
  effect.notify = false;
  effect.type = type;
  effect.altName = altName;
  effect.durationType = EffectDuration::Permanent;
  effect.value = value;
  return effect;
}

StatusEffect LightEffect(const Light& light) {
  StatusEffect effect = Innate(StatusEffectType::Illuminate, light.name, F(light.value));
  effect.colour = sf::Color(light.colour);
  return effect;
}

}  // namespace

void SetUpCharacterBody(EntityID entity, std::int16_t id) {
  Entity& e = GetEntity(entity);
  // A component the entity lacks is written to a scratch copy, never to the
  // store's shared empty component.
  Mob scratchMob;
  Humanoid scratchHumanoid;
  Breather scratchBreather;
  Effectable scratchEffectable;
  Physics scratchPhysics;
  Health scratchHealth;
  Mob& mob = Writable(e, scratchMob);
  Humanoid& humanoid = Writable(e, scratchHumanoid);
  Breather& breather = Writable(e, scratchBreather);
  Effectable& effectable = Writable(e, scratchEffectable);
  Physics& physics = Writable(e, scratchPhysics);
  Health& health = Writable(e, scratchHealth);
  using DT = DamageType;

  switch (id) {
    case 0:
    case 2:
      SetResistance(mob, DT::Poison, 1.0f);
      SetBodyScale(humanoid, 1.1f);
      break;
    case 1:
      SetResistances(mob, {DT::Poison, DT::Fire}, 1.0f);
      SetBodyScale(humanoid, 1.15f);
      humanoid.large = true;
      break;
    case 16:
      mob.moveSpeedBonus = F(0.05f);
      SetBreath(breather, 100.0f);
      break;
    case 32:
    case 33:
    case 34:
    case 40:
    case 41:
    case 42:
    case 128:
    case 131:
    case 132:
      SetResistances(mob, {DT::Bash, DT::Slash, DT::Poke, DT::Void}, -0.125f);
      mob.strength = F(0.9f);
      break;
    case 260:
    case 261:
      mob.strength = F(1.5f);
      SetSizeFactors(humanoid, 1.05f);
      break;
    case 8: SetSizeFactors(humanoid, 1.05f); break;
    case 264:
      SetResistance(mob, DT::Fire, 1.0f);
      SetResistance(mob, DT::Cold, -1.0f);
      effectable.kindling = true;
      SetBreath(breather, 0.1f);
      SetSizeFactors(humanoid, 1.05f);
      mob.jumpBonus = F(0.1f);
      break;
    case 268:
    case 269: mob.strength = F(1.1f); break;
    case 272:
    case 273:
      SetResistances(mob, {DT::Bash, DT::Slash, DT::Poke}, -0.25f);
      SetResistance(mob, DT::Void, 0.25f);
      mob.needsArmour = true;
      mob.strength = F(0.9f);
      break;
    case 276:
      for (double& resistance : mob.effectResistance) resistance = F(-0.33f);
      mob.needsArmour = true;
      mob.strength *= 0.5;
      SetSizeFactors(humanoid, 0.95f);
      break;
    case 300:
      mob.moveSpeedBonus = F(0.05f);
      SetSizeFactors(humanoid, 1.05f);
      SetResistance(mob, DT::Fire, -0.5f);
      break;
    case 368:
      SetResistance(mob, DT::Fire, 0.5f);
      physics.walkSpeed = 11.0f;
      physics.tuningFactor = 5.0f;
      effectable.kindling = true;
      break;
    default: break;
  }

  health.hasBones = true;
  health.bloodColour = kBlood;
}

void SetUpCharacterAppearance(EntityID entity, std::int16_t id) {
  bool known = true;
  const Skin skin = SkinOf(id, known);
  if (!known) TQ_LOG(WARN) << "PlayerCharacterType " << id << " doesn't have a skin!";

  std::array<sf::Color, Renderable::kPaletteSize> palette;
  palette.fill(sf::Color(kUnused));
  for (std::size_t i = 0; i < skin.colours.size(); ++i) palette[i] = sf::Color(skin.colours[i]);
  if (skin.blendFrom != 0) palette[5] = LerpColor(sf::Color(skin.blendFrom), 0.6, palette[2]);

  const int head = GetCompositePartIndex(entity, "head");
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* sm = loader != nullptr ? loader->findSpriteMap(GetResourceID(skin.head)) : nullptr;
  TQ_CHECK(sm != nullptr);
  if (sm == nullptr) return;
  SetCompositePartSprite(entity, head, *sm);

  Entity& e = GetEntity(entity);
  TQ_CHECK(e.has<Renderable>());
  if (!e.has<Renderable>()) return;
  Renderable& renderable = e.get<Renderable>();
  for (int i = 0; i < Renderable::kPaletteSize; ++i) {
    // Entries 8 to 15 are never part of a skin.
    renderable.palette[i] = i < 8 ? palette[static_cast<std::size_t>(i)] : sf::Color(kUnused);
    renderable.paletteOverride[i] = renderable.palette[i] != sf::Color(kUnused);
  }
  renderable.updatePaletteVectors();
}

void ApplyInnateEffects(EntityID entity, std::int16_t id, EventStreamer* stream) {
  std::vector<StatusEffect> effects;
  switch (id) {
    case 0: effects.push_back(LightEffect({"moonlight", 6.0f, 0x2bb563ffu})); break;
    case 1: {
      effects.push_back(LightEffect({"moonlight", 6.0f, 0x2bb563ffu}));
      StatusEffect radioactive = Innate(StatusEffectType::Poisonous, "radioactive", 1.0);
      radioactive.radius = 6.0;
      effects.push_back(radioactive);
      break;
    }
    case 8: {
      effects.push_back(LightEffect({"elemental light", 6.0f, 0x9dcf7bffu}));
      effects.push_back(Innate(StatusEffectType::OreSight, "", 0.0));
      StatusEffect flies = Innate(StatusEffectType::Butterflies, "", F(0.8f));
      flies.mobInfoId = GetResourceID("mob/fly_light");
      effects.push_back(flies);
      break;
    }
    case 2:
      effects.push_back(LightEffect({"bright lemon", 6.0f, 0xfffc1f4fu}));
      effects.push_back(Innate(StatusEffectType::Immortal, "", 0.0));
      break;
    default:
      effects.push_back(LightEffect({"light", 4.0f, 0xffffffa0u}));
      if (id == 264) {
        effects.push_back(Innate(StatusEffectType::Ignite, "hellfire", 1.0));
        StatusEffect hellfire = Innate(StatusEffectType::Hellfire, "", 1.0);
        hellfire.radius = 6.0;
        effects.push_back(hellfire);
      } else if (id == 16) {
        effects.push_back(Innate(StatusEffectType::BreatheWater, "waterborn", 1.0));
      } else if (id == 273) {
        CreatePoisonEmitters(entity);
      }
      break;
  }

  if (stream == nullptr) return;
  for (const StatusEffect& effect : effects) {
    stream->stream(OwnStatusEvent(entity, effect));
  }
}

}  // namespace tq
