// The AI controller as a component system: what it demands of an entity,
// the set-up of a new AI, the clocks of a frame, sleeping far from the camera
// and waking near it, the player's trail and how each AI perceives it, the
// reactions to events, special attacks and the search for a block to dig.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "controllers/support/ai_world.h"
#include "controllers/support/aicontroller_cells.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

class AIControllerTest : public AIWorldTest {
 protected:
  AIControl& control(Entity& e) { return e.get<AIControl>(); }
  // The controller's own frame only (phase 2).
  void update(double dt) { ai().update(2, dt); }
  // One frame long enough for the 2-second sleep tick.
  void tick() { update(2.01); }
  void cameraAt(sf::Vector2<double> centre) { gCore->camera->setCentre(centre.x, centre.y); }
};

TEST_F(AIControllerTest, TheSystemHandlesAIControlOnly) {
  AIController fresh;
  EXPECT_EQ(fresh.getName(), "ai controller");
  EXPECT_TRUE(fresh.mWorldChanged && fresh.mWholeWorldChanged);
  EXPECT_EQ(fresh.mCrowdGrid.width(), 16);
  EXPECT_EQ(fresh.mPathGrid.width(), 256);
  for (int type = 0; type < kComponentTypeCount; ++type) {
    EXPECT_EQ(fresh.handlesComponentType(type), type == ComponentTypeIndex<AIControl>()) << type;
  }
}

TEST_F(AIControllerTest, AnAINeedsAHumanoidOrAnimalAndPhysics) {
  struct Case {
    const char* what;
    bool animal, physics;
    const char* check;  // null: accepted
  };
  const Case cases[] = {
      {"neither", false, false,
       "Check failed: (e.has<Humanoid>() || e.has<Animal>()): AIControl needs humanoid or animal control component!"},
      {"physics only", false, true,
       "Check failed: (e.has<Humanoid>() || e.has<Animal>()): AIControl needs humanoid or animal control component!"},
      {"an animal without physics", true, false,
       "Check failed: (e.has<Physics>()): AIControl needs physics component!"},
      {"an animal", true, true, nullptr},
  };
  for (const Case& c : cases) {
    const EntityID id = makeEntity(c.what).id;
    if (c.animal) GetEntity(id).add(Animal());
    if (c.physics) GetEntity(id).add(Physics());
    LogCapture log;
    if (c.check == nullptr) {
      EXPECT_NO_THROW(GetEntity(id).add(AIControl())) << c.what;
      EXPECT_FALSE(log.contains("Check failed")) << c.what;
      continue;
    }
    EXPECT_THROW(GetEntity(id).add(AIControl()), GameError) << c.what;
    EXPECT_EQ(log.count(c.check), 1) << c.what;
    EXPECT_EQ(log.count("Check failed"), 1) << c.what << ": the first failed check throws";
  }
}

