// The forest's late passes on small grids built here: shafts through
// platforms, chimneys and softened columns by cave kind, cove walks and the
// lunar-bud rule, bridges by walls and floors, springs, shaft ledges and
// rock patches, and trees only from a surface tree feature.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "generator/forest/forest_fixture.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr std::uint16_t kGrowthStone = 214;
constexpr std::uint16_t kGrowthStoneSlope = 232;
constexpr std::uint16_t kGrowthGraystone = 81;
constexpr std::uint16_t kGrowthMossPlatform = 150;

class GrowthForestTest : public test::ForestFixture<ForestGenerator> {
 protected:
  // A forest of 64 by 64 empty cells.
  ForestGenerator& make() {
    ForestGenerator& g = makeForest(77, "The Mossy Hollow");
    g.mBlocks.resize(64, 64, BlockData());
    g.mPlanCells.resize(8, 8, ForestGenerator::PlanCell());
    return g;
  }

  static void fill(ForestGenerator& g, int left, int bottom, int right, int top, std::uint16_t fg,
                   std::uint16_t wall = 0) {
    for (int x = left; x <= right; ++x) {
      for (int y = bottom; y <= top; ++y) {
        g.mBlocks.at(x, y).foreground = Block(fg);
        g.mBlocks.at(x, y).background = Block(wall);
      }
    }
  }

  static void addFeature(ForestGenerator& g, int kind, int x, int y) {
    SerialisedFeature feature;
    feature.kind = kind;
    feature.doorCell = {x, y};
    g.mFeatures.push_back(feature);
  }

  static int countType(const ForestGenerator& g, std::uint16_t type) {
    int n = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) n += g.mBlocks.at(x, y).foreground.type == type ? 1 : 0;
    }
    return n;
  }
};

TEST_F(GrowthForestTest, TunnelShaftsClimbThroughPlatformsAndStopInTheOpen) {
  // Already open: nothing changes and nothing is drawn.
  {
    ForestGenerator& g = make();
    addFeature(g, 64, 32, 10);
    const Random before = *g.mRandom;
    const Array2D<BlockData> grid = g.mBlocks;
    g.digTunnelShafts();
    EXPECT_TRUE(test::SameCells(grid, g.mBlocks));
    EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);
  }
  // Stone up to row 40 with a platform row: the shaft opens its start,
  // leaves every platform cell and never digs above the open air it finds.
  ForestGenerator& g = make();
  fill(g, 0, 0, 63, 40, kGrowthStone);
  fill(g, 0, 20, 63, 20, kGrowthMossPlatform);
  addFeature(g, 64, 32, 10);
  g.digTunnelShafts();
  EXPECT_EQ(g.mBlocks.at(32, 10).foreground, Block());
  for (int x = 0; x < 64; ++x) EXPECT_EQ(g.mBlocks.at(x, 20).foreground.type, kGrowthMossPlatform) << x;
  EXPECT_GT(4 * 64 * 41 - 4 * countType(g, kGrowthStone), 0);
}

TEST_F(GrowthForestTest, CoveEntrancesGetChimneysAndSoftenedColumnsByCaveKind) {
  struct Case {
    int kind;
    int caveKind;
    bool nextToCove;
    bool chimney;   // open cells dug around the entrance
    bool softened;  // mineable stone above turned to soil
  };
  const Case cases[] = {
      {65, 1, false, false, false}, {65, 1, true, false, true}, {65, 2, true, true, false},
      {68, 1, false, true, false},  {64, 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.caveKind << " " << c.nextToCove);
    ForestGenerator& g = make();
    fill(g, 0, 0, 63, 63, kGrowthStone);
    g.mPlanCells.at(4, 2).caveKind = c.caveKind;
    g.mPlanCells.at(4, 2).nextToCove = c.nextToCove;
    addFeature(g, c.kind, 36, 20);
    g.softenCoveColumns();
    g.digCaveChimneys();
    EXPECT_EQ(g.mBlocks.at(36, 20).foreground == Block(), c.chimney);
    EXPECT_EQ(g.mBlocks.at(36, 40).foreground.type == 205, c.softened);
    if (c.softened) {
      // The window is nine columns wide and climbs the whole grid.
      EXPECT_EQ(g.mBlocks.at(40, 63).foreground.type, 205);
      EXPECT_EQ(g.mBlocks.at(41, 63).foreground.type, kGrowthStone);
    }
  }
}

