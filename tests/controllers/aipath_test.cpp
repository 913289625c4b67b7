// Jump planning from the measured jumps, the sweep of a jump's arc through
// the blocks, step costs, and the A* search over path grids drawn by hand
// (records owned by the test; the world supplies the blocks the jump sweep
// and the run-up read).

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "controllers/support/ai_world.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/controllers/aipath.h"
#include "tq/world/block.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"
#include "world/support/block_fixture.h"

namespace tq::test {
namespace {

constexpr double kBody = 2.8;

// ---------------------------------------------------------------- PlanJump

struct PlanCase {
  const char* name;
  int dx, dy;
  double effort;
  int jumpHeight;
  bool reachable;
  double hold, move, apex;
};

TEST(PlanJumpTest, ChoosesTheTimingsOfEachKindOfJump) {
  const double u = (2.1 - 1.00092) / (4.85803 - 1.00092);  // a rise of 2 at the least effort
  const PlanCase cases[] = {
      {"eight cells is too far", 8, 0, 1.0, 100, false, 0.271, 0.91, 4.85803},
      {"nine to the left is too far", -9, 2, 1.0, 100, false, 0.271, 0.91, 4.85803},
      {"level at no effort is the least jump", 3, 0, 0.0, 3, true, 0.01, 0.16, 1.00092},
      {"the least jump can still be too high", 4, 0, 0.0, 2, false, 0.03, 0.28, 2.56265},
      {"on the spot", 0, 0, 1.0, 0, true, 0.0, 0.0, 0.0},
      {"a rise at full effort uses the full row", 1, 2, 1.0, 12, true, 0.271, 0.073, 4.85803},
      {"which must fit under the height limit", 1, 2, 1.0, 4, false, 0.271, 0.073, 4.85803},
      {"a rise at no effort reaches just past it", 1, 2, 0.0, 12, true, 0.01 + 0.261 * u, 0.073, 2.1},
      {"a rise of five needs more than the apex", 1, 5, 1.0, 15, false, 0.271, 0.073, 4.85803},
      {"the press lengthens with the distance", -5, 1, 1.0, 11, true, 0.2855, 0.8 * 0.55, 4.85803},
      {"falling holds no less than the least", 4, -3, 1.0, 3, true, 0.01, 0.7 * 0.28, 2.56265},
      {"falling a little", 3, -1, 1.0, 3, true, 0.01, 0.6 * 0.16, 1.00092},
      {"falling a little at half effort", 6, -1, 0.5, 4, true, 0.0825 - 0.203 * 0.5 * 0.5 / 1.11642, 0.9 * 0.64,
       3.74161},
      {"falling from too high a level", 7, -1, 1.0, 3, false, 0.184 - 0.087, 0.82, 4.82004},
      {"straight up five", 0, 5, 1.0, 15, true, 0.271, 0.0, 5.0},
      {"straight up five at no effort", 0, 5, 0.0, 15, true, 0.01, 0.0, 5.0},
      {"straight up one clears the least apex", 0, 1, 1.0, 11, true, 0.271, 0.0, 1.00092},
      {"straight up six is too high", 0, 6, 1.0, 16, false, 1.0, 0.0, 1.0},
      {"straight down is no jump", 0, -2, 1.0, 3, false, 0.01, 0.0, 1.00092},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const JumpPlan plan = PlanJump(300, 310, 300 + c.dx, 310 + c.dy, c.effort, c.jumpHeight);
    EXPECT_EQ(plan.reachable, c.reachable);
    EXPECT_NEAR(plan.holdTime, c.hold, 1e-9);
    EXPECT_NEAR(plan.moveTime, c.move, 1e-9);
    EXPECT_NEAR(plan.apex, c.apex, 1e-9);
  }
}

TEST(PlanJumpTest, ALevelJumpDrawsOneShareForAllThreeTimings) {
  CSrand(11);
  ResetRandNormal();
  const JumpTableRow& lo = AIJumpTable.minimal[5];
  const JumpTableRow& hi = AIJumpTable.maximal[5];
  for (const double effort : {1.0, 0.5}) {
    for (int i = 0; i < 20; ++i) {
      const JumpPlan plan = PlanJump(300, 310, 305, 310, effort, 10);
      const double t = (plan.apex - lo.apex) / (hi.apex - lo.apex);
      ASSERT_GE(t, 0.0);
      ASSERT_LE(t, effort + 1e-12);
      ASSERT_NEAR(plan.holdTime, lo.hold + (hi.hold - lo.hold) * t, 1e-9);
      ASSERT_NEAR(plan.moveTime, lo.move + (hi.move - lo.move) * t, 1e-9);
      ASSERT_TRUE(plan.reachable);
    }
  }
}

// ---------------------------------------------------------------- PathStepCost

TEST(PathStepCostTest, WeighsEachKindOfStep) {
  struct Case {
    PathLinkKind kind;
    int dx, dy;
    double cost;
  };
  const Case cases[] = {
      {PathLinkKind::Walk, 1, 0, 1.0},
      {PathLinkKind::Walk, -1, 1, std::sqrt(2.0)},
      {PathLinkKind::Jump, 3, 0, 0.9 + 6.0},
      {PathLinkKind::Jump, -3, 4, 0.9 + 10.0},
      {PathLinkKind::Fall, 2, -3, 0.4 + 1.5 * std::sqrt(13.0)},
      {PathLinkKind::Drop, 0, -4, 6.0},
      {PathLinkKind::Door, -1, 0, 3.0},
  };
  for (const Case& c : cases) {
    PathStep step;
    step.fromX = 300;
    step.fromY = 310;
    step.toX = 300 + c.dx;
    step.toY = 310 + c.dy;
    step.kind = c.kind;
    EXPECT_NEAR(PathStepCost(step), c.cost, 1e-12) << static_cast<int>(c.kind) << " " << c.dx << "," << c.dy;
  }
}

// ---------------------------------------------------------------- CheckJumpPath

TEST(CheckJumpPathDeathTest, ATargetAboveTheApexIsFatal) {
  EXPECT_DEATH(DiesByThrow([] { CheckJumpPath(300, 310, 302, 314, 2.0, kBody); }),
               "targetBeneath \\|\\| targetAboveAndJumpHeightEnough.*CheckJumpPath: h is less than target height.");
}

class CheckJumpPathTest : public AIWorldTest {
 protected:
  void put(sf::Vector2i cell, char what) {
    if (what == 'v') {  // an upside-down ramp
      Block block(ramp);
      block.flipV = true;
      world->setBlock(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), block);
      return;
    }
    draw(cell.x, cell.y, {std::string(1, what)});
  }
};

TEST_F(CheckJumpPathTest, TellsSlopesApart) {
  put({300, 310}, '/');
  put({301, 310}, '\\');
  put({302, 310}, 'v');
  put({303, 310}, '#');
  EXPECT_TRUE(IsSlopedCell({300, 310}));
  EXPECT_TRUE(IsSlopedCell({301, 310}));
  EXPECT_FALSE(IsSlopedCell({302, 310}));
  EXPECT_FALSE(IsSlopedCell({303, 310}));
  EXPECT_FALSE(IsSlopedCell({304, 310}));
  for (int x = 300; x <= 303; ++x) EXPECT_TRUE(IsSolidCell({x, 310})) << x;
  EXPECT_FALSE(IsSolidCell({304, 310}));
  draw(305, 310, {"=HS"});
  for (int x = 305; x <= 307; ++x) EXPECT_FALSE(IsSolidCell({x, 310})) << x;
  EXPECT_FALSE(IsSolidCell({100, 310}));  // outside the live chunk: air
}

struct SweepCase {
  const char* name;
  sf::Vector2i from, to;
  double apex, body;
  std::vector<std::pair<sf::Vector2i, char>> cells;
  bool blocked;
};

TEST_F(CheckJumpPathTest, SweepsTheBodyAlongTheArc) {
  const SweepCase cases[] = {
      {"open air", {300, 310}, {304, 310}, 2.0, 3.0, {}, false},
      // the arc tops out over column 302 with the head in row 305
      {"a block exactly at the head", {300, 310}, {304, 310}, 2.0, 3.0, {{{302, 315}, '#'}}, true},
      {"a block just above the head", {300, 310}, {304, 310}, 2.0, 3.0, {{{302, 316}, '#'}}, false},
      {"the head beside the top passes lower", {300, 310}, {304, 310}, 2.0, 3.0, {{{301, 315}, '#'}}, false},
      {"the same jump to the left", {304, 310}, {300, 310}, 2.0, 3.0, {{{302, 315}, '#'}}, true},
      {"a platform does not block", {300, 310}, {304, 310}, 2.0, 3.0, {{{302, 313}, '='}}, false},
      {"a slope at the start", {300, 310}, {304, 310}, 2.0, kBody, {{{300, 310}, '/'}}, false},
      {"a slope at the target", {300, 310}, {304, 310}, 2.0, kBody, {{{304, 310}, '\\'}}, false},
      {"a slope on the way", {300, 310}, {304, 310}, 2.0, kBody, {{{302, 312}, '/'}}, true},
      {"a block at the start", {300, 310}, {304, 310}, 2.0, kBody, {{{300, 310}, '#'}}, true},
      {"an upside-down slope at the start", {300, 310}, {304, 310}, 2.0, kBody, {{{300, 310}, 'v'}}, true},
      // between the samples of a steep rise the feet pass row 313 of the
      // target's column, which only the gap filling looks at
      {"rising past a gap", {300, 310}, {301, 314}, 4.85803, 1.0, {{{301, 313}, '#'}}, true},
      {"falling past a gap", {300, 314}, {301, 310}, 1.0, 1.0, {{{301, 314}, '#'}}, true},
      {"straight up in the clear", {300, 310}, {300, 313}, 3.0, kBody, {{{300, 316}, '#'}}, false},
      {"straight up under a ceiling", {300, 310}, {300, 313}, 3.0, kBody, {{{300, 315}, '#'}}, true},
      {"straight down keeps the apex", {300, 313}, {300, 310}, 0.0, kBody, {{{300, 315}, '#'}}, true},
      {"straight up off a slope", {300, 310}, {300, 313}, 3.0, kBody, {{{300, 310}, '/'}}, false},
      {"straight up into a slope", {300, 310}, {300, 313}, 3.0, kBody, {{{300, 312}, '/'}}, true},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    draw(296, 320, std::vector<std::string>(12, std::string(12, '.')));
    for (const auto& [cell, what] : c.cells) put(cell, what);
    EXPECT_EQ(CheckJumpPath(c.from.x, c.from.y, c.to.x, c.to.y, c.apex, c.body), c.blocked);
  }
}

// ---------------------------------------------------------------- PathFindAStar

// A path grid of the test's own records.
class HandGrid {
 public:
  HandGrid() : grid(kPathGridSize, kPathGridSize, nullptr) {}

