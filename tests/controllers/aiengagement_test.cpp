// Close combat of AI humanoids: the attack ranges by weapon, the flight of a
// hurt AI, how often an AI decides to attack, how engaging a target moves it
// and when it attacks, reports the way blocked, the target far or lost, and
// what approaching a target reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "controllers/support/ai_world.h"
#include "controllers/support/aicontroller_cells.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

// An unarmed AI standing in cell (384, 300) on flat ground, its neighbour
// columns standable; its timers hold off every decision until a test opens
// one.
class AIEngageTest : public AIWorldTest {
 protected:
  void SetUp() override {
    AIWorldTest::SetUp();
    id = makeAI({384.5, 300.0}).id;
    ai().setAttackRanges(control());
    control().moveDecisionTimer = 1.0f;
    control().attackTimer = 1.0f;
    control().checkTimer = 1.0f;
    physics().onGround = true;
    physics().leftEdgeContacts = physics().rightEdgeContacts = 1;
    cells.emplace(ai());
    for (int x = 383; x <= 385; ++x) cells->standable(x, 300);
  }
  void TearDown() override {
    cells.reset();
    AIWorldTest::TearDown();
  }

  Entity& entity() { return GetEntity(id); }
  AIControl& control() { return entity().get<AIControl>(); }
  Humanoid& humanoid() { return entity().get<Humanoid>(); }
  Physics& physics() { return entity().get<Physics>(); }

  EngageRequest towards(sf::Vector2<double> offset, bool pressOn = false) {
    EngageRequest request;
    request.targetKnown = true;
    request.target = entity().position + offset;
    request.pressOn = pressOn;
    return request;
  }
  EngageResult engage(const EngageRequest& request, double dt = kFrame) {
    EngageResult out;
    out.attack = out.blocked = out.lost = out.far = out.jumpAttack = true;  // all must be written
    ai().engage(out, entity(), humanoid(), control(), physics(), request, dt);
    return out;
  }
  // A move decision (and nothing else) is due in this call.
  EngageResult decide(sf::Vector2<double> offset, bool pressOn = false) {
    control().moveDecisionTimer = 0.0f;
    control().attackTimer = 1.0f;
    return engage(towards(offset, pressOn));
  }
  // An attack decision (and no move decision) is due in this call.
  EngageResult attackDecision(sf::Vector2<double> offset, bool pressOn = false) {
    control().moveDecisionTimer = 1.0f;
    control().attackTimer = 0.0f;
    return engage(towards(offset, pressOn));
  }
  EntityID makeDoor(bool open) {
    Entity& door = makeEntity("door", {385.5, 300.0});
    Interactive interactive;
    interactive.kind = 1;
    interactive.open = open;
    door.add(interactive);
    return door.id;
  }

  EntityID id = InvalidID;
  std::optional<HandDrawnCells> cells;
};

TEST_F(AIEngageTest, AttackRangesFollowTheWeaponClass) {
  struct Case {
    const char* what;
    bool wielding;
    ItemType type;
    AttackType style;
    float radius, jab;
    double reach, backOff, approach, height;
  };
  const Case cases[] = {
      {"unarmed", false, ItemType::Melee, AttackType::Slash, 1.0f, 1.0f, 2.15, 1.9, 2.4, 3.0},
      {"a sword", true, ItemType::Melee, AttackType::Slash, 1.0f, 1.0f, 1.65, 0.825, 2.15, 3.0},
      {"a big weapon", true, ItemType::Melee, AttackType::SlashLong, 2.0f, 1.0f, 2.65, 1.325, 3.4, 3.0},
      {"a spear", true, ItemType::Melee, AttackType::Jab, 1.0f, 2.0f, 2.4, 1.0, 2.9, 1.5},
      {"bare hands", true, ItemType::Melee, AttackType::Hand, 3.0f, 3.0f, 2.15, 1.9, 2.4, 3.0},
      {"a bow", true, ItemType::Ranged, AttackType::Slash, 3.0f, 3.0f, 2.15, 1.9, 2.4, 3.0},
  };
  for (const Case& c : cases) {
    ItemInfo info;
    info.type = c.type;
    info.melee.attackType = c.style;
    info.melee.meleeRadius = c.radius;
    info.melee.jabLength = c.jab;
    humanoid().wielding = c.wielding;
    humanoid().itemInfo = &info;
    AIControl& a = control();
    a.attackReach = a.backOffDistance = a.approachDistance = a.attackHeight = -1.0;
    ai().setAttackRanges(a);
    EXPECT_DOUBLE_EQ(a.attackReach, c.reach) << c.what;
    EXPECT_DOUBLE_EQ(a.backOffDistance, c.backOff) << c.what;
    EXPECT_DOUBLE_EQ(a.approachDistance, c.approach) << c.what;
    EXPECT_DOUBLE_EQ(a.attackHeight, c.height) << c.what;
    humanoid().itemInfo = nullptr;
    humanoid().wielding = false;
  }
}

