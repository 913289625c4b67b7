// Joining a dungeon's parts: the passes until one open area is left, the
// nearest pair by the climbing cost, the straight fallback path after the
// tunnels keep failing, and the dungeon's tunnel itself (its carve, lining,
// plan marks, bounds and shaft ledges).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/support/dungeon_fixture.h"
#include "generator/support/dungeon_specs.h"
#include "generator/support/grid_paths.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using PlanCell = DungeonGenerator::PlanCell;

// Bounds that hold everything the tests dig.
const sf::IntRect kWide(8, 247, 240, 240);

bool Solid(const BlockData& cell) { return cell.foreground.type != 0; }

class DungeonPathsTest : public test::DungeonPassTest {
 protected:
  // A generator over solid ground of the block, clay behind, with the
  // dungeon bounds given.
  DungeonGenerator& ground(std::uint32_t seed, std::uint16_t block, sf::IntRect bounds) {
    DungeonGenerator& g = make(RegionType::SubRuins, seed);
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) {
        g.mBlocks.at(x, y).writeForeground(Block(block));
        g.mBlocks.at(x, y).writeBackground(Block(17));
      }
    }
    g.mDungeonBounds = bounds;
    return g;
  }
  static void openCell(DungeonGenerator& g, int px, int py) {
    g.mPlan.at(px, py).inRoom = 1;
    for (int x = 4 * px; x < 4 * px + 4; ++x) {
      for (int y = 4 * py; y < 4 * py + 4; ++y) g.mBlocks.at(x, y).writeForeground(Block());
    }
  }
  static int countType(const DungeonGenerator& g, std::uint16_t type) {
    int n = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) n += g.mBlocks.at(x, y).foreground.type == type;
    }
    return n;
  }
};

TEST_F(DungeonPathsTest, AConnectedPlanTakesOnePassAndNoDraws) {
  DungeonGenerator& g = ground(3, 214, kWide);
  for (int x = 10; x < 13; ++x) {
    for (int y = 10; y < 13; ++y) openCell(g, x, y);
  }
  const Random before = random();
  test::LogCapture log;
  g.connectPaths();
  EXPECT_EQ(test::DrawsBetween(before, random()), 0);
  EXPECT_TRUE(log.contains("Connect path took 1 iterations"));
  EXPECT_EQ(g.mPlan.at(11, 11).component, 0);
  EXPECT_EQ(g.mPlan.at(0, 0).component, -1);
}

TEST_F(DungeonPathsTest, TwoGroupsAreJoinedLevelRatherThanByClimbing) {
  // Group A is one cell; group B reaches 5 columns away on A's row and 2
  // rows above A in its column (cost 5 against 6): the tunnel runs level.
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    DungeonGenerator& g = ground(seed, 214, kWide);
    openCell(g, 10, 10);
    openCell(g, 15, 10);
    openCell(g, 15, 11);
    for (int x = 10; x <= 15; ++x) openCell(g, x, 12);
    test::LogCapture log;
    g.connectPaths();
    EXPECT_TRUE(log.contains("Connect path took 2 iterations"));
    EXPECT_EQ(test::OpenPlanGroups(g.mPlan), 1);
    EXPECT_EQ(g.mPlan.at(12, 10).tunnel, 1);
    EXPECT_TRUE(test::Connected(g.mBlocks, {42, 42}, {62, 42}, Solid));
    EXPECT_FALSE(g.mBlocks.at(42, 47).empty());  // a climb would have opened it
  }
}

TEST_F(DungeonPathsTest, GeneratedDungeonsEndAsOneOpenArea) {
  for (const test::DungeonLayoutCase& c : test::kDungeonLayouts) {
    for (std::uint32_t seed : {11u, 12u}) {
      SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
      DungeonGenerator& g = make(RegionType::SubRuins, seed);
      g.mDungeon = GenerateDungeon(test::LayoutSpec(c), random());
      g.mDungeonX = 128 - c.width / 2;
      g.mDungeonY = 128 - c.height / 2;
      g.mDungeonBounds = {g.mDungeonX, g.mDungeonY + c.height - 1, c.width, c.height};
      g.rasteriseDungeon();
      const int before = test::OpenPlanGroups(g.mPlan);
      test::LogCapture log;
      g.connectPaths();
      if (log.contains("Connect path took 1001 iterations")) continue;
      EXPECT_EQ(test::OpenPlanGroups(g.mPlan), 1);
      int tunnels = 0;
      for (int x = 0; x < g.mPlan.width(); ++x) {
        for (int y = 0; y < g.mPlan.height(); ++y) tunnels += g.mPlan.at(x, y).tunnel;
      }
      EXPECT_EQ(tunnels > 0, before > 1);
    }
  }
}

