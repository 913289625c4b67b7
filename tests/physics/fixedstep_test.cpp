#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/world.h"
#include "tq/system/events/events.h"
#include "world/support/block_fixture.h"

namespace tq::test {
namespace {

constexpr double kStep = 1.0 / 30.0;

class FixedStepTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
  }

  // A Physics component whose body the test makes itself: a dynamic box of
  // 1 x 1 at the entity position plus the offset (no fixture when bare).
  Physics& withBody(Entity& entity, sf::Vector2f offset = {0.0f, 0.0f}, bool bare = false) {
    Physics component;
    component.offset = offset;
    entity.add(component);
    Physics& ph = entity.get<Physics>();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(entity.position.x) + offset.x, static_cast<float>(entity.position.y) + offset.y);
    SetBodyEntity(def, entity.id);
    ph.body = physics().bodyWorld()->CreateBody(&def);
    if (!bare) {
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f);
      ph.body->CreateFixture(&box, 1.0f);
    }
    ph.init = true;
    ph.position = {def.position.x, def.position.y};
    return ph;
  }

  std::vector<EvDamageEntity> postedDamage() { return posted<EvDamageEntity>(); }

  template <class Record>
  std::vector<Record> posted() {
    return PostedEvents<Record>(physics());
  }
};

TEST_F(FixedStepTest, FrameTimesGiveStepsCarryAndAlpha) {
  struct Case {
    const char* name;
    std::vector<double> frames;
    int steps;         // in the last frame
    double carried;    // accumulator after it
    double alpha;
    bool stepped;
  };
  const Case cases[] = {
      {"short frame after a reset", {0.02}, 0, 0.02, 0.6, false},
      {"one step and a remainder", {0.05}, 1, 0.05 - kStep, 0.5, true},
      {"two short frames add up", {0.02, 0.02}, 1, 0.04 - kStep, 0.2, true},
      {"just two steps", {0.07}, 2, 0.07 - 2 * kStep, 0.1, true},
      {"long frame clamped, rest kept", {1.0}, 2, 0.25 - 2 * kStep, 1.0, true},
      {"kept time steps in an empty frame", {1.0, 0.0}, 2, 0.25 - 4 * kStep, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    physics().resetWorld();
    Entity& entity = makeEntity("stuck");
    Physics& physics = withBody(entity);
    physics.body->SetGravityScale(0.0f);
    // A heart contact that never ends: the stuck timer runs on the last
    // step of each stepped frame, once.
    physics.heartContacts = 1;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const bool last = i + 1 == c.frames.size();
      Physics& ph = entity.get<Physics>();
      const float stuckBefore = ph.stuckTime;
      if (last) ph.moveLeft = ph.moveRight = ph.moveUp = ph.moveDown = ph.jumpPressed = ph.jumpRequested = true;
      frame(c.frames[i]);
      if (last) {
        EXPECT_EQ(this->physics().mStepsThisFrame, c.steps);
        EXPECT_NEAR(this->physics().mAccumulator, c.carried, 1e-9);
        EXPECT_NEAR(this->physics().mAlpha, c.alpha, 1e-9);
        EXPECT_EQ(this->physics().mSteppedThisFrame, c.stepped);
        const double frameTime = std::min(c.frames[i], PhysicsSystem::kMaxFrameTime);
        EXPECT_NEAR(ph.stuckTime - stuckBefore, c.steps > 0 ? frameTime : 0.0, 1e-6);
        const bool cleared = !ph.moveLeft && !ph.moveRight && !ph.moveUp && !ph.moveDown && !ph.jumpPressed &&
                             !ph.jumpRequested;
        const bool kept = ph.moveLeft && ph.moveRight && ph.moveUp && ph.moveDown && ph.jumpPressed &&
                          ph.jumpRequested;
        EXPECT_TRUE(c.stepped ? cleared : kept);
      }
    }
    entities().removeEntity(entity.id, 0);
    entities().update();
  }
}

