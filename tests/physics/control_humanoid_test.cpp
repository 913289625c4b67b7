// Humanoid and walking-creature control. Most cases script one control step
// on a real body: the contact counters and timers are set by hand, the
// controller runs once, and the body's velocity change (impulse / mass) or
// the events it posted are read. Ladders, the drop from a ladder top and the
// apex hang run through whole frames over small block fixtures.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicscontrol.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventtype.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr double kStepSeconds = PhysicsSystem::kFixedStep;
// A frame that takes exactly one fixed step.
constexpr double kFrame = kStepSeconds + 1e-9;
constexpr double kBase = 13.2 * 1.2;  // jump speed x 1.2: the start impulse per unit mass

enum Foot { kFull = 0, kPlatform = 1, kLeftSlope = 2, kRightSlope = 3, kLowBlock = 4 };

// What one step posted for a step-up.
struct Moves {
  std::vector<EvSetPosition> positions;
  std::vector<EvSetVelocity> velocities;
};

Moves PostedMoves(PhysicsSystem& system) {
  Moves moves;
  VisitPostedEvents(system, [&](int kind, int, const void* record) {
    if (kind == EV_SET_POSITION) moves.positions.push_back(*static_cast<const EvSetPosition*>(record));
    if (kind == EV_SET_VELOCITY) moves.velocities.push_back(*static_cast<const EvSetVelocity*>(record));
  });
  return moves;
}

class ControlTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    blocks.simple("stone");
    blocks.fg("stone");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.fg("plank");
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
    blocks.fg("ladder");
    blocks.simple("ramp", R"("geometry": "GEOMETRY_TYPE_SLOPED", "is_flippable_horizontally": true,
                             "is_flippable_vertically": true)");
    blocks.fg("ramp");
    blocks.simple("grass", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.fg("grass");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
  }

  // A humanoid of player size with its feet at the position; its body is
  // made at once for scripted steps.
  Entity& humanoid(sf::Vector2<double> feet = {300.5, 301.0}, bool mob = false) {
    Entity& e = makeEntity("humanoid", feet);
    e.add(Humanoid());
    if (mob) e.add(Mob(1));
    Physics component;
    component.kind = PHYSICS_KIND_HUMANOID;
    component.size = {0.8f, 1.8f};
    e.add(component);
    return e;
  }
  Entity& creature(sf::Vector2<double> feet = {300.5, 301.0}) {
    Entity& e = makeEntity("creature", feet);
    e.add(Animal());
    Physics component;
    component.kind = PHYSICS_KIND_CREATURE;
    component.size = {1.0f, 1.0f};
    e.add(component);
    return e;
  }
  Physics& body(Entity& e) {
    Physics& p = e.get<Physics>();
    if (!p.init) physics().initialiseBody(e, p);
    return p;
  }
  // Standing on full blocks under both feet, able to jump.
  static void StandOnGround(Physics& p) {
    p.footContacts = 1;
    p.leftFoot[kFull] = p.rightFoot[kFull] = 1;
    p.onGround = p.groundedBefore = true;
    p.jumpTimer = 1.0;
  }
  static void SetVelocity(Physics& p, double vx, double vy) {
    p.body->SetLinearVelocity(b2Vec2(static_cast<float>(vx), static_cast<float>(vy)));
  }
  static sf::Vector2<double> Velocity(const Physics& p) {
    const b2Vec2 v = p.body->GetLinearVelocity();
    return {v.x, v.y};
  }
  // One humanoid control step from the given velocity; the velocity after.
  sf::Vector2<double> control(Entity& e, double vx = 0.0, double vy = 0.0) {
    Physics& p = body(e);
    SetVelocity(p, vx, vy);
    physics().controlHumanoid(e, p, kStepSeconds);
    return Velocity(p);
  }
  sf::Vector2<double> controlCreature(Entity& e, double vx = 0.0, double vy = 0.0) {
    Physics& p = body(e);
    SetVelocity(p, vx, vy);
    physics().controlWalker(e, p, kStepSeconds);
    return Velocity(p);
  }
  // Runs a frame that takes one fixed step, with the inputs given first
  // (the step clears them).
  void step(EntityID id, bool left, bool right, bool down = false, bool up = false, bool jump = false) {
    SetEntityMoveInput(id, left, right, 1.0);
    SetEntityClimbInput(id, down, up);
    SetEntityJumpInput(id, jump, 1.0f);
    frame(kFrame);
  }
  // The feet of the body after the last step (the entity's own position
  // trails it by the interpolation).
  double feet(EntityID id) {
    const Physics& p = entities().getEntity(id).get<Physics>();
    return p.body->GetPosition().y - p.offset.y;
  }
};

