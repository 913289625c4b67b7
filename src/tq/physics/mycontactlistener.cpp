#include "tq/physics/mycontactlistener.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicscontrol.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using K = FixtureKind;

constexpr std::int32_t Kind(K kind) { return static_cast<std::int32_t>(kind); }

constexpr const char* kMissingSensorEntity = "Check failed: (eA != InvalidID): ";

// The foot-side counters, in the order of Physics::FootContacts.
enum FootSlot { kFootFull = 0, kFootPlatform = 1, kFootLeftSlope = 2, kFootRightSlope = 3, kFootLowBlock = 4 };

// The sensors that reach out beside a body rather than cover it: they count
// the blocks there, but a ladder, a cobweb or an item's pickup sensor beside
// the body is not the body touching it. A humanoid mob's body has the two
// low-block sensors (a cell out, at its knees) where other bodies have the
// edge and block sensors.
bool IsSideSensor(std::int32_t kind) {
  return kind == Kind(K::SensorMobOverlap) || kind == Kind(K::SensorLeftEdge) || kind == Kind(K::SensorRightEdge) ||
         kind == Kind(K::SensorLeftBlock) || kind == Kind(K::SensorRightBlock) ||
         kind == Kind(K::SensorLeftLowBlock) || kind == Kind(K::SensorRightLowBlock);
}

bool IsHitboxKind(std::int32_t kind) { return kind == Kind(K::Hitbox) || kind == Kind(K::HitboxPassive); }

// Both hitboxes, or a projectile against a hitbox: an entity collision.
bool IsEntityCollision(std::int32_t low, std::int32_t high) {
  if (low == Kind(K::Hitbox) && high == Kind(K::Hitbox)) return true;
  if (low == Kind(K::Projectile) && IsHitboxKind(high)) return true;
  return high == Kind(K::Projectile) && IsHitboxKind(low);
}

bool IsSolidBlockKind(std::int32_t kind) {
  return kind == Kind(K::BlockFull) || kind == Kind(K::BlockRightSlope) || kind == Kind(K::BlockLeftSlope);
}

// Counts of entities that vanished mid-step land here and are lost.
Physics& ScratchPhysics() {
  static Physics scratch;
  return scratch;
}

// The live entity's Physics component, else the scratch record.
Physics& PhysicsOf(EntityID entity) {
  if (entity == InvalidID || gCore == nullptr || gCore->entitySystem == nullptr) return ScratchPhysics();
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (e.id == InvalidID || !e.has<Physics>()) return ScratchPhysics();
  return e.get<Physics>();
}

// The counter a body sensor keeps for a block kind; null when the pair is not
// counted.
std::int32_t* BlockCounter(Physics& ph, std::int32_t sensor, std::int32_t block) {
  const bool full = block == Kind(K::BlockFull);
  const bool right = block == Kind(K::BlockRightSlope);
  const bool left = block == Kind(K::BlockLeftSlope);
  const bool platform = block == Kind(K::BlockPlatform);
  auto foot = [&](Physics::FootContacts& side) -> std::int32_t* {
    if (full) return &side[kFootFull];
    if (right) return &side[kFootRightSlope];
    if (left) return &side[kFootLeftSlope];
    return &side[kFootPlatform];
  };
  switch (static_cast<K>(sensor)) {
    case K::SensorFoot: return &ph.footContacts;
    case K::SensorHead: return platform ? nullptr : &ph.headContacts;
    case K::SensorLeftFoot: return foot(ph.leftFoot);
    case K::SensorRightFoot: return foot(ph.rightFoot);
    case K::SensorLeftEdge: return &ph.leftEdgeContacts;
    case K::SensorRightEdge: return &ph.rightEdgeContacts;
    case K::SensorLeftBlock: return (full || right) ? &ph.leftBlockContacts : nullptr;
    case K::SensorRightBlock: return (full || left) ? &ph.rightBlockContacts : nullptr;
    case K::SensorHeart: return platform ? nullptr : &ph.heartContacts;
    case K::SensorLeftLowBlock: return full ? &ph.leftFoot[kFootLowBlock] : nullptr;
    case K::SensorRightLowBlock: return full ? &ph.rightFoot[kFootLowBlock] : nullptr;
    default: return nullptr;
  }
}

