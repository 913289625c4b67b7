// Contacts through real Box2D collisions and the frame-end passes that turn
// the listener's records into events.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

using K = FixtureKind;

constexpr std::uint16_t kBlockCategory = 0x0004;

struct Posted {
  EventType kind;
  alignas(16) unsigned char bytes[256];
  template <class T>
  T as() const {
    EXPECT_EQ(kind, T::kKind);
    T record;
    std::memcpy(static_cast<void*>(&record), bytes, sizeof(T));
    return record;
  }
};

struct FixtureSpec {
  K kind;
  float hx = 0.5f;
  float hy = 0.5f;
  b2Vec2 centre{0.0f, 0.0f};
  bool sensor = false;
  float radius = 0.0f;  // a circle when positive
  std::uint16_t category = 0x0001;
  std::uint16_t mask = 0xFFFF;
};

FixtureSpec SensorBox(K kind, float hx, float hy, b2Vec2 centre = b2Vec2(0.0f, 0.0f)) {
  FixtureSpec spec{kind, hx, hy, centre};
  spec.sensor = true;
  return spec;
}

class ContactsTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    PhysicsSystem& system = physics();
    // Until the system makes its own world on reset, the test provides one.
    if (system.bodyWorld() == nullptr) {
      system.mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
      system.mContactListener = std::make_unique<MyContactListener>();
      system.mBodyWorld->SetContactListener(system.mContactListener.get());
    }
    if (system.mWorld == nullptr) system.mWorld = world.get();
    drain();
  }

  b2World& box2d() { return *physics().bodyWorld(); }
  MyContactListener& listener() { return *physics().contactListener(); }

  b2Body* makeBody(EntityID entity, b2BodyType type, b2Vec2 position, const std::vector<FixtureSpec>& fixtures,
                   float gravityScale = 0.0f) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.gravityScale = gravityScale;
    def.fixedRotation = true;
    SetBodyEntity(def, entity);
    b2Body* body = box2d().CreateBody(&def);
    for (const FixtureSpec& spec : fixtures) {
      b2PolygonShape box;
      b2CircleShape circle;
      b2FixtureDef fd;
      if (spec.radius > 0.0f) {
        circle.m_radius = spec.radius;
        circle.m_p = spec.centre;
        fd.shape = &circle;
      } else {
        box.SetAsBox(spec.hx, spec.hy, spec.centre, 0.0f);
        fd.shape = &box;
      }
      fd.density = 1.0f;
      fd.isSensor = spec.sensor;
      fd.filter.categoryBits = spec.category;
      fd.filter.maskBits = spec.mask;
      SetFixtureKind(fd, spec.kind);
      body->CreateFixture(&fd);
    }
    return body;
  }
  // A block of the static world (no entity) with its cell(s) set in the grid.
  b2Body* makeBlock(K kind, b2Vec2 centre, float hx = 0.5f, float hy = 0.5f) {
    FixtureSpec spec{kind, hx, hy};
    spec.category = kBlockCategory;
    return makeBody(InvalidID, b2_staticBody, centre, {spec});
  }
  Entity& makePhysicsEntity(std::int32_t kind, sf::Vector2<double> position = {300.0, 300.0}) {
    Entity& e = makeEntity("body", position);
    Physics physics;
    physics.kind = kind;
    e.add(physics);
    return entities().getEntity(e.id);
  }
  Physics& physicsOf(EntityID id) { return entities().getEntity(id).get<Physics>(); }

  void step(int count = 1) {
    for (int i = 0; i < count; ++i) box2d().Step(1.0f / 30.0f, 8, 3);
  }
  void passes() {
    physics().processPickups();
    physics().processSensors();
    physics().processCollisions();
    listener().clearLists();
  }
  std::vector<Posted> drain() {
    std::vector<Posted> out;
    PhysicsSystem& system = physics();
    system.toggleWriteBuffer();
    EventInput& in = system.readInput();
    while (in.peek() != EventInput::kEnd) {
      Posted p{};
      p.kind = static_cast<EventType>(in.get());
      EXPECT_EQ(in.get(), 0) << "delay";
      ReadEventBody(in, p.kind, p.bytes);
      out.push_back(p);
    }
    in.clear();
    in.releaseConsumed();
    return out;
  }
  static std::vector<EventType> kinds(const std::vector<Posted>& events) {
    std::vector<EventType> out;
    for (const Posted& p : events) out.push_back(p.kind);
    return out;
  }
};

// ---- counters ----

