// The wander and guard machines of ordinary AIs, run one frame at a time on
// an AI over the test world. The routines they consult (visibility,
// planning, plan following, engagement, special attacks) answer from a
// script where a test fixes their answer; the tests at the end run
// the machines with the real routines.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/support/ai_world.h"
#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/particleemitter.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aiwanderguard_testing.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/world/block.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

using V = sf::Vector2<double>;

struct Sound {
  int sfx;
  double x;
  double y;
};

class AIWanderGuard : public AIWorldTest {
 protected:
  void SetUp() override {
    blocks.simple("hardrock", R"("mining_level": 2)");
    blocks.simple("bedrock", R"("can_destroy": false)");
    blocks.fg("hardrock").fg("bedrock");
    AIWorldTest::SetUp();
    hardrock = blocks.id("hardrock");
    bedrock = blocks.id("bedrock");
    SetWanderGuardScriptForTests(&script);
    SetSoundHookForTests([this](int sfx, double x, double y, float) { sounds.push_back({sfx, x, y}); });
  }
  void TearDown() override {
    SetWanderGuardScriptForTests(nullptr);
    SetSoundHookForTests({});
    SetSpawnSpotSearchesForTests(nullptr, nullptr);
    AIWorldTest::TearDown();
  }

  // An AI standing on the floor, in the given state of its attitude.
  void make(AIAttitude attitude, int state, const std::function<void(AIControl&)>& configure = {}) {
    self = makeAI(kHome, [&](AIControl& a) {
             a.aiAttitude = attitude;
             a.aiState = state;
             if (configure) configure(a);
           }).id;
    GetEntity(self).get<Physics>().onGround = true;
  }
  AIControl& c() { return GetEntity(self).get<AIControl>(); }
  Humanoid& h() { return GetEntity(self).get<Humanoid>(); }
  Physics& body() { return GetEntity(self).get<Physics>(); }
  void wander(double dt = 0.05) { ai().wander(GetEntity(self), c(), dt); }
  void guard(double dt = 0.05) { ai().guard(GetEntity(self), c(), dt); }

  // The player as the AI perceives it, offset from the AI.
  void playerAt(V offset, bool visible = true) {
    script.playerVisible = visible;
    ai().mPlayerPresent = true;
    ai().mPlayerPosition = kHome + offset;
  }
  bool stretched() {
    for (const Tween& t : h().tweens) {
      if (t.active && t.to.scale.x < 0.9f && t.to.scale.y > 1.0f) return true;
    }
    return false;
  }
  void clearTweens() {
    for (Tween& t : h().tweens) t = Tween();
  }
  bool anyButton() { return c().pressLeft || c().pressRight || c().pressJump || c().pressDown; }
  void pressAll() { c().pressLeft = c().pressRight = c().pressJump = c().pressDown = true; }
  int countSounds(int sfx) const {
    int n = 0;
    for (const Sound& s : sounds) n += s.sfx == sfx ? 1 : 0;
    return n;
  }

  static inline const V kHome{384.5, 300.0};
  WanderGuardScript script;
  std::vector<Sound> sounds;
  EntityID self = InvalidID;
  std::uint16_t hardrock = 0;
  std::uint16_t bedrock = 0;
};

// ---- wander: idle and choosing ----

TEST_F(AIWanderGuard, IdleWaitsOutItsTimerThenChoosesOnceAndKeepsChoosingWithoutThePlayer) {
  make(AIAttitude::WanderLocal, 9, [](AIControl& a) { a.wanderIdleTimer = 0.12f; });
  playerAt({5.0, 0.0}, false);
  pressAll();
  wander();
  wander();
  EXPECT_EQ(c().aiState, 9);
  wander();
  EXPECT_EQ(c().aiState, 10);
  EXPECT_FALSE(anyButton());

  // Not visible but in range: a fresh decision every 1.2 to 3 s, never
  // leaving state 10 and never planning.
  std::vector<double> gaps;
  double sinceLast = 0.0;
  for (int i = 0; i < 600; ++i) {
    const float before = c().wanderWaitTimer;
    wander();
    sinceLast += 0.05;
    ASSERT_EQ(c().aiState, 10);
    if (c().wanderWaitTimer > before) {
      EXPECT_GE(c().wanderWaitTimer, 1.2f);
      EXPECT_LE(c().wanderWaitTimer, 3.0f);
      gaps.push_back(sinceLast);
      sinceLast = 0.0;
    }
  }
  EXPECT_GE(gaps.size(), 8u);
  for (std::size_t i = 1; i < gaps.size(); ++i) {
    EXPECT_GE(gaps[i], 1.2 - 1e-6);
    EXPECT_LE(gaps[i], 3.05 + 1e-6);
  }
  EXPECT_TRUE(script.planRequests.empty());

  // Off the ground and off a ladder the wait does not run.
  body().onGround = false;
  const float held = c().wanderWaitTimer;
  wander();
  EXPECT_EQ(c().wanderWaitTimer, held);
}

