// The world object system's per-frame update: registration of new objects,
// lifetimes, arrow traps, damaging sensors, rotting corpses, dropped items
// and the scheduling of the staggered fire, rain, fluid and pickup checks;
// and the spinning wheels made at registration.

#include <algorithm>
#include <cmath>

#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/angles.h"
#include "tq/component/animal.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

std::uint32_t WorldObjectSystem::sFrameCounter = 0;

namespace {

constexpr int kWeatherRain = 2;
constexpr int kBodyKindChecksFluid = 3;
constexpr std::uint8_t kRemovalFrames = 3;

// Entities one damage pass has hit: at most 16 contacts on each of 8 sensors.
using HitSet = vek::inlined_vector<EntityID, 128>;

// A fresh C-library draw in [0, 1].
double CRandUnit() { return static_cast<double>(CRand()) / CRAND_MAX; }

template <class List>
bool Contains(const List& list, EntityID id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The object's open or close animation, played once from its first frame.
void StartSensorAnimation(EntityID entity, const char* name) {
  if (gCore->spriteSystem == nullptr) return;
  gCore->spriteSystem->setAnimation(entity, FourCC(std::string(name)), true);
  gCore->spriteSystem->playOnce(entity, false);
}

bool AnySensorTouched(const WorldObject& object) {
  for (EntityID sensor : object.sensors) {
    if (GetSensorTrigger(sensor, 0, nullptr) != InvalidID) return true;
  }
  return false;
}

// Whether the physics record is a live body the checks may read.
bool BodyReady(const Physics& physics) {
  return physics.id != InvalidComponentID && physics.enabled && physics.init;
}

// Lifetime: true when the entity was removed.
bool UpdateLifetime(EntitySystem& entities, Entity& e, WorldObject& object, double dt) {
  if (!object.hasLifetime) return false;
  object.age += static_cast<float>(dt);
  if (object.lifetime > object.age) return false;
  if (e.has<ParticleEmitter>()) {
    // An emitter lets its particles fade out instead of vanishing.
    e.get<ParticleEmitter>().stopped = true;
    return false;
  }
  entities.removeEntity(e.id, kRemovalFrames);
  return true;
}

void UpdateArrowTrap(Entity& e, WorldObject& object, double dt) {
  if (!object.isArrowTrap || object.arrows <= 0) return;
  if (object.trapCooldown > 0.0f) {
    object.trapCooldown -= static_cast<float>(dt);
    return;
  }
  PhysicsSystem* physics = gCore->physicsSystem;
  for (EntityID sensor : object.sensors) {
    const EntityID target = GetSensorTrigger(sensor, 0, nullptr);
    if (target == InvalidID || physics == nullptr) continue;
    const sf::Vector2<double> from = e.position + object.muzzleOffset;
    const sf::Vector2<double> to = GetEntityBodyPosition(target);
    if (physics->rayCastWorld(from.x, from.y, to.x, to.y)) continue;
    object.arrows -= 1;
    object.trapCooldown = 1.0f;
    // Traps shoot straight along one axis; a diagonal tie goes horizontal.
    sf::Vector2<double> d = to - from;
    if (std::abs(d.y) <= std::abs(d.x)) {
      d.y = 0.0;
    } else {
      d.x = 0.0;
    }
    d = NormaliseVector(d, 0.01);
    EntityID arrow = InvalidID;
    CreateArrow(arrow, false, e.id, from, static_cast<float>(80.0 * d.x), static_cast<float>(80.0 * d.y));
    return;
  }
  object.trapCooldown = 0.0f;
}

// One pass over every sensor's contacts; each creature is hit at most once.
void DamagePass(WorldObjectSystem& system, EntitySystem& entities, Entity& e, WorldObject& object) {
  HitSet hit;
  for (EntityID sensor : object.sensors) {
    int slot = 0;
    for (EntityID t = GetSensorTrigger(sensor, 0, &slot); t != InvalidID; t = GetSensorTrigger(sensor, slot + 1, &slot)) {
      if (t == e.id || Contains(object.sensorIgnores, t) || !entities.has(t)) continue;
      Entity& target = entities.getEntity(t);
      if (!target.has<Mob>()) continue;
      if (target.has<Humanoid>() && !target.has<PlayerControl>()) continue;
      if (Contains(hit, t)) continue;
      if (target.has<Health>()) {
        const Health& health = target.get<Health>();
        if (health.hurtTimer > 0 || health.hitTimer > 0) continue;
      }
      if (target.has<Effectable>() && target.get<Effectable>().spawning) continue;

      // Only a real record takes the countdown; the null Health is shared.
      if (target.has<Health>()) target.get<Health>().hitTimer = 1000;
      const sf::Vector2<double> v =
          NormaliseVector(GetEntityBodyPosition(sensor) - GetEntityBodyPosition(t), 0.01);
      EvTryDamageEntity damage;
      damage.entity = t;
      damage.damager = InvalidID;
      damage.item = InvalidID;
      damage.type = static_cast<DamageType>(object.sensorDamageType);
      damage.mType = static_cast<MiningType>(6);
      damage.amount = static_cast<float>(object.sensorDamageStrength);
      damage.lethal = true;
      damage.dx = v.x > 0.0 ? 1.0f : -1.0f;
      damage.dy = 0.0f;
      damage.damageCause = static_cast<DamageCause>(7);
      damage.triggerEffectOnSuccess = true;
      system.stream(damage);
      if (object.sensorKnockback != 0.0) {
        sf::Vector2<double> k = -v;
        if (k.y > -0.2) k.y += 1.0;  // knocked up and away unless driven down hard
        ApplyImpulseToEntity(t, k.x * object.sensorKnockback, k.y * object.sensorKnockback);
      }
      if (target.has<PlayerControl>()) {
        EvFxTriggerMeleeFreeze freeze;
        freeze.strength = 0.5f;
        system.stream(freeze);
      }
      hit.push_back(t);
      if (object.sensorDamageDestroy) {
        EvKillEntity kill;
        kill.entity = e.id;
        system.stream(kill);
      }
    }
  }
}

void UpdateSensors(WorldObjectSystem& system, EntitySystem& entities, Entity& e, WorldObject& object, double dt) {
  const bool expired = object.hasLifetime && object.age >= object.sensorLifetime;
  if (!(object.sensorCausesDamage || object.sensorCausesDamageOnAnimation) || expired) return;
  const float step = static_cast<float>(dt);
  if (object.sensorCausesDamage) {
    object.sensorTimer += step;
    if (object.sensorTimer > 0.05f) {
      object.sensorTimer = 0.0f;
      DamagePass(system, entities, e, object);
    }
    return;
  }
  if (!object.sensorOpen && !object.sensorClosing) {
    if (!AnySensorTouched(object)) return;
    object.sensorOpen = true;
    StartSensorAnimation(e.id, "open");
    DamagePass(system, entities, e, object);
  } else if (object.sensorOpen) {
    if (e.get<SpriteDriver>().playing) return;
    object.sensorTimer += step;
    if (object.sensorTimer > 0.5f) {
      StartSensorAnimation(e.id, "clos");
      object.sensorTimer = 0.0f;
      object.sensorOpen = false;
      object.sensorClosing = true;
    }
  } else {
    if (e.get<SpriteDriver>().playing) return;
    object.sensorTimer += step;
    if (object.sensorTimer > 1.0f) {
      object.sensorTimer = 0.0f;
      object.sensorClosing = false;
    }
  }
}

void SpawnFlies(Entity& e) {
  const int count = CRand() % 3 + 1;
  static const ResourceID kFly = GetResourceID("mob/fly_blow");
  for (int i = 0; i < count; ++i) {
    const EntityID fly =
        gCore->mobSpawner != nullptr ? gCore->mobSpawner->spawnMob(kFly, e.position, {0.0, 0.0}) : InvalidID;
    // Some flies start older so that the swarm does not vanish at once.
    const double r = CRandUnit();
    Entity& f = GetEntity(fly);
    if (f.valid() && f.has<Mob>()) f.get<Mob>().age += static_cast<float>(3.0 * r);
  }
}

void MakeRotCloud(Entity& e, const WorldObject& object) {
  if (!object.isCorpse || !(e.has<Animal>() || e.has<Humanoid>())) return;
  int layer = e.get<Renderable>().depth + 1;
  sf::Vector2<double> centre;
  float width = 0.0f;
  float height = 0.0f;
  if (e.has<Animal>()) {
    centre = e.position + sf::Vector2<double>(0.0, object.spriteHeight / 2.0);
    width = object.spriteWidth;
    height = object.spriteHeight;
  } else if (!e.get<Physics>().ragdollActive) {
    // The body lies on its side.
    centre = e.position + sf::Vector2<double>(0.0, object.spriteWidth / 2.0);
    width = object.spriteHeight;
    height = object.spriteWidth;
  } else {
    const RagdollBounds bounds = GetRagdollBounds(e.id);
    centre = {bounds.x, bounds.y};
    width = static_cast<float>(2.0 * bounds.halfWidth);
    height = static_cast<float>(2.0 * bounds.halfHeight);
    const HumanoidBodyState& pieces = e.get<Humanoid>().bodyState;
    for (EntityID linked : {pieces.headEntity, pieces.bodyEntity}) {
      Entity& part = GetEntity(linked);
      if (part.valid() && part.has<Renderable>()) layer = std::max(layer, part.get<Renderable>().depth + 1);
    }
  }
  if (centre == sf::Vector2<double>(0.0, 0.0)) return;
  CreateAreaEmitterEntity(layer, 0.75f, centre, width, height);
}

// Decay: true when the entity was removed.
bool UpdateDecay(EntitySystem& entities, Entity& e, WorldObject& object, double dt) {
  if (!object.decays && !object.isCorpse) return false;
  object.decayTime -= dt;
  if (gCore->getGraphicsLevel() > 1 && object.corpseSize > 1 && e.get<Physics>().onGround) {
    object.flyTimer -= dt;
    if (object.flyTimer < 0.0) {
      SpawnFlies(e);
      object.flyTimer = 3.0 + 3.0 * CRandUnit();
    }
  }
  if (object.decayTime < 0.5 && !object.rotEmitterMade) {
    object.rotEmitterMade = true;
    MakeRotCloud(e, object);
  }
  if (object.decayTime > 0.0) return false;
  if (e.has<Inventory>()) {
    const int size = e.get<Inventory>().size;
    for (int slot = 0; slot < size; ++slot) {
      const EntityID item = GetInventorySlot(e.id, slot).item;
      if (item != InvalidID) entities.removeEntity(item, kRemovalFrames);
    }
  }
  entities.removeEntity(e.id, kRemovalFrames);
  return true;
}

// Dropped items: true when the entity was removed.
bool UpdateDroppedItem(EntitySystem& entities, Entity& e, WorldObject& object, double dt) {
  if (!object.isDroppedItem || !object.despawns) return false;
  object.itemAge += dt;
  if (object.itemAge >= 45.0 && !object.despawnWarned) {
    object.despawnWarned = true;
    if (e.valid() && e.has<Item>()) e.get<Item>().despawnWarned = true;
  }
  if (object.itemAge < 60.0) return false;
  entities.removeEntity(e.id, kRemovalFrames);
  return true;
}

}  // namespace

const WheelSpec* WheelSpecTable::begin() const {
  static const WheelSpec kRows[] = {
      {0, +1, GetResourceID("sprite/wo/windmill_small_blade"), GetResourceID("wo/windmill_small")},
      {0, -1, GetResourceID("sprite/wo/loom_wheel"), GetResourceID("wo/loom")},
      {0, -1, GetResourceID("sprite/wo/grindstone_wheel"), GetResourceID("wo/grindstone")},
      {0, -1, GetResourceID("sprite/wo/moon_machine_wheel_1"), GetResourceID("wo/moon_machine")},
      {0, +1, GetResourceID("sprite/wo/moon_machine_wheel_2"), GetResourceID("wo/moon_machine")},
      {1, +1, GetResourceID("sprite/wo/moon_machine_wheel_2"), GetResourceID("wo/moon_machine")},
  };
  static_assert(sizeof(kRows) / sizeof(kRows[0]) == 6);
  return kRows;
}

const WheelSpec* WheelSpecTable::end() const { return begin() + 6; }

void WorldObjectSystem::update(int phase, double dt) {
  if (phase != 2 || mPaused || gCore == nullptr || gCore->entitySystem == nullptr) return;
  ++sFrameCounter;
  mRaining = gCore->particleSystem != nullptr && gCore->particleSystem->mWeather == kWeatherRain;

  EntitySystem& entities = *gCore->entitySystem;
  PackedArray<WorldObject>& store = entities.getComponentArray<WorldObject>();
  // By index: flies and emitters made during the pass join the store.
  for (std::int32_t dense = 0; dense < store.size(); ++dense) {
    WorldObject& object = store.at(dense);
    if (object.id == InvalidComponentID || !object.enabled || object.marked) continue;
    Entity& e = object.getEntity();
    if (!object.registered) {
      registerObject(e, object);
      object.registered = true;
    }
    object.updateCount += 1;
    if (object.updateCount < 3) continue;

    if (UpdateLifetime(entities, e, object, dt)) continue;
    UpdateArrowTrap(e, object, dt);
    UpdateSensors(*this, entities, e, object, dt);
    if (UpdateDecay(entities, e, object, dt)) continue;
    if (UpdateDroppedItem(entities, e, object, dt)) continue;

    if (!entities.has(e.id)) continue;
    const std::uint32_t id = static_cast<std::uint32_t>(e.id);
    const bool turnOf4 = id % 4 == sFrameCounter % 4;
    const bool turnOf8 = id % 8 == sFrameCounter % 8;
    const bool isMob = e.has<Mob>();
    if (!object.decays && e.has<Physics>() && e.has<Effectable>() && BodyReady(e.get<Physics>())) {
      Effectable& effects = e.get<Effectable>();
      if (effects.igniteCooldown > 0.0) effects.igniteCooldown = std::max(effects.igniteCooldown - dt, 0.0);
      if (effects.extinguishCooldown > 0.0) {
        effects.extinguishCooldown = std::max(effects.extinguishCooldown - dt, 0.0);
      }
      if ((isMob || turnOf8) && effects.extinguishCooldown <= 0.0) {
        updateFireAndRain(object, e, effects, static_cast<float>(isMob ? dt : 8.0 * dt));
      }
    }
    const bool player = e.has<PlayerControl>();
    if (!object.decays && e.has<Physics>() && (player || turnOf4) && BodyReady(e.get<Physics>())) {
      Physics& physics = e.get<Physics>();
      const bool check = turnOf4 && (isMob || object.checksFluid || physics.kind == kBodyKindChecksFluid);
      if (player || check) updateFluid(object, e, physics, static_cast<float>(player ? dt : 4.0 * dt));
    }
    // Every frame, not on the item's turn: at a few frames a second a turn
    // of eight frames is half a second of flight, and a fresh drop that
    // cannot be pulled yet falls out of the player's reach.
    if (object.isDroppedItem && e.has<Item>()) {
      Item& item = e.get<Item>();
      if (item.pickupDelay > 0.0f) item.pickupDelay = std::max(item.pickupDelay - static_cast<float>(dt), 0.0f);
    }
  }
}

void WorldObjectSystem::createWheels(Entity& entity, WorldObject& object) {
  for (const WheelSpec& row : gWheelSpecs) {
    if (row.objectType != object.type) continue;
    const EntityID wheel = CreateBasicSpriteEntity(row.sprite, false, 0.5f, 0.5f);
    Entity& e = entity;
    Entity& childE = GetEntity(wheel);
    TQ_GCHECK(e.valid() && e.has<SpriteDriver>() && childE.valid() && childE.has<Renderable>());
    // Once a fatal error has been raised the check no longer throws.
    if (!(e.valid() && e.has<SpriteDriver>() && childE.valid() && childE.has<Renderable>())) return;
    childE.name = "decoration (wheel)";

    Renderable& renderable = childE.get<Renderable>();
    renderable.hasParent = true;
    renderable.parent = e.id;
    renderable.attachPoint = row.anchorIndex;
    renderable.depth = e.get<Renderable>().depth + row.layerOffset;
    // The wheel keeps its own colours and size whatever its parent does.
    renderable.inheritPalette = false;
    renderable.inheritScale = false;
    childE.enable<SpriteDriver>();
    childE.enable<Renderable>();

    Decoration spin;
    spin.mKind = 0;
    spin.mPlacement = 0;
    spin.mSpin = 1;
    spin.mParent = e.id;
    spin.mAnchor = row.anchorIndex;
    spin.mAngle = 360.0 * CRandUnit();
    spin.mSpinSpeed = 90.0f;
    childE.add(spin);
  }
}

}  // namespace tq