TEST_F(ContactsTest, SensorsCountBlockContactsByKind) {
  using Get = std::function<int(const Physics&)>;
  struct Case {
    K sensor;
    K block;
    Get counter;  // null: nothing may change
  };
  const Get foot = [](const Physics& p) { return p.footContacts; };
  const Get head = [](const Physics& p) { return p.headContacts; };
  const Get leftFull = [](const Physics& p) { return p.leftFoot[0]; };
  const Get leftPlatform = [](const Physics& p) { return p.leftFoot[1]; };
  const Get rightLeftSlope = [](const Physics& p) { return p.rightFoot[2]; };
  const Get rightRightSlope = [](const Physics& p) { return p.rightFoot[3]; };
  const Get leftEdge = [](const Physics& p) { return p.leftEdgeContacts; };
  const Get leftBlock = [](const Physics& p) { return p.leftBlockContacts; };
  const Get rightBlock = [](const Physics& p) { return p.rightBlockContacts; };
  const Get heart = [](const Physics& p) { return p.heartContacts; };
  const Get leftLow = [](const Physics& p) { return p.leftFoot[4]; };
  const Get rightLow = [](const Physics& p) { return p.rightFoot[4]; };
  const Get ladder = [](const Physics& p) { return p.ladderContacts; };
  const Get cobweb = [](const Physics& p) { return p.cobwebContacts; };
  const Case cases[] = {
      {K::SensorFoot, K::BlockPlatform, foot},
      {K::SensorHead, K::BlockLeftSlope, head},
      {K::SensorHead, K::BlockPlatform, nullptr},
      {K::SensorLeftFoot, K::BlockFull, leftFull},
      {K::SensorLeftFoot, K::BlockPlatform, leftPlatform},
      {K::SensorRightFoot, K::BlockLeftSlope, rightLeftSlope},
      {K::SensorRightFoot, K::BlockRightSlope, rightRightSlope},
      {K::SensorLeftEdge, K::BlockPlatform, leftEdge},
      {K::SensorLeftBlock, K::BlockRightSlope, leftBlock},
      {K::SensorLeftBlock, K::BlockLeftSlope, nullptr},
      {K::SensorRightBlock, K::BlockLeftSlope, rightBlock},
      {K::SensorHeart, K::BlockFull, heart},
      {K::SensorHeart, K::BlockPlatform, nullptr},
      {K::SensorLeftLowBlock, K::BlockFull, leftLow},
      {K::SensorRightLowBlock, K::BlockRightSlope, nullptr},
      {K::SensorRightLowBlock, K::BlockFull, rightLow},
      {K::SensorFoot, K::Ladder, ladder},
      {K::SensorHead, K::Cobweb, cobweb},
      {K::SensorLeftEdge, K::Ladder, nullptr},  // side sensors ignore ladders
      // and cobwebs, the humanoid mob's low-block sensors (a cell out, at
      // the knees) as well as the others' edge and block sensors
      {K::SensorRightBlock, K::Cobweb, nullptr},
      {K::SensorLeftLowBlock, K::Cobweb, nullptr},
      {K::SensorRightLowBlock, K::Cobweb, nullptr},
      {K::SensorRightLowBlock, K::Ladder, nullptr},
      {K::SensorCircle, K::Cobweb, cobweb},
  };
  const Get all[] = {foot, head, leftFull, leftPlatform, rightLeftSlope, rightRightSlope, leftEdge,
                     leftBlock, rightBlock, heart, leftLow, rightLow, ladder, cobweb};
  auto total = [&](const Physics& p) {
    int sum = 0;
    for (const Get& g : all) sum += g(p);
    return sum;
  };
  float x = 260.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sensor) * 1000 + static_cast<int>(c.block));
    x += 4.0f;
    Entity& e = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
    FixtureSpec blockSpec{c.block};
    blockSpec.sensor = !IsBlockKind(static_cast<std::int32_t>(c.block));
    makeBody(InvalidID, b2_staticBody, {x, 300.0f}, {blockSpec});
    b2Body* body = makeBody(e.id, b2_dynamicBody, {x, 300.2f}, {SensorBox(c.sensor, 0.2f, 0.2f)});
    step();
    const Physics& p = physicsOf(e.id);
    if (c.counter) {
      EXPECT_EQ(c.counter(p), 1);
      EXPECT_EQ(total(p), 1) << "only the named counter";
    } else {
      EXPECT_EQ(total(p), 0);
    }
    body->SetTransform({x, 310.0f}, 0.0f);
    step();
    EXPECT_EQ(total(physicsOf(e.id)), 0) << "the end undoes the begin";
  }
  EXPECT_TRUE(listener().mPendingGameError.empty());
  EXPECT_TRUE(listener().mFootOnEntity.empty()) << "block bodies of the world have no entity";
}

TEST_F(ContactsTest, FootOnABlockOfAnEntityIsRecorded) {
  Entity& walker = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  Entity& bridge = makePhysicsEntity(PHYSICS_KIND_OBJECT);
  makeBody(bridge.id, b2_staticBody, {300.0f, 300.0f}, {FixtureSpec{K::BlockPlatform}});
  makeBody(walker.id, b2_dynamicBody, {300.0f, 300.2f}, {SensorBox(K::SensorFoot, 0.2f, 0.2f)});
  step();
  ASSERT_EQ(listener().mFootOnEntity.size(), 1u);
  EXPECT_EQ(listener().mFootOnEntity[0].first, walker.id);
  EXPECT_EQ(listener().mFootOnEntity[0].second, bridge.id);
}