  // A record at a world cell (made standable with full headroom when new).
  PathCell& at(int x, int y) {
    PathCell*& slot = grid.at(sf::Vector2i(x, y) + gPathGridOrigin);
    if (slot == nullptr) {
      slot = &cells.emplace_back();
      slot->standable = true;
      slot->headroom = 3;
    }
    return *slot;
  }
  void floor(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) at(x, y);
  }
  static sf::Vector2i link(int x, int y) { return sf::Vector2i(x, y) + gPathGridOrigin; }
  void jump(sf::Vector2i from, sf::Vector2i to) {
    at(to.x, to.y);
    at(from.x, from.y).jumpLinks.push_back(link(to.x, to.y));
  }
  void fall(sf::Vector2i from, sf::Vector2i to) {
    at(to.x, to.y);
    at(from.x, from.y).fallLinks.push_back(link(to.x, to.y));
  }
  void drop(sf::Vector2i from, sf::Vector2i to) {
    at(to.x, to.y);
    at(from.x, from.y).dropLinks.push_back(link(to.x, to.y));
  }
  // A slope cell: rising to the right, or to the left.
  void slope(int x, int y, bool risesRight) {
    PathCell& cell = at(x, y);
    cell.sloped = true;
    cell.risesRight = risesRight;
    cell.slopeState = risesRight ? 0 : 1;
  }

