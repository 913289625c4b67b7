// Flying and swimming creatures, projectiles, settling objects and two-body
// decorations under control, on bodies made by hand in the system's world:
// each test calls the controller as the fixed step does and reads the body.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

constexpr double kDt = PhysicsSystem::kFixedStep;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class ControlBodies : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.fg("stone");
    installWorld();
    if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  }

  b2World& bodyWorld() { return *physics().bodyWorld(); }

  int boxes = 0;

  // A dynamic 1 x 1 box of mass 2 away from blocks and the other boxes, at
  // the velocity.
  b2Body* makeBox(b2Vec2 velocity = {0.0f, 0.0f}) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {300.0f + 5.0f * static_cast<float>(boxes++), 420.0f};
    def.linearVelocity = velocity;
    b2Body* body = bodyWorld().CreateBody(&def);
    addBox(body);
    return body;
  }

  static b2Fixture* addBox(b2Body* body) {
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    return body->CreateFixture(&box, 2.0f);
  }

  // One world step without gravity: the velocity then shows the forces.
  void stepWithoutGravity(b2Body* body) {
    body->SetGravityScale(0.0f);
    bodyWorld().Step(static_cast<float>(kDt), 8, 3);
  }

  // A two-body decoration made by the system at the pivot.
  Physics makePair(std::uint32_t mode, b2Vec2 pivot) {
    Physics p;
    p.kind = PHYSICS_KIND_PAIR;
    p.pairInterpolation = mode;
    p.pair.pivot = {pivot.x, pivot.y};
    physics().createPairBody(p);
    return p;
  }
};

void ExpectVelocity(const b2Body* body, double vx, double vy, double tolerance = 1e-4) {
  EXPECT_NEAR(body->GetLinearVelocity().x, vx, tolerance);
  EXPECT_NEAR(body->GetLinearVelocity().y, vy, tolerance);
}