TEST_F(ContactsTest, LeavingTheLastPlatformMakesPlatformsSolidAgain) {
  Entity& e = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  makeBody(InvalidID, b2_staticBody, {300.0f, 300.0f}, {FixtureSpec{K::BlockPlatform}});
  b2Body* body = makeBody(e.id, b2_dynamicBody, {300.0f, 300.2f},
                          {SensorBox(K::SensorLeftFoot, 0.2f, 0.2f, {-0.1f, 0.0f}),
                           SensorBox(K::SensorRightFoot, 0.2f, 0.2f, {0.1f, 0.0f})});
  step();
  physicsOf(e.id).platformsSolid = false;  // dropping through
  body->SetTransform({300.0f, 290.0f}, 0.0f);
  step();
  const Physics& p = physicsOf(e.id);
  EXPECT_EQ(p.leftFoot[1] + p.rightFoot[1], 0);
  EXPECT_TRUE(p.platformsSolid);
}

TEST_F(ContactsTest, ASensorWithoutEntityRecordsTheFailureInsteadOfRaising) {
  makeBlock(K::BlockFull, {300.0f, 300.0f});
  makeBody(InvalidID, b2_dynamicBody, {300.0f, 300.2f}, {SensorBox(K::SensorFoot, 0.2f, 0.2f)});
  makeBody(InvalidID, b2_dynamicBody, {300.0f, 300.3f}, {SensorBox(K::SensorHead, 0.2f, 0.2f)});
  EXPECT_NO_THROW(step());
  EXPECT_FALSE(box2d().IsLocked());
  EXPECT_EQ(listener().mPendingGameError, "Check failed: (eA != InvalidID): ");
}

TEST_F(ContactsTest, AnEndForAVanishedEntityIsHarmless) {
  Entity& e = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  const EntityID id = e.id;
  makeBlock(K::BlockFull, {300.0f, 300.0f});
  b2Body* body = makeBody(id, b2_dynamicBody, {300.0f, 300.2f}, {SensorBox(K::SensorHeart, 0.2f, 0.2f)});
  step();
  entities().removeEntity(id, 0);
  entities().update();
  ASSERT_FALSE(entities().has(id));
  body->SetTransform({300.0f, 310.0f}, 0.0f);
  EXPECT_NO_THROW(step());
  EXPECT_TRUE(listener().mPendingGameError.empty());
  EXPECT_EQ(entities().getEntity(InvalidID).get<Physics>().heartContacts, 0) << "the shared null record is untouched";
}

// ---- pre-solve: one-way platforms and projectiles ----

TEST_F(ContactsTest, OneWayPlatformsHoldFromAboveOnly) {
  struct Case {
    const char* name;
    float startY;
    float vy;
    bool climbing;
    bool platformsSolid;
    bool endsAbove;
  };
  const Case cases[] = {
      {"falling onto it lands", 303.0f, 0.0f, false, true, true},
      {"rising from below passes", 297.0f, 10.0f, false, true, true},
      {"climbing passes down", 303.0f, 0.0f, true, true, false},
      {"dropping through passes down", 303.0f, 0.0f, false, false, false},
  };
  float x = 270.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 6.0f;
    Entity& e = makePhysicsEntity(PHYSICS_KIND_HUMANOID, {x, c.startY});
    Physics& p = physicsOf(e.id);
    p.climbing = c.climbing;
    p.platformsSolid = c.platformsSolid;
    makeBlock(K::BlockPlatform, {x, 299.5f}, 1.5f, 0.5f);
    FixtureSpec circle{K::SensorCircle};
    circle.radius = 0.4f;
    b2Body* body = makeBody(e.id, b2_dynamicBody, {x, c.startY}, {circle}, 1.0f);
    body->SetLinearVelocity({0.0f, c.vy});
    const EntityID id = e.id;
    float maxY = c.startY;
    bool solidWhileRising = false;
    for (int i = 0; i < 60; ++i) {
      const bool rising = body->GetLinearVelocity().y > 1.0f;
      step();
      solidWhileRising |= rising && physicsOf(id).solidContacts > 0;
      maxY = std::max(maxY, body->GetPosition().y);
      // The humanoid's position follows its body (what the step does).
      entities().getEntity(id).position = sf::Vector2<double>(body->GetPosition().x, body->GetPosition().y - 0.4);
    }
    if (c.vy > 0.0f) {
      EXPECT_GT(maxY, 300.5f) << "it rose past the platform";
      EXPECT_FALSE(solidWhileRising) << "no platform contact counts on the way up";
    }
    if (c.endsAbove) {
      EXPECT_NEAR(body->GetPosition().y, 300.4f, 0.05f);
      EXPECT_NEAR(physicsOf(id).groundNormal.y, 1.0f, 1e-3f);
      EXPECT_GT(physicsOf(id).solidContacts, 0);
    } else {
      EXPECT_LT(body->GetPosition().y, 298.0f);
    }
  }
}