TEST_F(AIWanderGuard, SensingBoxLimitsWhoIsPursued) {
  struct Case {
    int wideRange;
    V offset;
    bool pursued;
  };
  const Case cases[] = {
      {1, {26.0, 0.0}, true}, {1, {-27.0, 0.0}, false}, {1, {0.0, 16.0}, true}, {1, {0.0, -17.0}, false},
      {0, {13.0, 0.0}, true}, {0, {-14.0, 0.0}, false}, {0, {0.0, -8.0}, true}, {0, {0.0, 9.0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "wideRange " << k.wideRange << " offset " << k.offset.x << ", "
                                      << k.offset.y);
    make(AIAttitude::WanderLocal, 10, [&](AIControl& a) {
      a.wideRange = k.wideRange;
      a.crowdAware = false;
    });
    playerAt(k.offset);
    script.plan = false;
    script.planRequests.clear();
    script.planTargets.clear();
    wander();
    EXPECT_EQ(c().aiState, 10);
    ASSERT_EQ(script.planRequests.empty(), !k.pursued);
    if (k.pursued) {
      EXPECT_EQ(script.planTargets[0], kHome + k.offset);
      // A failed plan: the long wait.
      EXPECT_GE(c().wanderWaitTimer, 1.2f);
      EXPECT_LE(c().wanderWaitTimer, 3.0f);
    } else {
      EXPECT_GE(c().wanderWaitTimer, 0.5f);
      EXPECT_LE(c().wanderWaitTimer, 1.0f);
    }
  }
}

TEST_F(AIWanderGuard, CrowdedSquareHoldsBackAnUnengagedAIFarFromThePlayer) {
  struct Case {
    double crowd;
    double distance;
    bool crowdAware;
    bool engaged;
    bool plans;
  };
  const Case cases[] = {
      {8.0, 9.0, true, false, false}, {7.9, 9.0, true, false, true}, {8.0, 8.0, true, false, true},
      {8.0, 9.0, false, false, true}, {8.0, 9.0, true, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "crowd " << k.crowd << " distance " << k.distance << " aware "
                                      << k.crowdAware << " engaged " << k.engaged);
    make(AIAttitude::WanderLocal, 10, [&](AIControl& a) {
      a.crowdAware = k.crowdAware;
      a.engaged = k.engaged;
      a.wanderRetries = 4;
    });
    ai().mCrowdGrid.at(CrowdSquareOf(kHome)) = k.crowd;
    playerAt({k.distance, 0.0});
    script.plan = false;
    script.planRequests.clear();
    wander();
    EXPECT_EQ(script.planRequests.empty(), !k.plans);
    if (!k.plans) {
      EXPECT_EQ(c().wanderRetries, 0);
      EXPECT_GE(c().wanderWaitTimer, 0.5f);
      EXPECT_LE(c().wanderWaitTimer, 2.0f);
    }
  }
}

TEST_F(AIWanderGuard, PlanToThePlayerWidensWithRetriesAndCountsTheAIIntoItsSquare) {
  struct Case {
    int retries;
    double noise;
    int columns;
    int rows;
  };
  const Case cases[] = {{0, 0.0, 3, 2}, {1, 0.1, 5, 3}, {2, 0.1, 7, 4}, {3, 0.2, 9, 5},
                        {5, 0.4, 13, 7}, {7, 0.8, 17, 9}, {10, 0.8, 23, 12}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "retries " << k.retries);
    make(AIAttitude::WanderLocal, 10, [&](AIControl& a) { a.wanderRetries = k.retries; });
    ai().mCrowdGrid.at(CrowdSquareOf(kHome)) = 0.0;
    playerAt({5.0, 1.0});
    script.plan = true;
    script.planRequests.clear();
    script.planTargets.clear();
    wander();
    ASSERT_EQ(script.planRequests.size(), 1u);
    const PlanRequest& r = script.planRequests[0];
    EXPECT_DOUBLE_EQ(r.holdTimeNoise, k.noise);
    EXPECT_DOUBLE_EQ(r.moveTimeNoise, k.noise);
    EXPECT_EQ(r.goalColumns, k.columns);
    EXPECT_EQ(r.goalRows, k.rows);
    EXPECT_EQ(r.searchWindow, sf::Vector2i(-1, -1));
    EXPECT_EQ(script.planTargets[0], kHome + V(5.0, 1.0));

    EXPECT_EQ(c().aiState, 11);
    EXPECT_EQ(c().planGoalKind, 1);
    EXPECT_TRUE(c().engaged);
    EXPECT_TRUE(c().specialArmed);
    EXPECT_FLOAT_EQ(c().planCheckTimer, -0.1f);
    EXPECT_FLOAT_EQ(c().goalCheckTimer, 1.0f);
    EXPECT_DOUBLE_EQ(ai().mCrowdGrid.at(CrowdSquareOf(kHome)), 2.5);
  }

  // Already engaged: not counted again. At the goal already: straight to the fight.
  make(AIAttitude::WanderLocal, 10, [](AIControl& a) { a.engaged = true; });
  ai().mCrowdGrid.at(CrowdSquareOf(kHome)) = 0.0;
  script.planSteps = 0;
  c().moveDecisionTimer = c().attackTimer = c().checkTimer = 0.7f;
  wander();
  EXPECT_EQ(c().aiState, 3);
  EXPECT_DOUBLE_EQ(ai().mCrowdGrid.at(CrowdSquareOf(kHome)), 0.0);
  EXPECT_EQ(c().planIndex, -1);
  EXPECT_EQ(c().moveDecisionTimer, 0.0f);
  EXPECT_EQ(c().attackTimer, 0.0f);
  EXPECT_EQ(c().checkTimer, 0.0f);
}

TEST_F(AIWanderGuard, LedgeStepGoesStraightToTheFightOrTheDig) {
  for (const int goalKind : {1, 2}) {
    make(AIAttitude::WanderLocal, 10, [&](AIControl& a) { a.planGoalKind = goalKind; });
    playerAt({5.0, 0.0});
    script.ledgeStep = true;
    script.planRequests.clear();
    wander();
    EXPECT_EQ(c().aiState, goalKind == 2 ? 4 : 3);
    EXPECT_EQ(c().engaged, goalKind != 2);
    EXPECT_TRUE(script.planRequests.empty());
  }
}

// ---- wander: travel, fight and dig ----