// The first point of the contact, or the low body's centre for contacts
// without points (sensors).
b2Vec2 FirstContactPoint(b2Contact* contact, b2Body* body) {
  if (contact->GetManifold()->pointCount == 0) return body->GetWorldCenter();
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  return manifold.points[0];
}

template <class Record>
bool NamesEntity(const Record& record, EntityID entity) {
  return record.first == entity || record.second == entity;
}

template <class List>
void EraseNaming(List& list, EntityID entity) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return NamesEntity(r, entity); }),
             list.end());
}

// Which of the listener's rules a contact falls under, tried in this order:
// a body sensor at a pickup sensor, a hitbox entering a sensor, a body sensor
// counting ladders, cobwebs or blocks, anything else.
enum class ContactRule { Pickup, SensorEntry, Counter, Other };

struct ClassifiedContact {
  OrderedFixtures fixtures;
  std::int32_t low = 0;
  std::int32_t high = 0;
  EntityID lowEntity = InvalidID;
  EntityID highEntity = InvalidID;
  ContactRule rule = ContactRule::Other;
};

ClassifiedContact ClassifyContact(b2Contact* contact);

}  // namespace

OrderedFixtures OrderContactFixtures(b2Contact* contact) {
  OrderedFixtures out;
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  const auto kindA = static_cast<std::uint32_t>(FixtureKindValue(a));
  const auto kindB = static_cast<std::uint32_t>(FixtureKindValue(b));
  out.swapped = kindB < kindA;
  out.low = out.swapped ? b : a;
  out.high = out.swapped ? a : b;
  out.lowKind = out.swapped ? kindB : kindA;
  out.highKind = out.swapped ? kindA : kindB;
  return out;
}

namespace {

ClassifiedContact ClassifyContact(b2Contact* contact) {
  ClassifiedContact c;
  c.fixtures = OrderContactFixtures(contact);
  c.low = static_cast<std::int32_t>(c.fixtures.lowKind);
  c.high = static_cast<std::int32_t>(c.fixtures.highKind);
  c.lowEntity = BodyEntity(c.fixtures.low->GetBody());
  c.highEntity = BodyEntity(c.fixtures.high->GetBody());
  const bool lowSensor = IsSensorKind(c.low);
  if (lowSensor && c.high == Kind(K::PickupSensor) && !IsSideSensor(c.low)) {
    c.rule = ContactRule::Pickup;
  } else if (c.low == Kind(K::Hitbox) && c.high == Kind(K::Sensor)) {
    c.rule = ContactRule::SensorEntry;
  } else if (lowSensor && ((!IsSideSensor(c.low) && (c.high == Kind(K::Ladder) || c.high == Kind(K::Cobweb))) ||
                           IsBlockKind(c.high))) {
    c.rule = ContactRule::Counter;
  }
  return c;
}

}  // namespace

MyContactListener::MyContactListener() {
  mPickupBegins.reserve(kReserved);
  mPickupEnds.reserve(kReserved);
  mCollisions.reserve(kReserved);
  mCollisionEnds.reserve(kReserved);
  mFootOnEntity.reserve(kReserved);
  mOverlaps.reserve(kReserved);
  mProjectileHits.reserve(kReserved);
  mSensorBegins.reserve(kReserved);
  mSensorEnds.reserve(kReserved);
}

MyContactListener::~MyContactListener() = default;

void MyContactListener::recordGameError(const char* text) {
  if (mPendingGameError.empty()) mPendingGameError = text;
}

