#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/effect/effectsupport.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"
#include "world/support/block_fixture.h"

namespace tq::test {
namespace {

constexpr float kOperationsNaN = std::numeric_limits<float>::quiet_NaN();

struct BoxFixtureSpec {
  FixtureKind kind = FixtureKind::Other;
  float halfWidth = 0.5f;
  float halfHeight = 0.5f;
  b2Vec2 centre{0.0f, 0.0f};
  bool sensor = false;
  std::uint16_t category = 0x0001;
  std::uint16_t mask = 0xFFFF;
};

b2Fixture* AddBox(b2Body* body, const BoxFixtureSpec& spec) {
  b2PolygonShape box;
  box.SetAsBox(spec.halfWidth, spec.halfHeight, spec.centre, 0.0f);
  b2FixtureDef def;
  def.shape = &box;
  def.density = 1.0f;
  def.isSensor = spec.sensor;
  def.filter.categoryBits = spec.category;
  def.filter.maskBits = spec.mask;
  SetFixtureKind(def, spec.kind);
  return body->CreateFixture(&def);
}

// The corners' box of a polygon fixture in body coordinates (without the
// skin Box2D adds around polygons).
b2AABB LocalBox(b2Fixture* fixture) {
  const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
  b2AABB box{polygon->m_vertices[0], polygon->m_vertices[0]};
  for (int i = 1; i < polygon->m_count; ++i) {
    box.lowerBound = b2Min(box.lowerBound, polygon->m_vertices[i]);
    box.upperBound = b2Max(box.upperBound, polygon->m_vertices[i]);
  }
  return box;
}

int BodyFixtureCount(b2Body* body) {
  int n = 0;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++n;
  return n;
}

class PhysicsOperations : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("bush");  // no collision, but not air
    blocks.fg("stone").fg("plank").fg("bush");
    installWorld();
    // The bodies here are made by hand in the system's world.
    if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  }

  b2World& bodyWorld() { return *physics().bodyWorld(); }

  b2Body* makeBody(EntityID owner, b2Vec2 at, b2BodyType type = b2_dynamicBody) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    SetBodyEntity(def, owner);
    return bodyWorld().CreateBody(&def);
  }

  // An entity with a Physics component of the kind, given the body (init
  // set) or none (init clear).
  EntityID entityWithPhysics(b2Body* body = nullptr, std::int32_t kind = PHYSICS_KIND_OBJECT) {
    const EntityID id = makeEntity().id;
    Physics p;
    p.kind = kind;
    Physics& added = entities().getEntity(id).add(p);
    added.init = body != nullptr;
    added.body = body;
    return id;
  }

  // An entity whose body is made at the point, returned with the body.
  std::pair<EntityID, b2Body*> bodyEntity(b2Vec2 at, std::int32_t kind = PHYSICS_KIND_OBJECT) {
    const EntityID id = makeEntity().id;
    b2Body* body = makeBody(id, at);
    Physics p;
    p.kind = kind;
    Physics& added = entities().getEntity(id).add(p);
    added.init = true;
    added.body = body;
    return {id, body};
  }

  Physics& phys(EntityID id) { return entities().getEntity(id).get<Physics>(); }
};

TEST_F(PhysicsOperations, VelocityIsKeptUntilTheBodyExistsAndOnlyFiniteNumbersReachIt) {
  const EntityID fresh = entityWithPhysics();
  SetEntityVelocity(fresh, 3.0, -4.0);
  EXPECT_TRUE(phys(fresh).hasPendingVelocity);
  EXPECT_EQ(phys(fresh).pendingVelocity, sf::Vector2f(3.0f, -4.0f));

  // Initialised, but its body is gone: nothing to keep.
  const EntityID bodiless = entityWithPhysics();
  phys(bodiless).init = true;
  SetEntityVelocity(bodiless, 3.0, -4.0);
  EXPECT_FALSE(phys(bodiless).hasPendingVelocity);

  auto [live, body] = bodyEntity({300.0f, 300.0f});
  body->SetAwake(false);
  SetEntityVelocity(live, 2.0, 1.0);
  EXPECT_TRUE(body->IsAwake());
  EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(2.0f, 1.0f));
  SetEntityVelocity(live, kOperationsNaN, 1.0);
  EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(2.0f, 1.0f));
  EXPECT_FALSE(phys(live).hasPendingVelocity);

  // An entity without Physics leaves the store's shared null record alone.
  const EntityID bare = makeEntity().id;
  SetEntityVelocity(bare, 5.0, 5.0);
  ApplyImpulseToEntity(bare, 5.0, 5.0);
  const Physics& null = entities().getComponent<Physics>(InvalidComponentID);
  EXPECT_FALSE(null.hasPendingVelocity);
  EXPECT_FALSE(null.hasPendingImpulse);
}