  PathGrid grid;

 private:
  std::deque<PathCell> cells;
};

class PathFindTest : public AIWorldTest {
 protected:
  void SetUp() override {
    AIWorldTest::SetUp();
    ResetRandNormal();
  }

  PathResult find(sf::Vector2i start, sf::Vector2i goal, sf::Vector2i window = {64, 64}, double body = kBody) {
    PathResult result;
    PathFindAStar(&body, result, hand.grid, start.x, start.y, goal.x, goal.y, window.x, window.y);
    return result;
  }
  static std::vector<int> columns(const PathResult& r) {
    std::vector<int> xs;
    for (const PathStep& step : r.path) xs.push_back(step.toX);
    return xs;
  }

  HandGrid hand;
};

void ExpectWalk(const AIAction& a, double x, double y, bool careful = false) {
  EXPECT_EQ(a.kind, AIActionKind::Walk);
  EXPECT_DOUBLE_EQ(a.walkPoint.x, x);
  EXPECT_DOUBLE_EQ(a.walkPoint.y, y);
  EXPECT_EQ(a.precise, careful);
  EXPECT_EQ(a.paced, careful);
}

TEST_F(PathFindTest, AStraightRunOfWalksIsOneWalk) {
  hand.floor(300, 305, 310);
  const PathResult r = find({300, 310}, {305, 310});
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.path.size(), 5u);
  for (const PathStep& step : r.path) {
    EXPECT_EQ(step.kind, PathLinkKind::Walk);
    EXPECT_EQ(step.parent, nullptr);  // the nodes are gone with the search
  }
  ASSERT_EQ(r.plan.size(), 1u);
  ExpectWalk(r.plan[0], 305.5, 310);
}

