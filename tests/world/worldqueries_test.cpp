// The world queries on small hand-built worlds: attachment, solid and wall
// neighbourhoods, reach, blocked paths, and lines of sight through the
// physics world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"
#include "tq/world/worldqueries.h"

namespace tq::test {
namespace {

class WorldQueriesTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("crate", R"("collision": "COLLISION_TYPE_STACKABLE")");
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
    blocks.simple("grass", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("bush", R"("collision": "COLLISION_TYPE_NONE", "is_cover": true)");
    blocks.simple("brick");
    blocks.fg("stone").fg("plank").fg("crate").fg("ladder").fg("grass").fg("bush").wall("brick");
    installWorld();
    stone = blocks.id("stone");
    brick = blocks.wallId("brick");
    world->bounds = sf::IntRect(256, 511, 256, 256);
  }

  void solid(int x, int y) { setCell(x, y, stone); }
  void wall(int x, int y) {
    world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(brick));
  }

  std::uint16_t stone = 0, brick = 0;
};

TEST_F(WorldQueriesTest, OnlyFullyCollidingBlocksAreSolid) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"stone", true}, {"plank", false}, {"crate", false}, {"ladder", false}, {"grass", false}, {"bush", false}};
  for (const auto& [key, expected] : cases) {
    setCell(300, 300, blocks.id(key));
    EXPECT_EQ(IsSolidBlockAt(300, 300), expected) << key;
  }
  EXPECT_FALSE(IsSolidBlockAt(301, 300)) << "air";
  EXPECT_FALSE(IsSolidBlockAt(100, 100)) << "outside the inner cells";
}

TEST_F(WorldQueriesTest, CanAttachAgainstTheNeighbouringForegroundBlock) {
  solid(301, 300);
  EXPECT_TRUE(CanAttachWorldObject(300, 300, 301, 300));
  EXPECT_FALSE(CanAttachWorldObject(300, 300, 299, 300)) << "air to the left";
  WorldObjectSystem& objects = *gCore->worldObjectSystem;
  objects.addToMap(objects.mDoorCells, EntityID(5), 300, 300);
  EXPECT_FALSE(CanAttachWorldObject(300, 300, 301, 300)) << "a door stands in the object's cell";
  objects.removeFromMap(objects.mDoorCells, EntityID(5), 300, 300);
  solid(300, 300);
  EXPECT_FALSE(CanAttachWorldObject(300, 300, 301, 300)) << "the object's own cell is taken";
  LogCapture log;
  solid(301, 301);
  EXPECT_FALSE(CanAttachWorldObject(299, 300, 301, 301));
  EXPECT_TRUE(log.contains("IsValidAttachmentTarget:: Invalid dir: vec2i(2, 1)"));
}