TEST_F(PhysicsOperations, PositionMovesTheBodyByItsOffsetAndCanResetInterpolation) {
  auto [id, body] = bodyEntity({300.0f, 300.0f});
  phys(id).offset = {0.0f, 0.5f};
  body->SetTransform(body->GetPosition(), 1.0f);
  body->SetAwake(false);

  SetEntityPosition(id, 310.0, 320.0, false);
  EXPECT_EQ(body->GetPosition(), b2Vec2(310.0f, 320.5f));
  EXPECT_EQ(body->GetAngle(), 0.0f);
  EXPECT_TRUE(body->IsAwake());
  EXPECT_EQ(phys(id).position, sf::Vector2<double>(0.0, 0.0));

  SetEntityPosition(id, 311.0, kOperationsNaN, true);  // the body stays
  EXPECT_EQ(body->GetPosition(), b2Vec2(310.0f, 320.5f));
  SetEntityPosition(id, 312.0, 330.0, true);
  EXPECT_EQ(phys(id).position, sf::Vector2<double>(312.0, 330.5));

  // Without a body only the interpolation start moves.
  const EntityID waiting = entityWithPhysics();
  SetEntityPosition(waiting, 1.0, 2.0, true);
  EXPECT_EQ(phys(waiting).position, sf::Vector2<double>(1.0, 2.0));
}

TEST_F(PhysicsOperations, InputsAreStoredAndImpulsesClamped) {
  const EntityID id = entityWithPhysics();
  ApplyImpulseToEntity(id, 500.0, -500.0);
  EXPECT_TRUE(phys(id).hasPendingImpulse);
  EXPECT_EQ(phys(id).pendingImpulse, sf::Vector2<double>(200.0, -200.0));
  phys(id).knockbackTime = 1.0f;
  ApplyImpulseToEntity(id, -3.0, 4.0);
  EXPECT_EQ(phys(id).pendingImpulse, sf::Vector2<double>(-3.0, 4.0));
  EXPECT_EQ(phys(id).knockbackTime, 0.0f);

  const std::pair<double, double> factors[] = {{150.0, 100.0}, {-150.0, -100.0}, {0.5, 0.5}};
  for (const auto& [factor, stored] : factors) {
    SetEntityMoveInput(id, true, false, factor);
    EXPECT_EQ(phys(id).moveFactor, stored) << factor;
  }
  EXPECT_TRUE(phys(id).moveLeft);
  EXPECT_FALSE(phys(id).moveRight);

  RequestEntityJump(id);
  EXPECT_TRUE(phys(id).jumpRequested);
  EXPECT_EQ(phys(id).jumpStrength, 1.0f);
}

TEST_F(PhysicsOperations, JumpTimerStartsOnlyOnThePressEdge) {
  const EntityID id = entityWithPhysics();
  const double started = 300.0 * 1000.0 + 1.0;

  SetEntityJumpInput(id, true, 0.5f);
  EXPECT_EQ(phys(id).jumpTimer, started);
  EXPECT_EQ(phys(id).jumpStrength, 0.5f);
  for (int frame = 0; frame < 3; ++frame) {
    phys(id).jumpTimer = 0.1;  // the step advances it
    SetEntityJumpInput(id, true, 0.9f);
    EXPECT_EQ(phys(id).jumpTimer, 0.1);
    EXPECT_TRUE(phys(id).jumpPressed);
  }
  EXPECT_EQ(phys(id).jumpStrength, 0.5f);

  SetEntityJumpInput(id, false, 1.0f);
  EXPECT_FALSE(phys(id).jumpPressed);
  EXPECT_FALSE(phys(id).jumpHeld);
  EXPECT_EQ(phys(id).jumpTimer, 0.1);
  SetEntityJumpInput(id, true, 0.7f);
  EXPECT_EQ(phys(id).jumpTimer, started);
  EXPECT_EQ(phys(id).jumpStrength, 0.7f);
}