TEST_F(AIEngageTest, ASecondFleeTriggerOnlyRestartsTheTimer) {
  Tween& stretchTween = humanoid().tweens[7];  // the stretch
  control().idleTimer = 3.0f;
  MakeAIFlee(id);
  EXPECT_TRUE(control().fleeing);
  EXPECT_EQ(control().fleeTimer, 2.5f);
  EXPECT_EQ(control().idleTimer, 0.0f);
  EXPECT_TRUE(stretchTween.active);

  stretchTween.active = false;
  control().fleeTimer = 1.0f;
  control().idleTimer = 3.0f;
  MakeAIFlee(id);
  EXPECT_EQ(control().fleeTimer, 2.5f);
  EXPECT_EQ(control().idleTimer, 3.0f);
  EXPECT_FALSE(stretchTween.active);

  MakeAIFlee(makeEntity("rock").id);  // no AI: nothing
  MakeAIFlee(InvalidID);
  entities().removeEntity(id, 3);
  control().fleeing = false;
  MakeAIFlee(id);
  EXPECT_FALSE(control().fleeing) << "an entity on its way out is left alone";
}

TEST_F(AIEngageTest, QuickerAIsDecideToAttackMoreOften) {
  struct Case {
    int level;
    double lo, hi;
  };
  for (const Case& c : {Case{0, 1.0, 1.5}, Case{1, 1.0, 1.5}, Case{2, 0.5, 1.0}, Case{3, 0.1, 0.3},
                        Case{4, 0.1, 0.3}, Case{5, 0.5, 1.0}, Case{-1, 0.5, 1.0}}) {
    AIControl a;
    a.reactionLevel = c.level;
    double lowest = c.hi, highest = c.lo;
    for (int i = 0; i < 200; ++i) {
      const double interval = ai().attackInterval(a);
      lowest = std::min(lowest, interval);
      highest = std::max(highest, interval);
    }
    EXPECT_GE(lowest, c.lo - 1e-6) << "level " << c.level;
    EXPECT_LE(highest, c.hi + 1e-6) << "level " << c.level;
    EXPECT_GT(highest - lowest, 0.8 * (c.hi - c.lo)) << "level " << c.level;
  }
}

TEST_F(AIEngageTest, AnUnarmedAIBacksOffClosesInOrStands) {
  struct Case {
    double dx;
    bool pressOn;
    bool left, right;
  };
  const Case cases[] = {
      {1.5, false, true, false},  {-1.5, false, false, true}, {3.0, false, false, true},
      {-3.0, false, true, false}, {2.0, false, false, false}, {-2.0, false, false, false},
      {1.5, true, false, false},  {3.0, true, false, true},
  };
  for (const Case& c : cases) {
    AIControl& a = control();
    a.pressLeft = !c.left;
    a.pressRight = !c.right;
    a.pressJump = a.pressDown = true;
    const EngageResult out = decide({c.dx, 0.5}, c.pressOn);
    EXPECT_EQ(a.pressLeft, c.left) << c.dx << (c.pressOn ? " pressing on" : "");
    EXPECT_EQ(a.pressRight, c.right) << c.dx << (c.pressOn ? " pressing on" : "");
    EXPECT_FALSE(a.pressJump || a.pressDown);
    EXPECT_FALSE(out.attack || out.blocked || out.lost || out.far || out.jumpAttack);
    EXPECT_EQ(a.moveDecisionTimer, 0.1f);
    EXPECT_EQ(humanoid().aimTarget, entity().position + sf::Vector2<double>(c.dx, 0.5));
  }
}