TEST_F(WorldQueriesTest, SurroundedByBackgroundIgnoresNeighboursOutsideTheBounds) {
  struct Case {
    const char* name;
    int x, y;
    std::vector<sf::Vector2i> walls;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"all four walls", 300, 300, {{299, 300}, {301, 300}, {300, 299}, {300, 301}}, true},
      {"one missing", 300, 300, {{299, 300}, {301, 300}, {300, 301}}, false},
      {"diagonals do not count", 300, 300, {{299, 299}, {301, 301}, {300, 299}, {300, 301}}, false},
      {"left edge: three inside", 256, 300, {{257, 300}, {256, 299}, {256, 301}}, true},
      {"top edge: three inside", 300, 511, {{299, 511}, {301, 511}, {300, 510}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->clearChunk(1, 1);
    for (const sf::Vector2i& w : c.walls) wall(w.x, w.y);
    EXPECT_EQ(IsSurroundedByBackground(c.x, c.y), c.expected);
  }
}

TEST_F(WorldQueriesTest, NeighbourTestsLookAtTheFourSidesOnlyAndSkipCover) {
  struct Case {
    const char* name;
    int dx, dy;
    std::string block;  // foreground placed at the offset
    bool wallThere;
    bool solidNeighbour, backgroundNeighbour, nearSolid;
  };
  const std::vector<Case> cases = {
      {"stone left", -1, 0, "stone", false, true, false, true},
      {"stone above", 0, 1, "stone", false, true, false, true},
      {"stone diagonal", 1, 1, "stone", false, false, false, true},
      {"stone two away", 2, 0, "stone", false, false, false, false},
      {"stone in the cell", 0, 0, "stone", false, false, false, true},
      {"cover right", 1, 0, "bush", false, false, false, false},
      {"grass below", 0, -1, "grass", false, true, false, true},
      {"wall right", 1, 0, "", true, false, true, false},
      {"wall diagonal", -1, -1, "", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->clearChunk(1, 1);
    if (!c.block.empty()) setCell(300 + c.dx, 300 + c.dy, blocks.id(c.block));
    if (c.wallThere) wall(300 + c.dx, 300 + c.dy);
    EXPECT_EQ(HasSolidNeighbour(300, 300), c.solidNeighbour);
    EXPECT_EQ(HasBackgroundNeighbour(300, 300), c.backgroundNeighbour);
    EXPECT_EQ(IsNearSolidBlock(300, 300), c.nearSolid);
  }
  // At the world's corners the search stops at the edge instead of wrapping.
  EXPECT_FALSE(IsNearSolidBlock(0, 0));
  EXPECT_FALSE(IsNearSolidBlock(767, 767));
  EXPECT_FALSE(HasSolidNeighbour(0, 0));
}

TEST_F(WorldQueriesTest, ReachSpansFourAcrossSixUpAndThreeDown) {
  struct Case {
    unsigned x, y;
    bool expected;
  };
  for (const Case c : {Case{104, 106, true}, Case{105, 100, false}, Case{96, 100, true}, Case{100, 97, true},
                       Case{100, 96, false}, Case{100, 107, false}, Case{95, 103, false}}) {
    EXPECT_EQ(IsWithinReach(100, 100, c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
  EXPECT_FALSE(IsWithinReach(0, 0, 0xFFFFFFFFu, 0)) << "no wrap-around";
  EXPECT_FALSE(IsWithinReach(2, 0, 2, 0xFFFFFFFEu));
}

TEST_F(WorldQueriesTest, PathIsBlockedOnlyWhenEveryLShapedRouteHitsSolid) {
  struct Case {
    const char* name;
    std::vector<sf::Vector2i> solids;
    double height;
    bool expected;
  };
  // Start (300.5, 300.2), target (303, 303).
  const std::vector<Case> cases = {
      {"open", {}, 0.0, false},
      {"across-first blocked, up-first open", {{302, 300}}, 0.0, false},
      {"up-first blocked, across-first open", {{300, 302}}, 0.0, false},
      {"both blocked in the only row", {{302, 300}, {300, 302}}, 0.0, true},
      {"a higher row finds the way", {{302, 300}, {300, 302}}, 1.0, false},
      {"the target cell itself is not tested", {{303, 303}}, 0.0, false},
      // A body on a slope stands inside the slope's cell.
      {"the start cell itself is not tested", {{300, 300}}, 0.0, false},
      {"the start column above the start cell still blocks", {{302, 300}, {300, 301}}, 0.0, true},
      {"no rows", {}, -1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->clearChunk(1, 1);
    for (const sf::Vector2i& s : c.solids) solid(s.x, s.y);
    EXPECT_EQ(IsPathBlocked(303, 303, 300.5, 300.2, c.height), c.expected);
  }
  world->clearChunk(1, 1);
  for (int x = 299; x <= 301; ++x) {
    for (int y = 299; y <= 301; ++y) {
      if (x != 300 || y != 300) solid(x, y);
    }
  }
  EXPECT_FALSE(IsPathBlocked(300, 300, 300.5, 300.5, 0.0)) << "the start is the target";
}

class ClearLineTest : public WorldQueriesTest {
 protected:
  // A fresh physics world over the cells as they are now.
  void build() {
    physics().resetWorld();
    physics().buildStaticWorld();
  }
  void column(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) solid(x, y);
  }
  void row(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) solid(x, y);
  }
};

TEST_F(ClearLineTest, HorizontalProbesPassOverAWallCoveringTheLowerHalf) {
  // From (300.5, 300.5) to (310.5, 300.5): the probes start from y = 299.2
  // to 301.8.
  struct Case {
    const char* name;
    int wallX, top;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"no wall", 0, 0, true},
      {"wall up to row 300", 305, 300, true},
      {"wall up to row 302", 305, 302, false},
      {"wall beyond the target", 313, 302, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->clearChunk(1, 1);
    if (c.wallX != 0) column(c.wallX, 290, c.top);
    build();
    EXPECT_EQ(HasClearLine(InvalidID, {300.5, 300.5}, {310.5, 300.5}), c.expected);
    EXPECT_EQ(HasClearLine(InvalidID, {310.5, 300.5}, {300.5, 300.5}), c.expected) << "the way back";
  }
}

TEST_F(ClearLineTest, VerticalProbesSpreadAcrossTheDirection) {
  row(305, 290, 310);
  build();
  EXPECT_FALSE(HasClearLine(InvalidID, {300.5, 300.5}, {300.5, 310.5}));
  EXPECT_TRUE(HasClearLine(InvalidID, {300.5, 300.5}, {300.5, 304.5}));
  EXPECT_TRUE(HasClearLine(InvalidID, {300.5, 300.5}, {300.5, 300.5})) << "a point sees itself";
}

}  // namespace
}  // namespace tq::test