TEST_F(AIWanderGuard, TravelFollowsTheApproachResult) {
  struct Case {
    const char* name;
    ApproachResult result;
    int goalKind;
    int retries;
    int state;
    int retriesAfter;
  };
  auto res = [](bool near, bool outside, bool finished, bool failed, bool moved) {
    ApproachResult r;
    r.near = near;
    r.outside = outside;
    r.finished = finished;
    r.failed = failed;
    r.goalMoved = moved;
    return r;
  };
  const Case cases[] = {
      {"near the player", res(true, true, true, true, true), 1, 0, 3, 0},
      {"near the dig", res(true, false, false, false, false), 2, 0, 4, 0},
      {"outside", res(false, true, true, true, true), 1, 3, 9, 0},
      {"finished", res(false, false, true, true, false), 1, 3, 10, 3},
      {"failed, retries left", res(false, false, false, true, true), 1, 10, 10, 11},
      {"failed, no retries left", res(false, false, false, true, false), 1, 11, 9, 0},
      {"goal moved", res(false, false, false, false, true), 1, 11, 10, 12},
      {"nothing", res(false, false, false, false, false), 1, 2, 11, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    make(AIAttitude::WanderLocal, 11, [&](AIControl& a) {
      a.planGoalKind = k.goalKind;
      a.wanderRetries = k.retries;
      a.wanderApproach = 1.0f;
      a.wanderWaitTimer = 0.7f;
      a.targetCell = {390, 299};
    });
    playerAt({4.0, 0.0});
    script.approach = k.result;
    wander();
    EXPECT_EQ(c().aiState, k.state);
    EXPECT_EQ(c().wanderRetries, k.retriesAfter);
    if (k.state == 10) {
      EXPECT_EQ(c().wanderWaitTimer, 0.0f);
      EXPECT_EQ(c().wanderApproach, 3.0f);
    }
  }
}

TEST_F(AIWanderGuard, TravelAsksTheApproachForThePlayerOrTheDigCell) {
  make(AIAttitude::WanderLocal, 11, [](AIControl& a) {
    a.planGoalKind = 1;
    a.wanderApproach = 1.0f;
  });
  playerAt({4.0, 1.0});
  wander();
  make(AIAttitude::WanderLocal, 11, [](AIControl& a) {
    a.planGoalKind = 2;
    a.targetCell = {390, 299};
  });
  playerAt({4.0, 1.0}, false);
  wander();
  make(AIAttitude::WanderLocal, 11, [](AIControl& a) { a.planGoalKind = 0; });
  wander();

  ASSERT_EQ(script.approachRequests.size(), 3u);
  const ApproachRequest& player = script.approachRequests[0];
  EXPECT_TRUE(player.hasTarget);
  EXPECT_TRUE(player.checkReach);
  EXPECT_EQ(player.target, kHome + V(4.0, 1.0));
  EXPECT_EQ(player.reach, 1.0f);
  EXPECT_EQ(player.origin, kHome);
  EXPECT_EQ(player.maxDx, 30.0);
  EXPECT_EQ(player.maxDy, 20.0);
  const ApproachRequest& dig = script.approachRequests[1];
  EXPECT_TRUE(dig.hasTarget);
  EXPECT_TRUE(dig.checkReach);
  EXPECT_EQ(dig.target, V(390.5, 299.5));
  EXPECT_EQ(dig.reach, 3.0f);
  const ApproachRequest& unseen = script.approachRequests[2];
  EXPECT_FALSE(unseen.hasTarget);
  EXPECT_FALSE(unseen.checkReach);
  EXPECT_EQ(unseen.target, V(0.0, 0.0));
}

TEST_F(AIWanderGuard, HeardNoiseInterruptsTravelAndIsForgottenEachFrame) {
  make(AIAttitude::WanderLocal, 11, [](AIControl& a) {
    a.heardNoise = true;
    a.wanderApproach = 1.0f;
    a.wanderWaitTimer = 0.4f;
  });
  pressAll();
  wander();
  EXPECT_EQ(c().aiState, 10);
  EXPECT_FALSE(anyButton());
  EXPECT_EQ(c().wanderWaitTimer, 0.0f);
  EXPECT_EQ(c().wanderApproach, 3.0f);
  EXPECT_FALSE(c().heardNoise);
  EXPECT_TRUE(script.approachRequests.empty());

  // Idle: it may stretch, but stays idle; the flag is gone after the frame.
  make(AIAttitude::WanderLocal, 9, [](AIControl& a) { a.wanderIdleTimer = 100.0f; });
  int stretches = 0;
  for (int i = 0; i < 200; ++i) {
    clearTweens();
    c().heardNoise = true;
    wander();
    stretches += stretched() ? 1 : 0;
    ASSERT_FALSE(c().heardNoise);
  }
  EXPECT_EQ(c().aiState, 9);
  EXPECT_GT(stretches, 10);
  EXPECT_LT(stretches, 60);
}

TEST_F(AIWanderGuard, FightSpendsTheSharedAttackBudget) {
  auto res = [](bool attack, bool blocked, bool lost, bool far, bool jump) {
    EngageResult r;
    r.attack = attack;
    r.blocked = blocked;
    r.lost = lost;
    r.far = far;
    r.jumpAttack = jump;
    return r;
  };
  make(AIAttitude::WanderLocal, 3);
  script.engagePlayer = res(true, false, false, false, true);
  ai().mAttackBudget = 0.0;
  wander();
  EXPECT_TRUE(c().requestAction);
  EXPECT_TRUE(c().pressJump);
  EXPECT_DOUBLE_EQ(ai().mAttackBudget, 0.4);
  c().requestAction = c().pressJump = false;
  ai().mAttackBudget = 0.99;
  wander();
  EXPECT_TRUE(c().requestAction);
  EXPECT_DOUBLE_EQ(ai().mAttackBudget, 1.39);
  c().requestAction = false;
  wander();  // over budget: no attack this frame
  EXPECT_FALSE(c().requestAction);
  EXPECT_EQ(c().aiState, 3);

  struct Case {
    const char* name;
    EngageResult result;
    int state;
    float wait;
    float approach;
  };
  const Case cases[] = {
      {"lost", res(false, true, true, true, false), 9, 0.6f, 2.0f},
      {"far", res(false, true, false, true, false), 10, 0.0f, 3.0f},
      {"blocked", res(false, true, false, false, false), 10, 0.2f, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    make(AIAttitude::WanderLocal, 3, [](AIControl& a) {
      a.wanderWaitTimer = 0.6f;
      a.wanderApproach = 2.0f;
      a.wanderRetries = 5;
      a.disturbed = true;  // a hit does not break off a fight
    });
    pressAll();
    script.engagePlayer = k.result;
    wander();
    EXPECT_EQ(c().aiState, k.state);
    EXPECT_FALSE(anyButton());
    EXPECT_FLOAT_EQ(c().wanderWaitTimer, k.wait);
    EXPECT_FLOAT_EQ(c().wanderApproach, k.approach);
    if (k.state == 9) {
      EXPECT_EQ(c().wanderRetries, 0);
    }
  }
}

TEST_F(AIWanderGuard, DigEngagesItsBlockUntilItIsGoneOrFiveSecondsHavePassed) {
  make(AIAttitude::WanderLocal, 4, [](AIControl& a) {
    a.targetCell = {390, 299};  // floor stone
    a.disturbed = true;         // nor a dig
  });
  script.engage = EngageResult();
  script.engage->attack = true;
  wander();
  EXPECT_TRUE(c().requestAttack);
  EXPECT_FALSE(c().requestAction);
  ASSERT_EQ(script.engageRequests.size(), 1u);
  const EngageRequest& r = script.engageRequests[0];
  EXPECT_TRUE(r.targetKnown);
  EXPECT_EQ(r.target, V(390.5, 299.5));
  EXPECT_TRUE(r.checkBox);
  EXPECT_TRUE(r.pressOn);
  EXPECT_EQ(r.targetKind, 1);

  // Five seconds at most.
  script.engage = EngageResult();
  c().digTimer = 0.0f;
  int frames = 0;
  while (c().aiState == 4 && frames < 200) {
    wander(0.1);
    ++frames;
  }
  EXPECT_EQ(c().aiState, 10);
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 51);
  EXPECT_EQ(c().wanderApproach, 1.0f);
  EXPECT_EQ(c().wanderWaitTimer, 0.0f);

  // A block that is gone ends it at once.
  make(AIAttitude::WanderLocal, 4, [](AIControl& a) { a.targetCell = {390, 305}; });
  script.engageRequests.clear();
  wander();
  EXPECT_EQ(c().aiState, 10);
  EXPECT_TRUE(script.engageRequests.empty());

  // The other results.
  struct Case {
    bool lost;
    bool far;
    bool blocked;
    int state;
    float wait;
  };
  for (const Case& k : {Case{true, true, true, 9, 0.5f}, Case{false, true, true, 10, 0.0f},
                        Case{false, false, true, 10, 0.2f}}) {
    make(AIAttitude::WanderLocal, 4, [](AIControl& a) {
      a.targetCell = {390, 299};
      a.wanderWaitTimer = 0.5f;
    });
    script.engage = EngageResult();
    script.engage->lost = k.lost;
    script.engage->far = k.far;
    script.engage->blocked = k.blocked;
    wander();
    EXPECT_EQ(c().aiState, k.state);
    EXPECT_FLOAT_EQ(c().wanderWaitTimer, k.wait);
    if (k.state == 10) {
      EXPECT_EQ(c().wanderApproach, 1.0f);
    }
  }
}

TEST_F(AIWanderGuard, EnteringTheDigOrTheIdleResetsTheirFields) {
  make(AIAttitude::WanderLocal, 11, [](AIControl& a) {
    a.planGoalKind = 2;
    a.targetCell = {390, 299};
    a.digTimer = 3.0f;
    a.attackTimer = 0.5f;
  });
  c().plan.push_back(AIAction());
  c().planIndex = 0;
  script.approach = ApproachResult();
  script.approach->near = true;
  wander();
  EXPECT_EQ(c().aiState, 4);
  EXPECT_EQ(c().digTimer, 0.0f);
  EXPECT_EQ(c().attackTimer, 0.0f);
  EXPECT_TRUE(c().plan.empty());
  EXPECT_EQ(c().planIndex, -1);

  make(AIAttitude::WanderLocal, 11, [](AIControl& a) {
    a.engaged = true;
    a.wanderRetries = 6;
    a.moveSpeed = 0.5;
  });
  script.approach = ApproachResult();
  script.approach->outside = true;
  wander();
  EXPECT_EQ(c().aiState, 9);
  EXPECT_FALSE(c().engaged);
  EXPECT_EQ(c().wanderRetries, 0);
  EXPECT_EQ(c().moveSpeed, 1.0);
  EXPECT_GE(c().wanderIdleTimer, 0.1f);
  EXPECT_LE(c().wanderIdleTimer, 0.5f);
}

// ---- startle ----

TEST_F(AIWanderGuard, AHitStartlesAWandererExceptWhileItFightsOrDigs) {
  for (const int state : {9, 11, 12, 3, 4}) {
    SCOPED_TRACE(::testing::Message() << "state " << state);
    make(AIAttitude::WanderLocal, state, [](AIControl& a) {
      a.disturbed = true;
      a.wanderIdleTimer = 5.0f;
      a.specialWindUp = 5.0f;
      a.targetCell = {390, 299};
    });
    pressAll();
    script.engagePlayer = EngageResult();
    script.engage = EngageResult();
    script.approach = ApproachResult();
    wander();
    const bool startles = state != 3 && state != 4;
    EXPECT_EQ(c().aiState, startles ? 2 : state);
    if (!startles) continue;
    EXPECT_FLOAT_EQ(c().startleTimer, 0.4f);
    EXPECT_FALSE(anyButton());

    // Travelling again after 0.4 s.
    c().disturbed = false;
    int frames = 0;
    while (c().aiState == 2 && frames < 20) {
      wander(0.05);
      ++frames;
    }
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 9);
    EXPECT_EQ(c().aiState, 11);
    EXPECT_FLOAT_EQ(c().wanderWaitTimer, 0.1f);
    EXPECT_FLOAT_EQ(c().planCheckTimer, -0.1f);
  }
}