TEST_F(AIControllerTest, SetUpGivesAWanderingAIItsFreshState) {
  Entity& e = makeAI({384.5, 300.0}, [](AIControl& c) {
    c.plan.push_back(AIAction());
    c.planIndex = 4;
    c.actionLanded = false;
    c.pressLeft = c.pressJump = true;
    c.disturbed = c.heardNoise = c.engaged = true;
    c.specialFired = true;
    c.specialTargetCell = {3, 4};
    c.guardRetries = 5;
    c.guardPost = {390.0, 300.0};
    c.targetCell = {1, 2};
    c.aiState = 2;
  });
  update(kFrame);
  const AIControl& c = control(e);
  EXPECT_TRUE(c.initialised);
  EXPECT_TRUE(c.plan.empty());
  EXPECT_EQ(c.planIndex, -1);
  EXPECT_TRUE(c.actionLanded);
  EXPECT_FALSE(c.wieldChanged) << "set by the set-up, spent by the first think on the attack ranges";
  EXPECT_DOUBLE_EQ(c.approachDistance, 2.4);
  EXPECT_FALSE(c.pressLeft || c.pressJump || c.disturbed || c.heardNoise || c.engaged || c.specialFired);
  EXPECT_EQ(c.specialTargetCell, sf::Vector2i(0, 0));
  EXPECT_EQ(c.targetCell, sf::Vector2i(0, 0));
  EXPECT_EQ(c.guardRetries, 0);
  EXPECT_EQ(c.guardPost, sf::Vector2<double>(390.0, 300.0)) << "configuration stays";
  EXPECT_EQ(c.guardApproach, 3.0f);
  EXPECT_EQ(c.wanderApproach, 3.0f);
  EXPECT_EQ(c.aiState, 9);
  EXPECT_GE(c.wanderIdleTimer, 1.0f);
  EXPECT_LE(c.wanderIdleTimer, 2.0f);
  EXPECT_GE(c.chatterTimer, 30.0f);
  EXPECT_LE(c.chatterTimer, 140.0f);
  EXPECT_GE(c.specialCooldown, 2.0f);
  EXPECT_LE(c.specialCooldown, 8.0f);
  // A humanoid gets its unarmed attack ranges over the plan block's.
  EXPECT_EQ(c.attackReach, 2.15);
  EXPECT_EQ(c.backOffDistance, 1.9);
  EXPECT_EQ(c.approachDistance, 2.4);
  EXPECT_EQ(c.attackHeight, 3.0);
}

TEST_F(AIControllerTest, SetUpByAttitudeAndForFriendlyTalkers) {
  Entity& guard = makeAI({380.5, 300.0}, [](AIControl& c) { c.aiAttitude = AIAttitude::Guard; });
  Entity& special = makeAI({382.5, 300.0}, [](AIControl& c) {
    c.aiMode = 2;
    c.aiState = 7;
  });
  {
    // Built like makeAI's humanoid, with the talker's Interactive.
    Entity& h = makeHumanoid({386.5, 300.0});
    Interactive interactive;
    interactive.kind = 5;
    h.add(interactive);
    AIControl c;
    c.friendly = true;
    c.planIndex = 7;
    c.actionLanded = false;
    c.pressRight = true;
    h.add(c);
    update(kFrame);
    const AIControl& t = h.get<AIControl>();
    EXPECT_GE(t.chatterTimer, 20.0f);
    EXPECT_LE(t.chatterTimer, 50.0f);
    EXPECT_EQ(t.planIndex, 7) << "a friendly AI keeps its plan block";
    EXPECT_FALSE(t.actionLanded);
    EXPECT_FALSE(t.pressRight);
    EXPECT_EQ(t.approachDistance, 2.4) << "and gets its attack ranges";
  }
  EXPECT_EQ(control(guard).aiState, 5);
  EXPECT_EQ(control(special).aiState, 7) << "special modes keep their state";
  EXPECT_EQ(control(special).planIndex, -1);
}

TEST_F(AIControllerTest, ReEnablingRunsTheSetUpAgain) {
  Entity& e = makeAI({384.5, 300.0});
  update(kFrame);
  control(e).aiState = 3;
  e.disable<AIControl>();
  e.enable<AIControl>();
  EXPECT_FALSE(control(e).initialised);
  update(kFrame);
  EXPECT_TRUE(control(e).initialised);
  EXPECT_EQ(control(e).aiState, 9);
}

TEST_F(AIControllerTest, TheFrameKeepsTheClocks) {
  Entity& e = makeAI({384.5, 300.0});
  update(kFrame);
  AIControl& c = control(e);
  const float age = c.age;
  c.soundCooldown = 0.5f;
  c.talkTimer = 0.5f;
  update(0.25);
  update(0.25);
  EXPECT_EQ(c.soundCooldown, 0.0f) << "0.5 s of frames bring it to 0 exactly";
  EXPECT_EQ(c.talkTimer, 0.0f);
  EXPECT_FLOAT_EQ(c.age, age + 0.5f);
  c.soundCooldown = 0.5f;
  update(0.3);
  update(0.3);
  EXPECT_EQ(c.soundCooldown, 0.0f) << "never below 0";

  c.reactionRedrawTimer = 0.05f;
  c.reactionTime = 5.0f;
  update(0.01);
  EXPECT_EQ(c.reactionTime, 5.0f) << "not yet";
  update(0.1);
  EXPECT_GE(c.reactionRedrawTimer, 0.1f);
  EXPECT_LE(c.reactionRedrawTimer, 1.0f);
  EXPECT_GE(c.reactionTime, 0.9f);
  EXPECT_LE(c.reactionTime, 1.1f);
}