TEST_F(ContactsTest, ProjectilesPassPlatformsButRememberSolidHits) {
  Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE, {300.0, 305.0});
  makeBlock(K::BlockPlatform, {300.0f, 302.5f}, 2.0f, 0.5f);
  makeBlock(K::BlockFull, {300.0f, 299.5f}, 2.0f, 0.5f);
  FixtureSpec tip{K::Projectile};
  tip.radius = 0.1f;
  b2Body* body = makeBody(arrow.id, b2_dynamicBody, {300.0f, 305.0f}, {tip}, 1.0f);
  body->SetLinearVelocity({0.0f, -10.0f});
  step(30);
  EXPECT_LT(body->GetPosition().y, 301.0f) << "through the platform";
  EXPECT_GT(body->GetPosition().y, 299.9f) << "stopped by the solid block";
  const Physics& p = physicsOf(arrow.id);
  EXPECT_NEAR(p.hitPoint.y, 300.0, 0.05);
  EXPECT_NEAR(p.hitNormal.y, 1.0f, 1e-3f) << "from the block to the projectile";
  bool solidHit = false;
  for (const ProjectileHit& hit : listener().mProjectileHits) {
    solidHit |= hit.projectile == arrow.id && FixtureKindOf(hit.fixture) == K::BlockFull;
  }
  EXPECT_TRUE(solidHit);
  for (const ProjectileHit& hit : listener().mProjectileHits) EXPECT_NE(FixtureKindOf(hit.fixture), K::BlockPlatform);
}

// ---- entity collisions ----

TEST_F(ContactsTest, TwoHitboxesTouchingTwiceInAFrameReportOnce) {
  Entity& a = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  Entity& b = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  const EntityID ida = a.id;
  const EntityID idb = b.id;
  makeBody(ida, b2_dynamicBody, {300.0f, 300.0f},
           {SensorBox(K::Hitbox, 0.5f, 0.5f), SensorBox(K::Hitbox, 0.5f, 0.5f, {0.0f, 1.0f})});
  b2Body* moving = makeBody(idb, b2_dynamicBody, {300.8f, 300.5f}, {SensorBox(K::Hitbox, 0.5f, 1.0f)});
  moving->SetLinearVelocity({-3.0f, 0.0f});
  step();
  ASSERT_EQ(listener().mCollisions.size(), 2u);
  passes();
  const std::vector<Posted> events = drain();
  ASSERT_EQ(events.size(), 1u);
  const auto hit = events[0].as<EvEntityEntityCollision>();
  EXPECT_TRUE((hit.e1 == ida && hit.e2 == idb) || (hit.e1 == idb && hit.e2 == ida));
  EXPECT_FLOAT_EQ(hit.vx, hit.e1 == idb ? -3.0f : 0.0f) << "the velocity of the low fixture's body";
}

TEST_F(ContactsTest, TheThirtyThirdPairIsReportedButNotRemembered) {
  std::vector<EntityID> ids;
  for (int i = 0; i < 34; ++i) ids.push_back(makePhysicsEntity(PHYSICS_KIND_CREATURE).id);
  auto& collisions = listener().mCollisions;
  for (int i = 0; i < 33; ++i) collisions.push_back({ids[i], ids[i + 1], 0.0f, 0.0f, 0});
  collisions.push_back({ids[1], ids[0], 0.0f, 0.0f, 0});    // remembered: dropped
  collisions.push_back({ids[32], ids[33], 0.0f, 0.0f, 0});  // the 33rd again
  passes();
  const std::vector<Posted> events = drain();
  ASSERT_EQ(events.size(), 34u);
  EXPECT_EQ(events[33].as<EvEntityEntityCollision>().e1, ids[32]);
}

TEST_F(ContactsTest, RetriedCollisionsAreDroppedWhenEndedOrTooOld) {
  Entity& target = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  Entity& other = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE);
  const EntityID t = target.id;
  const EntityID o = other.id;
  const EntityID a = arrow.id;
  auto& l = listener();
  // Without a swept test to wait for, a retry is never reported again.
  l.mCollisions.push_back({t, o, 0.0f, 0.0f, 1});
  l.mCollisions.push_back({a, t, 0.0f, 0.0f, 501});
  l.mCollisions.push_back({a, o, 0.0f, 0.0f, 3});
  l.mCollisionEnds.push_back({o, a, 0.0f, 0.0f, 0});
  passes();
  EXPECT_TRUE(drain().empty());
  EXPECT_TRUE(physics().mRetryCollisions.empty());
}

