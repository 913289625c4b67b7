// Animal-like mobs built from their mob type: body, drawing, lights, swarms,
// size variation and resistances, every choice drawn from one source seeded
// from the request so that a request always gives the same mob.

#include "tq/system/mobs/mobfactory.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

constexpr int kIgnite = static_cast<int>(DamageType::Fire);
constexpr int kFreeze = static_cast<int>(DamageType::Cold);
constexpr int kPoison = static_cast<int>(DamageType::Poison);

// The mob ids this file treats specially, looked up once.
struct KnownMobs {
  ResourceID pig = GetResourceID("mob/pig");
  ResourceID ig = GetResourceID("mob/ig");
  ResourceID lantern = GetResourceID("mob/lantern");
  ResourceID snowMenace = GetResourceID("mob/snow_menace");
  ResourceID snowMenaceSentry = GetResourceID("mob/snow_menace_sentry");
  ResourceID sentry = GetResourceID("mob/sentry");
  ResourceID iceShard = GetResourceID("mob/ice_shard");
  ResourceID flyingMouth = GetResourceID("mob/flying_mouth");
  ResourceID butterflyYellow = GetResourceID("mob/butterfly_yellow");
  ResourceID flyBlow = GetResourceID("mob/fly_blow");
  ResourceID lobster = GetResourceID("mob/lobster");
  ResourceID lobsterClawfish = GetResourceID("mob/lobster_clawfish");
  ResourceID flyingEye = GetResourceID("mob/flying_eye");
  ResourceID flyingSkull = GetResourceID("mob/flying_skull");
  ResourceID solomon[4] = {GetResourceID("mob/solomon"), GetResourceID("mob/solomon_bumpy"),
                           GetResourceID("mob/solomon_cone"), GetResourceID("mob/solomon_spiky")};
  ResourceID spiders[6] = {GetResourceID("mob/spider_baby"),  GetResourceID("mob/spider_green"),
                           GetResourceID("mob/spider_queen"), GetResourceID("mob/spider_tick"),
                           GetResourceID("mob/spider"),       GetResourceID("mob/spider_sentinel")};
  ResourceID butterflySprite = GetResourceID("sprite/animal/butterfly");
  ResourceID talkIcon = GetResourceID("sprite/gui/i_talk_special");

  bool isSolomon(ResourceID id) const { return std::find(std::begin(solomon), std::end(solomon), id) != std::end(solomon); }
  bool isSpider(ResourceID id) const { return std::find(std::begin(spiders), std::end(spiders), id) != std::end(spiders); }
  bool isSnowMenace(ResourceID id) const { return id == snowMenace || id == snowMenaceSentry; }
};

const KnownMobs& Known() {
  static const KnownMobs known;
  return known;
}

bool IsSolomonKind(int npcKind) { return npcKind == 8 || npcKind == 11 || npcKind == 12 || npcKind == 13; }

void PostInnate(MobSpawner& spawner, EntityID target, EntityID owner, bool notify, const StatusEffect& effect) {
  EvApplyStatusEffect event = OwnStatusEvent(target, effect);
  event.notify = notify;
  event.owner = owner;
  spawner.stream(event);
}

void PostPermanent(MobSpawner& spawner, EntityID target, StatusEffectType type, double value) {
  StatusEffect effect;
  effect.type = type;
  effect.durationType = EffectDuration::Permanent;
  effect.value = value;
  PostInnate(spawner, target, InvalidID, false, effect);
}

void PostLight(MobSpawner& spawner, EntityID target, double value, sf::Color colour, bool flare,
               sf::Color flareColour = sf::Color(0, 0, 0, 0), double flareScale = 0.0) {
  StatusEffect effect = PermanentLight(value, colour);
  if (flare) {
    effect.flare = true;
    effect.glowColour = flareColour;
    effect.illuminateFactor = flareScale;
  }
  PostInnate(spawner, target, InvalidID, false, effect);
}

sf::Color WithAlpha(sf::Color colour, sf::Uint8 alpha) {
  colour.a = alpha;
  return colour;
}