TEST_F(AIControllerTest, TheAttackBudgetAndCrowdDecay) {
  AIController& controller = ai();
  controller.mAttackBudget = 0.5;
  controller.mCrowdGrid.at(0, 0) = 1.0;
  controller.mCrowdGrid.at(1, 0) = 0.1;
  controller.mCrowdGrid.at(2, 0) = -0.5;
  update(0.2);
  EXPECT_DOUBLE_EQ(controller.mAttackBudget, 0.3);
  EXPECT_DOUBLE_EQ(controller.mCrowdGrid.at(0, 0), 0.8);
  EXPECT_DOUBLE_EQ(controller.mCrowdGrid.at(1, 0), -0.1) << "no clamp at zero";
  EXPECT_EQ(controller.mCrowdGrid.at(2, 0), -0.5) << "only positive squares decay";
  EXPECT_EQ(controller.mCrowdGrid.at(3, 0), 0.0);

  controller.clearFrameState();
  EXPECT_EQ(controller.mAttackBudget, 0.0);
  EXPECT_EQ(controller.mCrowdGrid.at(0, 0), 0.0);
  EXPECT_EQ(controller.mCrowdGrid.at(2, 0), 0.0);

  struct Case {
    sf::Vector2<double> position;
    sf::Vector2i square;
  };
  for (const Case& c : {Case{{256.0, 256.0}, {0, 0}}, Case{{271.9, 272.0}, {0, 1}}, Case{{511.5, 400.2}, {15, 9}}}) {
    EXPECT_EQ(CrowdSquareOf(c.position), c.square) << c.position.x << ", " << c.position.y;
  }
}

TEST_F(AIControllerTest, NothingRunsWhilePausedOrOutsidePhaseTwo) {
  Entity& e = makeAI({384.5, 300.0});
  ai().mAttackBudget = 1.0;
  ai().update(1, kFrame);
  EXPECT_FALSE(control(e).initialised);
  ai().setPaused(true);
  ai().update(2, kFrame);
  EXPECT_FALSE(control(e).initialised);
  EXPECT_EQ(ai().mAttackBudget, 1.0);
  ai().setPaused(false);
  ai().update(2, kFrame);
  EXPECT_TRUE(control(e).initialised);
}

TEST_F(AIControllerTest, SleepAndWakeKeepABandBetween) {
  Entity& e = makeAI({384.5, 300.0});
  const sf::Vector2<double> p = e.position;
  struct Case {
    bool asleep;
    double dx, dy;
    bool asleepAfter;
  };
  const Case cases[] = {
      {false, 64.0, 0.0, false},  {false, 64.01, 0.0, true},  {false, 0.0, 48.0, false},
      {false, 0.0, -48.01, true}, {true, 58.0, 0.0, true},    {true, -57.99, 0.0, false},
      {true, 0.0, 42.0, true},    {true, 0.0, 41.99, false},  {true, 57.99, 41.99, false},
  };
  tick();
  for (const Case& c : cases) {
    AIControl& control = e.get<AIControl>();
    if (control.asleep != c.asleep) ai().setAsleep(e, control, c.asleep);
    control.age = 10.0f;
    cameraAt(p + sf::Vector2<double>(c.dx, c.dy));
    tick();
    EXPECT_EQ(e.get<AIControl>().asleep, c.asleepAfter) << c.asleep << " at " << c.dx << ", " << c.dy;
  }
}