void MyContactListener::BeginContact(b2Contact* contact) {
  const ClassifiedContact c = ClassifyContact(contact);
  const OrderedFixtures& f = c.fixtures;
  const std::int32_t low = c.low;
  const std::int32_t high = c.high;
  const EntityID eL = c.lowEntity;
  const EntityID eH = c.highEntity;

  if (c.rule == ContactRule::Pickup) {
    mPickupBegins.push_back({eL, eH});
    return;
  }
  if (c.rule == ContactRule::SensorEntry) {
    mSensorBegins.push_back({eH, eL});
    return;
  }
  if (c.rule == ContactRule::Counter) {
    if (eL == InvalidID) {
      recordGameError(kMissingSensorEntity);
      return;
    }
    Physics& ph = PhysicsOf(eL);
    if (high == Kind(K::Ladder)) {
      ph.ladderContacts += 1;
    } else if (high == Kind(K::Cobweb)) {
      ph.cobwebContacts += 1;
    } else if (std::int32_t* counter = BlockCounter(ph, low, high)) {
      *counter += 1;
      if (low == Kind(K::SensorFoot) && eH != InvalidID) mFootOnEntity.push_back({eL, eH, 0.0f, 0.0f, 0});
    }
    return;
  }

  if (low == Kind(K::SensorMobOverlap)) {
    if (eH != InvalidID) mOverlaps.push_back({eL, eH, 0.0f, 0.0f, 0});
  } else if (IsEntityCollision(low, high)) {
    b2Body* body = f.low->GetBody();
    const b2Vec2 v = body->GetLinearVelocityFromWorldPoint(FirstContactPoint(contact, body));
    mCollisions.push_back({eL, eH, v.x, v.y, 0});
  } else if (high == Kind(K::Projectile) && IsSolidBlockKind(low)) {
    mProjectileHits.push_back({eH, f.low});
  }
}

void MyContactListener::EndContact(b2Contact* contact) {
  const ClassifiedContact c = ClassifyContact(contact);
  const std::int32_t low = c.low;
  const std::int32_t high = c.high;
  const EntityID eL = c.lowEntity;
  const EntityID eH = c.highEntity;

  if (c.rule == ContactRule::Pickup) {
    mPickupEnds.push_back({eL, eH});
    return;
  }
  if (c.rule == ContactRule::SensorEntry) {
    mSensorEnds.push_back({eH, eL});
    return;
  }
  if (c.rule == ContactRule::Counter) {
    // An entity that is gone takes the decrement into the scratch record.
    Physics& ph = PhysicsOf(eL);
    if (high == Kind(K::Ladder)) {
      ph.ladderContacts -= 1;
    } else if (high == Kind(K::Cobweb)) {
      ph.cobwebContacts -= 1;
    } else if (std::int32_t* counter = BlockCounter(ph, low, high)) {
      *counter -= 1;
      const bool footPlatform = high == Kind(K::BlockPlatform) &&
                                (low == Kind(K::SensorLeftFoot) || low == Kind(K::SensorRightFoot));
      if (footPlatform && ph.leftFoot[kFootPlatform] == 0 && ph.rightFoot[kFootPlatform] == 0 && !ph.platformsSolid) {
        ph.platformsSolid = true;
      }
    }
    return;
  }
  if (IsEntityCollision(low, high)) mCollisionEnds.push_back({eL, eH, 0.0f, 0.0f, 0});
}