TEST_F(AIEngageTest, TheMoveIsDecidedEveryTenthOfASecond) {
  decide({3.0, 0.0});
  ASSERT_TRUE(control().pressRight);
  engage(towards({-3.0, 0.0}), 0.05);
  EXPECT_TRUE(control().pressRight);
  engage(towards({-3.0, 0.0}), 0.06);
  EXPECT_TRUE(control().pressLeft);
  EXPECT_FALSE(control().pressRight);
}

TEST_F(AIEngageTest, InTheAirItStopsSteeringWhereThereIsNoGroundAhead) {
  struct Case {
    const char* what;
    bool falling, atApex;
    double dx;
    int left, right;
    std::uint32_t movesRight;
    bool kept;
  };
  const Case cases[] = {
      {"no ground ahead on the right", true, false, 3.0, 1, 0, 1, false},
      {"no ground behind, moving right", true, false, 3.0, 0, 1, 1, true},
      {"no ground on the left, moving left", true, false, 3.0, 0, 1, 0, false},
      {"pressing left over ground", true, false, -3.0, 1, 0, 0, true},
      {"at the apex", false, true, 3.0, 1, 0, 1, false},
      {"on the ground", false, false, 3.0, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    humanoid().falling = c.falling;
    humanoid().atApex = c.atApex;
    humanoid().moveFacingRight = c.movesRight;
    physics().leftEdgeContacts = c.left;
    physics().rightEdgeContacts = c.right;
    decide({c.dx, 0.0});
    EXPECT_EQ(control().pressLeft || control().pressRight, c.kept) << c.what;
  }
}

TEST_F(AIEngageTest, AClosedDoorInTheNextColumnBlocksTheWay) {
  struct Case {
    const char* what;
    int row;
    bool open;
    double dx;
    bool blocked;
  };
  const Case cases[] = {
      {"just above the floor", 301, false, 3.0, true}, {"three rows up", 303, false, 3.0, true},
      {"open", 302, true, 3.0, false},                 {"four rows up", 304, false, 3.0, false},
      {"at foot height", 300, false, 3.0, false},      {"behind the AI", 302, false, -3.0, false},
  };
  for (const Case& c : cases) {
    HandDrawnCells doors(ai());
    doors.door(385, c.row, makeDoor(c.open));
    EXPECT_EQ(decide({c.dx, 0.0}).blocked, c.blocked) << c.what;
  }
}

TEST_F(AIEngageTest, AStepUpOrDownNeedsAPlan) {
  cells.reset();
  HandDrawnCells grid(ai());
  grid.standable(384, 300);
  // Nothing to stand on beside the AI: blocked while closing in, not while
  // backing off.
  EXPECT_TRUE(decide({3.0, 0.0}).blocked);
  EXPECT_FALSE(decide({1.5, 0.0}).blocked);
  // A ledge two rows up on the right: a plan is asked for, and none can be
  // made over a grid without links.
  grid.standable(385, 302);
  EXPECT_TRUE(decide({3.0, 0.0}).blocked);
  EXPECT_TRUE(control().plan.empty());
  // Ground at the AI's own row needs no plan.
  grid.standable(385, 300);
  EXPECT_FALSE(decide({3.0, 0.0}).blocked);
}

TEST_F(AIEngageTest, WhenAnAttackIsConsidered) {
  ItemInfo bow;
  bow.type = ItemType::Ranged;
  struct Case {
    const char* what;
    sf::Vector2<double> d;
    bool pressOn;
    bool onGround;
    int left, right;
    bool acting, ranged;
    bool considered;
  };
  const Case cases[] = {
      {"in reach", {2.0, 0.0}, false, true, 1, 1, false, false, true},
      {"in reach on the left", {-2.0, 0.0}, false, true, 1, 1, false, false, true},
      {"beyond the approach distance", {2.5, 0.0}, false, true, 1, 1, false, false, false},
      {"too close, free to back off", {1.5, 0.0}, false, true, 1, 1, false, false, false},
      {"too close at a ledge", {1.5, 0.0}, false, true, 1, 0, false, false, true},
      {"too close in the air", {1.5, 0.0}, false, false, 1, 0, false, false, false},
      {"too close, pressing on", {1.5, 0.0}, true, true, 1, 1, false, false, true},
      {"high above", {2.0, 5.9}, false, true, 1, 1, false, false, true},
      {"too high", {2.0, 6.0}, false, true, 1, 1, false, false, false},
      {"too low", {2.0, -6.0}, false, true, 1, 1, false, false, false},
      {"already acting", {2.0, 0.0}, false, true, 1, 1, true, false, false},
      {"holding a bow", {2.0, 0.0}, false, true, 1, 1, false, true, false},
  };
  for (const Case& c : cases) {
    physics().onGround = c.onGround;
    physics().leftEdgeContacts = c.left;
    physics().rightEdgeContacts = c.right;
    humanoid().acting = c.acting;
    humanoid().wielding = c.ranged;
    humanoid().itemInfo = c.ranged ? &bow : nullptr;
    const EngageResult out = attackDecision(c.d, c.pressOn);
    EXPECT_EQ(out.attack, c.considered) << c.what;
    EXPECT_FALSE(out.blocked) << c.what;
    if (c.considered) {
      EXPECT_GE(control().attackTimer, 0.5f) << c.what << ": the interval of level 2";
      EXPECT_LE(control().attackTimer, 1.0f) << c.what;
    } else {
      EXPECT_LE(control().attackTimer, 0.0f) << c.what << ": considered again next frame";
    }
  }
  humanoid().itemInfo = nullptr;
}

TEST_F(AIEngageTest, AnAttackFromBelowOrAboveIsAJumpAttack) {
  struct Case {
    double dy;
    bool jump;
  };
  for (const Case& c : {Case{0.0, false}, Case{2.9, false}, Case{3.0, true}, Case{-3.5, true}}) {
    const EngageResult out = attackDecision({2.0, c.dy});
    ASSERT_TRUE(out.attack) << c.dy;
    EXPECT_EQ(out.jumpAttack, c.jump) << c.dy;
  }
}

TEST_F(AIEngageTest, WhileTheAttackTimerRunsAnActionIsStopped) {
  humanoid().acting = true;
  control().attackTimer = 1.0f;
  const EngageResult out = engage(towards({2.0, 0.0}));
  EXPECT_FALSE(out.attack);
  EXPECT_FALSE(humanoid().acting);
}

TEST_F(AIEngageTest, ABlockedLineIsAttackedOnlyByChanceUnlessPressingOn) {
  // A stone at head height between the AI and the target.
  setCell(385, 301, stone);
  int attacks = 0;
  int blocks = 0;
  // Seeds far apart: the first draws of small seeds are all small.
  for (std::uint32_t seed = 1000003; seed <= 80 * 1000003u; seed += 1000003) {
    CSrand(seed);
    const bool lucky = RandUnit() < 0.1;
    CSrand(seed);
    const EngageResult out = attackDecision({2.0, 0.0});
    EXPECT_EQ(out.attack, lucky) << "seed " << seed;
    EXPECT_EQ(out.blocked, !lucky) << "seed " << seed;
    attacks += out.attack ? 1 : 0;
    blocks += out.blocked ? 1 : 0;
  }
  EXPECT_GT(attacks, 0);
  EXPECT_GT(blocks, 0);

  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    CSrand(seed);
    const EngageResult out = attackDecision({2.0, 0.0}, true);
    EXPECT_TRUE(out.attack) << "pressing on, seed " << seed;
    EXPECT_FALSE(out.blocked);
  }
}