TEST_F(AIControllerTest, AYoungAINeverSleepsAndTheTestWaitsForTheTick) {
  Entity& e = makeAI({384.5, 300.0});
  cameraAt(e.position + sf::Vector2<double>(300.0, 200.0));
  tick();
  tick();
  EXPECT_FALSE(control(e).asleep) << "4 s old";
  tick();
  EXPECT_TRUE(control(e).asleep) << "6 s old";
  cameraAt(e.position);
  update(1.0);
  update(1.0);
  EXPECT_TRUE(control(e).asleep) << "2.0 s since the last tick is not yet a tick";
  update(0.01);
  EXPECT_FALSE(control(e).asleep);
}

TEST_F(AIControllerTest, ASleepingAIHasNoPhysicsAndAFrozenHumanoid) {
  Entity& e = makeAI({384.5, 300.0});
  buildBodies();
  Humanoid& h = humanoidOf(e);
  ASSERT_TRUE(e.get<Physics>().init);
  control(e).age = 10.0f;
  cameraAt(e.position + sf::Vector2<double>(100.0, 0.0));
  tick();
  ASSERT_TRUE(control(e).asleep);
  EXPECT_FALSE(e.get<Physics>().enabled);
  EXPECT_TRUE(h.frozen);
  const float age = control(e).age;
  update(0.5);
  EXPECT_FLOAT_EQ(control(e).age, age + 0.5f) << "its clocks run on";

  cameraAt(e.position);
  tick();
  EXPECT_FALSE(control(e).asleep);
  EXPECT_TRUE(e.get<Physics>().enabled);
  EXPECT_FALSE(h.frozen);
  EXPECT_TRUE(h.awaitPhysics) << "the humanoid waits for its body to exist again";
}

TEST_F(AIControllerTest, ADeadHumanoidIsNotPutAwayButEndsItsCountdown) {
  Entity& e = makeAI({384.5, 300.0});
  buildBodies();
  humanoidOf(e).dead = true;
  e.get<WorldObject>().decayTime = 30.0;
  control(e).age = 10.0f;
  cameraAt(e.position + sf::Vector2<double>(100.0, 0.0));
  tick();
  EXPECT_FALSE(control(e).asleep);
  EXPECT_TRUE(e.get<Physics>().enabled);
  EXPECT_EQ(e.get<WorldObject>().decayTime, 0.0);

  // Near the camera nothing would change: the countdown is left alone.
  e.get<WorldObject>().decayTime = 30.0;
  cameraAt(e.position);
  tick();
  EXPECT_EQ(e.get<WorldObject>().decayTime, 30.0);
}

// The player's trail fills only while the player is visible to AIs.
class AITrailTest : public AIControllerTest {
 protected:
  // Frames of one trail period each, the player at x0, x0 + 1, ...
  void walkPlayer(int samples, double x0 = 300.0) {
    AIController& controller = ai();
    controller.mPlayerPresent = true;
    for (int i = 0; i < samples; ++i) {
      controller.mPlayerPosition = {x0 + i, 310.0};
      update(0.05);
    }
  }
};

TEST_F(AITrailTest, TheTrailKeepsTheLastHundredSamples) {
  makePlayer({380.5, 300.0});
  AIController& controller = ai();
  walkPlayer(30);
  EXPECT_EQ(controller.mPlayerTrailCount, 30);
  controller.mPlayerPosition = {500.0, 310.0};
  EXPECT_EQ(controller.getPlayerPositionAt(10.0f).x, 300.0) << "a long delay gives the oldest sample";
  EXPECT_EQ(controller.getPlayerPositionAt(0.0f).x, 500.0) << "no delay: where the player is now";
  EXPECT_EQ(controller.getPlayerPositionAt(0.04f).x, 329.0) << "the newest sample";
  EXPECT_EQ(controller.getPlayerPositionAt(0.1f).x, 327.0);

  walkPlayer(130, 1000.0);
  EXPECT_EQ(controller.mPlayerTrailCount, 100);
  EXPECT_EQ(controller.getPlayerPositionAt(10.0f).x, 1030.0);
  EXPECT_EQ(controller.getPlayerPositionAt(0.04f).x, 1129.0);
}