TEST_F(DungeonPathsTest, AfterFiveHundredFailedTunnelsAStraightPathJoins) {
  // The far group lies beyond the dungeon's bounds, where no tunnel walk
  // can reach it.
  DungeonGenerator& g = ground(5, 214, {40, 80, 40, 40});
  openCell(g, 12, 15);
  openCell(g, 40, 18);
  test::LogCapture log;
  g.connectPaths();
  EXPECT_EQ(log.count("Couldn't dig tunnel!"), 500);
  EXPECT_TRUE(log.contains("Connect path took 502 iterations"));
  EXPECT_EQ(test::OpenPlanGroups(g.mPlan), 1);
  EXPECT_TRUE(test::Connected(g.mBlocks, {50, 62}, {162, 74}, Solid));
}

TEST_F(DungeonPathsTest, ATunnelToItsOwnStartCarvesNothingButDrawsItsSide) {
  DungeonGenerator& g = ground(4, 214, kWide);
  const Random before = random();
  g.digTunnel(random(), 100, 100, 100, 100, 0.0f, 0.0f);
  EXPECT_EQ(test::DrawsBetween(before, random()), 1);
  EXPECT_EQ(countType(g, 0), 0);
  EXPECT_EQ(g.mPlan.at(25, 25).tunnel, 0);
}

TEST_F(DungeonPathsTest, ALevelTunnelCarvesLinesAndMarksThePlan) {
  // Soil ground: the level stretch is lined with the wall block.
  DungeonGenerator& g = ground(6, 205, kWide);
  g.digTunnel(random(), 60, 100, 110, 100, 1.0f, 0.0f);
  EXPECT_TRUE(test::Connected(g.mBlocks, {60, 100}, {110, 100}, Solid));
  EXPECT_GT(countType(g, g.mWallBlock), 0);
  // Every opened block lies in a marked plan cell, both ends included.
  for (int x = 0; x < g.mBlocks.width(); ++x) {
    for (int y = 0; y < g.mBlocks.height(); ++y) {
      if (!g.mBlocks.at(x, y).empty()) continue;
      ASSERT_EQ(g.mPlan.at(x / 4, y / 4).tunnel, 1) << x << "," << y;
    }
  }
  EXPECT_EQ(g.mPlan.at(15, 25).tunnel, 1);
  EXPECT_EQ(g.mPlan.at(27, 25).tunnel, 1);
  EXPECT_EQ(g.mPlan.at(20, 45).tunnel, 0);
  EXPECT_EQ(g.mBlocks.at(80, 100).background.type, g.mBackWall);
}

TEST_F(DungeonPathsTest, WaypointsStayTwoCellsInsideTheBounds) {
  // Heading straight up from three rows under the top: the walk is held
  // at top - 2, so nothing is carved from top + 2 on.
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const sf::IntRect bounds{80, 150, 60, 60};
    DungeonGenerator& g = ground(seed, 214, bounds);
    g.digTunnel(random(), 100, 147, 130, 140, 0.0f, 1.0f);
    ASSERT_TRUE(test::Connected(g.mBlocks, {100, 147}, {130, 140}, Solid));
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = bounds.top + 2; y < g.mBlocks.height(); ++y) ASSERT_FALSE(g.mBlocks.at(x, y).empty()) << x << "," << y;
    }
  }
}

TEST_F(DungeonPathsTest, ShaftsGetLedgesOnEveryFourthRowInThePalette) {
  struct Case {
    std::uint16_t wallAlt;
    std::uint16_t support;
    std::uint16_t ledge;
  };
  for (const Case c : {Case{81, 88, 90}, Case{162, 163, 170}}) {
    SCOPED_TRACE(c.wallAlt);
    DungeonGenerator& g = ground(9, 214, kWide);
    g.mWallBlockAlt = c.wallAlt;
    g.digTunnel(random(), 128, 60, 128, 180, 0.0f, 1.0f);
    int ledges = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) {
        const Block& b = g.mBlocks.at(x, y).foreground;
        if (b.type != c.ledge) continue;
        ++ledges;
        // Rows y or y - 1 of a ledge row y that is a multiple of four.
        EXPECT_TRUE(y % 4 == 0 || y % 4 == 3) << x << "," << y;
        const bool left = g.mBlocks.at(x - 1, y).foreground.type == c.support;
        const bool right = g.mBlocks.at(x + 1, y).foreground.type == c.support;
        EXPECT_TRUE(left || right) << x << "," << y;
        if (c.wallAlt == 81) {
          EXPECT_EQ(b.variant, left ? 1 : 0);
        }
      }
    }
    EXPECT_GE(ledges, 10);
  }
}

}  // namespace
}  // namespace tq
