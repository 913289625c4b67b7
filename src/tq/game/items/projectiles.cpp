#include "tq/game/items/projectiles.h"

#include <array>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/item.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itementities.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

constexpr std::int32_t kProjectileLayer = 100;
constexpr float kProjectileCullMargin = 4.0f;

EntitySystem& Entities() { return *gCore->entitySystem; }

template <class C>
void AddDisabled(Entity& e, const C& component) {
  e.add(component);
  e.disable<C>();
}

// Puts a projectile into flight: drawn, in the world and with its body made
// on the next physics step.
void Launch(EntityID id) {
  Entity& e = Entities().getEntity(id);
  e.enable<SpriteDriver>();
  e.enable<WorldObject>();
  e.enable<Renderable>();
  e.enable<Physics>();
}

Physics SensorBody(EntityID owner) {
  Physics physics;
  physics.kind = PHYSICS_KIND_SENSOR;
  physics.sensorOwner = owner;
  return physics;
}

}  // namespace

Entity* CreateProjectile(int kind, EntityID shooter, ResourceID spriteMap, ResourceID itemInfo, float radius,
                         sf::Vector2<double> pos, float vx, float vy) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* sm = loader != nullptr ? loader->findSpriteMap(spriteMap) : nullptr;
  TQ_GCHECK(sm != nullptr);
  // Once a fatal error has been raised the check only logs: make nothing
  // rather than a projectile without a picture.
  if (sm == nullptr) return nullptr;

  Entity& e = Entities().createEntity();
  e.position = pos;

  Projectile projectile;
  projectile.type = kind;
  projectile.radius = radius;
  projectile.damage = 1.0f;
  projectile.damageType = static_cast<std::int32_t>(DamageType::Normal);
  projectile.owner = shooter;
  e.add(projectile);

  if (itemInfo != ResourceID()) {
    Item item;
    item.itemInfoId = itemInfo;
    item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
    item.count = 1;
    e.add(item);
  }

  AddDisabled(e, CreateSpriteDriver(spriteMap));

  Renderable r;
  r.depth = kProjectileLayer;
  r.scale = {1.0f, 1.0f};
  r.cullMargin = {kProjectileCullMargin, kProjectileCullMargin};
  AddDisabled(e, r);

  Physics physics;
  physics.kind = PHYSICS_KIND_PROJECTILE;
  physics.velocity = {vx, vy};
  physics.onGround = false;
  physics.pickupScan = true;
  AddDisabled(e, physics);

  e.add(Effectable());
  AddDisabled(e, WorldObject());
  return &e;
}

EntityID GameItemFactoryImpl::createArrow(bool ignite, EntityID shooter, sf::Vector2<double> start,
                                          sf::Vector2f velocity) {
  static const ResourceID sprite = GetResourceID("sprite/item/arrow");
  static const ResourceID arrowItem = GetResourceID("item/arrow");
  Entity* e = CreateProjectile(static_cast<int>(ProjectileKind::Arrow), shooter, sprite, arrowItem, 0.3f, start,
                               velocity.x, velocity.y);
  if (e == nullptr) return InvalidID;
  e->name = "an arrow";
  e->get<Projectile>().damage = 3.0f;
  const EntityID id = e->id;
  Launch(id);
  // A burning arrow: the hit handlers double the damage of an arrow on fire.
  if (ignite && gItemFactoryStreamer != nullptr) {
    EvApplyStatusEffect event;
    event.notify = false;
    event.target = id;
    event.owner = InvalidID;
    event.innate = false;
    event.effect.type = StatusEffectType::Ignite;
    event.effect.durationType = EffectDuration::Permanent;
    event.effect.value = 1.0;
    gItemFactoryStreamer->stream(event);
  }
  return id;
}

EntityID& CreateGoopProjectile(EntityID& out, EntityID shooter, sf::Vector2<double> pos, float vx, float vy) {
  static const std::array<ResourceID, 3> sprites = {GetResourceID("sprite/particle/goop_1"),
                                                    GetResourceID("sprite/particle/goop_2"),
                                                    GetResourceID("sprite/particle/goop_3")};
  // Which lump flies is only looks: the generation's random source stays out.
  const ResourceID sprite = sprites[static_cast<std::size_t>(CRand()) % sprites.size()];
  out = InvalidID;
  Entity* e = CreateProjectile(static_cast<int>(ProjectileKind::Goop), shooter, sprite, ResourceID(), 0.2f, pos, vx,
                               vy);
  if (e == nullptr) return out;
  ApplySpriteGlow(*e, true, 1.0);
  Projectile& projectile = e->get<Projectile>();
  projectile.damage = 0.5f;
  projectile.damageType = static_cast<std::int32_t>(DamageType::Poison);
  projectile.explodes = true;
  out = e->id;
  Launch(out);
  return out;
}

EntityID& CreatePebble(EntityID& out, EntityID shooter, sf::Vector2<double> pos, float vx, float vy) {
  static const ResourceID sprite = GetResourceID("sprite/item/pebble_projectile");
  out = InvalidID;
  Entity* e = CreateProjectile(static_cast<int>(ProjectileKind::Pebble), shooter, sprite, ResourceID(), 0.2f, pos,
                               vx, vy);
  if (e == nullptr) return out;
  e->name = "a pebble";
  e->get<Projectile>().damage = 0.5f;
  out = e->id;
  Launch(out);
  return out;
}

EntityID& CreateCircleSensor(EntityID& out, float radius, EntityID owner, sf::Vector2<double> pos) {
  Entity& e = Entities().createEntity();
  e.position = pos;
  Physics physics = SensorBody(owner);
  physics.sensorBox = false;
  physics.sensorRadius = radius;
  e.add(physics);
  out = e.id;
  return out;
}

EntityID& CreateBoxSensor(EntityID& out, EntityID owner, sf::Vector2<double> pos, float left, float top, float width,
                          float height) {
  Entity& e = Entities().createEntity();
  e.position = pos;
  Physics physics = SensorBody(owner);
  physics.sensorBox = true;
  physics.sensorRect[0] = left;
  physics.sensorRect[1] = top;
  physics.sensorRect[2] = width;
  physics.sensorRect[3] = height;
  e.add(physics);
  out = e.id;
  return out;
}

}  // namespace tq