TEST_F(AIWanderGuard, AHitStartlesAGuardOnPostChasingOrReturning) {
  for (const int state : {5, 7, 8}) {
    SCOPED_TRACE(::testing::Message() << "state " << state);
    make(AIAttitude::Guard, state, [](AIControl& a) {
      a.disturbed = true;
      a.guardLookTimer = 5.0f;
      a.guardReturning = true;
      a.chaseRange = {10.0, 4.0};
      a.quickReturn = true;
    });
    pressAll();
    guard();
    EXPECT_EQ(c().aiState, 2);
    EXPECT_FLOAT_EQ(c().startleTimer, 0.2f);
    EXPECT_FALSE(anyButton());
    EXPECT_TRUE(script.approachRequests.empty());

    // After 0.2 s: no player in sight, back to the post.
    c().disturbed = false;
    playerAt({3.0, 0.0}, false);
    int frames = 0;
    while (c().aiState == 2 && frames < 20) {
      guard(0.05);
      ++frames;
    }
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 5);
    EXPECT_EQ(c().aiState, 8);
    EXPECT_FALSE(c().guardReturning);
    EXPECT_FLOAT_EQ(c().guardWaitTimer, 0.5f);
  }
}

// ---- special attacks ----

TEST_F(AIWanderGuard, SpecialAttackIsTriedOnlyWhenArmedAndDue) {
  struct Case {
    const char* name;
    int style;
    bool armed;
    float cooldown;
    bool tried;
  };
  const Case cases[] = {
      {"style 1", 1, true, 0.0f, true},         {"style 3", 3, true, 0.0f, true},
      {"cooling down", 1, true, 0.1f, false},   {"not armed", 1, false, 0.0f, false},
      {"no special", 0, true, 0.0f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // No plan to the visible player: styles 1 and 3 always try.
    make(AIAttitude::WanderLocal, 10, [&](AIControl& a) {
      a.specialStyle = k.style;
      a.specialArmed = k.armed;
      a.specialCooldown = k.cooldown;
    });
    playerAt({5.0, 0.0});
    script.plan = false;
    script.special = true;
    script.specialCalls = 0;
    pressAll();
    wander(0.05);
    EXPECT_EQ(script.specialCalls, k.tried ? 1 : 0);
    EXPECT_EQ(c().aiState, k.tried ? 12 : 10);
    EXPECT_FALSE(anyButton());
  }

  // A special attack that does not start: the long wait.
  make(AIAttitude::WanderLocal, 10, [](AIControl& a) {
    a.specialStyle = 1;
    a.specialArmed = true;
  });
  script.special = false;
  wander();
  EXPECT_EQ(c().aiState, 10);
  EXPECT_GE(c().wanderWaitTimer, 1.2f);
}

TEST_F(AIWanderGuard, TravellingBlinkerDrawsOrCoolsDownByItsDistanceToTheGoal) {
  struct Case {
    int style;
    double distance;
    bool eligible;
  };
  for (const Case& k : {Case{1, 7.0, true}, Case{1, 6.0, false}, Case{3, 8.0, true}, Case{3, 12.0, false},
                        Case{3, 5.0, false}, Case{2, 8.0, false}}) {
    SCOPED_TRACE(::testing::Message() << "style " << k.style << " distance " << k.distance);
    int tried = 0;
    int cooled = 0;
    make(AIAttitude::WanderLocal, 11, [&](AIControl& a) { a.specialStyle = k.style; });
    script.special = false;
    for (int trial = 0; trial < 100; ++trial) {
      c().aiState = 11;
      c().planGoalKind = 1;
      c().planGoal = kHome + V(k.distance, 0.0);
      c().specialCooldown = 0.0f;
      script.specialCalls = 0;
      wander(0.0);
      tried += script.specialCalls;
      if (c().specialCooldown > 0.0f) {
        ++cooled;
        const float lo = k.style == 1 ? 1.0f : 3.0f;
        EXPECT_GE(c().specialCooldown, lo);
        EXPECT_LE(c().specialCooldown, lo + (k.style == 1 ? 1.0f : 2.0f));
      }
    }
    if (k.eligible) {
      EXPECT_EQ(tried + cooled, 100);
      EXPECT_GT(tried, 0);
      EXPECT_LT(tried, 35);
    } else {
      EXPECT_EQ(tried + cooled, 0);
    }
  }
}

// What the emitters at a point look like: render type, life and colour of each.
std::vector<std::string> BlinkBurstLooksAt(sf::Vector2<double> at) {
  std::vector<std::string> looks;
  EntitySystem& entities = *gCore->entitySystem;
  for (ParticleEmitter& pe : entities.getComponentArray<ParticleEmitter>()) {
    if (entities.isMarkedForRemoval(pe.entityId)) continue;
    const sf::Vector2<double> p = entities.getEntity(pe.entityId).position;
    if (std::abs(p.x - at.x) > 1e-6 || std::abs(p.y - at.y) > 1e-6) continue;
    std::ostringstream out;
    out << pe.particleRenderType << " " << pe.lifeMean << " " << pe.rgbaFunction[0].first[0] << " "
        << pe.rgbaFunction[0].first[1];
    looks.push_back(out.str());
  }
  return looks;
}

TEST_F(AIWanderGuard, BlinkFiresThenMovesTheAIToAFreeSpotNearItsTarget) {
  struct Case {
    int style;
    int voice;
    std::vector<EntityID> (*burst)(sf::Vector2<double>);
  };
  // The bursts of each teleport kind, once to compare with.
  int reference = 0;
  auto looksOf = [&](std::vector<EntityID> (*burst)(sf::Vector2<double>)) {
    const sf::Vector2<double> at(10.0, 10.0 + 10.0 * ++reference);
    burst(at);
    return BlinkBurstLooksAt(at);
  };
  for (const Case& k : {Case{1, 0, &SpawnPuff}, Case{1, 2, &SpawnFaintFireBurst}, Case{3, 0, &SpawnPoisonBurst}}) {
    const int style = k.style;
    SCOPED_TRACE(::testing::Message() << "style " << style << " voice " << k.voice);
    // The bursts of the case before are on their way out.
    for (ParticleEmitter& pe : gCore->entitySystem->getComponentArray<ParticleEmitter>()) {
      gCore->entitySystem->removeEntity(pe.entityId, 3);
    }
    const std::vector<std::string> expectedBurst = looksOf(k.burst);
    ASSERT_FALSE(expectedBurst.empty());
    sf::Vector2i askedCentre;
    int askedHeight = 0;
    int askedSize = 0;
    SetSpawnSpotSearchesForTests(
        [&](Random&, sf::Vector2<int> centre, const sf::IntRect&, int height, int size) {
          askedCentre = centre;
          askedHeight = height;
          askedSize = size;
          SpawnSpot spot;
          spot.found = true;
          spot.position = {401.0, 300.0};
          return spot;
        },
        nullptr);
    make(AIAttitude::WanderLocal, 10, [&](AIControl& a) {
      a.specialStyle = style;
      a.specialArmed = true;
      a.specialTargetCell = {400, 301};
    });
    h().hurtVoice = k.voice;
    playerAt({5.0, 0.0});
    script.plan = false;
    script.special = true;
    sounds.clear();
    clearTweens();
    wander();  // into state 12: a stretch, no wind-up
    ASSERT_EQ(c().aiState, 12);
    EXPECT_TRUE(stretched());
    EXPECT_EQ(c().specialWindUp, 0.0f);
    PostedEvents<EvSetPosition>(ai());

    wander(0.05);  // fires
    EXPECT_TRUE(c().specialFired);
    EXPECT_FLOAT_EQ(c().specialRecovery, 0.5f);
    // The burst of the departure, 1.5 blocks above the AI.
    EXPECT_EQ(BlinkBurstLooksAt(GetEntity(self).position + sf::Vector2<double>(0.0, 1.5)), expectedBurst);
    EXPECT_EQ(countSounds(118), 1);
    std::vector<EvSetPosition> moves;
    int frames = 0;
    while (c().aiState == 12 && frames < 40) {
      wander(0.05);
      ++frames;
      const std::vector<EvSetPosition> now = PostedEvents<EvSetPosition>(ai());
      moves.insert(moves.end(), now.begin(), now.end());
      if (!now.empty()) {
        EXPECT_NEAR(frames * 0.05, 0.25, 0.051);
      }
    }
    ASSERT_EQ(moves.size(), 1u);  // once
    EXPECT_EQ(moves[0].entity, self);
    EXPECT_EQ(moves[0].x, 401.0);
    EXPECT_EQ(moves[0].y, 300.0);
    EXPECT_TRUE(moves[0].instant);
    // The burst of the arrival, 1.5 blocks above the spot.
    EXPECT_EQ(BlinkBurstLooksAt({401.0, 301.5}), expectedBurst);
    EXPECT_TRUE(BlinkBurstLooksAt({401.0, 300.0}).empty());
    EXPECT_EQ(askedCentre, sf::Vector2i(400, 301));
    EXPECT_EQ(askedHeight, 3);
    EXPECT_EQ(askedSize, 4);
    EXPECT_EQ(countSounds(118), 2);
    EXPECT_EQ(sounds.back().x, 401.0);
    EXPECT_NEAR(frames * 0.05, 0.5, 0.051);
    EXPECT_EQ(c().aiState, 10);
    EXPECT_EQ(c().wanderWaitTimer, 0.0f);
  }

  // No free spot: the AI stays where it is.
  SetSpawnSpotSearchesForTests([](Random&, sf::Vector2<int>, const sf::IntRect&, int, int) { return SpawnSpot(); },
                               nullptr);
  make(AIAttitude::WanderLocal, 12, [](AIControl& a) {
    a.specialStyle = 1;
    a.specialFired = true;
    a.specialRecovery = 1.0f;
    a.specialEffectTimer = 0.01f;
  });
  sounds.clear();
  wander(0.05);
  EXPECT_TRUE(PostedEvents<EvSetPosition>(ai()).empty());
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(c().specialEffectTimer, 99.0f);
}

TEST_F(AIWanderGuard, CaveInMinesTheBlocksAroundAnOverhangNearThePlayerEveryQuarterSecond) {
  // An upside-down ramp above the player, with stone, a hard block and an
  // indestructible one around it.
  Block overhang(ramp);
  overhang.flipV = true;
  world->setBlock(402, 303, overhang);
  draw(401, 304, {"###"});
  world->setBlock(401, 303, Block(stone));
  world->setBlock(401, 302, Block(hardrock));
  world->setBlock(403, 302, Block(bedrock));
  make(AIAttitude::WanderLocal, 10, [](AIControl& a) {
    a.specialStyle = 2;
    a.specialArmed = true;
  });
  playerAt({15.5, 0.0});  // (400, 300)
  script.plan = false;
  script.special = true;
  // Style 2 tries with probability 0.5.
  for (int i = 0; i < 50 && c().aiState == 10; ++i) {
    c().wanderWaitTimer = 0.0f;
    c().specialCooldown = 0.0f;
    wander(0.0);
  }
  ASSERT_EQ(c().aiState, 12);
  EXPECT_GE(c().specialWindUp, 0.2f);
  EXPECT_LE(c().specialWindUp, 0.5f);
  PostedEvents<EvMineBlock>(ai());

  sounds.clear();
  c().specialWindUp = 0.01f;
  wander(0.05);  // fires
  EXPECT_FLOAT_EQ(c().specialRecovery, 2.0f);
  EXPECT_EQ(countSounds(117), 1);
  const std::vector<EvFxTriggerMeleeCameraShake> shakes = PostedEvents<EvFxTriggerMeleeCameraShake>(ai());
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0].strength, 2.0f);
  EXPECT_EQ(shakes[0].falloff, 0.04f);

  std::vector<int> ticks;
  double t = 0.0;
  while (c().aiState == 12 && t < 5.0) {
    wander(0.05);
    t += 0.05;
    const std::vector<EvMineBlock> mined = PostedEvents<EvMineBlock>(ai());
    if (mined.empty()) continue;
    ticks.push_back(static_cast<int>(std::lround(t / 0.05)));
    ASSERT_EQ(mined.size(), 5u);  // the ramp and four stones, not the hard or the fixed block
    for (const EvMineBlock& m : mined) {
      EXPECT_EQ(m.entity, InvalidID);
      EXPECT_GE(m.x, 401u);
      EXPECT_LE(m.x, 403u);
      EXPECT_GE(m.y, 302u);
      EXPECT_LE(m.y, 304u);
      EXPECT_FALSE(m.wall);
      EXPECT_EQ(m.miningType, MiningType::Smash);
      EXPECT_EQ(m.miningLevel, 2);
      EXPECT_FALSE(m.crumble);
      EXPECT_EQ(m.indexInChain, 0);
      EXPECT_EQ(m.damage, 16.0);
      EXPECT_FALSE(m.x == 401u && m.y == 302u);
      EXPECT_FALSE(m.x == 403u && m.y == 302u);
    }
  }
  EXPECT_EQ(c().aiState, 10);
  EXPECT_NEAR(t, 2.0, 0.051);
  ASSERT_GE(ticks.size(), 6u);
  ASSERT_LE(ticks.size(), 8u);
  EXPECT_LE(ticks[0], 6);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], 5);
    EXPECT_LE(ticks[i] - ticks[i - 1], 6);
  }
}