TEST_F(AIEngageTest, WhatCountsOnTheLineToTheTarget) {
  // A seed whose first draw leaves a blocked line blocked.
  constexpr std::uint32_t kNoLuck = 123456789;
  CSrand(kNoLuck);
  ASSERT_GE(RandUnit(), 0.1);
  struct Case {
    const char* what;
    sf::Vector2i stone;  // (0, 0): none
    int doorRow;         // 0: none
    bool doorOpen;
    bool pressOn;
    bool attack, blocked;
  };
  const Case cases[] = {
      {"a block at foot height", {385, 300}, 0, false, false, true, false},
      {"a block three rows up", {385, 303}, 0, false, false, true, false},
      {"a block beyond the target", {387, 301}, 0, false, false, true, false},
      {"a block under the target's column", {386, 302}, 0, false, true, true, false},
      {"a closed door", {0, 0}, 301, false, false, false, true},
      {"a closed door, pressing on", {0, 0}, 302, false, true, true, false},
      {"an open door", {0, 0}, 301, true, false, true, false},
  };
  for (const Case& c : cases) {
    for (int x = 384; x <= 387; ++x) {
      for (int y = 300; y <= 303; ++y) setCell(x, y, 0);
    }
    if (c.stone != sf::Vector2i(0, 0)) setCell(c.stone.x, c.stone.y, stone);
    HandDrawnCells doors(ai());
    if (c.doorRow != 0) doors.door(385, c.doorRow, makeDoor(c.doorOpen));
    CSrand(kNoLuck);
    const EngageResult out = attackDecision({2.0, 0.0}, c.pressOn);
    EXPECT_EQ(out.attack, c.attack) << c.what;
    EXPECT_EQ(out.blocked, c.blocked) << c.what;
  }
}

