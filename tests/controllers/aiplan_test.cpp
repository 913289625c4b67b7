// Planning a route for an AI humanoid and following its plan. The path-grid
// cells are filled by hand and the plan executor is driven frame by frame
// with its Physics flags scripted: no world frame runs unless a test says so.

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "controllers/support/ai_world.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/controllers/aicontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

constexpr double kDt = 1.0 / 30.0;

AIAction Walk(sf::Vector2<double> point, bool paced = false, bool precise = false) {
  AIAction a;
  a.kind = AIActionKind::Walk;
  a.walkPoint = point;
  a.paced = paced;
  a.precise = precise;
  return a;
}

AIAction Jump(sf::Vector2<double> point, double hold, double move) {
  AIAction a;
  a.kind = AIActionKind::Jump;
  a.jumpPoint = point;
  a.jumpApex = 2.0;
  a.jumpHoldTime = hold;
  a.jumpMoveTime = move;
  return a;
}

AIAction Drop(sf::Vector2<double> point) {
  AIAction a;
  a.kind = AIActionKind::Drop;
  a.dropPoint = point;
  return a;
}

AIAction OpenDoor(sf::Vector2i cell) {
  AIAction a;
  a.kind = AIActionKind::OpenDoor;
  a.doorCell = cell;
  return a;
}

class AIPlan : public AIWorldTest {
 protected:
  void SetUp() override {
    AIWorldTest::SetUp();
    id = makeAI({300.5, 301.0}).id;
    gCore->physicsSystem->mSteppedThisFrame = true;
  }
  void TearDown() override {
    for (const sf::Vector2i g : filled) ai().mPathGrid.at(g) = nullptr;
    AIWorldTest::TearDown();
  }

  // A hand-made grid record at a world cell.
  PathCell& put(int x, int y) {
    const sf::Vector2i g = sf::Vector2i(x, y) + gPathGridOrigin;
    PathCell*& slot = ai().mPathGrid.at(g);
    if (slot == nullptr) {
      slot = &cells.emplace_back();
      filled.push_back(g);
    }
    return *slot;
  }
  void stand(int x, int y, int headroom = 3) {
    PathCell& c = put(x, y);
    c.standable = true;
    c.headroom = static_cast<std::uint8_t>(headroom);
  }

  Entity& me() { return GetEntity(id); }
  AIControl& control() { return me().get<AIControl>(); }
  Physics& physics() { return me().get<Physics>(); }
  void placeAt(sf::Vector2<double> p) { me().position = p; }

  void givePlan(std::initializer_list<AIAction> actions) {
    AIControl& c = control();
    c.plan.clear();
    for (const AIAction& a : actions) c.plan.push_back(a);
    c.planIndex = -1;
  }
  PlanStatus follow(double dt = kDt) {
    PlanStatus status;
    status.finished = status.failed = status.goalMoved = true;  // followPlan clears them
    ai().followPlan(status, control(), dt);
    return status;
  }
  bool plan(sf::Vector2<double> target, const PlanRequest& request = PlanRequest()) {
    return ai().planPathTo(control(), request, target);
  }

  // A door entity at a cell of the world objects' map; its own position may
  // lie elsewhere.
  EntityID door(sf::Vector2i cell, bool open, sf::Vector2<double> position) {
    Entity& e = makeEntity("door", position);
    Interactive interactive;
    interactive.kind = 1;
    interactive.open = open;
    const EntityID doorId = e.id;
    GetEntity(doorId).add(interactive);
    WorldObjectSystem& objects = *gCore->worldObjectSystem;
    objects.addToMap(objects.mObjectCells, doorId, static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.y));
    return doorId;
  }
  std::vector<EvActivateWorldObject> activations() { return PostedEvents<EvActivateWorldObject>(ai()); }

  EntityID id = InvalidID;
  std::deque<PathCell> cells;
  std::vector<sf::Vector2i> filled;
};

// ---- reach and standing spots ----