TEST_F(ContactsTest, ASweptMissWaitsForTheNextFrameUpToTheLimit) {
  Entity& crate = makePhysicsEntity(PHYSICS_KIND_OBJECT, {310.0, 300.0});
  Physics& c = physicsOf(crate.id);
  c.frozen = true;
  c.body = makeBody(crate.id, b2_staticBody, {310.0f, 300.0f}, {FixtureSpec{K::HitboxPassive}});
  c.areaAABB[0] = -0.5f;
  c.areaAABB[1] = -0.5f;
  c.areaAABB[2] = 0.5f;
  c.areaAABB[3] = 0.5f;
  const EntityID target = crate.id;
  ASSERT_TRUE(doHitRectRayTest(target, 300.0f, 300.0f, 301.0f, 300.0f, 1.0f, 1.0f).tested);
  Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE, {300.0, 300.0});
  Physics& a = physicsOf(arrow.id);
  a.position = {300.0, 300.0};
  a.body = makeBody(arrow.id, b2_dynamicBody, {301.0f, 300.0f}, {SensorBox(K::Projectile, 0.1f, 0.1f)});
  a.previousVelocity = {30.0f, 0.0f};
  const EntityID arrowId = arrow.id;

  listener().mCollisions.push_back({arrowId, target, 0.0f, 0.0f, 0});
  passes();
  EXPECT_TRUE(drain().empty()) << "the segment stops short of the crate";
  ASSERT_EQ(physics().mRetryCollisions.size(), 1u);
  EXPECT_EQ(physics().mRetryCollisions[0].tries, 1);

  // Next frame the arrow has reached it.
  listener().mCollisions = physics().mRetryCollisions;
  physicsOf(arrowId).position = {301.0, 300.0};
  physicsOf(arrowId).body->SetTransform({310.0f, 300.0f}, 0.0f);
  passes();
  const std::vector<Posted> events = drain();
  ASSERT_EQ(events.size(), 1u);
  const auto hit = events[0].as<EvEntityEntityCollision>();
  EXPECT_FLOAT_EQ(hit.vx, 30.0f);
  EXPECT_NEAR(hit.p.x, 309.5, 1e-4);
  EXPECT_NEAR(hit.n.x, -1.0, 1e-6);
  EXPECT_TRUE(physics().mRetryCollisions.empty());

  // A miss that has waited 500 frames is given up.
  physicsOf(arrowId).body->SetTransform({302.0f, 300.0f}, 0.0f);
  listener().mCollisions.push_back({arrowId, target, 0.0f, 0.0f, 500});
  passes();
  EXPECT_EQ(physics().mRetryCollisions.size(), 1u);
  listener().mCollisions = physics().mRetryCollisions;
  passes();
  EXPECT_TRUE(physics().mRetryCollisions.empty());
  EXPECT_TRUE(drain().empty());
}

TEST_F(ContactsTest, ProjectilesNeverHitTheirOwner) {
  Entity& owner = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  Entity& bystander = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE);
  const EntityID o = owner.id;
  const EntityID b = bystander.id;
  const EntityID a = arrow.id;
  Physics& p = physicsOf(a);
  p.projectileOwner = o;
  p.ignoreOwner = true;
  p.previousVelocity = {4.0f, -1.0f};
  auto& l = listener();
  l.mCollisions.push_back({a, o, 0.0f, 0.0f, 0});
  l.mCollisions.push_back({o, a, 0.0f, 0.0f, 0});
  l.mCollisions.push_back({b, a, 0.0f, 0.0f, 0});
  passes();
  const std::vector<Posted> events = drain();
  ASSERT_EQ(events.size(), 1u);
  const auto hit = events[0].as<EvEntityEntityCollision>();
  EXPECT_EQ(hit.e1, b);
  EXPECT_EQ(hit.e2, a);
  EXPECT_FLOAT_EQ(hit.vx, -4.0f) << "seen from the target: the projectile's velocity negated";
  EXPECT_FLOAT_EQ(hit.vy, 1.0f);
}

// ---- event order ----

TEST_F(ContactsTest, PassesPostPickupsThenSensorsThenCollisions) {
  Entity& player = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  Inventory inventory(38, true);
  player.add(inventory);
  const EntityID p = player.id;
  Entity& gem = makePhysicsEntity(PHYSICS_KIND_OBJECT);
  Item item;
  item.pickupable = true;
  gem.add(item);
  const EntityID g = gem.id;
  Entity& plate = makePhysicsEntity(PHYSICS_KIND_SENSOR);
  const EntityID s = plate.id;
  Entity& bat = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  const EntityID b = bat.id;

  auto& l = listener();
  l.mCollisions.push_back({p, b, 0.0f, 0.0f, 0});
  l.mOverlaps.push_back({b, p, 0.0f, 0.0f, 0});
  l.mFootOnEntity.push_back({p, b, 0.0f, 0.0f, 0});
  l.mSensorEnds.push_back({s, b});
  l.mSensorBegins.push_back({s, p});
  l.mPickupEnds.push_back({p, g});
  l.mPickupBegins.push_back({p, g});
  l.mPickupBegins.push_back({b, g});  // no inventory: nothing
  physics().mPendingPickups.push_back({p, g});
  passes();
  const std::vector<EventType> expected = {
      EV_ENTERED_PICKUP_DISTANCE_OF_ITEM, EV_ENTERED_PICKUP_DISTANCE_OF_ITEM, EV_LEFT_PICKUP_DISTANCE_OF_ITEM,
      EV_SENSOR_TRIGGERED, EV_SENSOR_TRIGGERED, EV_ENTITY_ENTITY_COLLISION, EV_ENTITY_STEPPED_ON_FIXED_ENTITY,
      EV_ENTITY_ENTITY_OVERLAP};
  EXPECT_EQ(kinds(drain()), expected);
  EXPECT_TRUE(physics().mPendingPickups.empty());
}