TEST_F(FixedStepTest, BodiesAreCreatedBeforeTheFirstStepWithoutStepping) {
  Entity& fresh = makeEntity("fresh", {300.0, 300.0});
  fresh.add(Physics{});
  Entity& falling = makeEntity("falling", {320.0, 320.0});
  withBody(falling);

  frame(0.02);
  EXPECT_TRUE(fresh.get<Physics>().init);
  EXPECT_EQ(fresh.get<Physics>().stepPosition, sf::Vector2<double>(300.0, 300.0));
  EXPECT_EQ(physics().mStepsThisFrame, 0);
  EXPECT_FLOAT_EQ(falling.get<Physics>().body->GetPosition().y, 320.0f) << "no world step yet";

  frame(0.02);
  EXPECT_EQ(physics().mStepsThisFrame, 1);
  EXPECT_LT(falling.get<Physics>().body->GetPosition().y, 320.0f);
}

TEST_F(FixedStepTest, InitialisingTwiceIsFatal) {
  Entity& entity = makeEntity();
  Physics& physics = withBody(entity);
  EXPECT_DEATH(DiesByThrow([&] { this->physics().initialiseBody(entity, physics); }), "ph.init == false");
  physics.init = false;
  EXPECT_DEATH(DiesByThrow([&] { this->physics().initialiseBody(entity, physics); }), "ph.body == nullptr");
}

TEST_F(FixedStepTest, AProjectileNeedsItsProjectileComponent) {
  Entity& entity = makeEntity();
  Physics component;
  component.kind = PHYSICS_KIND_PROJECTILE;
  entity.add(component);
  EXPECT_DEATH(DiesByThrow([&] { frame(0.02); }), "e.has<Projectile>\\(\\)");
}

TEST_F(FixedStepTest, EntitiesFollowTheirBodiesBetweenSteps) {
  Entity& entity = makeEntity("mover", {300.0, 300.0});
  entity.add(PlayerControl{});
  Physics& physics = withBody(entity, {0.0f, 0.5f});
  physics.body->SetGravityScale(0.0f);
  physics.body->SetLinearVelocity(b2Vec2(3.0f, 0.0f));

  frame(0.05);  // one step of 0.1 blocks, alpha 0.5
  Physics& ph = entity.get<Physics>();
  EXPECT_NEAR(entity.position.x, 300.05, 1e-4);
  EXPECT_NEAR(entity.position.y, 300.0, 1e-4);
  EXPECT_NEAR(ph.stepPosition.x, 300.0, 1e-4) << "the body position before the step, less the offset";
  EXPECT_NEAR(ph.stepPosition.y, 300.0, 1e-4);
  EXPECT_FLOAT_EQ(ph.velocity.x, 3.0f);
  // The walk statistic counts the player's rendered x.
  EXPECT_NEAR(ph.walkLastX, 300.05, 1e-4);
  EXPECT_NEAR(ph.walkDistance, 0.0f, 1e-4);

  // A body that stays put leaves the entity where something else put it.
  ph.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  frame(kStep);
  entity.position = {10.0, 10.0};
  frame(kStep);
  EXPECT_EQ(entity.position, sf::Vector2<double>(10.0, 10.0));
}

TEST_F(FixedStepTest, ThePlayersWalkIsCountedEveryBlockAndAHalf) {
  Entity& entity = makeEntity("walker", {300.0, 300.0});
  entity.add(PlayerControl{});
  Physics& physics = withBody(entity);
  physics.body->SetGravityScale(0.0f);
  physics.body->SetLinearVelocity(b2Vec2(15.0f, 0.0f));  // half a block a step
  const float expected[] = {0.0f, 0.5f, 1.0f, 1.5f, 0.0f};
  for (float distance : expected) {
    frame(kStep + 1e-9);
    EXPECT_NEAR(entity.get<Physics>().walkDistance, distance, 1e-4);
  }
  EXPECT_EQ(entity.get<Physics>().walkLastX, -1.0);
}