TEST_F(PathFindTest, WalksUpAndDownSlopes) {
  // a ramp rising to the right at (301, 310), the upper floor from 302 on
  hand.at(300, 310);
  hand.slope(301, 310, true);
  hand.floor(302, 303, 311);
  {
    const PathResult r = find({300, 310}, {303, 311});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(columns(r), (std::vector<int>{301, 302, 303}));
    // the run on row 310 ends where the walk climbs to row 311
    ASSERT_EQ(r.plan.size(), 2u);
    ExpectWalk(r.plan[0], 302.5, 311);
    ExpectWalk(r.plan[1], 303.5, 311);
  }
  {
    const PathResult r = find({303, 311}, {300, 310});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(columns(r), (std::vector<int>{302, 301, 300}));
    ASSERT_EQ(r.plan.size(), 2u);
    ExpectWalk(r.plan[0], 301.5, 310);  // down onto the ramp
    ExpectWalk(r.plan[1], 300.5, 310);
  }
}

TEST_F(PathFindTest, ASlopeIsNotEnteredFromItsHighSideOnTheLevel) {
  struct Case {
    bool risesRight;
    int from;
    bool found;
  };
  for (const Case c : {Case{true, 302, false}, Case{false, 300, false}, Case{true, 300, true}, Case{false, 302, true}}) {
    HandGrid grid;
    grid.at(c.from, 310);
    grid.slope(301, 310, c.risesRight);
    double body = kBody;
    PathResult r;
    PathFindAStar(&body, r, grid.grid, c.from, 310, 301, 310, 64, 64);
    EXPECT_EQ(r.found, c.found) << c.risesRight << " from " << c.from;
  }
}