// ---- walking ----

TEST_F(ControlTest, WalkingRightApproachesTheSpeedLimitOfItsSurroundings) {
  struct Case {
    std::string name;
    double vx;       // starting speed along the walk
    double expected; // speed along the walk after one step
    int fluid;       // -1: not submerged
    bool cobweb;
    bool rightSlope;
  };
  const double a = 4.0 * std::sqrt(2.0);
  const Case cases[] = {
      {"from rest: 4 sqrt(2)", 0.0, a, -1, false, false},
      {"flat ground cap 10.8", 10.0, 10.8, -1, false, false},
      {"fluid type 1: 5.4", 5.0, 5.4, 1, false, false},
      {"fluid type 4: 5.4", 5.0, 5.4, 4, false, false},
      {"other fluid: 7.56", 7.0, 7.56, 2, false, false},
      {"cobweb: 6.48", 6.0, 6.48, -1, true, false},
      {"uphill on a right slope: 13.5", 12.0, 13.5, -1, false, true},
  };
  const sf::Vector2<double> up(1.3 / std::sqrt(2.69), 1.0 / std::sqrt(2.69));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = humanoid();
    Physics& p = body(e);
    StandOnGround(p);
    p.moveRight = true;
    p.submerged = c.fluid >= 0;
    p.fluidType = static_cast<std::uint8_t>(c.fluid < 0 ? 0 : c.fluid);
    p.cobwebContacts = c.cobweb ? 1 : 0;
    sf::Vector2<double> dir(1.0, 0.0);
    if (c.rightSlope) {
      p.rightFoot[kFull] = 0;
      p.rightFoot[kRightSlope] = 1;
      dir = up;
    }
    const sf::Vector2<double> v = control(e, c.vx * dir.x, c.vx * dir.y);
    EXPECT_NEAR(v.x * dir.x + v.y * dir.y, c.expected, 1e-4);
    EXPECT_NEAR(-v.x * dir.y + v.y * dir.x, 0.0, 1e-4) << "the push is along the surface";
  }
}