TEST_F(ContactsTest, PickupsNeedACollectorAndAPickupableItem) {
  Entity& mob = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  mob.add(Inventory(16, false));
  const EntityID m = mob.id;
  Entity& player = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  player.add(Inventory(38, true));
  const EntityID p = player.id;
  Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE);
  arrow.add(Item());
  const EntityID a = arrow.id;
  listener().mPickupBegins.push_back({m, a});
  listener().mPickupBegins.push_back({p, a});
  passes();
  EXPECT_TRUE(drain().empty());
}

// The player's body has several sensors, and each touches a drop's pickup
// circle in a contact of its own: the drop leaves the player's reach when the
// last of them lets go, not when the first does.
TEST_F(ContactsTest, ADropLeavesPickupReachWhenTheLastOfTheCollectorsSensorsLetsGo) {
  Entity& player = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  player.add(Inventory(38, true));
  const EntityID p = player.id;
  makeBody(p, b2_staticBody, {300.0f, 300.0f},
           {SensorBox(K::SensorFoot, 0.3f, 0.3f), SensorBox(K::SensorHead, 0.3f, 0.3f, {0.0f, 1.5f})});
  Entity& gem = makePhysicsEntity(PHYSICS_KIND_OBJECT);
  Item item;
  item.pickupable = true;
  gem.add(item);
  const EntityID g = gem.id;
  FixtureSpec circle = SensorBox(K::PickupSensor, 0.0f, 0.0f);
  circle.radius = 1.9f;
  circle.category = 0x0008;
  circle.mask = 0x0001;
  b2Body* drop = makeBody(g, b2_dynamicBody, {301.6f, 300.75f}, {circle});
  physicsOf(g).body = drop;

  struct Move {
    b2Vec2 to;
    std::vector<EventType> told;
    const char* what;
  };
  const Move moves[] = {
      {{301.6f, 300.75f}, {EV_ENTERED_PICKUP_DISTANCE_OF_ITEM, EV_ENTERED_PICKUP_DISTANCE_OF_ITEM}, "beside both sensors"},
      {{301.6f, 302.2f}, {}, "out of the foot's reach, still in the head's"},
      {{310.0f, 310.0f}, {EV_LEFT_PICKUP_DISTANCE_OF_ITEM}, "out of both"},
  };
  for (const Move& move : moves) {
    drop->SetTransform(move.to, 0.0f);
    step();
    passes();
    EXPECT_EQ(kinds(drain()), move.told) << move.what;
  }
}

// ---- sensors ----

TEST_F(ContactsTest, AHitboxEnteringASensorIsRecordedSensorFirst) {
  Entity& plate = makePhysicsEntity(PHYSICS_KIND_SENSOR);
  Entity& walker = makePhysicsEntity(PHYSICS_KIND_HUMANOID);
  const EntityID s = plate.id;
  const EntityID w = walker.id;
  makeBody(s, b2_staticBody, {300.0f, 300.0f}, {SensorBox(K::Sensor, 0.5f, 0.5f)});
  b2Body* body = makeBody(w, b2_dynamicBody, {300.0f, 300.5f}, {SensorBox(K::Hitbox, 0.3f, 0.3f)});
  step();
  ASSERT_EQ(listener().mSensorBegins.size(), 1u);
  EXPECT_EQ(listener().mSensorBegins[0].first, s);
  EXPECT_EQ(listener().mSensorBegins[0].second, w);
  body->SetTransform({300.0f, 305.0f}, 0.0f);
  step();
  ASSERT_EQ(listener().mSensorEnds.size(), 1u);
  EXPECT_EQ(listener().mSensorEnds[0].first, s);
}