TEST_F(AITrailTest, EachReactionLevelSeesThePlayerWithItsOwnLag) {
  makePlayer({380.5, 300.0});
  walkPlayer(40);
  ai().mPlayerPosition = {500.0, 310.0};
  AIControl c;
  c.reactionTime = 1.0f;
  struct Case {
    int level;
    double x;
  };
  // Samples 300 .. 339, newest last: a delay of k periods reads 339 - k.
  for (const Case& level : {Case{0, 319.0}, Case{1, 327.0}, Case{2, 333.0}, Case{3, 336.0}, Case{4, 500.0},
                            Case{7, 500.0}}) {
    c.reactionLevel = level.level;
    EXPECT_EQ(ai().getPerceivedPlayerPosition(c).x, level.x) << "level " << level.level;
  }
}

TEST_F(AITrailTest, AHiddenPlayerLeavesNoTrailAndIsSeenWhereItIs) {
  Entity& p = makePlayer({380.5, 300.0});
  p.get<Effectable>().spawning = true;
  walkPlayer(30);
  EXPECT_EQ(ai().mPlayerTrailCount, 0);
  ai().mPlayerPosition = {500.0, 310.0};
  AIControl c;
  c.reactionLevel = 0;
  EXPECT_EQ(ai().getPlayerPositionAt(1.0f), sf::Vector2<double>(500.0, 310.0));
  EXPECT_EQ(ai().getPerceivedPlayerPosition(c), sf::Vector2<double>(500.0, 310.0));
}

TEST_F(AIControllerTest, ChangesGatherForASecondBeforeTheGridIsRefreshed) {
  AIController& controller = ai();
  const int version = controller.mGridVersion;
  controller.mWorldChanged = true;
  controller.mRefreshTimer = 0.0f;
  update(0.5);
  update(0.5);
  EXPECT_EQ(controller.mGridVersion, version) << "1.0 s is not more than 1.0";
  EXPECT_TRUE(controller.mWorldChanged);
  update(0.01);
  EXPECT_EQ(controller.mGridVersion, version + 1);
  EXPECT_FALSE(controller.mWorldChanged || controller.mWholeWorldChanged);
  update(2.0);
  EXPECT_EQ(controller.mGridVersion, version + 1) << "nothing changed since";
}

TEST_F(AIControllerTest, APlacedBlockNearbyIsHeard) {
  // The cell's corner (392, 300) is 7.9 from the AI.
  Entity& e = makeAI({384.1, 300.0});
  struct Case {
    const char* what;
    std::uint16_t type;
    bool wall;
    std::uint32_t x;
    bool heard;
  };
  const Case cases[] = {
      {"a block 7.9 away", 1, false, 392, true},
      {"a wall", 1, true, 392, false},
      {"air", 0, false, 392, false},
  };
  for (const Case& c : cases) {
    AIControl& control = e.get<AIControl>();
    control.heardNoise = false;
    control.heardCell = {0, 0};
    EvSetBlock set;
    set.type = c.type;
    set.wall = c.wall;
    set.x = c.x;
    set.y = 300;
    ai().onEvent(EV_SET_BLOCK, &set);
    EXPECT_EQ(control.heardNoise, c.heard) << c.what;
    if (c.heard) {
      EXPECT_EQ(control.heardCell, sf::Vector2i(static_cast<int>(c.x), 300)) << c.what;
    }
  }

  e.get<AIControl>().heardNoise = false;
  EvSetBlock far;
  far.type = 1;
  far.x = 384;
  far.y = 308;  // 8.0 away
  ai().onEvent(EV_SET_BLOCK, &far);
  EXPECT_FALSE(e.get<AIControl>().heardNoise) << "8 is not less than 8";

  EvSetBlock first;
  first.type = 1;
  first.x = 386;
  first.y = 300;
  ai().onEvent(EV_SET_BLOCK, &first);
  EvSetBlock second = first;
  second.x = 387;
  ai().onEvent(EV_SET_BLOCK, &second);
  EXPECT_EQ(e.get<AIControl>().heardCell, sf::Vector2i(386, 300)) << "the first noise is kept";
}