TEST_F(PhysicsOperations, ShieldIsRebuiltWithItsSizeOffsetAndFacing) {
  auto [id, body] = bodyEntity({300.0f, 300.0f}, PHYSICS_KIND_HUMANOID);
  AddBox(body, {FixtureKind::Hitbox});
  BoxFixtureSpec shieldSpec{FixtureKind::Other, 0.4f, 0.4f, {0.0f, 0.0f}, true, 0x0010, 0x0120};
  b2Fixture* original = AddBox(body, shieldSpec);
  original->SetFriction(0.3f);
  original->SetRestitution(0.5f);
  phys(id).shieldFixture = original;
  const int fixtures = BodyFixtureCount(body);

  {
    LogCapture log;
    SetHumanoidShield(id, true, 0.1f, 0.1f, 0.5f, 0.25f);
    EXPECT_EQ(log.count("Shield dimensions too small!"), 1);
  }
  b2Fixture* shield = phys(id).shieldFixture;
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(BodyFixtureCount(body), fixtures);
  EXPECT_EQ(phys(id).shieldSize, sf::Vector2f(0.2f, 0.2f));
  b2AABB box = LocalBox(shield);
  EXPECT_NEAR(box.lowerBound.x, 0.4f, 1e-5f);
  EXPECT_NEAR(box.upperBound.x, 0.6f, 1e-5f);
  EXPECT_NEAR(box.lowerBound.y, 0.15f, 1e-5f);
  EXPECT_NEAR(box.upperBound.y, 0.35f, 1e-5f);
  EXPECT_EQ(FixtureKindOf(shield), FixtureKind::Other);
  EXPECT_TRUE(shield->IsSensor());
  EXPECT_EQ(shield->GetFriction(), 0.3f);
  EXPECT_EQ(shield->GetRestitution(), 0.0f);
  EXPECT_EQ(shield->GetFilterData().categoryBits, 0x0010);
  EXPECT_EQ(shield->GetFilterData().maskBits, 0x0120);

  // Turning mirrors the offset; turning to the same side rebuilds nothing.
  SetHumanoidShieldFacing(id, false);
  box = LocalBox(phys(id).shieldFixture);
  EXPECT_NEAR(box.lowerBound.x, -0.6f, 1e-5f);
  EXPECT_NEAR(box.upperBound.x, -0.4f, 1e-5f);
  shield = phys(id).shieldFixture;
  SetHumanoidShieldFacing(id, false);
  EXPECT_EQ(phys(id).shieldFixture, shield);

  // Zero size only switches it on; off keeps the fixture.
  SetHumanoidShield(id, false, 1.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(phys(id).shieldEnabled);
  SetHumanoidShield(id, true, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(phys(id).shieldEnabled);
  EXPECT_EQ(phys(id).shieldFixture, shield);
  EXPECT_EQ(phys(id).shieldSize, sf::Vector2f(0.2f, 0.2f));

  // A flat box Box2D would refuse keeps the old fixture.
  SetHumanoidShield(id, true, 0.5f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(phys(id).shieldFixture, shield);
  EXPECT_EQ(BodyFixtureCount(body), fixtures);
}

TEST_F(PhysicsOperations, ShieldBeforeTheBodyIsKeptForCreation) {
  const EntityID id = entityWithPhysics(nullptr, PHYSICS_KIND_HUMANOID);
  LogCapture log;
  SetHumanoidShield(id, true, 0.6f, 0.8f, 0.3f, 0.1f);
  SetHumanoidShieldFacing(id, false);
  EXPECT_TRUE(log.contains("Set humanoid shield called on uninitialised physics object!"));
  EXPECT_TRUE(log.contains("Set humanoid shield facing direction called on uninitialised physics object!"));
  EXPECT_TRUE(phys(id).shieldEnabled);
  EXPECT_EQ(phys(id).shieldSize, sf::Vector2f(0.6f, 0.8f));
  EXPECT_EQ(phys(id).shieldOffset, sf::Vector2f(0.3f, 0.1f));
  EXPECT_EQ(phys(id).facingRight, 0u);
}

TEST_F(PhysicsOperations, SensorTriggersAreWalkedFromAStartSlot) {
  const EntityID sensor = entityWithPhysics(nullptr, PHYSICS_KIND_SENSOR);
  phys(sensor).triggered = true;
  phys(sensor).triggers[3] = EntityID(40u);
  phys(sensor).triggers[7] = EntityID(41u);
  struct Case {
    int start;
    EntityID found;
    int index;  // -1: left as it was
  };
  const Case cases[] = {{-2, EntityID(40u), 3}, {0, EntityID(40u), 3}, {4, EntityID(41u), 7},
                        {8, InvalidID, -1},     {15, InvalidID, -1},    {16, InvalidID, -1}};
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_EQ(GetSensorTrigger(sensor, c.start, &index), c.found) << c.start;
    EXPECT_EQ(index, c.index) << c.start;
  }
  EXPECT_EQ(GetSensorTrigger(sensor, 0, nullptr), EntityID(40u));

  phys(sensor).triggered = false;
  EXPECT_EQ(GetSensorTrigger(sensor, 0, nullptr), InvalidID);
  phys(sensor).triggered = true;
  entities().removeEntity(sensor, 5);
  EXPECT_EQ(GetSensorTrigger(sensor, 0, nullptr), InvalidID);
}

TEST_F(PhysicsOperations, AngularImpulseSpinsTheTorsoAndWarnsOnceOtherwise) {
  auto [id, body] = bodyEntity({300.0f, 300.0f});
  b2Body* torso = makeBody(id, {300.0f, 301.0f});
  AddBox(torso, {});
  phys(id).ragdollActive = true;
  phys(id).ragdoll[2].body = torso;
  torso->SetAwake(false);
  physics().applyAngularImpulse(id, 2.0);
  EXPECT_TRUE(torso->IsAwake());
  EXPECT_GT(torso->GetAngularVelocity(), 0.0f);

  // A linear impulse reaches the torso at once, clamped.
  ApplyImpulseToEntity(id, 500.0, 0.0);
  EXPECT_NEAR(torso->GetLinearVelocity().x, 200.0f / torso->GetMass(), 1e-3f);

  // The child starts with a fresh process-wide flag.
  const EntityID plain = entityWithPhysics();
  EXPECT_EXIT(
      {
        LogCapture log;
        for (int i = 0; i < 3; ++i) physics().applyAngularImpulse(plain, 1.0);
        physics().applyAngularImpulse(InvalidID, 1.0);
        std::exit(log.count("applyAngularImpulse called with non ragdoll!") == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PhysicsOperations, ActivityFiltersAndRagdoll) {
  auto [object, body] = bodyEntity({300.0f, 300.0f});
  b2Fixture* solid = AddBox(body, {FixtureKind::Other});
  b2Fixture* passive = AddBox(body, {FixtureKind::Other, 0.5f, 0.5f, {0, 0}, false, 0x0002, 0x0004});
  phys(object).passiveFixture = passive;
  phys(object).passiveMask = 0x0061;

  SetPassiveFixtureCollides(object, true);
  EXPECT_EQ(passive->GetFilterData().maskBits, 0x0061);
  SetPassiveFixtureCollides(object, false);
  EXPECT_EQ(passive->GetFilterData().maskBits, 0);
  EXPECT_EQ(passive->GetFilterData().categoryBits, 0x0002);

  SetEntityBodyActive(object, false);
  EXPECT_FALSE(IsBodyActive(body));
  physics().setPassivePlatformCollisionFixtureActive(object, true);
  EXPECT_EQ(passive->GetFilterData().maskBits, 0x0061);
  EXPECT_TRUE(IsBodyActive(body));
  physics().setPassivePlatformCollisionFixtureActive(object, false);
  EXPECT_EQ(passive->GetFilterData().maskBits, 0x0004);

  {
    LogCapture log;
    passive->SetFilterData([] {
      b2Filter f;
      f.categoryBits = 0x0020;
      return f;
    }());
    physics().setPassivePlatformCollisionFixtureActive(object, true);
    phys(object).kind = PHYSICS_KIND_CREATURE;
    physics().setPassivePlatformCollisionFixtureActive(object, true);
    EXPECT_EQ(log.count("setPassivePlatformCollisionFixtureActive got non-pickup"), 1);
    EXPECT_EQ(log.count("setPassivePlatformCollisionFixtureActive got non-object"), 1);
  }

  DisableEntityCollisions(object);
  EXPECT_EQ(solid->GetFilterData().maskBits, 0);
  EXPECT_EQ(passive->GetFilterData().maskBits, 0);
  EXPECT_FALSE(IsBodyActive(body));

  auto [creature, creatureBody] = bodyEntity({320.0f, 300.0f}, PHYSICS_KIND_HUMANOID);
  ActivateRagdoll(creature);
  EXPECT_TRUE(phys(creature).ragdollActive);
  EXPECT_FALSE(IsBodyActive(creatureBody));
  // Not again while active; not without a body.
  SetEntityBodyActive(creature, true);
  ActivateRagdoll(creature);
  EXPECT_TRUE(IsBodyActive(creatureBody));
  const EntityID waiting = entityWithPhysics();
  ActivateRagdoll(waiting);
  EXPECT_FALSE(phys(waiting).ragdollActive);
}

// A pickup pulled up and sideways into a wall (as the player's pickup pulls
// one out of a hole beside them): at rest its friction holds it against the
// wall; on its way to a collector it slides up; back at rest it holds again.
TEST_F(PhysicsOperations, APickupOnItsWayToACollectorSlidesAlongAWall) {
  b2Body* wallBody = makeBody(InvalidID, {300.0f, 300.0f}, b2_staticBody);
  AddBox(wallBody, {FixtureKind::BlockFull, 0.5f, 5.0f, {0, 0}, false, 0x4004, 0xFFFF})->SetFriction(1.0f);
  auto [item, body] = bodyEntity({301.0f, 296.0f});
  body->SetFixedRotation(true);
  b2Fixture* passive = AddBox(body, {FixtureKind::Other, 0.5f, 0.5f, {0, 0}, false, 0x0002, 0x4004});
  passive->SetFriction(1.0f);
  phys(item).passiveFixture = passive;
  phys(item).passiveMask = 0x4004;
  phys(item).passiveFriction = 1.0f;
  // A second of the pull into the wall; how far it rose.
  auto pull = [&, body = body] {
    const float from = body->GetPosition().y;
    for (int step = 0; step < 60; ++step) {
      body->SetLinearVelocity({-12.0f, 12.0f});
      bodyWorld().Step(1.0f / 60.0f, 8, 3);
    }
    return body->GetPosition().y - from;
  };

  EXPECT_LT(pull(), 0.5f) << "at rest, friction holds it";
  physics().setPassivePlatformCollisionFixtureActive(item, false);
  EXPECT_FLOAT_EQ(passive->GetFriction(), 0.0f);
  EXPECT_GT(pull(), 8.0f) << "pulled, it slides up the wall";
  physics().setPassivePlatformCollisionFixtureActive(item, true);
  EXPECT_FLOAT_EQ(passive->GetFriction(), 1.0f);
  body->SetTransform({301.0f, 296.0f}, 0.0f);
  EXPECT_LT(pull(), 0.5f) << "its friction is back";
}

TEST_F(PhysicsOperations, BodyMovesAndVelocitiesNeedFiniteNumbers) {
  struct Case {
    const char* what;
    b2Vec2 velocity;
    bool awake;
    b2Vec2 result;
  };
  const Case cases[] = {
      {"zero keeps it asleep", {0.0f, 0.0f}, false, {0.0f, 0.0f}},
      {"moving wakes it", {1.0f, 0.0f}, true, {1.0f, 0.0f}},
      {"NaN changes nothing", {kOperationsNaN, 0.0f}, false, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    b2Body* body = makeBody(InvalidID, {300.0f, 300.0f});
    AddBox(body, {});
    body->SetAwake(false);
    SetBodyVelocity(body, c.velocity.x, c.velocity.y);
    EXPECT_EQ(body->IsAwake(), c.awake) << c.what;
    EXPECT_EQ(body->GetLinearVelocity(), c.result) << c.what;
  }
  b2Body* wall = makeBody(InvalidID, {300.0f, 300.0f}, b2_staticBody);
  SetBodyVelocity(wall, 1.0, 0.0);
  EXPECT_EQ(wall->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));

  b2Body* body = makeBody(InvalidID, {300.0f, 300.0f});
  body->SetTransform(body->GetPosition(), 0.7f);
  SetBodyPosition(body, std::numeric_limits<double>::infinity(), 1.0);
  EXPECT_EQ(body->GetPosition(), b2Vec2(300.0f, 300.0f));
  SetBodyPosition(body, 301.0, 302.0);
  EXPECT_EQ(body->GetPosition(), b2Vec2(301.0f, 302.0f));
  EXPECT_EQ(body->GetAngle(), 0.0f);
}

// Destroys what it is told to inside the world step.
class DestroyInStep : public b2ContactListener {
 public:
  explicit DestroyInStep(std::function<void()> action) : mAction(std::move(action)) {}
  void BeginContact(b2Contact*) override { mAction(); }

 private:
  std::function<void()> mAction;
};

TEST_F(PhysicsOperations, DestructionChecksItsArguments) {
  b2Body* body = makeBody(InvalidID, {300.0f, 300.0f});
  b2Fixture* fixture = AddBox(body, {});
  EXPECT_DEATH(DiesByThrow([&] { physics().destroyBody(nullptr); }),
               "Check failed: \\(body\\): Trying to destroy null body!");
  EXPECT_DEATH(DiesByThrow([&] { DestroyFixture(nullptr, fixture); }),
               "Check failed: \\(body\\): Trying to destroy fixture on null body!");
  EXPECT_DEATH(DiesByThrow([&] { DestroyFixture(body, nullptr); }),
               "Check failed: \\(fixture\\): Trying to destroy null fixture on body!");

  // Inside a step the check fails instead of Box2D aborting.
  b2Body* other = makeBody(InvalidID, {300.0f, 300.25f});
  AddBox(other, {});
  auto stepWhile = [&](std::function<void()> action) {
    DestroyInStep listener(std::move(action));
    bodyWorld().SetContactListener(&listener);
    DiesByThrow([&] { bodyWorld().Step(1.0f / 30.0f, 8, 3); });
  };
  EXPECT_DEATH(stepWhile([&] { physics().destroyBody(other); }), "Trying to destroy body during world step!");
  EXPECT_DEATH(stepWhile([&] { DestroyFixture(body, fixture); }), "Trying to destroy fixture during world step!");

  DestroyFixture(body, fixture);
  EXPECT_EQ(body->GetFixtureList(), nullptr);
  const int bodies = bodyWorld().GetBodyCount();
  physics().destroyBody(body);
  EXPECT_EQ(bodyWorld().GetBodyCount(), bodies - 1);
}

TEST_F(PhysicsOperations, PickupScanPairsPickupCapableSensors) {
  auto [item, itemBody] = bodyEntity({300.0f, 300.0f});
  b2CircleShape circle;
  circle.m_radius = 0.75f;
  b2FixtureDef pickupDef;
  pickupDef.shape = &circle;
  pickupDef.isSensor = true;
  SetFixtureKind(pickupDef, FixtureKind::PickupSensor);
  AddBox(itemBody, {FixtureKind::Pickupable, 0.25f, 0.25f});
  itemBody->CreateFixture(&pickupDef);

  struct Case {
    const char* what;
    FixtureKind kind;
    std::uint16_t mask;
    float y;
    bool paired;
  };
  const Case cases[] = {
      {"foot sensor that picks up", FixtureKind::SensorFoot, 0x0009, 300.5f, true},
      {"foot sensor without the bit", FixtureKind::SensorFoot, 0x0001, 300.5f, false},
      {"hitbox with the bit", FixtureKind::Hitbox, 0x0008, 300.5f, false},
      {"foot sensor too far", FixtureKind::SensorFoot, 0x0008, 302.0f, false},
  };
  for (const Case& c : cases) {
    auto [creature, creatureBody] = bodyEntity({300.0f, c.y}, PHYSICS_KIND_CREATURE);
    AddBox(creatureBody, {c.kind, 0.25f, 0.25f, {0, 0}, true, 0x0001, c.mask});
    AddBox(creatureBody, {c.kind, 0.25f, 0.25f, {0, 0}, true, 0x0001, c.mask});  // one pair per body
    physics().mPendingPickups.clear();
    physics().collectPickupSensorOverlaps(entities().getEntity(item), phys(item));
    if (c.paired) {
      ASSERT_EQ(physics().mPendingPickups.size(), 1u) << c.what;
      EXPECT_EQ(physics().mPendingPickups[0].other, creature) << c.what;
      EXPECT_EQ(physics().mPendingPickups[0].item, item) << c.what;
    } else {
      EXPECT_TRUE(physics().mPendingPickups.empty()) << c.what;
    }
    bodyWorld().DestroyBody(creatureBody);
    phys(creature).body = nullptr;
  }

  // A body that belongs to no entity is never paired.
  b2Body* loose = makeBody(InvalidID, {300.0f, 300.5f});
  AddBox(loose, {FixtureKind::SensorFoot, 0.25f, 0.25f, {0, 0}, true, 0x0001, 0x0008});
  physics().mPendingPickups.clear();
  physics().collectPickupSensorOverlaps(entities().getEntity(item), phys(item));
  EXPECT_TRUE(physics().mPendingPickups.empty());
}

TEST_F(PhysicsOperations, FreeSpotNeedsGroundBelowAndRoomAbove) {
  const std::uint16_t stone = blocks.id("stone");
  const std::uint16_t plank = blocks.id("plank");
  const std::uint16_t bush = blocks.id("bush");
  struct Cell {
    int x, y;
    std::uint16_t id;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    CellRect search;
    CellRect exclusion;
    int w, h;
    bool found;
    int x;
  };
  const CellRect one{300, 300, 0, 0};
  const CellRect none{};
  const Case cases[] = {
      {"platform below, air in it", {{300, 299, plank}}, one, none, 1, 1, true, 300},
      {"inside the exclusion", {{300, 299, plank}}, one, {299, 301, 2, 2}, 1, 1, false, 0},
      {"nothing below", {}, one, none, 1, 1, false, 0},
      {"a block with no collision is no room", {{300, 299, stone}, {300, 300, bush}}, one, none, 1, 1, false, 0},
      {"a platform is room", {{300, 299, stone}, {300, 300, plank}}, one, none, 1, 1, true, 300},
      {"wide area reaches left", {{300, 299, stone}, {299, 300, stone}}, one, none, 2, 1, false, 0},
      {"tall area reaches up", {{300, 299, stone}, {300, 301, stone}}, one, none, 1, 2, false, 0},
      {"empty area needs no room", {{300, 299, stone}, {300, 300, stone}}, one, none, 0, 1, true, 300},
      {"second column of two", {{301, 299, stone}}, {300, 300, 1, 0}, none, 1, 1, true, 301},
      {"first column of two", {{300, 299, stone}}, {300, 300, 1, 0}, none, 1, 1, true, 300},
      {"above the world's bounds", {{300, 512, stone}}, {300, 513, 0, 0}, none, 1, 1, false, 0},
  };
  for (const Case& c : cases) {
    for (const Cell& cell : c.cells) setCell(cell.x, cell.y, cell.id);
    for (int draw = 0; draw < 4; ++draw) {  // whatever the random offsets
      const FreeSpot spot = FindFreeSpot(c.search, c.exclusion, c.w, c.h);
      EXPECT_EQ(spot.found, c.found) << c.what;
      if (c.found) {
        EXPECT_EQ(spot.x, c.x) << c.what;
        EXPECT_EQ(spot.y, 300) << c.what;
      }
    }
    for (const Cell& cell : c.cells) setCell(cell.x, cell.y, 0);
  }
}

TEST_F(PhysicsOperations, BoundsAndPositionComeFromTheBody) {
  // An item: its Pickupable square is the first fixture in Box2D's order.
  auto [item, itemBody] = bodyEntity({310.0f, 320.0f});
  AddBox(itemBody, {FixtureKind::Hitbox, 1.0f, 1.0f});
  AddBox(itemBody, {FixtureKind::Pickupable, 0.25f, 0.5f});
  itemBody->SetTransform(itemBody->GetPosition(), 0.5f);  // rotation is not looked at
  // Box2D's box includes the polygon skin.
  const double skin = b2_polygonRadius;
  auto expectBounds = [skin](const sf::Rect<double>& bounds, double left, double top, double w, double h) {
    EXPECT_NEAR(bounds.left, left - skin, 1e-4);
    EXPECT_NEAR(bounds.top, top + skin, 1e-4);
    EXPECT_NEAR(bounds.width, w + 2 * skin, 1e-4);
    EXPECT_NEAR(bounds.height, h + 2 * skin, 1e-4);
  };
  expectBounds(GetPhysicsBounds(phys(item)), 309.75, 320.5, 0.5, 1.0);

  // A creature: its first Hitbox, never the wide one or the shield.
  auto [creature, body] = bodyEntity({300.0f, 300.0f}, PHYSICS_KIND_HUMANOID);
  AddBox(body, {FixtureKind::Other, 2.0f, 2.0f});
  AddBox(body, {FixtureKind::Hitbox, 0.5f, 1.0f, {0.0f, 0.5f}});
  phys(creature).shieldFixture = AddBox(body, {FixtureKind::Hitbox, 0.1f, 0.1f});
  phys(creature).wideHitboxFixture = AddBox(body, {FixtureKind::Hitbox, 1.5f, 1.0f});
  expectBounds(GetPhysicsBounds(phys(creature)), 299.5, 301.5, 1.0, 2.0);
  // The health bar's box is that hitbox seen from the entity, its top lifted
  // by half a block.
  {
    Entity& e = entities().getEntity(creature);
    const BodyBox box = BodyBoxOf(e);
    EXPECT_NEAR(box.left, 299.5 - e.position.x, 0.02);
    EXPECT_NEAR(box.top, 301.5 - e.position.y + 0.5, 0.02);
    EXPECT_NEAR(box.height, 2.0, 0.03);  // Box2D's polygon skin
  }

  // The position is the body's centre of mass.
  const b2Vec2 centre = body->GetWorldCenter();
  EXPECT_EQ(GetEntityBodyPosition(creature), sf::Vector2<double>(centre.x, centre.y));
  EXPECT_NE(centre.y, 300.0f);

  const sf::Rect<double> zero(0.0, 0.0, 0.0, 0.0);
  const sf::Vector2<double> origin(0.0, 0.0);
  phys(creature).enabled = false;
  EXPECT_EQ(GetPhysicsBounds(phys(creature)), zero);
  EXPECT_EQ(GetEntityBodyPosition(creature), origin);
  const EntityID waiting = entityWithPhysics();
  EXPECT_EQ(GetPhysicsBounds(phys(waiting)), zero);
  EXPECT_EQ(GetEntityBodyPosition(waiting), origin);
  EXPECT_EQ(GetEntityBodyPosition(InvalidID), origin);
  EXPECT_EQ(GetEntityBodyPosition(makeEntity().id), origin);
  auto [plain, plainBody] = bodyEntity({305.0f, 305.0f});
  EXPECT_EQ(GetPhysicsBounds(phys(plain)), zero);  // no hitbox or pickup square
}

}  // namespace
}  // namespace tq::test