TEST_F(AIEngageTest, AnUnknownTargetIsLostAndOneOutsideTheBoxIsFar) {
  EngageRequest unknown;
  control().checkTimer = 0.0f;
  EXPECT_TRUE(engage(unknown).lost);
  EXPECT_EQ(control().checkTimer, 0.25f);
  EXPECT_FALSE(engage(unknown, 0.2).lost);
  EXPECT_TRUE(engage(unknown, 0.1).lost) << "every quarter of a second";

  struct Case {
    sf::Vector2<double> d;
    bool checkBox;
    bool far;
  };
  const Case cases[] = {
      {{5.5, 0.0}, true, true},  {{-5.0, 0.0}, true, false}, {{0.0, -2.5}, true, true}, {{0.0, -2.0}, true, false},
      {{0.0, 5.5}, true, true},  {{0.0, 5.0}, true, false},  {{5.5, 0.0}, false, false},
  };
  for (const Case& c : cases) {
    EngageRequest request = towards(c.d);
    request.checkBox = c.checkBox;
    control().checkTimer = 0.0f;
    const EngageResult out = engage(request);
    EXPECT_EQ(out.far, c.far) << c.d.x << ", " << c.d.y << (c.checkBox ? "" : " without the box");
    EXPECT_FALSE(out.lost);
  }
}

TEST_F(AIEngageTest, WhileAPlanRunsNothingElseIsDecided) {
  AIAction walk;
  walk.kind = AIActionKind::Walk;
  walk.walkPoint = entity().position + sf::Vector2<double>(5.0, 0.0);
  control().plan.push_back(walk);
  control().moveDecisionTimer = 0.0f;
  control().checkTimer = 0.0f;
  EngageRequest request = towards({8.0, 0.0});
  request.checkBox = true;
  const EngageResult out = engage(request);
  EXPECT_FALSE(out.far || out.lost || out.blocked);
  EXPECT_EQ(control().checkTimer, 0.0f);
  EXPECT_LE(control().moveDecisionTimer, 0.0f);
  EXPECT_EQ(control().plan.size(), 1u);
}

TEST_F(AIEngageTest, AHiddenPlayerIsLost) {
  Entity& p = makePlayer({390.5, 300.0});
  p.get<Effectable>().spawning = true;
  ai().mPlayerPresent = true;
  ai().mPlayerPosition = p.position;
  control().checkTimer = 0.0f;
  control().moveDecisionTimer = 0.0f;
  humanoid().aimTarget = {1.0, 1.0};
  EngageResult out;
  ai().engagePlayer(out, entity(), humanoid(), control(), physics(), kFrame);
  EXPECT_TRUE(out.lost);
  EXPECT_FALSE(out.far || out.attack || out.blocked);
  EXPECT_EQ(humanoid().aimTarget, sf::Vector2<double>(1.0, 1.0)) << "no decision about an unknown target";
}