TEST_F(AIControllerTest, DamageStopsAFriendlyAIAndDisturbsAHostileOne) {
  Entity& friendly = makeAI({380.5, 300.0}, [](AIControl& c) { c.friendly = true; });
  Entity& hostile = makeAI({384.5, 300.0});
  Entity& special = makeAI({388.5, 300.0}, [](AIControl& c) { c.aiMode = 2; });
  buildBodies();

  Humanoid& h = humanoidOf(friendly);
  h.leftPressed = h.rightPressed = h.upPressed = h.downPressed = h.jumpPressed = true;
  h.acting = true;
  control(friendly).jumpHeld = true;
  for (Entity* e : {&hostile, &special}) {
    AIControl& c = control(*e);
    c.pressLeft = c.pressRight = c.pressJump = c.pressDown = true;
    c.moveSpeed = 0.5;
    c.disturbed = false;
  }
  for (Entity* e : {&friendly, &hostile, &special}) {
    EvDamageEntity damage;
    damage.entity = e->id;
    ai().onEvent(EV_DAMAGE_ENTITY, &damage);
  }

  EXPECT_FALSE(h.leftPressed || h.rightPressed || h.upPressed || h.downPressed || h.jumpPressed);
  EXPECT_FALSE(h.acting) << "its action is stopped";
  EXPECT_TRUE(control(friendly).paused);
  EXPECT_FALSE(control(friendly).jumpHeld);
  EXPECT_EQ(control(friendly).pauseTimer, 0.4f);
  EXPECT_FALSE(control(friendly).disturbed);

  const AIControl& c = control(hostile);
  EXPECT_FALSE(c.pressLeft || c.pressRight || c.pressJump || c.pressDown);
  EXPECT_EQ(c.moveSpeed, 1.0);
  EXPECT_TRUE(c.disturbed);
  EXPECT_FALSE(c.paused);

  const AIControl& s = control(special);
  EXPECT_TRUE(s.pressLeft && s.pressDown) << "other modes: nothing";
  EXPECT_FALSE(s.disturbed);

  // Entities that are no AI humanoid are left alone.
  EvDamageEntity other;
  other.entity = makeEntity("rock").id;
  ai().onEvent(EV_DAMAGE_ENTITY, &other);
  other.entity = InvalidID;
  ai().onEvent(EV_DAMAGE_ENTITY, &other);
}

TEST_F(AIControllerTest, LandingSteppingOnObjectsAndWielding) {
  Entity& e = makeAI({384.5, 300.0});
  AIControl& c = control(e);

  EvEntityLanded landed;
  landed.entity = e.id;
  landed.maxY = 0.5f;
  ai().onEvent(EV_ENTITY_LANDED, &landed);
  EXPECT_FALSE(c.landed) << "maxY above 0";
  landed.maxY = 0.0f;
  ai().onEvent(EV_ENTITY_LANDED, &landed);
  EXPECT_TRUE(c.landed);

  Entity& plain = makeEntity("crate", {384.5, 299.0});
  plain.add(WorldObject());
  Entity& solid = makeEntity("table", {386.5, 299.0});
  WorldObject standOn;
  standOn.solid = true;
  solid.add(standOn);
  EvEntitySteppedOnFixedEntity stepped;
  stepped.entity = e.id;
  stepped.fixedEntity = solid.id;
  ai().onEvent(EV_ENTITY_STEPPED_ON_FIXED_ENTITY, &stepped);
  EXPECT_EQ(c.dropTimer, 0.0f) << "an object the AI may stand on";
  stepped.fixedEntity = plain.id;
  ai().onEvent(EV_ENTITY_STEPPED_ON_FIXED_ENTITY, &stepped);
  EXPECT_EQ(c.dropTimer, 0.2f);

  EvWieldItem wield;
  wield.entity = e.id;
  c.wieldChanged = false;
  ai().onEvent(EV_WIELD_ITEM, &wield);
  EXPECT_TRUE(c.wieldChanged);
  wield.entity = plain.id;
  ai().onEvent(EV_WIELD_ITEM, &wield);  // no AI: ignored
}