TEST_F(PathFindTest, OnlyCellsWithRoomForTheBodyAreEntered) {
  hand.floor(300, 302, 310);
  hand.at(301, 310).headroom = 2;
  EXPECT_FALSE(find({300, 310}, {302, 310}).found);
  EXPECT_TRUE(find({300, 310}, {302, 310}, {64, 64}, 2.0).found);
  hand.at(301, 310).standable = false;
  EXPECT_FALSE(find({300, 310}, {302, 310}, {64, 64}, 2.0).found);
}

struct RunUpCase {
  const char* name;
  int dx, dy;
  std::vector<sf::Vector2i> walls;  // relative to the take-off cell
  float offset;                     // of the walk before the jump
};

TEST_F(PathFindTest, AJumpStartsWithAWalkToItsTakeOff) {
  const RunUpCase cases[] = {
      {"three along", 3, 0, {}, 0.5f},
      {"four along", 4, 0, {}, 0.5f},
      {"five along runs up past the edge", 5, 0, {}, 1.1f},
      {"five to the left", -5, 0, {}, -0.1f},
      {"a step beside the edge", 5, 0, {{1, 0}}, 0.5f},
      {"a step beside the edge on the left", -5, 0, {{-1, 0}}, 0.5f},
      {"a block further on is no step", 5, 0, {{2, 0}}, 1.1f},
      {"steep and near", 2, 2, {}, 0.5f},
      {"near but shallow", 2, 1, {}, 1.1f},
      {"steep but far", 3, 3, {}, 1.1f},
      {"straight up", 0, 3, {}, 0.5f},
      {"down and along", 3, -2, {}, 1.1f},
  };
  for (const RunUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    HandGrid grid;
    draw(290, 318, std::vector<std::string>(14, std::string(20, '.')));
    for (const sf::Vector2i& wall : c.walls) draw(300 + wall.x, 310 + wall.y, {"#"});
    grid.jump({300, 310}, {300 + c.dx, 310 + c.dy});
    double body = kBody;
    PathResult r;
    PathFindAStar(&body, r, grid.grid, 300, 310, 300 + c.dx, 310 + c.dy, 64, 64);
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.path.size(), 1u);
    const PathStep& step = r.path.front();
    EXPECT_EQ(step.kind, PathLinkKind::Jump);
    ASSERT_EQ(r.plan.size(), 2u);
    ExpectWalk(r.plan[0], static_cast<float>(300) + c.offset, 310);
    const AIAction& jump = r.plan[1];
    EXPECT_EQ(jump.kind, AIActionKind::Jump);
    EXPECT_DOUBLE_EQ(jump.jumpPoint.x, 300 + c.dx + 0.5);
    EXPECT_DOUBLE_EQ(jump.jumpPoint.y, 310 + c.dy);
    EXPECT_TRUE(step.plan.reachable);
    EXPECT_EQ(jump.jumpApex, step.plan.apex);
    EXPECT_EQ(jump.jumpHoldTime, step.plan.holdTime);
    EXPECT_EQ(jump.jumpMoveTime, step.plan.moveTime);
    EXPECT_GE(jump.jumpHoldTime, 0.01);
    EXPECT_LE(jump.jumpHoldTime, 0.2855);
  }
}