namespace {

// Whether a humanoid standing on the platform's top would fit under the
// blocks above it: a platform under a ceiling lower than the body (a
// ladder's top, a lip) would otherwise hold the body up against the ceiling,
// squeezed between the two, where the stuck check hurts it.
bool RoomAbovePlatform(const b2Fixture& platform, const b2Body& body, const Physics& ph) {
  const float top = platform.GetAABB(0).upperBound.y - b2_polygonRadius;
  const double x = body.GetPosition().x;
  const double half = ph.size.x / 2.0 - 0.05;
  const double head = static_cast<double>(top) + ph.size.y;
  return BodyFitsColumn(x - half, top, head) && BodyFitsColumn(x + half, top, head);
}

}  // namespace

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
  const OrderedFixtures f = OrderContactFixtures(contact);
  const auto low = static_cast<std::int32_t>(f.lowKind);
  const auto high = static_cast<std::int32_t>(f.highKind);
  if (high != Kind(K::Projectile) && !(IsSensorKind(low) && IsBlockKind(high))) return;

  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  const b2Manifold* manifold = contact->GetManifold();
  b2PointState oldStates[b2_maxManifoldPoints];
  b2PointState newStates[b2_maxManifoldPoints];
  b2GetPointStates(oldStates, newStates, oldManifold, manifold);
  const bool hasPoint = manifold->pointCount > 0;
  const bool firstPointAdded = hasPoint && newStates[0] == b2_addState;

  if (low == Kind(K::SensoryBody) && high == Kind(K::BlockPlatform)) contact->SetEnabled(false);

  b2Body* lowBody = f.low->GetBody();
  const b2Vec2 p0 = hasPoint ? world.points[0] : lowBody->GetWorldCenter();
  const float vP = lowBody->GetLinearVelocityFromWorldPoint(p0).y;
  const b2Vec2 n = world.normal;
  const EntityID eL = BodyEntity(lowBody);
  Physics& ph = PhysicsOf(eL);

  if (low == Kind(K::SensorCircle) && high == Kind(K::BlockPlatform)) {
    bool passes = ph.climbing || vP > 0.5f || !ph.platformsSolid || n.y <= 0.001f || std::fabs(n.x) >= 0.1f;
    if (!passes && ph.kind == PHYSICS_KIND_HUMANOID && std::fabs(vP) < 0.25f && ph.onGround) {
      // Already standing: a platform contact above the feet is one being
      // walked through, not stood on.
      const Entity& entity = gCore->entitySystem->getEntity(eL);
      passes = static_cast<double>(p0.y) - 0.5 >= entity.position.y;
    }
    if (!passes && ph.kind == PHYSICS_KIND_HUMANOID) passes = !RoomAbovePlatform(*f.high, *lowBody, ph);
    if (passes) {
      contact->SetEnabled(false);
      return;
    }
    ph.groundNormal = sf::Vector2f(n.x, n.y);
  }
  if (low == Kind(K::BlockPlatform) && high == Kind(K::Projectile)) {
    contact->SetEnabled(false);
    return;
  }
  if (firstPointAdded) {
    if (low == Kind(K::SensorCircle) && high != Kind(K::BlockPlatform)) {
      ph.groundNormal = sf::Vector2f(n.x, n.y);
    } else if (IsBlockKind(low) && low != Kind(K::BlockPlatform) && high == Kind(K::Projectile)) {
      Physics& projectile = PhysicsOf(BodyEntity(f.high->GetBody()));
      projectile.hitPoint = sf::Vector2<double>(p0.x, p0.y);
      projectile.hitNormal = sf::Vector2f(n.x, n.y);
    }
  }
  if (!f.low->IsSensor()) ph.solidContacts += 1;
}

void MyContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}

void MyContactListener::removeEntity(EntityID entity) {
  EraseNaming(mPickupBegins, entity);
  EraseNaming(mPickupEnds, entity);
  EraseNaming(mCollisions, entity);
  EraseNaming(mCollisionEnds, entity);
  EraseNaming(mFootOnEntity, entity);
  EraseNaming(mOverlaps, entity);
  mProjectileHits.erase(std::remove_if(mProjectileHits.begin(), mProjectileHits.end(),
                                       [&](const ProjectileHit& hit) { return hit.projectile == entity; }),
                        mProjectileHits.end());
  EraseNaming(mSensorBegins, entity);
  EraseNaming(mSensorEnds, entity);
}

void MyContactListener::clearLists() {
  mPickupBegins.clear();
  mPickupEnds.clear();
  mCollisions.clear();
  mCollisionEnds.clear();
  mFootOnEntity.clear();
  mOverlaps.clear();
  mProjectileHits.clear();
  mSensorBegins.clear();
  mSensorEnds.clear();
}

// ---- frame-end passes of the physics system ----