TEST_F(ContactsTest, AFullSensorStillReportsTheSeventeenth) {
  Entity& owner = makeEntity("door");
  const EntityID o = owner.id;
  Entity& plate = makePhysicsEntity(PHYSICS_KIND_SENSOR);
  const EntityID s = plate.id;
  physicsOf(s).sensorOwner = o;
  std::vector<EntityID> visitors;
  for (int i = 0; i < 17; ++i) visitors.push_back(makeEntity("visitor").id);
  for (EntityID v : visitors) listener().mSensorBegins.push_back({s, v});
  listener().mSensorBegins.push_back({s, visitors[0]});  // may take a second slot
  passes();
  std::vector<Posted> events = drain();
  ASSERT_EQ(events.size(), 18u);
  const auto seventeenth = events[16].as<EvSensorTriggered>();
  EXPECT_EQ(seventeenth.sensor, o);
  EXPECT_EQ(seventeenth.trigger, visitors[16]);
  EXPECT_TRUE(seventeenth.entered);
  EXPECT_EQ(seventeenth.numTriggers, 16);
  const Physics& p = physicsOf(s);
  EXPECT_TRUE(p.triggered);
  EXPECT_EQ(p.triggers[15], visitors[15]);

  for (int i = 0; i < 16; ++i) listener().mSensorEnds.push_back({s, visitors[i]});
  passes();
  events = drain();
  ASSERT_EQ(events.size(), 16u);
  EXPECT_EQ(events[0].as<EvSensorTriggered>().numTriggers, 15);
  EXPECT_FALSE(events[0].as<EvSensorTriggered>().entered);
  EXPECT_EQ(events[15].as<EvSensorTriggered>().numTriggers, 0);
  EXPECT_FALSE(physicsOf(s).triggered);
}

// ---- removal bookkeeping ----

TEST_F(ContactsTest, RemovingAnEntityKeepsEveryOtherRecordInOrder) {
  const EntityID x(7u);
  const EntityID a(1u);
  const EntityID b(2u);
  const EntityID c(3u);
  MyContactListener& l = listener();
  l.mPickupBegins = {{a, x}, {a, b}, {x, c}, {b, c}};
  l.mCollisions = {{a, b, 1, 0, 0}, {x, a, 0, 0, 0}, {b, c, 2, 0, 0}, {c, x, 0, 0, 0}, {c, a, 3, 0, 0}};
  l.mSensorEnds = {{x, x}};
  l.mProjectileHits = {{x, nullptr}, {a, nullptr}, {b, nullptr}};
  l.removeEntity(x);
  ASSERT_EQ(l.mPickupBegins.size(), 2u);
  EXPECT_EQ(l.mPickupBegins[0].second, b);
  EXPECT_EQ(l.mPickupBegins[1].first, b);
  ASSERT_EQ(l.mCollisions.size(), 3u);
  EXPECT_FLOAT_EQ(l.mCollisions[0].vx, 1.0f);
  EXPECT_FLOAT_EQ(l.mCollisions[1].vx, 2.0f);
  EXPECT_FLOAT_EQ(l.mCollisions[2].vx, 3.0f);
  EXPECT_TRUE(l.mSensorEnds.empty());
  ASSERT_EQ(l.mProjectileHits.size(), 2u);
  EXPECT_EQ(l.mProjectileHits[0].projectile, a);
  EXPECT_EQ(l.mProjectileHits[1].projectile, b);
}

TEST_F(ContactsTest, SensorsForgetAGoneEntityAndDieWithTheirOwner) {
  Entity& chest = makeEntity("chest");
  chest.add(WorldObject());
  const EntityID chestId = chest.id;
  Entity& lever = makeEntity("lever");
  const EntityID leverId = lever.id;
  Entity& visitor = makeEntity("visitor");
  const EntityID v = visitor.id;
  entities().getEntity(chestId).get<WorldObject>().sensorEntity = v;

  Entity& chestPlate = makePhysicsEntity(PHYSICS_KIND_SENSOR);
  const EntityID cp = chestPlate.id;
  Entity& leverPlate = makePhysicsEntity(PHYSICS_KIND_SENSOR);
  const EntityID lp = leverPlate.id;
  physicsOf(cp).sensorOwner = chestId;
  physicsOf(cp).triggered = true;
  physicsOf(cp).triggers[0] = v;
  physicsOf(cp).triggers[3] = v;
  physicsOf(lp).sensorOwner = leverId;

  physics().onEntityGone(v);
  std::vector<Posted> events = drain();
  ASSERT_EQ(events.size(), 1u);
  const auto left = events[0].as<EvSensorTriggered>();
  EXPECT_EQ(left.sensor, chestId);
  EXPECT_EQ(left.trigger, v);
  EXPECT_FALSE(left.entered);
  EXPECT_EQ(left.numTriggers, 0);
  EXPECT_FALSE(physicsOf(cp).triggered);
  EXPECT_EQ(entities().getEntity(chestId).get<WorldObject>().sensorEntity, InvalidID);

  physics().onEntityGone(leverId);
  events = drain();
  ASSERT_EQ(events.size(), 1u);
  const auto kill = events[0].as<EvKillEntity>();
  EXPECT_EQ(kill.entity, lp);
  EXPECT_EQ(kill.killer, InvalidID);
  EXPECT_FALSE(kill.removeInstantly);
}

// ---- projectile world hits ----