TEST_F(AIControllerTest, SpecialAttacksAimNearThePlayerByStyle) {
  Entity& e = makeAI({384.5, 300.0});
  AIController& controller = ai();
  controller.mPlayerPresent = true;
  controller.mPlayerPosition = {400.7, 310.2};
  struct Case {
    int style;
    bool starts, aims;
  };
  for (const Case& c : {Case{1, true, true}, Case{3, true, true}, Case{2, true, false}, Case{0, false, false},
                        Case{4, false, false}}) {
    for (int seed = 1; seed <= 20; ++seed) {
      CSrand(static_cast<std::uint32_t>(seed));
      AIControl& control = e.get<AIControl>();
      control.specialStyle = c.style;
      control.specialCooldown = 0.0f;
      control.specialFired = true;
      control.specialWindUp = control.specialRecovery = control.specialEffectTimer = 1.0f;
      control.specialTargetCell = {1, 1};
      ASSERT_EQ(controller.startSpecialAttack(e, control), c.starts) << "style " << c.style;
      EXPECT_FALSE(control.specialFired);
      EXPECT_EQ(control.specialWindUp + control.specialRecovery + control.specialEffectTimer, 0.0f);
      if (c.starts) {
        EXPECT_GE(control.specialCooldown, 5.0f);
        EXPECT_LE(control.specialCooldown, 10.0f);
      } else {
        EXPECT_EQ(control.specialCooldown, 0.0f) << "style " << c.style << ": the cooldown is not reset";
      }
      if (c.aims) {
        EXPECT_LE(std::abs(control.specialTargetCell.x - 400), 3) << "style " << c.style;
        EXPECT_LE(std::abs(control.specialTargetCell.y - 310), 2) << "style " << c.style;
      } else {
        EXPECT_EQ(control.specialTargetCell, sf::Vector2i(0, 0)) << "style " << c.style;
      }
    }
  }

  // Without a player: around the AI itself, further off.
  controller.mPlayerPresent = false;
  bool spread = false;
  for (int style : {1, 3}) {
    for (int seed = 1; seed <= 40; ++seed) {
      CSrand(static_cast<std::uint32_t>(seed));
      AIControl& control = e.get<AIControl>();
      control.specialStyle = style;
      control.specialCooldown = 0.0f;
      ASSERT_TRUE(controller.startSpecialAttack(e, control));
      const sf::Vector2i off = control.specialTargetCell - sf::Vector2i(384, 300);
      EXPECT_LE(std::abs(off.x), 9) << "style " << style;
      EXPECT_LE(std::abs(off.y), 8) << "style " << style;
      spread = spread || std::abs(off.x) > 3 || std::abs(off.y) > 2;
    }
  }
  EXPECT_TRUE(spread);

  AIControl& waiting = e.get<AIControl>();
  waiting.specialStyle = 1;
  waiting.specialCooldown = 0.5f;
  waiting.specialFired = true;
  EXPECT_FALSE(controller.startSpecialAttack(e, waiting));
  EXPECT_TRUE(waiting.specialFired) << "still cooling down: nothing changes";
}

TEST_F(AIControllerTest, SensingBoxAndChaseAimPoint) {
  AIControl c;
  EXPECT_EQ(AIController::sensingBox(c), sf::Vector2<double>(26.0, 16.0));
  c.wideRange = 0;
  EXPECT_EQ(AIController::sensingBox(c), sf::Vector2<double>(13.0, 8.0));

  AIController& controller = ai();
  controller.mPlayerPosition = {400.0, 310.0};
  controller.mFallbackPoint = {1.0, 2.0};
  c.reactionLevel = 4;
  const sf::Vector2i cell(390, 305);
  EXPECT_EQ(controller.chaseAimPoint(c, true, &cell), sf::Vector2<double>(400.0, 310.0));
  EXPECT_EQ(controller.chaseAimPoint(c, false, &cell), sf::Vector2<double>(390.5, 305.5));
  EXPECT_EQ(controller.chaseAimPoint(c, false, nullptr), sf::Vector2<double>(1.0, 2.0));
}