TEST_F(FixedStepTest, RagdollAndSecondBodiesAreInterpolated) {
  Entity& entity = makeEntity("doll", {300.0, 300.0});
  Physics& physics = withBody(entity);
  b2World& world = *this->physics().bodyWorld();
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.gravityScale = 0.0f;
  def.position.Set(310.0f, 300.0f);
  def.linearVelocity.Set(6.0f, 0.0f);
  def.angularVelocity = 3.0f;
  physics.ragdoll[2].body = world.CreateBody(&def);
  physics.ragdollActive = true;

  frame(0.05);  // one step: 0.2 blocks and 0.1 radians, alpha 0.5
  const Physics::RagdollPart& torso = entity.get<Physics>().ragdoll[2];
  EXPECT_NEAR(torso.renderPosition.x, 310.1, 1e-4);
  EXPECT_NEAR(torso.renderAngle, 0.05f, 1e-4);
  EXPECT_NEAR(entity.position.x, 310.1, 1e-4) << "the torso carries the entity";

  struct Case {
    std::uint32_t mode;
    double x;        // interpolated position x
    double distance; // interpolated distance
  };
  // Second body at 305 moving 0.2 per step; main body at 300 not moving; the
  // previous values are 0 position, 0 distance.
  const Case cases[] = {{0, 152.6, 0.0}, {1, 150.0, 2.6}, {7, 0.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Entity& pairEntity = makeEntity("pair", {300.0, 300.0});
    Physics& pair = withBody(pairEntity, {0.0f, 0.0f}, true);
    pair.body->SetGravityScale(0.0f);
    def.position.Set(305.0f, 300.0f);
    def.angularVelocity = 0.0f;
    pair.pair.body = world.CreateBody(&def);
    pair.pairInterpolation = c.mode;
    this->physics().mAccumulator = 0.0;
    frame(0.05);
    const Physics::Pair& p = pairEntity.get<Physics>().pair;
    EXPECT_NEAR(p.position.x, c.x, 1e-3);
    EXPECT_NEAR(p.distance, c.distance, 1e-3);
  }
}

TEST_F(FixedStepTest, NonFiniteBodiesAreRepairedWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Entity& fast = makeEntity("fast", {300.0, 300.0});
  withBody(fast).body->SetLinearVelocity(b2Vec2(inf, 1.0f));
  Entity& lost = makeEntity("lost", {300.0, 300.0});
  Physics& lostPhysics = withBody(lost, {0.0f, 0.0f}, true);
  lostPhysics.body->SetTransform(b2Vec2(nan, 5.0f), 0.3f);

  LogCapture log;
  frame(kStep + 1e-9);
  EXPECT_EQ(log.count("Body found with non-finite velocity"), 1);
  EXPECT_EQ(log.count("Body found with non-finite position"), 1);

  const b2Vec2 v = fast.get<Physics>().body->GetLinearVelocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  const Physics& repaired = lost.get<Physics>();
  const b2Vec2 p = repaired.body->GetPosition();
  EXPECT_NEAR(p.x, 384.0f, 20.5f);
  EXPECT_NEAR(p.y, 384.0f, 20.5f);
  EXPECT_FLOAT_EQ(repaired.body->GetAngle(), 0.0f);
  EXPECT_TRUE(std::isfinite(lost.position.x) && std::isfinite(lost.position.y));
}

TEST_F(FixedStepTest, StuckBodiesAreDamagedOrFreed) {
  // The player is damaged after a second of heart contact, or after a quarter
  // second when it is pressed by many solid contacts.
  struct Case {
    const char* name;
    int solidContacts;
    int framesToDamage;  // frames of 0.24 s
  };
  const Case cases[] = {{"heart contact", 0, 5}, {"crushed", 150, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& player = makeEntity("player", {300.0, 300.0});
    player.add(PlayerControl{});
    Physics& physics = withBody(player);
    physics.body->SetGravityScale(0.0f);
    physics.heartContacts = 1;
    postedDamage();
    for (int i = 1; i <= c.framesToDamage; ++i) {
      player.get<Physics>().solidContacts = c.solidContacts;
      frame(0.24);
      const std::vector<EvDamageEntity> damage = postedDamage();
      if (i < c.framesToDamage) {
        EXPECT_TRUE(damage.empty()) << i;
        continue;
      }
      ASSERT_EQ(damage.size(), 1u);
      EXPECT_EQ(damage[0].entity, player.id);
      EXPECT_FLOAT_EQ(damage[0].amount, 2.0f);
      EXPECT_FLOAT_EQ(damage[0].dx, 0.0f);
      EXPECT_FLOAT_EQ(damage[0].dy, 1.0f);
      EXPECT_EQ(static_cast<int>(damage[0].damageCause), 11);
      EXPECT_FLOAT_EQ(player.get<Physics>().stuckTime, 0.0f);
    }
    entities().removeEntity(player.id, 0);
    entities().update();
  }

  // Anything else moves to free space when there is some, and is damaged when
  // there is none (an empty world has nothing to stand on).
  Entity& crate = makeEntity("crate", {300.0, 300.0});
  Physics& crateBody = withBody(crate);
  crateBody.body->SetGravityScale(0.0f);
  crateBody.heartContacts = 1;
  for (int i = 0; i < 5; ++i) frame(0.24);
  const std::vector<EvDamageEntity> damage = postedDamage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].entity, crate.id);
}