TEST_F(AIEngageTest, AnAirbornePlayerOutsideTheBoxIsFar) {
  Entity& p = makePlayer({390.5, 300.0});
  ai().mPlayerPresent = true;
  ai().mPlayerPosition = p.position;
  control().reactionLevel = 4;
  struct Case {
    bool falling;
    bool far;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    humanoidOf(p).falling = c.falling;
    EXPECT_EQ(ai().isPlayerAirborne(), c.falling);
    control().checkTimer = 0.0f;
    control().moveDecisionTimer = 0.0f;
    EngageResult out;
    ai().engagePlayer(out, entity(), humanoid(), control(), physics(), kFrame);
    EXPECT_EQ(out.far, c.far);
    EXPECT_FALSE(out.lost);
    EXPECT_EQ(humanoid().aimTarget, p.position);
  }
}

TEST_F(AIEngageTest, ThePlayerIsAirborneInAnAirPose) {
  EXPECT_FALSE(ai().isPlayerAirborne()) << "no player";
  Entity& p = makePlayer({390.5, 300.0});
  struct Case {
    bool falling, atApex, airborne;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    humanoidOf(p).falling = c.falling;
    humanoidOf(p).atApex = c.atApex;
    EXPECT_EQ(ai().isPlayerAirborne(), c.airborne) << c.falling << c.atApex;
  }
}

TEST_F(AIEngageTest, ApproachingReportsATargetInReach) {
  struct Case {
    sf::Vector2<double> d;
    bool near;
  };
  const Case cases[] = {
      {{1.0, 0.0}, true},  {{-1.0, 0.0}, true},  {{1.5, 0.0}, false}, {{0.0, -1.0}, true},
      {{0.0, -1.5}, false}, {{0.0, 4.0}, true}, {{0.0, 4.5}, false},
  };
  for (const Case& c : cases) {
    ApproachRequest request;
    request.hasTarget = request.checkReach = true;
    request.target = entity().position + c.d;
    request.reach = 1.0f;
    request.origin = entity().position;
    request.maxDx = 30.0;
    request.maxDy = 20.0;
    control().checkTimer = 0.0f;
    ApproachResult out;
    ai().approach(out, entity(), control(), kFrame, request);
    EXPECT_EQ(out.near, c.near) << c.d.x << ", " << c.d.y;
    EXPECT_FALSE(out.outside);
    if (c.near) {
      EXPECT_EQ(control().checkTimer, 0.05f);
    }

    // Only when its timer runs out, and only for a target to be reached.
    control().checkTimer = 0.1f;
    ai().approach(out, entity(), control(), kFrame, request);
    EXPECT_FALSE(out.near);
    request.checkReach = false;
    control().checkTimer = 0.0f;
    ai().approach(out, entity(), control(), kFrame, request);
    EXPECT_FALSE(out.near);
  }
}

TEST_F(AIEngageTest, ApproachingReportsATargetOutsideItsBox) {
  struct Case {
    sf::Vector2<double> target;
    bool outside;
  };
  const sf::Vector2<double> origin(380.0, 300.0);
  for (const Case& c : {Case{{410.0, 300.0}, false}, Case{{410.5, 300.0}, true}, Case{{350.0, 320.0}, false},
                        Case{{380.0, 279.0}, true}}) {
    ApproachRequest request;
    request.hasTarget = true;
    request.target = c.target;
    request.origin = origin;
    request.maxDx = 30.0;
    request.maxDy = 20.0;
    ApproachResult out;
    ai().approach(out, entity(), control(), kFrame, request);
    EXPECT_EQ(out.outside, c.outside) << c.target.x << ", " << c.target.y;
    EXPECT_FALSE(out.near);
  }
}

TEST_F(AIEngageTest, ApproachingPassesOnThePlanStatus) {
  ApproachRequest request;
  request.target = request.origin = entity().position;
  ApproachResult out;
  ai().approach(out, entity(), control(), kFrame, request);
  EXPECT_TRUE(out.finished) << "an empty plan is finished at once";
  EXPECT_FALSE(out.failed || out.goalMoved || out.outside || out.near);
}

}  // namespace
}  // namespace tq::test