TEST_F(GrowthForestTest, CoveWalksNeedAWallBehindTheirStart) {
  ForestGenerator& g = make();
  fill(g, 0, 0, 63, 10, kGrowthStone);
  addFeature(g, 65, 20, 11);  // open air, no wall behind
  const Random before = *g.mRandom;
  const Array2D<BlockData> grid = g.mBlocks;
  g.growCoveBuds();
  EXPECT_TRUE(test::SameCells(grid, g.mBlocks));
  EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);
}

TEST_F(GrowthForestTest, LunarBudRuleSquaresOffItsGroundEvenWithoutABud) {
  struct Case {
    std::uint16_t ground;
    bool cellTaken;
    std::uint16_t groundAfter;
  };
  // This package grows no lunar buds, so every case answers no bud; only a
  // free cell over sloped rock or soil still squares its ground off.
  const Case cases[] = {
      {kGrowthStoneSlope, false, kGrowthStone}, {kGrowthStoneSlope, true, kGrowthStoneSlope}, {kGrowthGraystone, false, kGrowthGraystone},
      {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    ForestGenerator& g = make();
    g.mBlocks.at(10, 9).foreground = Block(c.ground);
    if (c.cellTaken) g.mBlocks.at(10, 10).foreground = Block(kGrowthStone);
    const auto [placed, bud] = g.placeLunarBud(g.mBlocks, *g.mRandom, 10, 10);
    EXPECT_FALSE(placed);
    EXPECT_EQ(g.mBlocks.at(10, 9).foreground.type, c.groundAfter);
  }
}

TEST_F(GrowthForestTest, SoilPatchesSpareTheSeamSoilAndOccupiedCells) {
  ForestGenerator& g = make();
  g.region().attributes.forestSeamBlock = kGrowthGraystone;
  fill(g, 0, 0, 63, 63, kGrowthGraystone);
  fill(g, 30, 30, 33, 33, kGrowthStone);
  WorldObjectInfo plant;
  plant.kind = WorldObjectType::Plant;
  plant.x = 31;
  plant.y = 31;
  g.insertWorldObject(2, plant);
  ASSERT_TRUE(g.isOccupied(31, 31));
  for (int n = 0; n < 40; ++n) {
    g.stampSoilPatch(10, 10);
    g.stampSoilPatch(32, 32);
  }
  EXPECT_EQ(g.mBlocks.at(10, 10).foreground.type, kGrowthGraystone);
  EXPECT_EQ(g.mBlocks.at(31, 31).foreground.type, kGrowthStone);
  EXPECT_NE(g.mBlocks.at(32, 32).foreground.type, kGrowthStone);
}

TEST_F(GrowthForestTest, ShaftBridgesSpanWallsOrFloors) {
  struct Case {
    const char* name;
    bool walls;   // a shaft 20 cells wide between stone
    bool floors;  // a wide hall over a stone floor
    int bridgeX;  // -1: no bridge
  };
  const Case cases[] = {{"between walls", true, false, 22}, {"over a floor", false, true, 16},
                        {"in the open", false, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForestGenerator& g = make();
    if (c.walls) {
      fill(g, 0, 0, 63, 63, kGrowthStone);
      fill(g, 22, 5, 41, 63, 0);
    }
    if (c.floors) fill(g, 0, 0, 63, 24, kGrowthStone);
    ForestGenerator::CaveRecord record;
    record.centre = {32.5, 28.5};
    record.size = {20, 20};
    g.placeShaftBridges({record});
    if (c.bridgeX < 0) {
      EXPECT_EQ(g.mObjects[0].size(), 0u);
      continue;
    }
    ASSERT_EQ(g.mObjects[0].size(), 1u);
    const WorldObjectInfo& bridge = g.mObjects[0][0];
    EXPECT_EQ(bridge.kind, WorldObjectType::Bridge);
    EXPECT_EQ(bridge.x, c.bridgeX);
    EXPECT_EQ(bridge.y, 25);
    EXPECT_TRUE(bridge.bridgeValue == 0 || bridge.bridgeValue == 2);
    EXPECT_EQ(g.mBlocks.at(22, 24).foreground.type == kGrowthGraystone, c.walls);
    EXPECT_EQ(g.mBlocks.at(41, 24).foreground.type == kGrowthGraystone, c.walls);
  }
}

TEST_F(GrowthForestTest, SpringsRiseAtMostSevenRowsAboveTheirGround) {
  for (const std::uint16_t ground : {kGrowthStone, kGrowthGraystone}) {
    SCOPED_TRACE(ground);
    ForestGenerator& g = make();
    fill(g, 0, 0, 63, 8, ground);
    g.mPlanCells.at(1, 1).waterfall = true;
    const Random before = *g.mRandom;
    g.placeSprings();
    if (ground == kGrowthGraystone) {
      EXPECT_EQ(countType(g, 208), 0);  // not spring ground: all 50 tries spent
      EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 100);
      continue;
    }
    ASSERT_EQ(countType(g, 208), 1);
    for (int x = 8; x < 16; ++x) {
      const BlockData& cell = g.mBlocks.at(x, 9);
      if (cell.foreground.type != 208) continue;
      EXPECT_TRUE(cell.fluid);
      EXPECT_EQ(cell.fluidKind, 0);
    }
  }
}

TEST_F(GrowthForestTest, ShaftLedgesOnlyInFrontOfWalls) {
  for (const bool walled : {true, false}) {
    ForestGenerator& g = make();
    if (walled) fill(g, 0, 0, 63, 63, 0, 40);
    ForestGenerator::CaveRecord record;
    record.centre = {30, 40};
    record.size = {20, 30};
    g.placeShaftLedges({record});
    const int ledges = countType(g, 147) + countType(g, 150);
    if (walled) {
      EXPECT_GT(ledges, 0);
      EXPECT_LE(ledges, 3 * 10);  // ceil(20 * 30 / 60) ledges of three cells
    } else {
      EXPECT_EQ(ledges, 0);
    }
  }
}

TEST_F(GrowthForestTest, RockPatchesOnlyInsideSolidStone) {
  ForestGenerator& g = make();
  fill(g, 2, 2, 61, 40, kGrowthStone);
  fill(g, 2, 50, 61, 51, kGrowthStone);  // two rows high: no cell qualifies
  // The cells that qualify, and of them those the noise picks, before the
  // pass changes any.
  int expected = 0;
  for (int x = 3; x <= 60; ++x) {
    for (int y = 3; y <= 39; ++y) expected += g.mRandom->fractalNoise(0.2 * x, 0.2 * y, 0, 2, 1.0) < 0.3 ? 1 : 0;
  }
  g.placeRockPatches();
  EXPECT_GT(expected, 0);
  EXPECT_EQ(countType(g, 79), expected);
  for (int x = 0; x < 64; ++x) {
    EXPECT_NE(g.mBlocks.at(x, 2).foreground.type, 79);
    EXPECT_NE(g.mBlocks.at(x, 50).foreground.type, 79);
    EXPECT_NE(g.mBlocks.at(x, 51).foreground.type, 79);
  }
}

TEST_F(GrowthForestTest, TreesOnlyFromASurfaceTreeFeature) {
  ForestGenerator& g = make();
  fill(g, 0, 0, 63, 20, kGrowthStone);
  g.mPlanCells.at(2, 3).flatZone = true;
  RegionFeature cave;
  cave.type = 16;
  cave.position = RegionPosition::ForestUnderforest;
  g.region().features = {cave};
  EXPECT_EQ(g.plantTrees(), 0);
  EXPECT_EQ(g.mObjects[0].size() + g.mObjects[1].size(), 0u);
}

}  // namespace
}  // namespace tq