TEST_F(PathFindTest, ABlockedJumpTriesLowerJumps) {
  // A ceiling over the gap: the jumps at full and at three-quarter effort
  // hit it, the half-effort one is the first to pass.
  hand.jump({300, 310}, {303, 311});
  draw(300, 316, {"####"});
  const PathResult low = find({300, 310}, {303, 311});
  ASSERT_TRUE(low.found);
  const JumpPlan& plan = low.path.front().plan;
  EXPECT_TRUE(CheckJumpPath(300, 310, 303, 311, PlanJump(300, 310, 303, 311, 0.75, 11).apex, kBody));
  EXPECT_DOUBLE_EQ(plan.apex, 1.00092 + (4.85803 - 1.00092) * 0.5);
  EXPECT_DOUBLE_EQ(plan.holdTime, 0.01 + 0.261 * 0.5);
  // Even the lowest jump hits a lower ceiling: no way across.
  draw(300, 313, {"####"});
  EXPECT_FALSE(find({300, 310}, {303, 311}).found);
}

TEST_F(PathFindTest, AJumpOutOfReachIsNoStep) {
  hand.jump({300, 310}, {301, 315});  // five up and one along
  hand.jump({300, 310}, {300, 304});  // straight down
  EXPECT_FALSE(find({300, 310}, {301, 315}).found);
  EXPECT_FALSE(find({300, 310}, {300, 304}).found);
}

struct FallCase {
  const char* name;
  sf::Vector2i to;
  std::vector<sf::Vector2i> solid;  // grid cells of full collision
  bool found;
};

TEST_F(PathFindTest, FallsFollowAClearLine) {
  const FallCase cases[] = {
      {"in the clear", {302, 305}, {}, true},
      {"a wall on the line", {302, 305}, {{301, 309}}, false},
      {"a wall beside the line", {302, 305}, {{302, 309}}, true},
      {"the line's lowest row", {302, 305}, {{301, 308}}, false},
      {"below the line's last row", {302, 305}, {{301, 307}}, true},
      {"to the left", {298, 305}, {{299, 310}}, false},
      {"a short fall has no line", {301, 308}, {{301, 310}}, true},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    HandGrid grid;
    grid.fall({300, 310}, c.to);
    for (const sf::Vector2i& cell : c.solid) {
      PathCell& wall = grid.at(cell.x, cell.y);
      wall.standable = false;
      wall.collision = COLLISION_TYPE_FULL;
    }
    double body = kBody;
    PathResult r;
    PathFindAStar(&body, r, grid.grid, 300, 310, c.to.x, c.to.y, 64, 64);
    ASSERT_EQ(r.found, c.found);
    if (!r.found) continue;
    ASSERT_EQ(r.plan.size(), 1u);
    ExpectWalk(r.plan[0], c.to.x + 0.5, c.to.y, true);
  }
}

TEST_F(PathFindTest, ADropWalksToItsCellThenDrops) {
  hand.drop({300, 310}, {300, 306});
  hand.at(300, 306).dropLinks.push_back(HandGrid::link(301, 302));
  hand.at(301, 302);
  const PathResult r = find({300, 310}, {301, 302});
  ASSERT_TRUE(r.found);
  ASSERT_EQ(r.plan.size(), 4u);
  ExpectWalk(r.plan[0], 300.5, 310);
  EXPECT_EQ(r.plan[1].kind, AIActionKind::Drop);
  EXPECT_DOUBLE_EQ(r.plan[1].dropPoint.x, 300.5);
  EXPECT_DOUBLE_EQ(r.plan[1].dropPoint.y, 306);
  ExpectWalk(r.plan[2], 300.5, 306);
  EXPECT_DOUBLE_EQ(r.plan[3].dropPoint.x, 301.5);
  EXPECT_DOUBLE_EQ(r.plan[3].dropPoint.y, 302);
}

TEST_F(PathFindTest, ADoorOnTheWayIsOpened) {
  hand.floor(300, 303, 310);
  hand.at(301, 310).hasDoor = true;
  const PathResult r = find({300, 310}, {303, 310});
  ASSERT_TRUE(r.found);
  ASSERT_EQ(r.path.size(), 3u);
  EXPECT_EQ(r.path.front().kind, PathLinkKind::Door);
  ASSERT_EQ(r.plan.size(), 2u);
  EXPECT_EQ(r.plan[0].kind, AIActionKind::OpenDoor);
  EXPECT_EQ(r.plan[0].doorCell, sf::Vector2i(301, 310));
  ExpectWalk(r.plan[1], 303.5, 310);
}