namespace {

// A live entity that is not being removed.
bool IsLive(EntityID entity) { return gCore->entitySystem->has(entity); }

bool CollectsPickups(EntityID entity) {
  if (!IsLive(entity)) return false;
  Entity& e = gCore->entitySystem->getEntity(entity);
  return e.has<Inventory>() && e.get<Inventory>().sizedFlag;
}

bool IsPickupable(EntityID entity) {
  Entity& e = gCore->entitySystem->getEntity(entity);
  return e.has<Item>() && e.get<Item>().pickupable;
}

// The Physics component of the entity when it has one (enabled or not).
Physics* FindPhysics(EntityID entity) {
  if (entity == InvalidID) return nullptr;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (e.id == InvalidID || !e.has<Physics>()) return nullptr;
  return &e.get<Physics>();
}

std::int32_t CountTriggers(const Physics& sensor) {
  return static_cast<std::int32_t>(
      std::count_if(std::begin(sensor.triggers), std::end(sensor.triggers), [](EntityID t) { return t != InvalidID; }));
}

// Frees every slot holding the entity; whether any slot is still taken.
bool ForgetTrigger(Physics& sensor, EntityID entity) {
  for (EntityID& slot : sensor.triggers) {
    if (slot == entity) slot = InvalidID;
  }
  return CountTriggers(sensor) > 0;
}

// Up to 32 unordered pairs already reported this frame.
class ReportedPairs {
 public:
  bool contains(EntityID a, EntityID b) const {
    const EntityPair key = ordered(a, b);
    return std::any_of(mPairs, mPairs + mCount,
                       [&](const EntityPair& p) { return p.first == key.first && p.second == key.second; });
  }
  void add(EntityID a, EntityID b) {
    if (mCount < kCapacity) mPairs[mCount++] = ordered(a, b);
  }

 private:
  static constexpr int kCapacity = 32;
  static EntityPair ordered(EntityID a, EntityID b) { return b < a ? EntityPair{b, a} : EntityPair{a, b}; }
  EntityPair mPairs[kCapacity];
  int mCount = 0;
};

// Whether some sensor of the collector still touches the item's pickup
// sensor. A body has several sensors, each with its own contact, so one
// contact's end does not mean the item went out of reach.
bool StillInPickupReach(EntityID collector, EntityID item) {
  const Physics* physics = FindPhysics(item);
  if (physics == nullptr || physics->body == nullptr) return false;
  for (const b2ContactEdge* edge = physics->body->GetContactList(); edge != nullptr; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (!contact->IsTouching() || BodyEntity(edge->other) != collector) continue;
    const ClassifiedContact c = ClassifyContact(contact);
    if (c.rule == ContactRule::Pickup && c.lowEntity == collector && c.highEntity == item) return true;
  }
  return false;
}

bool SameEntities(const ContactRecord& a, const ContactRecord& b) {
  return (a.first == b.first && a.second == b.second) || (a.first == b.second && a.second == b.first);
}

bool IsAir(World* world, int x, int y) {
  Block block;
  if (world != nullptr && x >= 0 && y >= 0) {
    block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  }
  return GetBlockInfo(block.type, true).id == 0;
}

}  // namespace

void PhysicsSystem::processPickups() {
  ProfileScope scope("PhysicsPickups");
  if (!mContactListener) return;
  MyContactListener& listener = *mContactListener;
  for (const PickupPair& pair : mPendingPickups) listener.mPickupBegins.push_back({pair.other, pair.item});
  mPendingPickups.clear();
  for (const EntityPair& pair : listener.mPickupBegins) {
    if (!CollectsPickups(pair.first) || !IsPickupable(pair.second)) continue;
    EvEnteredPickupDistanceOfItem event;
    event.entity = pair.first;
    event.item = pair.second;
    stream(event);
  }
  for (const EntityPair& pair : listener.mPickupEnds) {
    if (!CollectsPickups(pair.first) || !IsPickupable(pair.second)) continue;
    // Told once the last of the collector's sensors lets go of the item; a
    // contact ended and another begun in the same frame leave it in reach.
    if (StillInPickupReach(pair.first, pair.second)) continue;
    EvLeftPickupDistanceOfItem event;
    event.entity = pair.first;
    event.item = pair.second;
    stream(event);
  }
}

void PhysicsSystem::processSensors() {
  if (!mContactListener) return;
  MyContactListener& listener = *mContactListener;
  for (const EntityPair& pair : listener.mSensorBegins) {
    Physics* sensor = FindPhysics(pair.first);
    if (sensor == nullptr || sensor->kind != PHYSICS_KIND_SENSOR || !IsLive(pair.second)) continue;
    sensor->triggered = true;
    // A full sensor still reports the entity, it just does not remember it.
    EntityID* free = std::find(std::begin(sensor->triggers), std::end(sensor->triggers), InvalidID);
    if (free != std::end(sensor->triggers)) *free = pair.second;
    EvSensorTriggered event;
    event.sensor = sensor->sensorOwner;
    event.trigger = pair.second;
    event.entered = true;
    event.numTriggers = CountTriggers(*sensor);
    stream(event);
  }
  for (const EntityPair& pair : listener.mSensorEnds) {
    Physics* sensor = FindPhysics(pair.first);
    if (sensor == nullptr || !IsLive(pair.second)) continue;
    sensor->triggered = ForgetTrigger(*sensor, pair.second);
    EvSensorTriggered event;
    event.sensor = sensor->sensorOwner;
    event.trigger = pair.second;
    event.entered = false;
    event.numTriggers = CountTriggers(*sensor);
    stream(event);
  }
}