TEST_F(AIWanderGuard, CaveInWithNothingToBringDownPostsNothing) {
  make(AIAttitude::WanderLocal, 12, [](AIControl& a) {
    a.specialStyle = 2;
    a.specialFired = true;
    a.specialRecovery = 1.0f;
    a.specialEffectTimer = 0.01f;
  });
  playerAt({0.0, 20.0});  // open air all around
  wander(0.05);
  EXPECT_TRUE(PostedEvents<EvMineBlock>(ai()).empty());
  EXPECT_FLOAT_EQ(c().specialEffectTimer, 0.25f);
}

TEST_F(AIWanderGuard, StartleDuringASpecialAttackYieldsToTheEndOfItsRecovery) {
  make(AIAttitude::WanderLocal, 12, [](AIControl& a) {
    a.specialStyle = 1;
    a.specialFired = true;
    a.specialRecovery = 0.04f;
    a.specialEffectTimer = 99.0f;
    a.disturbed = true;
  });
  wander(0.05);
  EXPECT_EQ(c().aiState, 10);
}

// ---- standing on a fixed entity ----

TEST_F(AIWanderGuard, DropTimerPressesDownOnceItRunsOutWhileStanding) {
  make(AIAttitude::WanderLocal, 9, [](AIControl& a) {
    a.dropTimer = 0.2f;
    a.wanderIdleTimer = 0.01f;
    a.heardNoise = true;
  });
  h().standing = true;
  wander(0.15);
  EXPECT_FALSE(c().pressDown);
  EXPECT_EQ(c().aiState, 10);  // the machine ran
  c().aiState = 9;
  c().wanderIdleTimer = 0.01f;
  c().heardNoise = true;
  wander(0.15);
  EXPECT_EQ(c().dropTimer, 0.0f);
  EXPECT_TRUE(c().pressDown);
  EXPECT_EQ(c().aiState, 9);  // the frame ended there
  EXPECT_TRUE(c().heardNoise);

  h().standing = false;
  c().dropTimer = 0.2f;
  c().pressDown = false;
  wander(0.05);
  EXPECT_EQ(c().dropTimer, 0.0f);
  EXPECT_FALSE(c().pressDown);
}