TEST_F(FixedStepTest, AStuckBodyMovesToTheNearestFreeSpot) {
  // The free-spot search draws from the cosmetic generator: start it where a
  // fresh process does, whatever ran before; the ambient particles, which
  // draw from it every frame, stay off.
  CSrand(1);
  gCore->graphicsSettings.enableParticles = false;
  // Solid floor at row 299 from 290 to 310; the crate is stuck at (300, 300).
  for (int x = 290; x <= 310; ++x) setCell(x, 299, blocks.id("stone"));
  ASSERT_TRUE(FindFreeSpot(CellRect{300, 300, 0, 0}, CellRect{}, 1, 1).found);
  Entity& crate = makeEntity("crate", {300.0, 300.0});
  Physics& physics = withBody(crate);
  physics.body->SetGravityScale(0.0f);
  physics.heartContacts = 1;
  for (int i = 0; i < 5; ++i) frame(0.24);
  EXPECT_TRUE(postedDamage().empty());
  const b2Vec2 p = crate.get<Physics>().body->GetPosition();
  EXPECT_NEAR(p.x, 300.0f, 1.01f);
  EXPECT_NEAR(p.y, 300.0f, 1.01f);
}

TEST_F(FixedStepTest, LandingsArePostedOnSteppedFrames) {
  Entity& entity = makeEntity("faller", {300.0, 300.0});
  Physics& physics = withBody(entity);
  physics.maxY = 12.0;
  physics.prevLowestVy = -20.0f;
  physics.footContacts = 1;  // the ground update sees a landing
  posted<EvEntityLanded>();
  frame(0.02);
  EXPECT_TRUE(posted<EvEntityLanded>().empty()) << "no step, no landing";
  frame(0.02);
  const std::vector<EvEntityLanded> landed = posted<EvEntityLanded>();
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_EQ(landed[0].entity, entity.id);
  EXPECT_FLOAT_EQ(landed[0].vy, -20.0f);
  EXPECT_GE(landed[0].maxY, 12.0f);
  const Physics& after = entity.get<Physics>();
  EXPECT_FALSE(after.landed);
  EXPECT_EQ(after.maxY, 0.0);
  EXPECT_TRUE(after.onGround);
  frame(kStep);
  EXPECT_TRUE(posted<EvEntityLanded>().empty()) << "still on the ground";
}

// Clears the right foot's slope contact during the world step, as the
// contact listener does when the foot leaves a slope.
class LeaveSlope : public b2ContactListener {
 public:
  explicit LeaveSlope(Physics& physics) : mPhysics(physics) {}
  void BeginContact(b2Contact*) override { mPhysics.rightFoot[3] = 0; }

 private:
  Physics& mPhysics;
};