void PhysicsSystem::onEntityGone(EntityID entity) {
  EntitySystem& entities = *gCore->entitySystem;
  for (Physics& sensor : entities.getComponentArray<Physics>()) {
    if (sensor.kind != PHYSICS_KIND_SENSOR) continue;
    if (sensor.triggered) {
      sensor.triggered = ForgetTrigger(sensor, entity);
      EvSensorTriggered event;
      event.sensor = sensor.sensorOwner;
      event.trigger = entity;
      event.entered = false;
      event.numTriggers = CountTriggers(sensor);
      stream(event);
    }
    if (sensor.sensorOwner == InvalidID) continue;
    if (sensor.sensorOwner == entity) {
      EvKillEntity kill;
      kill.entity = sensor.entityId;
      stream(kill);
      continue;
    }
    Entity& owner = entities.getEntity(sensor.sensorOwner);
    if (owner.id != InvalidID && owner.has<WorldObject>()) {
      WorldObject& object = owner.get<WorldObject>();
      if (object.sensorEntity == entity) object.sensorEntity = InvalidID;
    }
  }
}

void PhysicsSystem::processCollisions() {
  ProfileScope scope("PhysicsCollisions");
  if (!mContactListener) return;
  MyContactListener& listener = *mContactListener;
  // The records waiting from earlier frames are in mCollisions by now.
  mRetryCollisions.clear();
  ReportedPairs reported;
  auto report = [&](const ContactRecord& r, float vx, float vy, sf::Vector2<double> p, sf::Vector2<double> n) {
    if (reported.contains(r.first, r.second)) return;
    EvEntityEntityCollision event;
    event.e1 = r.first;
    event.e2 = r.second;
    event.vx = vx;
    event.vy = vy;
    event.p = p;
    event.n = n;
    stream(event);
    reported.add(r.first, r.second);
  };

  for (ContactRecord record : listener.mCollisions) {
    if (record.tries > 0) {
      if (record.tries > kMaxCollisionRetries) continue;
      const bool ended = std::any_of(listener.mCollisionEnds.begin(), listener.mCollisionEnds.end(),
                                     [&](const ContactRecord& end) { return SameEntities(end, record); });
      if (ended) continue;
    }
    Physics* p1 = FindPhysics(record.first);
    Physics* p2 = FindPhysics(record.second);
    if (p1 == nullptr || p2 == nullptr || !p1->enabled || !p2->enabled) continue;

    Physics* projectile = nullptr;
    EntityID target = InvalidID;
    sf::Vector2f velocity;
    if (p1->kind == PHYSICS_KIND_PROJECTILE) {
      if (p1->ignoreOwner && p1->projectileOwner == record.second) continue;
      projectile = p1;
      target = record.second;
      velocity = p1->previousVelocity;
    } else if (p2->kind == PHYSICS_KIND_PROJECTILE) {
      if (p2->ignoreOwner && p2->projectileOwner == record.first) continue;
      projectile = p2;
      target = record.first;
      velocity = -p2->previousVelocity;
    } else {
      if (record.tries == 0) report(record, record.vx, record.vy, {}, {});
      continue;
    }

    // Whether the projectile's swept segment of the last step really meets
    // the target's finer outline.
    const auto x0 = static_cast<float>(projectile->position.x);
    const auto y0 = static_cast<float>(projectile->position.y);
    b2Vec2 end(x0, y0);
    if (projectile->body != nullptr) end = projectile->body->GetPosition();
    ShapeRayResult test;
    if (gCore->graphicsSettings.betterPhysics) test = doHighPrecisionRayTest(target, x0, y0, end.x, end.y, 1.0f, 1.0f);
    if (!test.tested) test = doHitRectRayTest(target, x0, y0, end.x, end.y, 1.0f, 1.0f);
    if (test.tested && test.hit) {
      report(record, velocity.x, velocity.y, {test.x, test.y}, {test.nx, test.ny});
    } else if (test.tested) {
      record.tries += 1;
      mRetryCollisions.push_back(record);
    } else if (record.tries == 0) {
      report(record, velocity.x, velocity.y, {}, {});
    }
  }

  for (const ContactRecord& foot : listener.mFootOnEntity) {
    if (!IsLive(foot.first) || !IsLive(foot.second)) continue;
    Physics* walker = FindPhysics(foot.first);
    if (walker == nullptr || FindPhysics(foot.second) == nullptr) continue;
    EvEntitySteppedOnFixedEntity event;
    event.entity = foot.first;
    event.fixedEntity = foot.second;
    event.vy = std::min(walker->prevLowestVy, walker->lowestVy);
    event.maxY = static_cast<float>(walker->maxY);
    event.submerged = walker->submerged;
    stream(event);
  }

  for (const ContactRecord& overlap : listener.mOverlaps) {
    if (FindPhysics(overlap.first) == nullptr || FindPhysics(overlap.second) == nullptr) continue;
    EvEntityEntityOverlap event;
    event.entity1 = overlap.first;
    event.entity2 = overlap.second;
    stream(event);
  }

  for (const ProjectileHit& hit : listener.mProjectileHits) {
    Physics* p = FindPhysics(hit.projectile);
    if (p == nullptr || p->kind == PHYSICS_KIND_OBJECT) continue;
    if (p->kind != PHYSICS_KIND_PROJECTILE) {
      TQ_LOG(WARN) << "Received Projectile-World collision for non-projectile";
      continue;
    }
    if (!p->worldHitReported) reportProjectileWorldHit(hit.projectile, *p);
  }
}