TEST_F(ContactsTest, WorldHitsFindTheBlockBehindTheHitPoint) {
  struct Case {
    const char* name;
    std::vector<sf::Vector2i> cells;  // stone in the grid
    b2Vec2 blockCentre;               // the block fixture the rays meet
    sf::Vector2<double> hitPoint;
    bool posted;
    std::uint32_t x, y;
    float dx, dy;
  };
  const Case cases[] = {
      {"the hit cell itself", {{300, 300}}, {300.5f, 299.7f}, {300.2, 300.2}, true, 300, 300, 0.2f, 0.2f},
      {"air with fx <= 0.5 and fy > fx: the left neighbour", {{299, 300}}, {300.5f, 300.2f}, {300.2, 300.7}, true,
       299, 300, 0.99f, 0.7f},
      {"air with fx > 0.5 and fx > fy: the right neighbour", {{301, 300}}, {300.5f, 300.1f}, {300.7, 300.6}, true,
       301, 300, 0.0f, 0.6f},
      {"air with fy <= fx <= 0.5: the cell below", {{300, 299}}, {300.5f, 299.8f}, {300.4, 300.3}, true, 300, 299,
       0.4f, 0.99f},
      {"air all around", {}, {300.5f, 300.2f}, {300.2, 300.7}, false, 0, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->clearChunk(1, 1);
    for (const sf::Vector2i& cell : c.cells) setCell(cell.x, cell.y, blocks.id("stone"));
    b2Body* block = makeBlock(K::BlockFull, c.blockCentre, 3.0f, 0.5f);
    Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE);
    const EntityID id = arrow.id;
    Physics& p = physicsOf(id);
    p.position = {c.hitPoint.x, 310.0};
    p.hitPoint = c.hitPoint;
    p.previousVelocity = {1.0f, -30.0f};
    listener().mProjectileHits.push_back({id, block->GetFixtureList()});
    listener().mProjectileHits.push_back({id, block->GetFixtureList()});  // reported once
    passes();
    const std::vector<Posted> events = drain();
    box2d().DestroyBody(block);
    if (!c.posted) {
      EXPECT_TRUE(events.empty());
      EXPECT_FALSE(physicsOf(id).worldHitReported);
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    const auto hit = events[0].as<EvProjectileWorldCollision>();
    EXPECT_EQ(hit.entity, id);
    EXPECT_EQ(hit.x, c.x);
    EXPECT_EQ(hit.y, c.y);
    EXPECT_NEAR(hit.dx, c.dx, 1e-3f);
    EXPECT_NEAR(hit.dy, c.dy, 1e-3f);
    EXPECT_FLOAT_EQ(hit.vy, -30.0f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_TRUE(physicsOf(id).worldHitReported);
  }
}

TEST_F(ContactsTest, WorldHitsOfOtherKindsAndDegenerateRays) {
  makeBlock(K::BlockFull, {300.5f, 299.5f}, 3.0f, 0.5f);
  setCell(300, 299, blocks.id("stone"));
  Entity& crate = makePhysicsEntity(PHYSICS_KIND_OBJECT);
  Entity& bat = makePhysicsEntity(PHYSICS_KIND_CREATURE);
  Entity& arrow = makePhysicsEntity(PHYSICS_KIND_PROJECTILE);
  const EntityID a = arrow.id;
  // A projectile whose hit point is its position casts no ray at all.
  physicsOf(a).position = {300.5, 300.0};
  physicsOf(a).hitPoint = {300.5, 300.0};
  auto& l = listener();
  l.mProjectileHits = {{crate.id, nullptr}, {bat.id, nullptr}, {a, nullptr}};
  passes();
  EXPECT_TRUE(drain().empty());
  EXPECT_FALSE(physicsOf(a).worldHitReported);
}

// ---- the collidable-world callback ----

TEST_F(ContactsTest, CollidableWorldRaysSkipPassableAndEntityPlatforms) {
  Entity& bridge = makePhysicsEntity(PHYSICS_KIND_OBJECT);
  const EntityID bridgeId = bridge.id;
  FixtureSpec entityPlatform{K::BlockPlatform};
  entityPlatform.category = 0x4000;
  makeBody(bridgeId, b2_staticBody, {300.0f, 306.5f}, {entityPlatform});
  makeBlock(K::Ladder, {300.0f, 304.5f});
  makeBlock(K::BlockPlatform, {300.0f, 302.5f});
  makeBlock(K::BlockFull, {300.0f, 299.5f});
  auto cast = [&](bool skipPassable) {
    CollidableWorldCallback callback(&physics());
    callback.mSkipPassable = skipPassable;
    box2d().RayCast(&callback, {300.0f, 310.0f}, {300.0f, 290.0f});
    return callback;
  };
  const CollidableWorldCallback skipping = cast(true);
  ASSERT_TRUE(skipping.mHit);
  EXPECT_NEAR(skipping.mPoint.y, 300.0f, 1e-4f);
  const CollidableWorldCallback all = cast(false);
  ASSERT_TRUE(all.mHit);
  EXPECT_NEAR(all.mPoint.y, 305.0f, 1e-4f) << "the ladder; the bridge's own platform never counts";

  CollidableWorldCallback query(&physics());
  box2d().QueryAABB(&query, b2AABB{{299.8f, 304.2f}, {300.2f, 304.8f}});
  EXPECT_FALSE(query.mHit) << "queries never report ladders";
}

}  // namespace
}  // namespace tq::test