TEST_F(ControlBodies, FlyerSteersTowardItsWishByAtMostTwoPerStepUnderTheSpeedCap) {
  struct Case {
    const char* name;
    b2Vec2 start;
    sf::Vector2f steer;
    b2Vec2 after;
  };
  const Case cases[] = {
      {"far wish: a step of 2", {0.0f, 0.0f}, {10.0f, 0.0f}, {2.0f, 0.0f}},
      {"diagonal wish: 2 along it", {1.0f, 1.0f}, {4.0f, 5.0f}, {2.2f, 2.6f}},
      {"near wish: reached", {0.0f, 0.0f}, {1.0f, -0.5f}, {1.0f, -0.5f}},
      {"tiny difference: no impulse", {3.0f, 0.0f}, {3.005f, 0.0f}, {3.0f, 0.0f}},
      {"too fast: capped at 30 first", {0.0f, -50.0f}, {0.0f, 0.0f}, {0.0f, -30.0f + 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2Body* body = makeBox(c.start);
    Physics p;
    p.flying = true;
    p.body = body;
    p.steer = c.steer;
    physics().controlFlyer(p, kDt);
    ExpectVelocity(body, c.after.x, c.after.y);
  }
}

TEST_F(ControlBodies, FlyerKnockbackFadesOutOverHalfASecond) {
  b2Body* body = makeBox();
  Physics p;
  p.flying = true;
  p.body = body;
  p.hasPendingImpulse = true;
  p.pendingImpulse = {1.0, -0.5};
  std::vector<double> gains;
  for (int i = 0; i < 20; ++i) {
    const b2Vec2 before = body->GetLinearVelocity();
    p.steer = {before.x, before.y};  // no steering in the way
    physics().controlFlyer(p, kDt);
    gains.push_back(body->GetLinearVelocity().x - before.x);
  }
  // Weights (2 (0.5 - t))^2 at t = 1/30, 2/30, ...; the mass cancels.
  EXPECT_NEAR(gains[0], 0.8711, 1e-4);
  EXPECT_NEAR(gains[1], 0.7511, 1e-4);
  EXPECT_NEAR(gains[2], 0.64, 1e-4);
  EXPECT_NEAR(gains[13], 1.0 / 225.0, 1e-4);
  for (int i = 15; i < 20; ++i) EXPECT_EQ(gains[static_cast<std::size_t>(i)], 0.0) << "step " << i;
  EXPECT_FALSE(p.hasPendingImpulse);
  // Sum of (k / 15)^2 for k = 1 .. 14, in the impulse's direction.
  EXPECT_NEAR(body->GetLinearVelocity().x, 1015.0 / 225.0, 1e-3);
  EXPECT_NEAR(body->GetLinearVelocity().y, -0.5 * 1015.0 / 225.0, 1e-3);
}

TEST_F(ControlBodies, SubmergedBodiesFeelDragAndLiftButSwimmersNoLift) {
  struct Case {
    const char* name;
    std::int32_t kind;
    bool swimmer;
    double lift;
  };
  const Case cases[] = {
      {"flyer in water", PHYSICS_KIND_CREATURE, false, 44.0},
      {"swimmer", PHYSICS_KIND_CREATURE, true, 0.0},
      {"projectile", PHYSICS_KIND_PROJECTILE, false, 44.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2Body* body = makeBox({10.0f, 0.0f});
    Physics p;
    p.kind = c.kind;
    p.body = body;
    p.swimmer = c.swimmer;
    p.submerged = true;
    p.steer = {10.0f, 0.0f};
    if (c.kind == PHYSICS_KIND_PROJECTILE) {
      physics().controlProjectile(p);
    } else {
      physics().controlFlyer(p, kDt);
    }
    stepWithoutGravity(body);
    // Drag 0.4 |v|^2 against v, per unit of mass.
    ExpectVelocity(body, 10.0 - 0.4 * 100.0 * kDt, c.lift * kDt, 1e-3);
  }
}

TEST_F(ControlBodies, ProjectileSpeedIsCappedAt120) {
  b2Body* body = makeBox({300.0f, -400.0f});
  Physics p;
  p.kind = PHYSICS_KIND_PROJECTILE;
  p.body = body;
  physics().controlProjectile(p);
  ExpectVelocity(body, 72.0, -96.0, 1e-3);
}

TEST_F(ControlBodies, ProjectileAsleepIsPostedOnceWhenTheBodySleeps) {
  b2Body* body = makeBox({0.3f, 0.0f});
  Physics p;
  p.kind = PHYSICS_KIND_PROJECTILE;
  p.body = body;
  p.entityId = makeEntity("arrow").id;

  physics().controlProjectile(p);  // slow but still awake
  EXPECT_TRUE(PostedEvents<EvProjectileAsleep>(physics()).empty());

  body->SetAwake(false);
  for (int i = 0; i < 3; ++i) physics().controlProjectile(p);
  const std::vector<EvProjectileAsleep> posted = PostedEvents<EvProjectileAsleep>(physics());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].entity, p.entityId);
  EXPECT_TRUE(p.asleepReported);

  // Woken and put to sleep again, it stays reported.
  body->SetAwake(true);
  body->SetAwake(false);
  physics().controlProjectile(p);
  EXPECT_TRUE(PostedEvents<EvProjectileAsleep>(physics()).empty());
}

TEST_F(ControlBodies, ARestingProjectileReportsItsSleepOnceThroughTheFixedStep) {
  Entity& arrow = makeEntity("arrow", {300.0, 420.0});
  const EntityID id = arrow.id;
  Physics component;
  component.kind = PHYSICS_KIND_PROJECTILE;
  Physics& p = arrow.add(component);
  p.body = makeBox();
  p.body->SetGravityScale(0.0f);  // resting in the air: Box2D lets it sleep
  p.init = true;
  std::vector<EvProjectileAsleep> posted;
  for (int i = 0; i < 60; ++i) {
    frame(kDt);
    for (const EvProjectileAsleep& e : PostedEvents<EvProjectileAsleep>(physics())) posted.push_back(e);
  }
  EXPECT_FALSE(entities().getEntity(id).get<Physics>().body->IsAwake());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].entity, id);
}

TEST_F(ControlBodies, ObjectSettlesInTheFirstSlowStepAfterTwoSeconds) {
  b2Body* body = makeBox({0.25f, 0.0f});  // |v|^2 = 0.0625: slow
  b2Fixture* passive = addBox(body);
  Physics p;
  p.body = body;
  p.settles = true;
  p.passiveFixture = passive;

  for (int i = 0; i < 59; ++i) physics().settleObject(p, kDt);
  EXPECT_TRUE(body->IsAwake()) << "too early";
  EXPECT_EQ(p.passiveFixture, passive);

  physics().settleObject(p, kDt);
  physics().settleObject(p, kDt);
  EXPECT_FALSE(body->IsAwake());
  ExpectVelocity(body, 0.0, 0.0, 0.0);
  EXPECT_EQ(p.passiveFixture, nullptr);
  EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "the passive fixture is gone";
}