TEST_F(FixedStepTest, AHumanoidLeavingASlopeStepsDownOntoAFullBlock) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  struct Case {
    const char* name;
    float vx;
    bool blockBelow;
    bool steppedDown;
  };
  const Case cases[] = {
      {"moving right onto a block", 2.0f, true, true},
      {"moving left falls", -2.0f, true, false},
      {"nothing below falls", 2.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCell(300, 299, c.blockBelow ? blocks.id("stone") : 0);
    Entity& entity = makeEntity("humanoid", {300.5, 301.2});
    // Held by its controller, so that movement control leaves the velocity
    // to the step.
    Humanoid held;
    held.hold = true;
    entity.add(held);
    Physics& humanoid = withBody(entity, {0.0f, 0.0f}, true);
    humanoid.kind = PHYSICS_KIND_HUMANOID;
    humanoid.size = {1.0f, 2.0f};
    humanoid.rightFoot[3] = 1;  // standing on a right slope before the step
    humanoid.body->SetLinearVelocity(b2Vec2(c.vx, -1.0f));
    // A sensor overlapping the body: its contact begins inside the step.
    b2BodyDef def;
    def.position = humanoid.body->GetPosition();
    b2Body* marker = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(2.0f, 2.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    marker->CreateFixture(&fixture);
    b2PolygonShape own;
    own.SetAsBox(0.5f, 1.0f);
    humanoid.body->CreateFixture(&own, 1.0f);

    LeaveSlope listener(humanoid);
    physics().bodyWorld()->SetContactListener(&listener);
    posted<EvEntityLanded>();
    physics().mAccumulator = 0.0;
    frame(kStep + 1e-9);
    physics().bodyWorld()->SetContactListener(physics().contactListener());

    const Physics& after = entity.get<Physics>();
    EXPECT_EQ(after.steppedDown, c.steppedDown);
    EXPECT_EQ(after.onGround, c.steppedDown);
    EXPECT_EQ(posted<EvEntityLanded>().size(), c.steppedDown ? 1u : 0u);
    if (c.steppedDown) {
      EXPECT_FLOAT_EQ(after.body->GetPosition().y, 301.0f);
      EXPECT_FLOAT_EQ(after.body->GetLinearVelocity().y, 0.0f);
      EXPECT_FLOAT_EQ(after.body->GetLinearVelocity().x, c.vx);
    } else {
      EXPECT_LT(after.body->GetLinearVelocity().y, 0.0f);
    }
    physics().bodyWorld()->DestroyBody(marker);
    Physics& done = entity.get<Physics>();
    physics().bodyWorld()->DestroyBody(std::exchange(done.body, nullptr));
    done.init = false;
    entities().removeEntity(entity.id, 0);
    entities().update();
  }
}

TEST_F(FixedStepTest, RectanglesBecomeFixturesOfTheirList) {
  struct Case {
    const char* name;
    void (PhysicsSystem::*add)(Entity&, const sf::FloatRect&);
    sf::FloatRect rect;
    FixtureKind kind;
    bool sensor;
    std::uint16_t category;
    std::uint16_t mask;
    float bottom, top;  // in body coordinates, for a body 2 high
  };
  const Case cases[] = {
      {"hitbox", &PhysicsSystem::addHitboxRect, {-0.5f, 1.5f, 1.0f, 0.5f}, FixtureKind::Hitbox, true, 0x0020, 0x0141,
       -0.0f, 0.5f},
      {"solid", &PhysicsSystem::addSolidRect, {-0.5f, 1.5f, 1.0f, 0.5f}, FixtureKind::SensoryBody, false, 0x0020,
       0x4004, 0.0f, 0.5f},
      {"platform", &PhysicsSystem::addPlatformRect, {-1.0f, 0.25f, 2.0f, 0.25f}, FixtureKind::BlockPlatform, false,
       0x4000, 0xFFFF, 0.0f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& entity = makeEntity();
    Physics& ph = withBody(entity, {0.0f, 0.0f}, true);
    ph.size = {1.0f, 2.0f};
    (physics().*c.add)(entity, c.rect);
    b2Fixture* fixture = entity.get<Physics>().body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(FixtureKindOf(fixture), c.kind);
    EXPECT_EQ(fixture->IsSensor(), c.sensor);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, c.category);
    EXPECT_EQ(fixture->GetFilterData().maskBits, c.mask);
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < polygon->m_count; ++i) {
      low = std::min(low, polygon->m_vertices[i].y);
      high = std::max(high, polygon->m_vertices[i].y);
    }
    EXPECT_NEAR(low, c.bottom, 1e-5f);
    EXPECT_NEAR(high, c.top, 1e-5f);

    // A rectangle without area is left out with a warning.
    LogCapture log;
    (physics().*c.add)(entity, sf::FloatRect(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(log.count("Skipping degenerate physics rectangle"), 1);
    EXPECT_EQ(entity.get<Physics>().body->GetFixtureList()->GetNext(), nullptr);
  }
}

TEST_F(FixedStepTest, AFailedCheckInsideTheStepIsRaisedAfterIt) {
  Entity& entity = makeEntity();
  withBody(entity);
  physics().contactListener()->mPendingGameError = "Check failed: (inside): the step";
  EXPECT_DEATH(DiesByThrow([&] { frame(kStep + 1e-9); }), "Check failed: \\(inside\\): the step");
}

TEST_F(FixedStepTest, BlockEventsAskClimbersToRecheckTheirGround) {
  Entity& climber = makeEntity("climber");
  withBody(climber).climbing = true;
  Entity& walker = makeEntity("walker");
  withBody(walker);

  EvClearBlock clear;
  clear.x = 300;
  clear.y = 300;
  physics().onEvent(EV_CLEAR_BLOCK, &clear);
  EXPECT_TRUE(climber.get<Physics>().groundRecheck);
  EXPECT_FLOAT_EQ(climber.get<Physics>().groundRecheckTime, 0.1f);
  EXPECT_FALSE(walker.get<Physics>().groundRecheck);
}

TEST_F(FixedStepTest, ASubmersionBeforeTheBodyWaitsForIt) {
  Entity& entity = makeEntity();
  entity.add(Physics{});
  EvSubmergeEntity submerge;
  submerge.entity = entity.id;
  submerge.full = true;
  submerge.head = false;
  submerge.fluidType = static_cast<Fluid>(2);
  physics().onEvent(EV_SUBMERGE_ENTITY, &submerge);
  const Physics& waiting = entity.get<Physics>();
  EXPECT_TRUE(waiting.pendingSubmerge);
  EXPECT_EQ(waiting.pendingSubmergeFull, 1);
  EXPECT_EQ(waiting.pendingSubmergeHead, 0);
  EXPECT_EQ(waiting.pendingSubmergeFluid, 2);

  frame(0.02);  // the body is made and the submersion applied
  EXPECT_FALSE(entity.get<Physics>().pendingSubmerge);

  // An invalid entity is ignored.
  submerge.entity = InvalidID;
  physics().onEvent(EV_SUBMERGE_ENTITY, &submerge);
}

TEST_F(FixedStepTest, MovementRequestsReachTheBody) {
  Entity& entity = makeEntity("moved", {300.0, 300.0});
  Physics& physics = withBody(entity, {0.0f, 0.5f});
  physics.body->SetGravityScale(0.0f);
  SetEntityVelocity(entity.id, 1.0, 0.0);
  ASSERT_EQ(physics.body->GetLinearVelocity().x, 1.0f);
  physics.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));

  EventStreamer source;
  EventPump pump(source);
  EvSetPosition move;
  move.entity = entity.id;
  move.x = 310.0;
  move.y = 320.0;
  move.instant = true;
  source.stream(move);
  EvSetVelocity push;
  push.entity = entity.id;
  push.vx = 2.0;
  push.vy = -3.0;
  source.stream(push);
  pump.processEvents({{"test", &source}});

  const Physics& after = entity.get<Physics>();
  EXPECT_FLOAT_EQ(after.body->GetPosition().x, 310.0f);
  EXPECT_FLOAT_EQ(after.body->GetPosition().y, 320.5f);
  EXPECT_EQ(after.position, sf::Vector2<double>(310.0, 320.5)) << "instant: no interpolation from the old place";
  EXPECT_FLOAT_EQ(after.body->GetLinearVelocity().x, 2.0f);
  EXPECT_FLOAT_EQ(after.body->GetLinearVelocity().y, -3.0f);
}