TEST_F(ControlTest, BrakingReleasingAndAirControlSetTheirTargets) {
  struct Case {
    std::string name;
    bool grounded;
    bool left;
    bool right;
    double vx;
    double expected;
  };
  const Case cases[] = {
      {"released on the ground", true, false, false, 2.0, 0.65 * 2.0},
      {"both keys on the ground", true, true, true, 2.0, 0.65 * 2.0},
      {"released, slow: stops", true, false, false, 0.25, 0.0},
      {"released in the air", false, false, false, 2.0, 0.9 * 2.0},
      {"pressing against the motion", true, true, false, 2.0, -3.5 * 2.0},
      {"pressing against slow motion: stops", true, true, false, 0.2, 0.0},
      {"braking is capped", true, true, false, 4.0, -10.8},
      {"steering left in the air", false, true, false, 2.0, 2.0 - 1.5},
      {"steering right in the air", false, false, true, 2.0, 2.0 + 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = humanoid();
    Physics& p = body(e);
    if (c.grounded) StandOnGround(p);
    p.moveLeft = c.left;
    p.moveRight = c.right;
    const sf::Vector2<double> v = control(e, c.vx, 0.0);
    EXPECT_NEAR(v.x, c.expected, 1e-4);
  }
}

// Walking right with only the leading foot on the ground: the push follows
// the surface under it and is not held to the speed limit.
TEST_F(ControlTest, EdgeAssistPushesAlongTheGroundUnderTheLeadingFoot) {
  struct Case {
    std::string name;
    sf::Vector2f normal;
    double vx;
    sf::Vector2<double> expected;
  };
  const double push = 3.2 * std::sqrt(2.0);
  const Case cases[] = {
      {"flat", {0.0f, 1.0f}, 0.0, {push, 0.0}},
      {"flat, past the limit", {0.0f, 1.0f}, 10.0, {10.0 + push, 0.0}},
      {"sloping down to the right", {-0.6f, 0.8f}, 0.0, {0.8 * push, 0.6 * push}},
      {"steep: back from the edge", {-0.9f, 0.43589f}, 0.0, {-0.8 * std::sqrt(2.0), 0.0}},
      {"a normal facing away: plain walk", {0.6f, 0.8f}, 0.0, {4.0 * std::sqrt(2.0), 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = humanoid();
    Physics& p = body(e);
    StandOnGround(p);
    p.leftFoot[kFull] = 0;
    p.groundNormal = c.normal;
    p.moveRight = true;
    const sf::Vector2<double> v = control(e, c.vx, 0.0);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4);
  }
}

TEST_F(ControlTest, HoldStopsWalkingAndTheSpeedAndFallCapsApply) {
  Entity& held = humanoid();
  Physics& h = body(held);
  StandOnGround(h);
  h.moveRight = true;
  h.humanoidHold = true;
  EXPECT_NEAR(control(held, 1.0, 0.0).x, 1.0, 1e-6);

  Entity& fast = humanoid();
  const sf::Vector2<double> v = control(fast, 0.0, -80.0);
  EXPECT_NEAR(v.y, -60.0, 1e-3) << "speed capped at 60";

  Entity& floater = humanoid();
  body(floater).floatRate = 2.0f;
  const sf::Vector2<double> f = control(floater, 30.0, -5.0);
  EXPECT_NEAR(f.y, -2.0, 1e-5);
  EXPECT_NEAR(f.x, 0.9 * 10.0, 1e-4) << "sideways clamped to 5 x the rate, then the air drag";
}

// ---- jumping ----

TEST_F(ControlTest, JumpStartsOnTheGroundAndOnlyInTheFirstStepAfterLeavingIt) {
  struct Case {
    std::string name;
    bool groundedBefore;
    int footContacts;
    double airTime;  // as the dispatch left it
    double vy;
    bool coyoteBlocked;
    int headContacts;
    double jumpTimer;
    bool jumps;
  };
  const Case cases[] = {
      {"standing", true, 1, 0.0, 0.0, false, 0, 1.0, true},
      {"first step off the edge, falling", true, 0, kStepSeconds, -1.0, false, 0, 1.0, true},
      {"first step off the edge, rising", true, 0, kStepSeconds, 1.0, false, 0, 1.0, false},
      {"one step later", false, 0, kStepSeconds, -1.0, false, 0, 1.0, false},
      {"off the edge after a drop", true, 0, kStepSeconds, -1.0, true, 0, 1.0, false},
      {"head touching", true, 1, 0.0, 0.0, false, 1, 1.0, false},
      {"too soon after the last jump", true, 1, 0.0, 0.0, false, 0, 0.2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = humanoid();
    Physics& p = body(e);
    p.groundedBefore = c.groundedBefore;
    p.footContacts = c.footContacts;
    p.onGround = c.footContacts > 0;
    p.airTime = c.airTime;
    p.coyoteBlocked = c.coyoteBlocked;
    p.headContacts = c.headContacts;
    p.jumpTimer = c.jumpTimer;
    p.jumpPressed = true;
    const sf::Vector2<double> v = control(e, 0.0, c.vy);
    if (c.jumps) {
      EXPECT_NEAR(v.y, kBase, 1e-3) << "vertical velocity zeroed, then the start impulse";
      EXPECT_EQ(p.jumpTimer, 0.0);
      EXPECT_TRUE(p.jumpBoosting);
    } else {
      EXPECT_NEAR(v.y, c.vy, 1e-5);
    }
  }
}

TEST_F(ControlTest, CoyoteBlockEndsOnSolidGround) {
  Entity& e = humanoid();
  Physics& p = body(e);
  StandOnGround(p);
  p.coyoteBlocked = true;
  control(e);
  EXPECT_FALSE(p.coyoteBlocked);
}

TEST_F(ControlTest, BoostFollowsTheWindowProfileAndEndsOnRelease) {
  Entity& e = humanoid();
  Physics& p = body(e);
  StandOnGround(p);
  p.jumpPressed = true;
  ASSERT_NEAR(control(e).y, kBase, 1e-3);
  p.footContacts = 0;
  p.onGround = false;
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    p.jumpTimer += kStepSeconds;  // as the dispatch does
    const double t = p.jumpTimer * 1000.0;
    const double w = std::pow(1.0 - t / 300.0, 4.0);
    EXPECT_NEAR(control(e).y, w * kBase, 1e-3);
  }
  // A second jump, released after one boost: no more boost even if pressed again.
  Entity& second = humanoid();
  Physics& q = body(second);
  StandOnGround(q);
  q.jumpPressed = true;
  control(second);
  q.footContacts = 0;
  q.jumpTimer += kStepSeconds;
  EXPECT_GT(control(second).y, 0.0);
  q.jumpPressed = false;
  q.jumpTimer += kStepSeconds;
  EXPECT_NEAR(control(second).y, 0.0, 1e-6);
  EXPECT_FALSE(q.jumpBoosting);
  q.jumpPressed = true;
  q.jumpTimer += kStepSeconds;
  EXPECT_NEAR(control(second).y, 0.0, 1e-6);
}

TEST_F(ControlTest, JumpRequestDropsThroughPlatformsOnlyAndCreaturesJumpOnSolidGround) {
  // On platforms alone: the drop impulse, platforms off until 0.6 below.
  Entity& e = humanoid({300.5, 310.0});
  Physics& p = body(e);
  p.footContacts = 1;
  p.leftFoot[kPlatform] = p.rightFoot[kPlatform] = 1;
  p.onGround = true;
  p.jumpRequested = true;
  EXPECT_NEAR(control(e).y, -3.168, 1e-4);
  EXPECT_FALSE(p.platformsSolid);
  EXPECT_FALSE(p.dropUnavailable);
  EXPECT_TRUE(p.coyoteBlocked);
  EXPECT_EQ(p.dropStart, sf::Vector2<double>(300.5, 310.0));
  p.jumpRequested = false;
  p.leftFoot[kPlatform] = p.rightFoot[kPlatform] = 0;
  p.footContacts = 0;
  p.onGround = false;
  e.position.y = 309.5;
  control(e);
  EXPECT_FALSE(p.platformsSolid) << "0.5 below the start";
  e.position.y = 309.3;
  control(e);
  EXPECT_TRUE(p.platformsSolid) << "more than 0.6 below the start";

  // On solid ground a humanoid ignores the request and says so.
  Entity& solid = humanoid();
  Physics& s = body(solid);
  StandOnGround(s);
  s.jumpRequested = true;
  EXPECT_NEAR(control(solid).y, 0.0, 1e-6);
  EXPECT_TRUE(s.dropUnavailable);
  EXPECT_TRUE(s.platformsSolid);

  // A walking creature jumps on it, even without the jump key.
  Entity& c = creature();
  Physics& cp = body(c);
  StandOnGround(cp);
  cp.jumpTimer = 0.0;
  cp.jumpRequested = true;
  EXPECT_NEAR(controlCreature(c).y, kBase, 1e-3);
  EXPECT_FALSE(cp.dropUnavailable);
}

// ---- knockback and the apex hang ----

TEST_F(ControlTest, KnockbackFadesOverThreeSteps) {
  for (bool creatureBody : {false, true}) {
    SCOPED_TRACE(creatureBody ? "creature" : "humanoid");
    Entity& e = creatureBody ? creature() : humanoid();
    Physics& p = body(e);
    p.hasPendingImpulse = true;
    p.pendingImpulse = {1.0, 2.0};
    p.knockbackTime = 0.0f;
    for (double weight : {2.1511, 0.8711, 0.16, 0.0}) {
      // The air drag of the walk (0.9 vx) acts on the starting velocity only.
      const sf::Vector2<double> v = creatureBody ? controlCreature(e) : control(e);
      EXPECT_NEAR(v.x, weight, 1e-3);
      EXPECT_NEAR(v.y, 2.0 * weight, 1e-3);
    }
    EXPECT_FALSE(p.hasPendingImpulse);
  }
}

TEST_F(ControlTest, AtTheTopOfAJumpTheBodyHangsForOneStep) {
  for (int x = 290; x < 310; ++x) setCell(x, 299, blocks.id("stone"));
  const EntityID id = humanoid({300.5, 300.5}).id;
  for (int i = 0; i < 15; ++i) step(id, false, false);
  ASSERT_NEAR(feet(id), 300.0, 0.05);
  SetEntityVelocity(id, 0.0, 21.0);
  std::vector<float> vy;
  std::vector<bool> grounded;
  for (int i = 0; i < 30; ++i) {
    step(id, false, false);
    const Physics& p = body(entities().getEntity(id));
    vy.push_back(p.body->GetLinearVelocity().y);
    grounded.push_back(p.onGround);
  }
  std::vector<std::size_t> still;
  for (std::size_t i = 0; i < vy.size(); ++i) {
    if (vy[i] == 0.0f && !grounded[i]) still.push_back(i);
  }
  ASSERT_EQ(still.size(), 1u);
  const std::size_t at = still[0];
  ASSERT_GT(at, 0u);
  EXPECT_LE(vy[at - 1], 0.0f) << "the step after the rise stopped";
  EXPECT_GT(vy[at - 1], -3.4f);
  EXPECT_NEAR(vy[at + 1], -100.0 * kStepSeconds, 0.05) << "gravity back on the next step";
}

// ---- ladders ----

TEST_F(ControlTest, PressingUpOnALadderGrabsItThenClimbsInPulses) {
  for (int x = 300; x < 320; ++x) setCell(x, 299, blocks.id("stone"));
  for (int y = 300; y < 312; ++y) setCell(310, y, blocks.id("ladder"));
  const EntityID id = humanoid({310.5, 300.0}).id;
  for (int i = 0; i < 5; ++i) step(id, false, false);
  Physics& p = body(entities().getEntity(id));
  ASSERT_GT(p.ladderContacts, 0);
  ASSERT_FALSE(p.climbing);

  step(id, false, false, false, true);
  EXPECT_TRUE(p.climbing);
  EXPECT_EQ(p.body->GetGravityScale(), 0.0f);
  EXPECT_EQ(p.body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
  const double start = feet(id);

  // Still for the first 50 ms, then 6 and 2 blocks/s in phases of 0.125 s.
  for (int i = 0; i < 10; ++i) {
    step(id, false, false, false, true);
    SCOPED_TRACE("ladder time " + std::to_string(p.ladderTime));
    const double expected =
        p.ladderTime * 1000.0 <= 50.0 ? 0.0 : (std::sin(8.0 * std::numbers::pi * p.ladderTime) > 0.0 ? 6.0 : 2.0);
    EXPECT_NEAR(p.body->GetLinearVelocity().y, expected, 1e-4);
  }
  EXPECT_GT(feet(id), start + 1.0);

  // A jump leaves the ladder with gravity back.
  step(id, false, false, false, false, true);
  EXPECT_FALSE(p.climbing);
  EXPECT_EQ(p.body->GetGravityScale(), 10.0f);
}

TEST_F(ControlTest, ClimbingDownLeavesTheLadderAtSolidGroundButNotOverPlatforms) {
  struct Case {
    std::string name;
    int footContacts;
    Foot foot;
    bool keepsClimbing;
  };
  const Case cases[] = {
      {"feet on full blocks: off the ladder", 1, kFull, false},
      {"feet on platforms only: climbs on", 1, kPlatform, true},
      {"feet touch nothing: climbs on", 0, kFull, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No ladder fixture below (the 1.5 ray finds none).
    Entity& e = humanoid();
    Physics& p = body(e);
    p.climbing = true;
    p.body->SetGravityScale(0.0f);
    p.ladderContacts = 1;
    p.ladderTime = 0.2;  // a slow phase
    p.footContacts = c.footContacts;
    if (c.footContacts > 0) p.leftFoot[c.foot] = p.rightFoot[c.foot] = 1;
    p.moveDown = true;
    const sf::Vector2<double> v = control(e);
    EXPECT_EQ(p.climbing, c.keepsClimbing);
    EXPECT_NEAR(v.y, c.keepsClimbing ? -2.0 : 0.0, 1e-5);
    EXPECT_EQ(p.body->GetGravityScale(), c.keepsClimbing ? 0.0f : 10.0f);
  }
}

TEST_F(ControlTest, LosingTheLadderOrAJumpRequestEndsClimbing) {
  for (bool request : {false, true}) {
    Entity& e = humanoid();
    Physics& p = body(e);
    p.climbing = true;
    p.ladderContacts = request ? 1 : 0;
    p.jumpRequested = request;
    p.body->SetGravityScale(0.0f);
    control(e);
    EXPECT_FALSE(p.climbing) << request;
    EXPECT_EQ(p.body->GetGravityScale(), 10.0f);
  }
}

TEST_F(ControlTest, PressingDownOnALadderTopSnapsToItAndDropsThroughTheTop) {
  for (int x = 300; x < 320; ++x) setCell(x, 299, blocks.id("stone"));
  for (int y = 300; y < 304; ++y) setCell(310, y, blocks.id("ladder"));
  const EntityID id = humanoid({310.85, 304.5}).id;
  for (int i = 0; i < 15; ++i) step(id, false, false);
  Physics& p = body(entities().getEntity(id));
  ASSERT_NEAR(feet(id), 304.0, 0.05) << "standing on the ladder's top platform";
  ASSERT_EQ(p.ladderContacts, 0);

  step(id, false, false, true, false);
  EXPECT_NEAR(p.body->GetPosition().x, 310.5f, 1e-4) << "snapped to the ladder's column";
  EXPECT_FALSE(p.platformsSolid) << "dropping through the top";
  bool grabbed = false;
  for (int i = 0; i < 10 && !grabbed; ++i) {
    step(id, false, false, true, false);
    grabbed = p.climbing;
  }
  EXPECT_TRUE(grabbed) << "down held on the ladder grabs it";
}

TEST_F(ControlTest, ALadderTopUnderACeilingLowerThanTheBodyHoldsNothingUp) {
  // A ladder whose top is a row under the ceiling, too low for the body to
  // stand on it, and a body rising through it with its head at the
  // ceiling: the top's platform lets the body down the ladder to the floor
  // instead of holding it squeezed against the ceiling. Where the body fits
  // above the top, the same platform holds it.
  for (const bool ceiling : {false, true}) {
    SCOPED_TRACE(ceiling ? "a ceiling a row over the top" : "open above the top");
    for (int x = 300; x < 320; ++x) {
      for (int y = 299; y < 310; ++y) setCell(x, y, y == 299 ? blocks.id("stone") : 0);
    }
    for (int y = 300; y < 304; ++y) setCell(310, y, blocks.id("ladder"));
    if (ceiling) {
      for (int x = 308; x <= 312; ++x) setCell(x, 305, blocks.id("stone"));
    }
    const EntityID id = humanoid({310.85, ceiling ? 303.55 : 304.5}).id;
    for (int i = 0; i < 30; ++i) step(id, false, false);
    EXPECT_NEAR(feet(id), ceiling ? 300.0 : 304.0, 0.05);
    EXPECT_EQ(body(entities().getEntity(id)).stuckTime, 0.0f);
    entities().removeEntity(id, 0);
  }
}

TEST_F(ControlTest, UpSnapsUnderALadderOverTheHeadOnlyWhereTheBodyFitsItsColumn) {
  struct Case {
    const char* name;
    bool blockInTheColumn;
    double x;  // where the body ends across
  };
  for (const Case& c : {Case{"the column open: snapped under the ladder", false, 311.5},
                        Case{"a block at the feet in the ladder's column: left where it stands", true, 310.75}}) {
    SCOPED_TRACE(c.name);
    for (int x = 300; x < 320; ++x) {
      for (int y = 299; y < 310; ++y) setCell(x, y, y == 299 ? blocks.id("stone") : 0);
    }
    for (int y = 302; y < 306; ++y) setCell(311, y, blocks.id("ladder"));
    if (c.blockInTheColumn) setCell(311, 300, blocks.id("stone"));
    // Off its column's middle toward the ladder, as a walk leaves it.
    const EntityID id = humanoid({310.75, 300.0}).id;
    for (int i = 0; i < 15; ++i) step(id, false, false);
    Physics& p = body(entities().getEntity(id));
    ASSERT_NEAR(p.body->GetPosition().x, 310.75f, 0.05);
    step(id, false, false, false, true);
    EXPECT_NEAR(p.body->GetPosition().x, c.x, 1e-3);
    entities().removeEntity(id, 0);
  }
}

// ---- step-up ----

TEST_F(ControlTest, StepUpMovesThroughEventsWhenThereIsRoom) {
  const std::uint16_t stone = blocks.id("stone");
  struct Cell {
    int x, y;
    std::uint16_t id;
    bool flipH = false;
  };
  struct Case {
    std::string name;
    int dir;
    std::vector<Cell> extra;  // besides the floor under the feet and the step
    bool floor;
    bool jump;
    bool steps;
  };
  // Feet in cell (300, 301); the step is the cell beside it.
  const Case cases[] = {
      {"one-block step to the right", 1, {}, true, false, true},
      {"one-block step to the left", -1, {}, true, false, true},
      {"nothing under the feet", 1, {}, false, false, false},
      {"grass (no collision) under the feet", 1, {{300, 300, blocks.id("grass")}}, false, false, false},
      {"a block over the head", 1, {{300, 304, stone}}, true, false, false},
      {"a block above the step", 1, {{301, 304, stone}}, true, false, false},
      {"a ladder above the step", 1, {{301, 303, blocks.id("ladder")}}, true, false, true},
      {"a ramp rising to the right above the step", 1, {{301, 302, blocks.id("ramp")}}, true, false, true},
      {"a ramp falling to the right above the step", 1, {{301, 302, blocks.id("ramp"), true}}, true, false, false},
      {"jump held", 1, {}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.floor) setCell(300, 300, stone);
    setCell(300 + c.dir, 301, stone);
    for (const Cell& cell : c.extra) {
      Block block(cell.id);
      block.flipH = cell.flipH;
      world->setBlock(cell.x, cell.y, block);
    }
    Entity& e = humanoid({300.5, 301.0});
    Physics& p = body(e);
    StandOnGround(p);
    p.jumpTimer = 0.0;
    (c.dir > 0 ? p.moveRight : p.moveLeft) = true;
    (c.dir > 0 ? p.rightFoot : p.leftFoot)[kLowBlock] = 1;
    p.jumpPressed = c.jump;
    PostedMoves(physics());
    control(e, 2.0 * c.dir, 0.0);
    const Moves moves = PostedMoves(physics());
    if (c.steps) {
      ASSERT_EQ(moves.positions.size(), 1u);
      ASSERT_EQ(moves.velocities.size(), 1u);
      EXPECT_EQ(moves.positions[0].entity, e.id);
      EXPECT_DOUBLE_EQ(moves.positions[0].x, 300.5 + 0.6 * c.dir);
      EXPECT_DOUBLE_EQ(moves.positions[0].y, 302.0);
      EXPECT_TRUE(moves.positions[0].instant);
      EXPECT_EQ(moves.velocities[0].entity, e.id);
      EXPECT_DOUBLE_EQ(moves.velocities[0].vx, 8.0 * c.dir);
      EXPECT_DOUBLE_EQ(moves.velocities[0].vy, 0.0);
      EXPECT_TRUE(p.offsetTweenRequest[0]);
      EXPECT_NEAR(Velocity(p).x, 2.0 * c.dir, 1e-6) << "the step ends before the walk impulse";
    } else {
      EXPECT_TRUE(moves.positions.empty());
      EXPECT_TRUE(moves.velocities.empty());
      EXPECT_FALSE(p.offsetTweenRequest[0]);
    }
    EXPECT_FLOAT_EQ(p.stepUpCooldown, 0.2f) << "tried, made or not";
    for (int x = 299; x <= 301; ++x) {
      for (int y = 300; y <= 304; ++y) setCell(x, y, 0);
    }
  }
}

TEST_F(ControlTest, StepUpWaitsAfterEachTryAndStaysInsideTheWorld) {
  const std::uint16_t stone = blocks.id("stone");
  setCell(300, 300, stone);
  setCell(301, 301, stone);
  Entity& e = humanoid({300.5, 301.0});
  Physics& p = body(e);
  StandOnGround(p);
  p.jumpTimer = 0.0;
  p.rightFoot[kLowBlock] = 1;
  std::vector<int> stepped;
  PostedMoves(physics());
  for (int i = 0; i < 8; ++i) {
    p.moveRight = true;
    control(e);
    if (!PostedMoves(physics()).positions.empty()) stepped.push_back(i);
  }
  ASSERT_GE(stepped.size(), 2u);
  EXPECT_EQ(stepped[0], 0);
  EXPECT_GE(stepped[1] - stepped[0], 6) << "0.2 s of steps between tries";
  EXPECT_LE(stepped[1] - stepped[0], 7);

  // The landing two cells ahead lies outside the inner bounds.
  world->bounds = sf::IntRect(256, 511, 46, 256);  // columns 256..301
  p.stepUpCooldown = 0.0f;
  p.moveRight = true;
  control(e);
  EXPECT_TRUE(PostedMoves(physics()).positions.empty());
}

TEST_F(ControlTest, BlockTestsReadTheCellsAroundThem) {
  const std::uint16_t stone = blocks.id("stone");
  setCell(300, 300, blocks.id("ladder"));
  setCell(300, 301, blocks.id("plank"));
  EXPECT_TRUE(IsLadderColumnFree({300.5, 300.5}));
  setCell(300, 302, stone);
  EXPECT_TRUE(IsLadderColumnFree({300.5, 300.5})) << "two above is not looked at";
  EXPECT_FALSE(IsLadderColumnFree({300.5, 301.5}));
  EXPECT_FALSE(IsLadderColumnFree({300.5, 303.5}));
  EXPECT_TRUE(IsLadderColumnFree({-5.0, -5.0})) << "outside the world: default blocks";

  EXPECT_TRUE(IsCellBelowPassable({305, 301}));
  setCell(305, 300, blocks.id("grass"));
  EXPECT_TRUE(IsCellBelowPassable({305, 301}));
  setCell(305, 300, blocks.id("plank"));
  EXPECT_FALSE(IsCellBelowPassable({305, 301}));

  EXPECT_TRUE(HasStepClearance({310, 301}, 1));
  setCell(311, 301, stone);
  EXPECT_TRUE(HasStepClearance({310, 301}, 1)) << "the step itself is not looked at";
  setCell(309, 302, stone);
  EXPECT_TRUE(HasStepClearance({310, 301}, 1));
  EXPECT_FALSE(HasStepClearance({310, 301}, -1));
}

// ---- walking creatures ----

TEST_F(ControlTest, CreaturesPushOnlyTowardTheirWalk) {
  struct Case {
    std::string name;
    bool left;
    bool right;
    bool hold;
    double vx;
    double expected;
  };
  const double target = 4.0 * std::sqrt(2.0) * 1.2;  // the walk target times the move factor
  const Case cases[] = {
      {"from rest: walk push plus the change", false, true, false, 0.0, 1.0 + target},
      {"near the limit: capped target", false, true, false, 10.0, 10.8 + 1.0},
      {"leftward from rest", true, false, false, 0.0, -(1.0 + target)},
      {"pressing against the motion", true, false, false, 2.0, -3.5 * 2.0 * 1.2 - 1.0},
      {"released: no braking", false, false, false, 2.0, 2.0},
      {"held by its animal", false, true, true, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = creature();
    Physics& p = body(e);
    StandOnGround(p);
    p.jumpTimer = 0.0;
    p.moveLeft = c.left;
    p.moveRight = c.right;
    e.get<Animal>().hold = c.hold;
    EXPECT_NEAR(controlCreature(e, c.vx, 0.0).x, c.expected, 1e-4);
  }
}

}  // namespace
}  // namespace tq::test