// Step 16: the first rule that matches.
void ApplyLights(MobSpawner& spawner, EntityID id, ResourceID mobId, const MobInfo& mi, Renderable& r) {
  const KnownMobs& k = Known();
  if (mi.sprite == k.butterflySprite) {
    if (!mi.luminanceGlow) return;
    r.lightPoints.push_back(sf::Vector2f(0.0f, -0.1f));
    const sf::Color c = r.palette[1];
    PostLight(spawner, id, 0.5, WithAlpha(c, 128), true, WithAlpha(c, 64), 0.4);
  } else if (mobId == k.lantern) {
    PostLight(spawner, id, 4.0, WithAlpha(r.palette[1], 128), true, sf::Color(255, 255, 255, 64), 2.0);
  } else if (mi.size != MobSize::Tiny) {
    if (k.isSolomon(mobId)) {
      PostLight(spawner, id, 8.0, sf::Color(255, 255, 255, 128), false);
    } else {
      PostLight(spawner, id, 4.0, sf::Color(255, 255, 255, 96), false);
    }
  }
}

// The flying skull's flames burn from the middle of its body only.
void ShrinkFlames(const std::vector<EntityID>& emitters) {
  for (EntityID emitter : emitters) {
    Entity& e = GetEntity(emitter);
    if (!e.has<ParticleEmitter>()) continue;
    ParticleEmitter& p = e.get<ParticleEmitter>();
    const float w = p.boxWidth;
    const float h = p.boxHeight;
    p.boxX += w / 4.0f;
    p.boxY -= h / 4.0f;
    p.boxWidth = std::max(w / 2.0f, 0.1f);
    p.boxHeight = std::max(h / 2.0f, 0.1f);
    p.positionSigmaX = 0.1f;
    p.positionSigmaY = 0.1f;
  }
}

}  // namespace

void ApplySwarmEffect(MobSpawner& spawner, EntityID entity, Random& random, float strength, ResourceID swarmMob) {
  const double drawn = random.normal(strength, strength / 4.0);
  const float v = std::clamp(static_cast<float>(drawn), 0.0f, 1.0f);
  if (!(v > 0.0f)) return;
  StatusEffect effect;
  effect.type = StatusEffectType::Butterflies;
  effect.durationType = EffectDuration::Permanent;
  effect.value = v;
  effect.mobInfoId = swarmMob;
  PostInnate(spawner, entity, InvalidID, false, effect);
}