void PhysicsSystem::reportProjectileWorldHit(EntityID entity, Physics& p) {
  static constexpr float kAngles[] = {0.0f, 0.1f, -0.1f, 0.3f, -0.3f};
  if (!mBodyWorld) return;
  const b2Vec2 from(static_cast<float>(p.position.x), static_cast<float>(p.position.y));
  const b2Vec2 hitPoint(static_cast<float>(p.hitPoint.x), static_cast<float>(p.hitPoint.y));
  const b2Vec2 d = hitPoint - from;
  for (float angle : kAngles) {
    const b2Rot rotation(angle);
    const b2Vec2 to = hitPoint + 2.0f * b2Mul(rotation, d);
    if (!IsCastableRay(from, to)) continue;
    CollidableWorldCallback callback(this);
    mBodyWorld->RayCast(&callback, from, to);
    if (!callback.mHit) continue;

    auto cx = static_cast<int>(callback.mPoint.x);
    auto cy = static_cast<int>(callback.mPoint.y);
    float fx = callback.mPoint.x - static_cast<float>(cx);
    float fy = callback.mPoint.y - static_cast<float>(cy);
    if (IsAir(mWorld, cx, cy)) {
      // The ray stopped on a cell edge: look at the neighbour across it.
      if (fx > 0.5f && fx > fy) {
        cx += 1;
        fx = 0.0f;
      } else if (fx <= 0.5f && fy > fx) {
        cx -= 1;
        fx = 0.99f;
      } else if (fx > 0.5f && fy > fx) {
        cy += 1;
        fy = 0.0f;
      } else {
        cy -= 1;
        fy = 0.99f;
      }
      if (IsAir(mWorld, cx, cy)) continue;
    }
    EvProjectileWorldCollision event;
    event.entity = entity;
    event.x = static_cast<std::uint32_t>(cx);
    event.y = static_cast<std::uint32_t>(cy);
    event.dx = fx;
    event.dy = fy;
    event.vx = p.previousVelocity.x;
    event.vy = p.previousVelocity.y;
    event.normal = sf::Vector2f(callback.mNormal.x, callback.mNormal.y);
    stream(event);
    p.worldHitReported = true;
    return;
  }
}

}  // namespace tq