// ---- guard ----

TEST_F(AIWanderGuard, GuardOnPostWatchesItsBox) {
  struct Case {
    V offset;
    bool visible;
    bool noticed;
  };
  const Case cases[] = {
      {{5.0, 0.0}, true, true},   {{-5.5, 0.0}, true, false}, {{0.0, -2.0}, true, true},
      {{0.0, -2.5}, true, false}, {{0.0, 5.0}, true, true},   {{0.0, 5.5}, true, false},
      {{1.0, 0.0}, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << k.offset.x << ", " << k.offset.y);
    make(AIAttitude::Guard, 5, [](AIControl& a) {
      a.watchRange = {5.0, 2.0};
      a.guardApproach = 1.0f;
      a.guardLookTimer = 0.01f;
    });
    playerAt(k.offset, k.visible);
    guard(0.05);
    EXPECT_EQ(c().aiState, k.noticed ? 6 : 5);
    if (k.noticed) {
      EXPECT_FLOAT_EQ(c().guardWaitTimer, 0.2f);
      EXPECT_EQ(c().guardApproach, 3.0f);
      EXPECT_EQ(h().aimTarget, kHome + k.offset);
    } else {
      EXPECT_GE(c().guardLookTimer, 0.25f);
      EXPECT_LE(c().guardLookTimer, 0.35f);
    }
  }

  // While the look timer runs nothing is noticed.
  make(AIAttitude::Guard, 5, [](AIControl& a) {
    a.watchRange = {5.0, 2.0};
    a.guardLookTimer = 0.2f;
  });
  playerAt({1.0, 0.0});
  guard(0.05);
  EXPECT_EQ(c().aiState, 5);
  EXPECT_FLOAT_EQ(c().guardLookTimer, 0.15f);
}

TEST_F(AIWanderGuard, GuardOnPostLooksAroundNowAndThen) {
  make(AIAttitude::Guard, 5);
  playerAt({0.0, 0.0}, false);
  int looksBack = 0;
  for (int i = 0; i < 200; ++i) {
    h().aimTarget = {0.0, 0.0};
    h().facingRight = static_cast<std::uint32_t>(i % 2);
    c().guardLookTimer = 0.0f;
    guard(0.05);
    if (h().aimTarget == V(0.0, 0.0)) continue;
    ++looksBack;
    EXPECT_EQ(h().aimTarget, kHome + V(h().facingRight != 0 ? -6.0 : 6.0, 0.0));
  }
  EXPECT_GT(looksBack, 15);
  EXPECT_LT(looksBack, 70);
}

TEST_F(AIWanderGuard, StartledGuardChasesOnlyInsideItsChaseBox) {
  struct Case {
    V offset;
    bool chases;
  };
  for (const Case& k : {Case{{10.0, 0.0}, true}, Case{{-10.5, 0.0}, false}, Case{{0.0, -4.0}, true},
                        Case{{0.0, -4.5}, false}, Case{{0.0, 7.0}, true}, Case{{0.0, 7.5}, false}}) {
    SCOPED_TRACE(::testing::Message() << "offset " << k.offset.x << ", " << k.offset.y);
    make(AIAttitude::Guard, 2, [](AIControl& a) {
      a.chaseRange = {10.0, 4.0};
      a.watchRange = {1.0, 1.0};
      a.startleTimer = 0.01f;
      a.guardRetries = 4;
    });
    playerAt(k.offset);
    pressAll();
    guard(0.05);
    EXPECT_EQ(c().aiState, k.chases ? 6 : 8);
    EXPECT_FALSE(anyButton());
    if (k.chases) {
      EXPECT_FLOAT_EQ(c().guardWaitTimer, 0.1f);
    } else {
      EXPECT_EQ(c().guardRetries, 0);
      EXPECT_GE(c().guardWaitTimer, 2.0f);  // not a quick returner
      EXPECT_LE(c().guardWaitTimer, 5.0f);
    }
  }
}