TEST_F(PathFindTest, NoSearchFromTheGoalAndNoPathWithoutAWay) {
  hand.floor(300, 302, 310);
  hand.at(305, 310);
  {
    LogCapture log;
    const PathResult r = find({301, 310}, {301, 310});
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.path.empty());
    EXPECT_TRUE(r.plan.empty());
    EXPECT_TRUE(log.contains("PathFindAStar called but start==end"));
  }
  PathResult r = find({300, 310}, {302, 310});
  ASSERT_TRUE(r.found);
  // a used result is cleared by the next search
  PathFindAStar(&kBody, r, hand.grid, 300, 310, 305, 310, 64, 64);
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.path.empty());
  EXPECT_TRUE(r.plan.empty());
}

TEST_F(PathFindTest, TheWindowIsFourBandsAroundStartAndGoal) {
  // The only way from (300, 310) to (302, 310) is over (320, 330):
  // 20 and 18 columns from start and goal, 20 rows from both.
  hand.fall({300, 310}, {320, 330});
  hand.fall({320, 330}, {302, 310});
  struct Case {
    sf::Vector2i window;
    bool found;
  };
  for (const Case c : {Case{{17, 19}, false}, Case{{18, 0}, true}, Case{{0, 20}, true}, Case{{19, 19}, true},
                       Case{{20, 0}, true}}) {
    EXPECT_EQ(find({300, 310}, {302, 310}, c.window).found, c.found) << c.window.x << "," << c.window.y;
  }
}

TEST_F(PathFindTest, APlanHoldsAtMost64Actions) {
  hand.floor(300, 370, 310);
  for (int x = 301; x <= 370; ++x) hand.at(x, 310).hasDoor = true;
  LogCapture log;
  const PathResult r = find({300, 310}, {370, 310}, {100, 100});
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.path.size(), 70u);
  ASSERT_EQ(r.plan.size(), 64u);
  EXPECT_EQ(r.plan[63].doorCell, sf::Vector2i(364, 310));
  EXPECT_TRUE(log.contains("inlined_vector::push_back exceeded capacity"));
}

// Two ways of equal cost over X (297, 304) and Y (303, 304) to the goal
// (300, 300), both 5 from it, met in A (300, 308) above them; the start
// (300, 311) drops to A. Which way the path takes shows which of X and Y
// was expanded first.
TEST_F(PathFindTest, EqualCostsGoToTheNodeThatEnteredTheOpenListFirst) {
  struct Case {
    const char* name;
    bool firstOrder;  // A's falls list X before Y
    bool costlyJumpToX;  // the start also jumps to X, dearer than over A
    int expected;
  };
  const Case cases[] = {
      {"X entered first", true, false, 297},
      {"Y entered first", false, false, 303},
      // X entered from the start before Y, then A made it as cheap as Y:
      // it keeps its place and still goes first
      {"X made cheaper keeps its place", false, true, 297},
      {"X made cheaper, listed first", true, true, 297},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandGrid grid;
    const sf::Vector2i start{300, 311}, a{300, 308}, x{297, 304}, y{303, 304}, goal{300, 300};
    grid.drop(start, a);
    if (c.costlyJumpToX) grid.jump(start, x);
    if (c.firstOrder) {
      grid.fall(a, x);
      grid.fall(a, y);
    } else {
      grid.fall(a, y);
      grid.fall(a, x);
    }
    grid.fall(x, goal);
    grid.fall(y, goal);
    double body = kBody;
    PathResult r;
    PathFindAStar(&body, r, grid.grid, start.x, start.y, goal.x, goal.y, 64, 64);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(columns(r), (std::vector<int>{300, c.expected, 300}));
  }
}

}  // namespace
}  // namespace tq::test