TEST_F(FixedStepTest, IterationsFollowTheGraphicsSettings) {
  GraphicsSettings before = gCore->graphicsSettings;
  GraphicsSettings better = before;
  better.betterPhysics = !before.betterPhysics;
  physics().mVelocityIterations = 99;
  physics().onGraphicsSettingsChanged(before, before);
  EXPECT_EQ(physics().mVelocityIterations, 99) << "nothing changed";
  physics().onGraphicsSettingsChanged(before, better);
  EXPECT_EQ(physics().mVelocityIterations, better.betterPhysics ? 6 : 4);
  EXPECT_EQ(physics().mPositionIterations, 2);
}

TEST_F(FixedStepTest, AnUpdateWithoutAWorldIsFatal) {
  physics().clearFrameState();
  EXPECT_DEATH(DiesByThrow([&] { physics().update(0, 0.02); }),
               "Check failed: \\(mWorld\\): Physics system update called without a valid world!");
}

}  // namespace
}  // namespace tq::test

namespace tq::test {
namespace {

// A sensor fixture of the given kind, filter and half size on the body.
void AddSensor(b2Body* body, FixtureKind kind, std::uint16_t category, std::uint16_t mask, float half) {
  b2PolygonShape box;
  box.SetAsBox(half, half);
  b2FixtureDef def;
  def.shape = &box;
  def.isSensor = true;
  def.filter.categoryBits = category;
  def.filter.maskBits = mask;
  SetFixtureKind(def, kind);
  body->CreateFixture(&def);
}

TEST_F(FixedStepTest, ThePickupScanRunsOnceASecondOnAStep) {
  Entity& item = makeEntity("item", {300.0, 300.0});
  Item itemRecord;
  itemRecord.pickupable = true;
  item.add(itemRecord);
  Physics& itemPhysics = withBody(item, {0.0f, 0.0f}, true);
  itemPhysics.pickupScan = true;
  itemPhysics.body->SetGravityScale(0.0f);
  // Its mask leaves the collector's sensor out, so that only the scan (not a
  // contact) can report the pair.
  AddSensor(itemPhysics.body, FixtureKind::PickupSensor, 0x0008, 0xFFFE, 1.9f);

  Entity& collector = makeEntity("collector", {300.5, 300.0});
  Inventory inventory;
  inventory.sizedFlag = true;
  collector.add(inventory);
  Physics& collectorPhysics = withBody(collector, {0.0f, 0.0f}, true);
  collectorPhysics.body->SetGravityScale(0.0f);
  AddSensor(collectorPhysics.body, FixtureKind::SensorFoot, 0x0001, 0x4008, 0.25f);

  // The countdown runs out in a frame without a step: that second's scan is
  // skipped, and the countdown starts again.
  physics().mScanCountdown = 0.01;
  physics().mAccumulator = 0.0;
  frame(0.02);
  EXPECT_TRUE(posted<EvEnteredPickupDistanceOfItem>().empty());
  EXPECT_DOUBLE_EQ(physics().mScanCountdown, 1.0);

  // Run out on a stepped frame: one scan, one report.
  physics().mScanCountdown = 0.01;
  frame(kStep);
  const auto entered = posted<EvEnteredPickupDistanceOfItem>();
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].entity, collector.id);
  EXPECT_EQ(entered[0].item, item.id);
  // Within the second nothing is scanned again.
  for (int i = 0; i < 10; ++i) frame(kStep);
  EXPECT_TRUE(posted<EvEnteredPickupDistanceOfItem>().empty());
}

TEST_F(FixedStepTest, TheGraphicsLevelSwitchesBodiesByTheirThreshold) {
  Entity& lamp = makeEntity("lamp", {300.0, 300.0});
  lamp.mMinGraphicsLevel = 1;
  Physics& ph = withBody(lamp);
  GraphicsSettings low = gCore->graphicsSettings;
  low.graphicsLevel = 0;
  GraphicsSettings medium = low;
  medium.graphicsLevel = 1;
  physics().onGraphicsSettingsChanged(low, medium);
  EXPECT_TRUE(ph.body->IsEnabled());
  physics().onGraphicsSettingsChanged(medium, low);
  EXPECT_FALSE(ph.body->IsEnabled());
}

TEST_F(FixedStepTest, AnUpdateWithoutTheRegionsWorldIsFatal) {
  physics().mWorld = nullptr;
  EXPECT_DEATH(DiesByThrow([&] { physics().update(1, 0.02); }),
               "Check failed: \\(mWorld\\): Physics system update called without a valid world!");
}

}  // namespace
}  // namespace tq::test