TEST(AIPlanReach, IsWithinReachSpansFiveColumnsFiveRowsDownAndEightUp) {
  struct Case {
    int bx, by;
    bool reach;
  };
  const Case cases[] = {
      {100, 200, true}, {105, 200, true},  {95, 200, true},  {106, 200, false}, {94, 200, false},
      {100, 195, true}, {100, 194, false}, {100, 208, true}, {100, 209, false}, {105, 208, true},
      {95, 195, true},  {106, 208, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWithinReach(100, 200, c.bx, c.by), c.reach) << c.bx << ", " << c.by;
}

TEST_F(AIPlan, CanStandAtNeedsAStandableCellWithFullHeadroom) {
  stand(300, 301, 3);
  stand(301, 301, 2);
  put(302, 301).headroom = 3;  // a record, but not standable
  EXPECT_TRUE(ai().canStandAt(300, 301));
  EXPECT_FALSE(ai().canStandAt(301, 301)) << "too low";
  EXPECT_FALSE(ai().canStandAt(302, 301)) << "not standable";
  EXPECT_FALSE(ai().canStandAt(303, 301)) << "no record";
  EXPECT_FALSE(ai().canStandAt(200, 301)) << "outside the grid";
}

// ---- planning: start and goal cells ----

TEST_F(AIPlan, AGoalOnTheStartCellEmptiesThePlanAndSucceeds) {
  stand(300, 301);
  givePlan({Walk({310.5, 301.0})});
  control().planIndex = 3;
  EXPECT_TRUE(plan({300.2, 301.4}));
  EXPECT_TRUE(control().plan.empty());
  EXPECT_EQ(control().planIndex, -1);
}

TEST_F(AIPlan, TheStartCellMovesOntoAnObjectOrANeighbourTheAIHangsOver) {
  struct Case {
    const char* name;
    sf::Vector2<double> position;
    sf::Vector2i standable;
    bool objectAbove;  // the cell above has a world object below it
    bool sameCell;     // the start is the standable cell: the plan is empty and true
  };
  const Case cases[] = {
      {"on an object, high in the cell", {300.5, 301.5}, {300, 302}, true, true},
      {"on an object, low in the cell", {300.5, 301.4}, {300, 302}, true, false},
      {"the left neighbour", {300.7, 301.0}, {299, 301}, false, true},
      {"too far right for the left neighbour", {300.75, 301.0}, {299, 301}, false, false},
      {"the right neighbour", {300.3, 301.0}, {301, 301}, false, true},
      {"too far left for the right neighbour", {300.25, 301.0}, {301, 301}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const sf::Vector2i g : filled) ai().mPathGrid.at(g) = nullptr;
    filled.clear();
    stand(c.standable.x, c.standable.y);
    put(300, 302).platformBelow = c.objectAbove;
    placeAt(c.position);
    givePlan({});
    // The goal is the standable cell itself.
    const bool planned = plan({c.standable.x + 0.5, c.standable.y + 0.2});
    if (c.sameCell) {
      EXPECT_TRUE(planned);
      EXPECT_TRUE(control().plan.empty());
    } else {
      // From any other start nothing leads there: no path and no jump.
      EXPECT_FALSE(planned && control().plan.empty());
    }
  }
}

TEST_F(AIPlan, TheGoalIsTheFirstStandableCellNearestTheTargetColumnRowsUpBeforeDown) {
  // The AI stands on cell (300, 301); the target cell is offset from it, and
  // the request's goal box decides whether the start cell is the goal (true,
  // empty plan) or a decoy cell that nothing leads to (false).
  struct Case {
    const char* name;
    sf::Vector2i target;  // target cell
    int columns, rows;
    std::vector<sf::Vector2i> decoys;
    bool startIsGoal;
  };
  const Case cases[] = {
      {"one column to the right, one row down", {299, 302}, 3, 2, {}, true},
      {"left columns before right ones", {299, 302}, 3, 2, {{298, 301}}, false},
      {"nearer columns first", {298, 301}, 4, 2, {{295, 301}}, true},
      {"two columns need three", {298, 301}, 2, 2, {}, false},
      {"rows up before rows down", {300, 300}, 1, 2, {{300, 299}}, true},
      {"the goal row first", {300, 302}, 1, 2, {{300, 302}}, false},
      {"two rows up need four rows", {300, 299}, 1, 2, {}, false},
      {"four rows reach two up", {300, 299}, 1, 4, {}, true},
      {"three rows reach two down", {300, 303}, 1, 3, {}, true},
      {"no columns", {300, 301}, 0, 2, {}, false},
      {"no rows", {300, 301}, 1, -1, {}, false},
      {"zero rows: the goal row only", {300, 301}, 1, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const sf::Vector2i g : filled) ai().mPathGrid.at(g) = nullptr;
    filled.clear();
    stand(300, 301);
    for (const sf::Vector2i d : c.decoys) stand(d.x, d.y);
    placeAt({300.5, 301.0});
    givePlan({});
    PlanRequest request;
    request.goalColumns = c.columns;
    request.goalRows = c.rows;
    const bool planned = plan({c.target.x + 0.5, c.target.y + 0.2}, request);
    EXPECT_EQ(planned, c.startIsGoal);
    EXPECT_TRUE(control().plan.empty());
  }
}

TEST_F(AIPlan, ATargetBeyondTheDistanceCapFailsWithoutTouchingThePlan) {
  stand(300, 301);
  // A tall goal box reaches back to the start row: only the cap stops it.
  PlanRequest request;
  request.goalColumns = 1;
  request.goalRows = 70;
  const AIAction kept = Walk({305.5, 301.0});
  for (const double dy : {32.0, 33.0}) {
    SCOPED_TRACE(dy);
    givePlan({kept});
    control().planIndex = 0;
    control().planGoal = {1.0, 2.0};
    const bool planned = plan({300.5, 301.0 + dy}, request);
    if (dy < 32.31) {
      EXPECT_TRUE(planned);
      EXPECT_TRUE(control().plan.empty());
    } else {
      EXPECT_FALSE(planned);
      ASSERT_EQ(control().plan.size(), 1u);
      EXPECT_EQ(control().plan[0].walkPoint, kept.walkPoint);
      EXPECT_EQ(control().planIndex, 0);
      EXPECT_EQ(control().planGoal, sf::Vector2<double>(1.0, 2.0));
    }
  }
}

// Needs the jump planner: one jump to a neighbouring column, either side.
TEST_F(AIPlan, AnAIInMidAirPlansOneSidewaysJump) {
  placeAt({300.5, 320.2});
  std::set<int> sides;
  // Small seeds all start with a tiny draw: spread them out.
  for (unsigned k = 0; k < 12; ++k) {
    CSrand(1 + 104729u * k);
    givePlan({});
    ASSERT_TRUE(plan({280.5, 301.0}));
    const AIControl& c = control();
    ASSERT_EQ(c.plan.size(), 1u);
    const AIAction& jump = c.plan[0];
    EXPECT_EQ(jump.kind, AIActionKind::Jump);
    EXPECT_EQ(jump.jumpPoint.y, 320.0);
    ASSERT_TRUE(jump.jumpPoint.x == 299.5 || jump.jumpPoint.x == 301.5) << jump.jumpPoint.x;
    sides.insert(jump.jumpPoint.x < 300.0 ? -1 : 1);
    EXPECT_GE(jump.jumpHoldTime, 0.01);
    EXPECT_LE(jump.jumpHoldTime, 0.271);
    EXPECT_GT(jump.jumpApex, 0.0);
    EXPECT_EQ(c.planGoal, jump.jumpPoint);
  }
  EXPECT_EQ(sides.size(), 2u) << "both sides come up";
}

// Needs the jump planner and the arc sweep: a low ceiling makes the jump the
// smallest one.
TEST_F(AIPlan, AMidAirJumpUnderALowCeilingIsTheSmallestJump) {
  draw(298, 323, {"#####"});
  placeAt({300.5, 320.2});
  givePlan({});
  ASSERT_TRUE(plan({280.5, 301.0}));
  ASSERT_EQ(control().plan.size(), 1u);
  const AIAction& jump = control().plan[0];
  EXPECT_DOUBLE_EQ(jump.jumpHoldTime, 0.01);
  EXPECT_DOUBLE_EQ(jump.jumpMoveTime, 0.073);
  EXPECT_DOUBLE_EQ(jump.jumpApex, 1.00092);
}

// Needs the path grid and the search: a found plan is appended with its jump
// times varied by the request's noise, and planGoal is its last point.
TEST_F(AIPlan, APlanFoundOnTheGridIsAppendedWithNoisyJumpTimes) {
  draw(304, 301, {"#", "#"});  // a wall two blocks high on the floor
  rebuildGrid();
  placeAt({300.5, 300.0});
  std::vector<std::vector<AIAction>> plans;
  for (const double noise : {0.0, 0.5}) {
    CSrand(3);
    ResetRandNormal();
    givePlan({});
    PlanRequest request;
    request.holdTimeNoise = noise;
    request.moveTimeNoise = noise;
    ASSERT_TRUE(plan({304.5, 302.0}, request));
    const AIControl& c = control();
    ASSERT_FALSE(c.plan.empty());
    std::vector<AIAction>& copy = plans.emplace_back();
    for (const AIAction& a : c.plan) copy.push_back(a);
    const AIAction& last = copy.back();
    EXPECT_EQ(c.planGoal, last.kind == AIActionKind::Jump ? last.jumpPoint : last.walkPoint);
  }
  ASSERT_EQ(plans[0].size(), plans[1].size());
  bool jumped = false;
  bool varied = false;
  for (std::size_t i = 0; i < plans[0].size(); ++i) {
    if (plans[0][i].kind != AIActionKind::Jump) continue;
    jumped = true;
    EXPECT_GE(plans[1][i].jumpHoldTime, 0.0);
    EXPECT_GE(plans[1][i].jumpMoveTime, 0.0);
    varied = varied || plans[0][i].jumpHoldTime != plans[1][i].jumpHoldTime;
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(varied) << "the noise changes the jump times";
}

// ---- following: steps in general ----

TEST_F(AIPlan, AnEmptyPlanFinishesAtOnceAndAFinishedPlanStaysFinished) {
  givePlan({});
  EXPECT_TRUE(follow().finished);
  EXPECT_EQ(control().planIndex, 0);
  // Called again without being emptied: still finished, never past the end.
  const PlanStatus again = follow();
  EXPECT_TRUE(again.finished);
  EXPECT_FALSE(again.failed);
  EXPECT_FALSE(again.goalMoved);
}

TEST_F(AIPlan, AStepStartsWithTheAIsPositionAndTheCompletionTestEveryTenthOfASecond) {
  placeAt({300.5, 301.0});
  physics().onGround = true;
  givePlan({Walk({304.5, 301.0}), Walk({300.5, 301.0})});
  EXPECT_FALSE(follow(0.0).finished);
  EXPECT_EQ(control().actionStartPos, sf::Vector2<double>(300.5, 301.0));
  EXPECT_FLOAT_EQ(control().planCheckTimer, 0.1f);
  EXPECT_FLOAT_EQ(control().goalCheckTimer, 0.5f);
  EXPECT_TRUE(control().pressRight);
  EXPECT_FALSE(control().pressLeft);

  // Past the point: it advances at the check, not before.
  placeAt({305.0, 301.0});
  follow(0.05);
  EXPECT_EQ(control().planIndex, 0);
  follow(0.05);
  EXPECT_EQ(control().planIndex, 1);
  EXPECT_EQ(control().actionStartPos, sf::Vector2<double>(305.0, 301.0));
  EXPECT_TRUE(control().pressLeft) << "the next step walks back";

  // Within the point: the check is brought forward to the next frame.
  placeAt({300.45, 301.2});
  follow(0.0);
  EXPECT_FLOAT_EQ(control().planCheckTimer, 0.0f);
  EXPECT_TRUE(follow(0.0).finished);
}

// ---- following: walks ----

TEST_F(AIPlan, AWalkAdvancesAtItsPointOrOnceOnTheGroundBeyondItFromWhereItStarted) {
  struct Case {
    const char* name;
    sf::Vector2<double> now;
    bool ground, precise;
    bool advanced;
  };
  // Each walk starts at (300.5, 301) towards (304.5, 301).
  const Case cases[] = {
      {"at the point", {304.6, 301.5}, false, false, true},
      {"at the point, precise", {304.6, 301.5}, false, true, false},
      {"close enough for precise", {304.59, 301.5}, false, true, true},
      {"at the column, too high", {304.5, 301.75}, false, false, false},
      {"passed on the ground", {305.5, 301.0}, true, false, true},
      {"passed, far above", {305.5, 309.0}, true, false, true},
      {"passed in the air", {305.5, 309.0}, false, false, false},
      {"pushed back behind the start", {299.5, 301.0}, true, false, true},
      {"on the way", {302.5, 301.0}, true, false, false},
      {"not moved", {300.5, 301.0}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt({300.5, 301.0});
    physics().onGround = c.ground;
    givePlan({Walk({304.5, 301.0}, false, c.precise), Walk({290.5, 301.0})});
    follow(0.0);
    placeAt(c.now);
    const PlanStatus status = follow(0.1);
    EXPECT_FALSE(status.failed);
    EXPECT_EQ(control().planIndex, c.advanced ? 1 : 0);
  }
}

TEST_F(AIPlan, AWalkPressesTowardsItsPointAndAPacedOneSetsItsSpeedAndSteersInTheAir) {
  struct Case {
    const char* name;
    double pointX, nowX;
    bool paced, ground;
    bool left;
    double speed;
  };
  // Each walk starts at x = 300.5; the AI is then at nowX.
  const Case cases[] = {
      {"right", 304.5, 301.0, false, true, false, 1.0},
      {"left", 296.5, 301.0, false, true, true, 1.0},
      {"left, whatever the position", 296.5, 295.0, false, true, true, 1.0},
      {"paced, one column", 301.5, 300.6, true, true, false, 0.8},
      {"paced, two columns", 298.5, 300.4, true, true, true, 0.9},
      {"paced, three columns", 303.5, 300.6, true, true, false, 1.0},
      {"paced, in the air: towards the point", 301.5, 302.0, true, false, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt({300.5, 301.0});
    physics().onGround = c.ground;
    givePlan({Walk({c.pointX, 295.0}, c.paced)});
    follow(0.0);
    placeAt({c.nowX, 301.0});
    follow(0.01);
    EXPECT_EQ(control().pressLeft, c.left);
    EXPECT_EQ(control().pressRight, !c.left);
    EXPECT_DOUBLE_EQ(control().moveSpeed, c.speed);
  }
}

TEST_F(AIPlan, AWalkThatStopsClosingInFailsUnlessAClosedDoorAheadCanBeOpened) {
  me().get<Humanoid>().facingRight = 1;
  physics().onGround = false;  // so that only the progress ends the step
  const AIAction walk = Walk({310.5, 301.0});

  // Closing in steadily: never blocked.
  placeAt({300.5, 301.0});
  givePlan({walk});
  follow(0.0);
  for (int i = 1; i <= 12; ++i) {
    placeAt({300.5 + 0.2 * i, 301.0});
    ASSERT_FALSE(follow(0.05).failed) << i;
  }

  // Standing still with nothing ahead: failed at the first sample, half a
  // second into the step.
  placeAt({300.5, 301.0});
  givePlan({walk});
  follow(0.0);
  EXPECT_FALSE(follow(0.25).failed);
  EXPECT_TRUE(follow(0.25).failed);

  // Against a closed door ahead: it is opened and the samples start again.
  const EntityID closed = door({301, 301}, false, {301.0, 301.0});
  activations();
  givePlan({walk});
  follow(0.0);
  follow(0.25);
  EXPECT_FALSE(follow(0.25).failed);
  EXPECT_EQ(control().doorAttempts, 1);
  EXPECT_EQ(control().progressSamples.count, 1);
  const std::vector<EvActivateWorldObject> posted = activations();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].who, id);
  EXPECT_EQ(posted[0].what, closed);
  EXPECT_TRUE(posted[0].forceOpen);
  EXPECT_FALSE(posted[0].quietly);
  EXPECT_FALSE(posted[0].openLeft);

  // Once it stands open and the AI still does not move, the step fails.
  GetEntity(closed).get<Interactive>().open = true;
  EXPECT_FALSE(follow(0.25).failed);
  EXPECT_TRUE(follow(0.25).failed);

  // Facing away from the door: nothing ahead.
  GetEntity(closed).get<Interactive>().open = false;
  me().get<Humanoid>().facingRight = 0;
  givePlan({walk});
  follow(0.0);
  follow(0.25);
  EXPECT_TRUE(follow(0.25).failed);
  EXPECT_TRUE(activations().empty());
}

// ---- following: jumps and drops ----

TEST_F(AIPlan, AJumpLaunchesAfterATenthOfASecondOnceThePhysicsHasSteppedAndNotSlidingAway) {
  struct Case {
    const char* name;
    float vx;
    bool stepped;
    bool launched;
  };
  const Case cases[] = {
      {"standing", 0.0f, true, true},
      {"moving towards the point", 2.0f, true, true},
      {"sliding away", -2.0f, true, false},
      {"the physics has not stepped", 0.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt({300.5, 301.0});
    physics().velocity = {c.vx, 0.0f};
    gCore->physicsSystem->mSteppedThisFrame = c.stepped;
    givePlan({Jump({303.5, 301.0}, 0.2, 0.1)});
    follow(0.0);
    follow(0.05);
    follow(0.05);
    EXPECT_FALSE(control().actionStarted) << "0.1 s is not yet enough";
    EXPECT_FALSE(control().pressJump);
    follow(0.02);
    EXPECT_EQ(control().actionStarted, c.launched);
    EXPECT_EQ(control().pressJump, c.launched) << "held from the frame of the launch";
  }
}

TEST_F(AIPlan, ALaunchedJumpHoldsJumpAndSideForTheirTimesThenSteersTheFall) {
  placeAt({300.5, 301.0});
  givePlan({Jump({303.5, 304.0}, 0.2, 0.05)});
  follow(0.0);
  follow(0.11);  // launched; the launch frame counts towards the times
  ASSERT_TRUE(control().actionStarted);
  // t = 0.11: past the move time, within the hold time.
  EXPECT_TRUE(control().pressJump);
  EXPECT_FALSE(control().pressRight);
  EXPECT_DOUBLE_EQ(control().moveSpeed, 1.0);

  givePlan({Jump({303.5, 304.0}, 0.2, 0.05)});
  follow(0.0);
  follow(0.11);
  control().actionTimer = 0.0f;  // the first frame after the launch
  follow(0.02);
  EXPECT_TRUE(control().pressJump);
  EXPECT_TRUE(control().pressRight);
  EXPECT_FALSE(control().pressLeft);
  EXPECT_NEAR(control().moveSpeed, 0.75 + 0.25 * 0.05 * 15.0, 1e-12) << "a short move time moves slower";

  // Past both times, falling towards a point below and to the left.
  givePlan({Jump({297.5, 298.0}, 0.2, 0.05)});
  follow(0.0);
  follow(0.11);
  physics().velocity = {0.0f, -3.0f};
  placeAt({300.5, 301.0});
  follow(0.2);
  EXPECT_FALSE(control().pressJump);
  EXPECT_TRUE(control().pressLeft);
  EXPECT_FALSE(control().pressRight);
  // Nearly straight above it: no steering.
  placeAt({297.6, 301.0});
  follow(0.01);
  EXPECT_FALSE(control().pressLeft);
  EXPECT_FALSE(control().pressRight);
}

TEST_F(AIPlan, AJumpEndsByLandingOnItsPointOrFails) {
  struct Case {
    const char* name;
    sf::Vector2<double> landing;
    bool landedEvent;  // else: on the ground half a second after launch
    bool failed;
  };
  const Case cases[] = {
      {"landed on the point", {303.9, 301.7}, true, false},
      {"landed a column off", {304.1, 301.0}, true, true},
      {"landed too high", {303.5, 301.75}, true, true},
      {"on the ground after half a second", {303.5, 301.0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt({300.5, 301.0});
    physics().onGround = true;
    givePlan({Jump({303.5, 301.0}, 0.2, 0.1), Walk({310.5, 301.0})});
    follow(0.0);
    follow(0.11);
    ASSERT_TRUE(control().actionStarted);
    placeAt(c.landing);
    if (c.landedEvent) {
      control().landed = true;
      follow(0.01);
      EXPECT_TRUE(control().actionLanded);
      EXPECT_FALSE(control().pressJump);
      control().landed = false;
    } else {
      for (int i = 0; i < 4; ++i) follow(0.1);  // t = 0.4: too early
      EXPECT_EQ(control().planIndex, 0);
      follow(0.1);
    }
    const PlanStatus status = follow(0.01);
    EXPECT_EQ(status.failed, c.failed);
    EXPECT_EQ(control().planIndex, c.failed ? 0 : 1);
  }
}

TEST_F(AIPlan, AJumpOntoAClosedDoorInReachOpensItAndLaunchesAgain) {
  const EntityID closed = door({303, 301}, false, {303.0, 301.0});
  PathCell& landing = put(303, 301);
  landing.hasDoor = true;
  landing.door = closed;
  activations();
  placeAt({300.5, 301.0});
  givePlan({Jump({303.5, 301.0}, 0.2, 0.1)});
  follow(0.0);
  follow(0.11);
  EXPECT_FALSE(control().actionStarted) << "waits for the next launch";
  EXPECT_FALSE(control().pressJump);
  ASSERT_EQ(activations().size(), 1u);

  // Open: the jump goes ahead.
  GetEntity(closed).get<Interactive>().open = true;
  follow(0.11);
  EXPECT_TRUE(control().actionStarted);
  EXPECT_TRUE(control().pressJump);
  EXPECT_TRUE(activations().empty());
}

TEST_F(AIPlan, ADropPressesDownBrieflyAndEndsByLandingWithinTwoSecondsWherever) {
  struct Case {
    const char* name;
    bool landed;
    double seconds;  // after the launch
    sf::Vector2<double> end;
    bool failed;
  };
  const Case cases[] = {
      {"landed off the point", true, 1.0, {296.0, 290.0}, false},
      {"timed out on the point", false, 2.1, {300.55, 296.2}, false},
      {"timed out off the point", false, 2.1, {300.7, 296.0}, true},
      {"landed after the time-out, off the point", true, 2.1, {296.0, 290.0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt({300.5, 301.0});
    givePlan({Drop({300.5, 296.0}), Walk({310.5, 296.0})});
    follow(0.0);
    follow(0.11);
    ASSERT_TRUE(control().actionStarted);
    EXPECT_TRUE(control().pressDown);
    EXPECT_FALSE(control().pressJump);
    follow(0.2);
    EXPECT_FALSE(control().pressDown) << "down only for a quarter second";
    control().actionTimer = static_cast<float>(c.seconds) - 0.01f;
    placeAt(c.end);
    control().landed = c.landed;
    follow(0.01);
    control().landed = false;
    const PlanStatus status = follow(0.1);
    EXPECT_EQ(status.failed, c.failed);
    EXPECT_EQ(control().planIndex, c.failed ? 0 : 1);
  }
}

// ---- following: doors ----

TEST_F(AIPlan, ADoorStepAdvancesAtAnOpenDoorOrWithoutOne) {
  for (const bool withDoor : {true, false}) {
    SCOPED_TRACE(withDoor);
    if (withDoor) door({302, 301}, true, {302.0, 301.0});
    placeAt({300.5, 301.0});
    givePlan({OpenDoor(withDoor ? sf::Vector2i(302, 301) : sf::Vector2i(320, 301)), Walk({305.5, 301.0})});
    follow(0.0);
    follow(0.05);
    EXPECT_EQ(control().planIndex, 0);
    follow(0.05);
    EXPECT_EQ(control().planIndex, 1) << "at the first check";
  }
}

TEST_F(AIPlan, ADoorStepKnocksEveryTenthOfASecondAndFailsAfterTenClosedTicks) {
  // A door whose entity stands out of reach of its cell: never activated.
  door({302, 301}, false, {302.0, 320.0});
  activations();
  placeAt({300.5, 301.0});
  givePlan({OpenDoor({302, 301})});
  follow(0.0);
  int frames = 0;
  PlanStatus status;
  while (!status.failed && frames < 200) {
    status = follow(0.05);
    ++frames;
  }
  EXPECT_TRUE(status.failed);
  EXPECT_EQ(control().doorAttempts, 10);
  EXPECT_TRUE(activations().empty());

  // In reach: every closed tick activates it.
  const EntityID near = door({303, 301}, false, {303.0, 301.0});
  activations();
  givePlan({OpenDoor({303, 301})});
  follow(0.0);
  for (int i = 0; i < 9; ++i) follow(0.05);  // 0.45 s: one tick
  EXPECT_EQ(control().doorAttempts, 1);
  const std::vector<EvActivateWorldObject> posted = activations();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].what, near);
  EXPECT_TRUE(posted[0].forceOpen);
}

// ---- following: the goal ----

TEST_F(AIPlan, APlayerWhoMovesOffTheGoalOnFirmFootingIsReportedWithinHalfASecond) {
  const EntityID playerId = makePlayer({300.5, 301.0}).id;
  struct Case {
    const char* name;
    int goalKind;
    sf::Vector2<double> playerAt;
    bool ground, ladder;
    bool moved;
  };
  const Case cases[] = {
      {"moved sideways", 1, {304.1, 301.0}, true, false, true},
      {"moved up a ladder", 1, {300.5, 304.1}, false, true, true},
      {"within three cells", 1, {303.4, 303.9}, true, false, false},
      {"in the air", 1, {310.0, 301.0}, false, false, false},
      {"the plan does not lead to the player", 0, {310.0, 301.0}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt({290.5, 301.0});
    physics().onGround = false;
    gCore->physicsSystem->mSteppedThisFrame = false;  // the jump waits
    control().reactionLevel = 4;
    givePlan({Jump({280.5, 301.0}, 0.2, 0.1)});
    control().planGoal = {300.5, 301.0};
    control().planGoalKind = c.goalKind;
    ai().mPlayerPosition = c.playerAt;
    Physics& p = GetEntity(playerId).get<Physics>();
    p.onGround = c.ground;
    p.climbing = c.ladder;
    // Half a second, give or take the frame in which the timer runs out.
    bool reported = false;
    for (int i = 0; i <= 15 && !reported; ++i) reported = follow(kDt).goalMoved;
    EXPECT_EQ(reported, c.moved);
  }
}

// ---- ledge steps ----

TEST_F(AIPlan, ALedgeStepLiftsAnAIHighInItsCellOntoTheStandableNeighbourItPressesTowards) {
  struct Case {
    const char* name;
    sf::Vector2<double> position;
    bool left, right;
    bool lifted;
    sf::Vector2<double> to;
  };
  const Case cases[] = {
      {"left", {300.3, 300.8}, true, false, true, {299.9, 301.0}},
      {"right", {300.7, 300.8}, false, true, true, {301.1, 301.0}},
      {"left side, pressing right", {300.3, 300.8}, false, true, false, {}},
      {"right side, pressing left", {300.7, 300.8}, true, false, false, {}},
      {"the middle of the cell", {300.5, 300.8}, true, true, false, {}},
      {"low in the cell", {300.3, 300.7}, true, false, false, {}},
  };
  stand(299, 301);
  stand(301, 301);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeAt(c.position);
    control().pressLeft = c.left;
    control().pressRight = c.right;
    Physics& p = physics();
    p.position = {0.0, 0.0};
    EXPECT_EQ(ai().tryLedgeStep(control()), c.lifted);
    if (c.lifted) {
      EXPECT_NEAR(p.position.x, c.to.x + p.offset.x, 1e-9);
      EXPECT_NEAR(p.position.y, c.to.y + p.offset.y, 1e-9);
    } else {
      EXPECT_EQ(p.position, sf::Vector2<double>(0.0, 0.0));
    }
  }
}

TEST_F(AIPlan, ALedgeStepNeedsRoomOnTheLedge) {
  stand(299, 301, 2);
  placeAt({300.3, 300.8});
  control().pressLeft = true;
  physics().position = {0.0, 0.0};
  EXPECT_FALSE(ai().tryLedgeStep(control()));
  EXPECT_EQ(physics().position, sf::Vector2<double>(0.0, 0.0));
}

}  // namespace
}  // namespace tq::test