TEST_F(ControlBodies, ObjectSettleTimerIsNeverReset) {
  b2Body* body = makeBox({0.5f, 0.0f});  // |v|^2 = 0.25: too fast to settle
  Physics p;
  p.body = body;
  p.settles = true;
  for (int i = 0; i < 90; ++i) physics().settleObject(p, kDt);
  EXPECT_TRUE(body->IsAwake());

  // Slow enough now: asleep at once, not two seconds later.
  body->SetLinearVelocity({0.3f, 0.0f});
  physics().settleObject(p, kDt);
  EXPECT_FALSE(body->IsAwake());

  // Woken and slow again, it goes back to sleep in the same step.
  body->SetLinearVelocity({0.0f, 0.2f});
  ASSERT_TRUE(body->IsAwake());
  physics().settleObject(p, kDt);
  EXPECT_FALSE(body->IsAwake());
  EXPECT_NEAR(p.restTime, 92.0 * kDt, 1e-9);
}

TEST_F(ControlBodies, PairFarFromItsTargetIsTeleported) {
  const double a = 0.2;
  const b2Vec2 g{400.0f, 410.0f};
  const b2Vec2 uprightRest{static_cast<float>(g.x - 2.0 * std::sin(a)), static_cast<float>(g.y + 2.0 * std::cos(a))};
  struct Case {
    const char* name;
    std::uint32_t mode;
    float pivotAngle;
    b2Vec2 secondAt;
  };
  const Case cases[] = {
      {"hanging: angles kept", 0, 0.0f, g},
      {"upright: turned to the angle", 1, 0.2f, uprightRest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics p = makePair(c.mode, {395.0f, 410.0f});
    ASSERT_NE(p.body, nullptr);
    ASSERT_NE(p.pair.body, nullptr);
    p.pair.body->SetTransform(p.pair.body->GetPosition(), 0.3f);
    p.pair.body->SetLinearVelocity({1.0f, 2.0f});
    p.pair.body->SetAngularVelocity(1.5f);
    p.body->SetLinearVelocity({-1.0f, 0.5f});
    p.pair.pivot = {g.x, g.y};  // 5 away
    p.pair.pivotAngle = a;
    physics().controlPair(p);

    EXPECT_NEAR(p.body->GetPosition().x, g.x, 1e-4);
    EXPECT_NEAR(p.body->GetPosition().y, g.y, 1e-4);
    EXPECT_NEAR(p.body->GetAngle(), c.pivotAngle, 1e-6);
    EXPECT_NEAR(p.pair.body->GetPosition().x, c.secondAt.x, 1e-4);
    EXPECT_NEAR(p.pair.body->GetPosition().y, c.secondAt.y, 1e-4);
    EXPECT_NEAR(p.pair.body->GetAngle(), c.mode == 0 ? 0.3f : 0.0f, 1e-6);
    ExpectVelocity(p.body, 0.0, 0.0, 0.0);
    ExpectVelocity(p.pair.body, 0.0, 0.0, 0.0);
    EXPECT_EQ(p.pair.body->GetAngularVelocity(), 0.0f);
    // The interpolation starts at the new place, not across the jump.
    EXPECT_NEAR(p.pair.previousPosition.x, c.mode == 0 ? c.secondAt.x : g.x, 1e-4);
    EXPECT_NEAR(p.pair.previousPosition.y, c.mode == 0 ? c.secondAt.y : g.y, 1e-4);
    EXPECT_NEAR(p.pair.previousAngle, p.pair.body->GetAngle(), 1e-6);
    if (c.mode == 1) {
      EXPECT_NEAR(p.pair.previousDistance, 2.0, 1e-4);
    }
  }
}

TEST_F(ControlBodies, UprightPairKnockedOffItsRestPointIsTeleported) {
  Physics p = makePair(1, {395.0f, 410.0f});
  ASSERT_NE(p.pair.body, nullptr);
  // The target is where the pivot stands, but the upright body is 1.6 off.
  p.pair.body->SetTransform({396.6f, 412.0f}, 0.0f);
  p.pair.pivot = {395.0, 410.0};
  p.pair.pivotAngle = 0.0;
  physics().controlPair(p);
  EXPECT_NEAR(p.pair.body->GetPosition().x, 395.0f, 1e-4);
  EXPECT_NEAR(p.pair.body->GetPosition().y, 412.0f, 1e-4);

  // 1.2 off (within sqrt(2)) it is left to the joint.
  p.pair.body->SetTransform({396.2f, 412.0f}, 0.0f);
  physics().controlPair(p);
  EXPECT_NEAR(p.pair.body->GetPosition().x, 396.2f, 1e-4);
}

TEST_F(ControlBodies, PairWithinOneBlockReachesItsTargetInOneStep) {
  for (std::uint32_t mode : {0u, 1u}) {
    SCOPED_TRACE(mode);
    Physics p = makePair(mode, {395.0f, 410.0f});
    ASSERT_NE(p.body, nullptr);
    p.pair.pivot = {395.6, 409.3};  // 0.92 away
    p.pair.pivotAngle = 0.05;
    physics().controlPair(p);
    EXPECT_TRUE(p.body->IsAwake());
    bodyWorld().Step(static_cast<float>(kDt), 8, 3);
    EXPECT_NEAR(p.body->GetPosition().x, 395.6f, 1e-3);
    EXPECT_NEAR(p.body->GetPosition().y, 409.3f, 1e-3);
    // Only the upright pair turns its pivot.
    EXPECT_NEAR(p.body->GetAngle(), mode == 1 ? 0.05f : 0.0f, 1e-5);
    bodyWorld().DestroyBody(p.pair.body);
    bodyWorld().DestroyBody(p.body);
  }
}

TEST_F(ControlBodies, NonFiniteValuesLeaveTheBodyUnchanged) {
  struct Case {
    const char* name;
    std::function<b2Body*(Physics&)> run;
    // The velocity afterwards: kept at (1, 2) unless the step drives it.
    b2Vec2 velocity;
  };
  const Case cases[] = {
      {"flyer steering toward NaN",
       [&](Physics& p) {
         p.body = makeBox({1.0f, 2.0f});
         p.steer = {kNaN, 0.0f};
         physics().controlFlyer(p, kDt);
         return p.body;
       },
       {1.0f, 2.0f}},
      {"flyer knocked back by infinity",
       [&](Physics& p) {
         p.body = makeBox({1.0f, 2.0f});
         p.steer = {1.0f, 2.0f};
         p.hasPendingImpulse = true;
         p.pendingImpulse = {kInf, 0.0};
         physics().controlFlyer(p, kDt);
         return p.body;
       },
       {1.0f, 2.0f}},
      {"hanging pair driven to NaN",
       [&](Physics& p) {
         p = makePair(0, {395.0f, 410.0f});
         p.body->SetLinearVelocity({1.0f, 2.0f});
         p.pair.pivot = {kNaN, 410.0};
         physics().controlPair(p);
         return p.body;
       },
       {1.0f, 2.0f}},
      {"upright pair turned to NaN: driven, not turned",
       [&](Physics& p) {
         p = makePair(1, {395.0f, 410.0f});
         p.pair.pivot = {395.5, 410.0};
         p.pair.pivotAngle = kNaN;
         physics().controlPair(p);
         EXPECT_EQ(p.body->GetAngularVelocity(), 0.0f);
         return p.body;
       },
       {15.0f, 0.0f}},
      {"upright pair teleported to NaN angle: stopped, not moved",
       [&](Physics& p) {
         p = makePair(1, {395.0f, 410.0f});
         p.body->SetLinearVelocity({1.0f, 2.0f});
         p.pair.pivot = {405.0, 410.0};
         p.pair.pivotAngle = kNaN;
         physics().controlPair(p);
         EXPECT_EQ(p.body->GetPosition(), b2Vec2(395.0f, 410.0f));
         EXPECT_EQ(p.body->GetAngle(), 0.0f);
         return p.body;
       },
       {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics p;
    b2Body* body = c.run(p);
    ASSERT_NE(body, nullptr);
    ExpectVelocity(body, c.velocity.x, c.velocity.y, 1e-3);
  }
}

}  // namespace
}  // namespace tq::test