// A wall of stone across the way to the player, over solid ground.
class AIDigTest : public AIControllerTest {
 protected:
  void SetUp() override {
    blocks.simple("hard", R"("mining_level": 5)");
    blocks.simple("fixed", R"("can_destroy": false)");
    blocks.fg("hard").fg("fixed");
    AIControllerTest::SetUp();
    hard = blocks.id("hard");
    fixed = blocks.id("fixed");
    for (int y = 290; y < 299; ++y) {
      for (int x = 370; x < 400; ++x) setCell(x, y, stone);
    }
  }
  void wall(int x, std::uint16_t type) {
    for (int y = 300; y < 304; ++y) setCell(x, y, type);
  }
  // The order of rows the next search takes, by the draw it will make.
  static int nextOrder(std::uint32_t seed) {
    CSrand(seed);
    const int order = CRand() % 3;
    CSrand(seed);
    return order;
  }

  std::uint16_t hard = 0;
  std::uint16_t fixed = 0;
};

TEST_F(AIDigTest, TheSearchTriesRowsAroundTheLineInOneOfThreeOrders) {
  Entity& e = makeAI({380.5, 300.0});
  wall(385, stone);
  // From the AI's cell at head height towards the player's: the rows are
  // tried at base + (0, 1, -1, 2), (1, 2, -1, 0) or (-2, 1, -1, 0); the
  // last reaches the ground's surface at once.
  const sf::Vector2i expected[3] = {{385, 301}, {385, 302}, {380, 299}};
  bool seen[3] = {false, false, false};
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    const int order = nextOrder(seed);
    seen[order] = true;
    EXPECT_EQ(ai().findDigTarget(e, {380, 301}, {390, 301}), expected[order]) << "order " << order;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);

  // Going left, along a slope: the base row follows the line.
  wall(375, stone);
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    if (nextOrder(seed) != 0) continue;
    EXPECT_EQ(ai().findDigTarget(e, {380, 301}, {370, 306}), sf::Vector2i(375, 303));
  }
}

TEST_F(AIDigTest, OnlyMineableBlocksThatCanBeReachedCount) {
  Entity& e = makeAI({380.5, 300.0});
  // Order (0, 1, -1, 2) only, so that the ground is never tried.
  std::uint32_t seed = 1;
  while (nextOrder(seed) != 0) ++seed;

  struct Case {
    const char* what;
    int type;  // 0 stone, 1 hard, 2 indestructible
    int column;
    sf::Vector2i result;
  };
  const Case cases[] = {
      {"stone", 0, 385, {385, 301}},
      {"too hard for the AI", 1, 385, {0, 0}},
      {"indestructible", 2, 385, {0, 0}},
      {"the goal's own column is not searched", 0, 390, {0, 0}},
  };
  for (const Case& c : cases) {
    for (int x = 381; x <= 392; ++x) wall(x, 0);
    const std::uint16_t types[] = {stone, hard, fixed};
    wall(c.column, types[c.type]);
    CSrand(seed);
    EXPECT_EQ(ai().findDigTarget(e, {380, 301}, {390, 301}), c.result) << c.what;
  }

  // Buried cells (no air beside them) and cells one can stand in are passed over.
  for (int x = 381; x <= 392; ++x) wall(x, 0);
  for (int x = 385; x <= 387; ++x) wall(x, stone);
  EXPECT_TRUE(ai().isDiggableCell(e, 385, 301));
  EXPECT_FALSE(ai().isDiggableCell(e, 386, 301)) << "buried";
  EXPECT_FALSE(ai().isDiggableCell(e, 384, 301)) << "air";
  {
    HandDrawnCells cells(ai());
    cells.standable(385, 301);
    CSrand(seed);
    EXPECT_EQ(ai().findDigTarget(e, {380, 301}, {390, 301}), sf::Vector2i(385, 302));
  }
  EXPECT_EQ(ai().findDigTarget(e, {380, 301}, {380, 305}), sf::Vector2i(0, 0)) << "no columns between";
}

}  // namespace
}  // namespace tq::test