EntityID MobSpawner::createMob(MobSpawnRequest request) {
  const KnownMobs& k = Known();

  // Everything reproducible comes from this source; the C library's
  // generator is put back afterwards so that callers see it untouched.
  const int seed = request.seed != 0 ? request.seed : CRand() % 0x7fffffff + 1;
  Random random(static_cast<std::uint32_t>(seed));
  const int cSeed = CRand() % 0x7fffffff + 1;
  CSrand(static_cast<std::uint32_t>(cSeed));
  const int sample = CRand();
  CSrand(static_cast<std::uint32_t>(cSeed));

  if (request.mob == ResourceID()) {
    TQ_LOG(WARN) << "createMob called with invalid id";
    return InvalidID;
  }
  const MobInfo* mip = MOB_INFO(request.mob);
  if (mip == nullptr) {
    TQ_LOG(WARN) << "No mobinfo: " << GetResourceName(request.mob);
    return InvalidID;
  }
  const MobInfo& mi = *mip;
  const ResourceID mobId = request.mob;
  const SpriteLoader* loader = gCore->spriteLoader;
  const SpriteMap* smap = loader != nullptr ? loader->findSpriteMap(mi.sprite) : nullptr;
  if (smap == nullptr || smap->modeList.empty()) {
    TQ_LOG(WARN) << "No spritemap for mob " << mi.resourceName;
    return InvalidID;
  }

  Entity& created = gCore->entitySystem->createEntity();
  const EntityID id = created.id;
  created.name = vek::fixed_string<32>(request.name.empty() ? mi.description : request.name);
  created.position = {request.x, request.y};
  auto entity = [id]() -> Entity& { return GetEntity(id); };

  if (!mi.ambientCreature) {
    entity().add(Health(static_cast<float>(mi.health), mi.bloodColour.toInteger(), mi.hasBones));
  }
  Effectable effectable;
  effectable.flammable = mi.flammable;
  entity().add(effectable);
  if (mi.hasBreath) {
    Breather breather;
    breather.breath = static_cast<float>(mi.breath);
    breather.maxBreath = static_cast<float>(mi.breath);
    entity().add(breather);
  }
  entity().add(WorldObject());

  Physics physics;
  physics.kind = mi.ambientCreature ? PHYSICS_KIND_CRITTER : PHYSICS_KIND_CREATURE;
  physics.size = {static_cast<float>(mi.collisionWidth), static_cast<float>(mi.collisionHeight)};
  // Never slower or weaker than its type.
  double walk = mi.walkSpeed;
  double jump = mi.jumpForce;
  if (walk != 0.0) {
    walk = std::max(walk, random.normal(mi.walkSpeed, mi.walkSpeed * 0.0625));
    jump = std::max(jump, random.normal(mi.jumpForce, mi.jumpForce * 0.0625));
  }
  physics.walkPush = static_cast<float>(walk);
  physics.jumpStrength = static_cast<float>(jump);
  physics.flag = true;
  switch (mi.size) {
    case MobSize::Tiny: physics.factor = 0.5, physics.tuningFactor = 2.0f; break;
    case MobSize::Small: physics.factor = 1.0, physics.tuningFactor = 2.0f; break;
    case MobSize::Medium: physics.factor = 2.0, physics.tuningFactor = 3.0f; break;
    case MobSize::Large: physics.factor = 4.0, physics.tuningFactor = 2.0f; break;
    case MobSize::Massive: physics.factor = 8.0, physics.tuningFactor = 2.0f; break;
  }
  SetBodyRectsFromSpriteMap(physics, *smap);
  entity().add(physics);

  Animal animal;
  animal.mSpawnMobility = mi.mobility;
  animal.mFriendly = mi.friendly;
  animal.mPig = request.mob == k.pig || request.mob == k.ig;
  entity().add(animal);

  Mob mob(static_cast<std::int32_t>(MobType::Mob));
  mob.npcKind = request.variant;
  mob.info = request.mob;
  mob.mobInfo = &mi;
  mob.bank = static_cast<std::int32_t>(mi.bank);
  mob.str[0] = mi.str.sla, mob.str[1] = mi.str.bsh, mob.str[2] = mi.str.pok;
  mob.res[0] = mi.res.sla, mob.res[1] = mi.res.bsh, mob.res[2] = mi.res.pok;
  entity().add(mob);

  const bool solomonKind = IsSolomonKind(request.variant);
  if (solomonKind) {
    Interactive talk;
    talk.kind = static_cast<std::int32_t>(WOType::Talk);
    static_cast<sf::Sprite&>(talk.sprite) = GetSpriteMapIcon(k.talkIcon);
    talk.hasIcon = true;
    talk.iconOffset = {0.0, 5.0};
    entity().add(talk);

    AIControl ai;
    ai.friendly = true;
    ai.talkCount = request.dialogueIndex;
    ai.talkSeed = random.uniformInt(1, 0x7fffffff);
    entity().add(ai);

    if (request.variant == 8) ApplySwarmEffect(*this, id, random, 0.66f, k.butterflyYellow);
    if (request.variant == 12) ApplySwarmEffect(*this, id, random, 2.0f, k.flyBlow);
  }

  SpriteDriver driver(*smap);
  driver.spriteId = mi.sprite;
  entity().add(driver);

  Renderable r;
  r.depth = 100 + random.uniformInt(-4, 4);
  r.scale = {1.0f, 1.0f};
  switch (mi.size) {
    case MobSize::Tiny: r.cullMargin = {1.0f, 1.0f}; break;
    case MobSize::Small: r.cullMargin = {2.0f, 2.0f}; break;
    case MobSize::Medium: r.cullMargin = {5.0f, 5.0f}; break;
    case MobSize::Large:
    case MobSize::Massive: r.cullMargin = {10.0f, 10.0f}; break;
  }
  if (mi.luminanceGlow) {
    r.glowA = true;
    r.glowValue = static_cast<float>(mi.glow);
  }
  if (mi.metalEffect) {
    r.shaderOption = true;
    CreateMetalEffectEmitter(id, sf::Color::White, 0.4);
  }
  for (int i = 0; i < kMobColourSlots; ++i) {
    r.paletteOverride[i] = mi.hasColour[i];
    r.palette[i] = sf::Color(mi.colours[i]);
  }
  r.updatePaletteVectors();

  ApplyLights(*this, id, request.mob, mi, r);

  if (mobId == k.snowMenace) ApplySwarmEffect(*this, id, random, 0.66f, k.iceShard);
  if (mobId == k.snowMenaceSentry) ApplySwarmEffect(*this, id, random, 1.0f, k.iceShard);
  if (mobId == k.sentry) ApplySwarmEffect(*this, id, random, 2.0f, k.flyingMouth);

  // Size variation: the entity id picks the column, the source the rolls.
  const std::uint32_t u = IntHash::Hash(id.value) & 3u;
  float s = 1.0f;
  bool apply = false;
  MobVariant variant = MobVariant::Normal;
  switch (mi.sizeModifier) {
    case MobSizeModifier::Normal: {
      static constexpr float kNormal[4] = {1.15f, 1.05f, 1.0f, 0.95f};
      s = kNormal[u];
      apply = random.uniform() < 0.7;
      if (u == 0) variant = MobVariant::Big;
      if (u == 3) variant = MobVariant::Small;
      break;
    }
    case MobSizeModifier::Small: {
      static constexpr float kSmall[4] = {0.75f, 0.8f, 0.85f, 0.9f};
      s = kSmall[u];
      apply = true;
      break;
    }
    case MobSizeModifier::Big: {
      static constexpr float kBig[4] = {1.1f, 1.15f, 1.2f, 1.25f};
      s = kBig[u];
      apply = true;
      break;
    }
  }
  if (mMoonType == 9 && random.uniform() < 0.75) {
    static constexpr float kGiant[4] = {1.15f, 1.2f, 1.2f, 1.25f};
    s = mi.sizeModifier == MobSizeModifier::Normal ? kGiant[u] : s * kGiant[u];
    apply = true;
    variant = MobVariant::Giant;
  }
  if (solomonKind) apply = false;
  {
    Mob& m = entity().get<Mob>();
    m.variant = static_cast<std::int32_t>(variant);
    if (variant == MobVariant::Giant) m.strength *= 1.25;
  }
  if (apply && !k.isSnowMenace(mobId)) {
    r.scale = {s, s};
    Animal& a = entity().get<Animal>();
    a.mSizeFactorX = s;
    a.mSizeFactorY = s;
    if (entity().has<Health>()) {
      Health& h = entity().get<Health>();
      float factor = 1.0f;
      if (variant == MobVariant::Giant) {
        factor = 1.25f;
        PostPermanent(*this, id, StatusEffectType::MoveSpeed, -0.2);
        PostPermanent(*this, id, StatusEffectType::JumpHeight, -0.2);
      } else if (variant == MobVariant::Big) {
        factor = 1.1f;
      } else if (variant == MobVariant::Small) {
        factor = 0.75f;
      }
      h.health *= factor;
      h.maxHealth *= factor;
    }
  }

  entity().add(r);

  if (mi.inheritGlow) ApplySpriteGlow(entity(), true, mi.glow);

  const int graphicsLevel = gCore->getGraphicsLevel();
  if (graphicsLevel >= 2) {
    if (mobId == k.lobster || mobId == k.lobsterClawfish) CreateSprayEmitter(id);
    if (k.isSnowMenace(mobId)) CreateFrostEmitters(id);
  }

  {
    Mob& m = entity().get<Mob>();
    if (k.isSpider(mobId)) {
      m.effectResistance[kPoison] = 1.0;
    } else if (mobId == k.flyingEye || mobId == k.sentry) {
      m.effectResistance[kPoison] = 1.0;
      m.effectResistance[kIgnite] = 1.0;
    } else if (k.isSnowMenace(mobId)) {
      m.effectResistance[kIgnite] = -1.0;
      m.effectResistance[kFreeze] = 1.0;
    } else if (mobId == k.flyingSkull) {
      m.effectResistance[kIgnite] = 1.0;
      m.effectResistance[kFreeze] = -1.0;
      entity().get<Effectable>().kindling = true;
      if (graphicsLevel >= 1) ShrinkFlames(CreateFlameEmitters(id));
    }
  }

  for (const StatusEffect& effect : mi.onCreate) PostInnate(*this, id, id, effect.notify, effect);

  if (CRand() != sample) TQ_LOG(WARN) << "Randomness not reproducible! (rand() was used)";
  CSrand(static_cast<std::uint32_t>(cSeed));

  if (request.onSpawned) request.onSpawned(entity(), this);
  return id;
}

}  // namespace tq