TEST_F(AIWanderGuard, GuardPlansItsChaseWithRetriesThenGivesUp) {
  make(AIAttitude::Guard, 6, [](AIControl& a) { a.guardRetries = 2; });
  playerAt({6.0, 0.0});
  script.plan = true;
  guard(0.05);
  EXPECT_EQ(c().aiState, 7);
  EXPECT_EQ(c().planGoalKind, 1);
  EXPECT_FLOAT_EQ(c().planCheckTimer, -0.1f);
  EXPECT_FLOAT_EQ(c().goalCheckTimer, 1.0f);
  ASSERT_EQ(script.planRequests.size(), 1u);
  EXPECT_EQ(script.planRequests[0].goalColumns, 7);
  EXPECT_EQ(script.planRequests[0].goalRows, 4);
  EXPECT_DOUBLE_EQ(script.planRequests[0].holdTimeNoise, 0.1);

  // At the goal already: the fight.
  make(AIAttitude::Guard, 6);
  script.planSteps = 0;
  guard(0.05);
  EXPECT_EQ(c().aiState, 3);

  // Failures: eleven more tries, each after 0.15 to 0.25 s, then the return.
  make(AIAttitude::Guard, 6, [](AIControl& a) { a.planGoalKind = 1; });
  script.plan = false;
  script.planRequests.clear();
  for (int i = 1; i <= 11; ++i) {
    c().guardWaitTimer = 0.0f;
    guard(0.05);
    ASSERT_EQ(c().aiState, 6);
    EXPECT_EQ(c().guardRetries, i);
    EXPECT_GE(c().guardWaitTimer, 0.15f);
    EXPECT_LE(c().guardWaitTimer, 0.25f);
  }
  EXPECT_EQ(c().planGoalKind, 0);
  c().guardWaitTimer = 0.0f;
  guard(0.05);
  EXPECT_EQ(c().aiState, 8);
  EXPECT_EQ(script.planRequests.size(), 12u);

  // Without a visible player it does not plan; off its feet it does not try.
  make(AIAttitude::Guard, 6);
  playerAt({6.0, 0.0}, false);
  script.planRequests.clear();
  guard(0.05);
  EXPECT_TRUE(script.planRequests.empty());
  EXPECT_EQ(c().guardRetries, 1);
  body().onGround = false;
  c().guardWaitTimer = 0.0f;
  guard(0.05);
  EXPECT_EQ(c().guardRetries, 1);
}

TEST_F(AIWanderGuard, GuardChaseFollowsTheApproachResult) {
  struct Case {
    const char* name;
    bool near, outside, finished, failed, moved;
    int retries;
    int state;
  };
  const Case cases[] = {
      {"near", true, true, true, true, true, 0, 3},
      {"outside", false, true, true, true, true, 0, 8},
      {"finished", false, false, true, true, true, 0, 6},
      {"failed, retries left", false, false, false, true, true, 10, 6},
      {"failed, no retries left", false, false, false, true, false, 11, 5},
      {"goal moved", false, false, false, false, true, 11, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    make(AIAttitude::Guard, 7, [&](AIControl& a) {
      a.guardRetries = k.retries;
      a.guardPost = {370.5, 300.0};
      a.chaseRange = {12.0, 5.0};
      a.planGoalKind = 1;
      a.guardApproach = 2.0f;
    });
    playerAt({3.0, 0.0});
    script.approach = ApproachResult();
    script.approach->near = k.near;
    script.approach->outside = k.outside;
    script.approach->finished = k.finished;
    script.approach->failed = k.failed;
    script.approach->goalMoved = k.moved;
    script.approachRequests.clear();
    guard(0.05);
    EXPECT_EQ(c().aiState, k.state);
    if (std::string(k.name) == "finished") {
      EXPECT_FLOAT_EQ(c().guardWaitTimer, 0.25f);
    }
    if (std::string(k.name) == "failed, no retries left") {
      EXPECT_EQ(c().guardPost, kHome);
    }
    if (std::string(k.name) == "failed, retries left") {
      EXPECT_EQ(c().guardRetries, 11);
    }
    ASSERT_EQ(script.approachRequests.size(), 1u);
    const ApproachRequest& r = script.approachRequests[0];
    EXPECT_TRUE(r.hasTarget);
    EXPECT_TRUE(r.checkReach);
    EXPECT_EQ(r.target, kHome + V(3.0, 0.0));
    EXPECT_EQ(r.reach, 2.0f);
    EXPECT_EQ(r.origin, V(370.5, 300.0));
    EXPECT_EQ(r.maxDx, 12.0);
    EXPECT_EQ(r.maxDy, 5.0);
  }
}

TEST_F(AIWanderGuard, GuardFightAttacksWithoutBudgetOrJump) {
  make(AIAttitude::Guard, 3);
  script.engagePlayer = EngageResult();
  script.engagePlayer->attack = true;
  script.engagePlayer->jumpAttack = true;
  script.engagePlayer->lost = true;
  ai().mAttackBudget = 5.0;
  guard(0.05);
  EXPECT_TRUE(c().requestAction);
  EXPECT_FALSE(c().pressJump);
  EXPECT_EQ(c().aiState, 3);
  EXPECT_EQ(ai().mAttackBudget, 5.0);

  struct Case {
    bool lost, far, blocked;
    int state;
    float approach;
  };
  for (const Case& k : {Case{true, true, true, 8, 2.0f}, Case{false, true, true, 6, 3.0f},
                        Case{false, false, true, 6, 1.0f}}) {
    make(AIAttitude::Guard, 3, [](AIControl& a) {
      a.guardApproach = 2.0f;
      a.guardRetries = 3;
    });
    script.engagePlayer = EngageResult();
    script.engagePlayer->lost = k.lost;
    script.engagePlayer->far = k.far;
    script.engagePlayer->blocked = k.blocked;
    guard(0.05);
    EXPECT_EQ(c().aiState, k.state);
    EXPECT_EQ(c().guardApproach, k.approach);
    if (k.state == 6) {
      EXPECT_FLOAT_EQ(c().guardWaitTimer, 0.2f);
    }
    if (k.blocked && !k.far) {
      EXPECT_EQ(c().guardRetries, 0);
    }
  }
}

TEST_F(AIWanderGuard, GuardWhosePostIsOutOfReachAdoptsWhereItStands) {
  // The real planner: a post beyond any plan's reach.
  LogCapture log;
  make(AIAttitude::Guard, 8, [](AIControl& a) {
    a.guardPost = {450.5, 300.0};
    a.quickReturn = true;
  });
  rebuildGrid();  // the AI stands on the grid's floor, not in mid-air
  for (int failure = 1; failure <= 11; ++failure) {
    c().guardWaitTimer = 0.0f;
    guard(0.05);
    ASSERT_EQ(c().aiState, 8);
    EXPECT_EQ(c().guardRetries, failure);
    EXPECT_FLOAT_EQ(c().guardWaitTimer, 0.1f);
  }
  EXPECT_FALSE(log.contains("Changed guard post"));
  c().guardWaitTimer = 0.0f;
  guard(0.05);
  EXPECT_EQ(c().aiState, 5);
  EXPECT_EQ(c().guardPost, kHome);
  EXPECT_EQ(log.count("Changed guard post"), 1);
  EXPECT_EQ(c().guardRetries, 0);
  EXPECT_GE(c().guardLookTimer, 0.1f);
  EXPECT_LE(c().guardLookTimer, 0.3f);

  // A slow returner waits 0.25 to 0.5 s between attempts.
  make(AIAttitude::Guard, 8, [](AIControl& a) { a.guardPost = {450.5, 300.0}; });
  guard(0.05);
  EXPECT_EQ(c().guardRetries, 1);
  EXPECT_GE(c().guardWaitTimer, 0.25f);
  EXPECT_LE(c().guardWaitTimer, 0.5f);
}

TEST_F(AIWanderGuard, GuardReturnsAlongItsPlanAndRetriesWhenItFails) {
  make(AIAttitude::Guard, 8, [](AIControl& a) { a.guardPost = {378.5, 300.0}; });
  script.plan = true;
  guard(0.05);
  EXPECT_TRUE(c().guardReturning);
  EXPECT_EQ(c().planGoalKind, 0);
  ASSERT_EQ(script.planRequests.size(), 1u);
  EXPECT_EQ(script.planTargets[0], V(378.5, 300.0));
  EXPECT_EQ(script.planRequests[0].goalColumns, 1);
  EXPECT_EQ(script.planRequests[0].goalRows, 1);

  // A failed step: a stretch and another go, eleven times; then the post moves.
  LogCapture log;
  script.follow = PlanStatus();
  script.follow->failed = true;
  for (int i = 1; i <= 11; ++i) {
    clearTweens();
    guard(0.05);
    ASSERT_EQ(c().aiState, 8);
    EXPECT_EQ(c().guardRetries, i);
    EXPECT_TRUE(stretched());
  }
  guard(0.05);
  EXPECT_EQ(c().aiState, 5);
  EXPECT_EQ(c().guardPost, kHome);
  EXPECT_EQ(log.count("Changed guard post"), 1);

  // Finished: on post again.
  make(AIAttitude::Guard, 8, [](AIControl& a) { a.guardReturning = true; });
  script.follow = PlanStatus();
  script.follow->finished = true;
  guard(0.05);
  EXPECT_EQ(c().aiState, 5);

  // Already at the post: it stays where it is.
  make(AIAttitude::Guard, 8, [](AIControl& a) { a.guardPost = {384.7, 300.0}; });
  script.planSteps = 0;
  c().guardWaitTimer = 0.0f;
  guard(0.05);
  EXPECT_EQ(c().aiState, 5);
  EXPECT_EQ(c().guardPost, kHome);
}

// ---- invalid states and attitudes ----

TEST_F(AIWanderGuard, InvalidStatesAndAttitudes) {
  LogCapture log;
  make(AIAttitude::Guard, 9);
  guard();
  guard();
  EXPECT_EQ(log.count("Bad state for guard! 9"), 2);
  EXPECT_EQ(c().aiState, 9);

  make(AIAttitude::WanderLocal, 5);
  pressAll();
  wander();
  EXPECT_EQ(c().aiState, 5);
  EXPECT_TRUE(anyButton());
  EXPECT_FALSE(log.contains("Bad state for wander!"));

  make(AIAttitude::Guard, 5);
  try {
    wander();
    ADD_FAILURE() << "no error";
  } catch (const GameError&) {
    EXPECT_TRUE(log.contains("Check failed: (ai.aiAttitude == AIAttitude::WanderLocal): "));
  }
  make(AIAttitude::WanderLocal, 9);
  try {
    guard();
    ADD_FAILURE() << "no error";
  } catch (const GameError&) {
    EXPECT_TRUE(log.contains("Check failed: (ai.aiAttitude == AIAttitude::Guard): "));
  }
}

// ---- with the real routines ----

class AIWanderGuardLive : public AIWorldTest {
 protected:
  void runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0.0; t < seconds && !done(); t += kFrame) step();
  }
};

TEST_F(AIWanderGuardLive, WandererChasesAVisiblePlayerIntoAFight) {
  makePlayer({392.5, 300.0});
  const EntityID id = makeAI({384.5, 300.0}).id;
  rebuildGrid();
  bool travelled = false;
  runUntil(
      [&] {
        const int state = GetEntity(id).get<AIControl>().aiState;
        travelled = travelled || state == 11;
        return state == 3;
      },
      10.0);
  EXPECT_TRUE(travelled);
  EXPECT_EQ(GetEntity(id).get<AIControl>().aiState, 3);
  EXPECT_LT(std::abs(GetEntity(id).position.x - 392.5), 3.0);
}

TEST_F(AIWanderGuardLive, WandererDigsTowardsAWalledOffPlayer) {
  // A wall from the floor far up, between the AI and the player.
  std::vector<std::string> wall(30, "##");
  draw(389, 329, wall);
  makePlayer({394.5, 300.0});
  const EntityID id = makeAI({384.5, 300.0}).id;
  rebuildGrid();
  runUntil([&] { return GetEntity(id).get<AIControl>().aiState == 4; }, 10.0);
  const AIControl& a = GetEntity(id).get<AIControl>();
  EXPECT_EQ(a.aiState, 4);
  EXPECT_EQ(a.planGoalKind, 2);
  EXPECT_GE(a.targetCell.x, 389);
  EXPECT_LE(a.targetCell.x, 390);
  // A dig lasts at most 5 s.
  runUntil([&] { return GetEntity(id).get<AIControl>().aiState != 4; }, 6.0);
  EXPECT_NE(GetEntity(id).get<AIControl>().aiState, 4);
}

TEST_F(AIWanderGuardLive, GuardChasesAPlayerInItsWatchBoxAndReturnsWhenItLosesSight) {
  makePlayer({390.5, 300.0});
  const EntityID id = makeAI({384.5, 300.0}, [](AIControl& a) {
                        a.aiAttitude = AIAttitude::Guard;
                        a.guardPost = {384.5, 300.0};
                        a.watchRange = {8.0, 4.0};
                        a.chaseRange = {16.0, 6.0};
                        a.quickReturn = true;
                      }).id;
  rebuildGrid();
  bool chased = false;
  runUntil(
      [&] {
        const int state = GetEntity(id).get<AIControl>().aiState;
        chased = chased || state == 7 || state == 3;
        return chased;
      },
      5.0);
  EXPECT_TRUE(chased);

  // The player vanishes from sight: back to the post.
  GetEntity(player).get<Effectable>().spawning = true;
  runUntil([&] { return GetEntity(id).get<AIControl>().aiState == 5; }, 15.0);
  EXPECT_EQ(GetEntity(id).get<AIControl>().aiState, 5);
  EXPECT_LT(std::abs(GetEntity(id).position.x - 384.5), 3.0);
}

}  // namespace
}  // namespace tq::test
