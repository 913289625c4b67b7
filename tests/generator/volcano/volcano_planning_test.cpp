// The volcano's planning: the terrain profile and the values it fixes, the
// carving callback's classes and blocks, the mob zones, and a whole
// generation over the test package.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "generator/volcano/volcano_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/volcano/volcanogenerator.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::VolcanoTest;
using Piece = VolcanoGenerator::ProfilePiece;

// ---- Terrain profile ----

TEST_F(VolcanoTest, ProfileOfTheFixedSizes) {
  VolcanoGenerator& g = make();
  const std::vector<Piece> pieces = g.profilePieces();
  ASSERT_EQ(pieces.size(), 43u);
  const struct {
    std::size_t index;
    Piece piece;
  } cases[] = {
      {0, {0, 1, 16, Piece::Flat, 0, 0}},     {9, {9, 1, 16, Piece::Flat, 0, 0}},
      {10, {10, 10, 16, Piece::Falling, 0, 15}}, {11, {20, 1, 2, Piece::Flat, 0, 0}},
      {20, {29, 1, 2, Piece::Flat, 0, 0}},    {21, {30, 4, 4, Piece::Flat, 0, 0}},
      {22, {34, 1, 2, Piece::Flat, 0, 0}},    {32, {44, 1, 2, Piece::Flat, 0, 0}},
      {33, {45, 10, 2, Piece::Rising, 15, 0}}, {34, {55, 1, 16, Piece::Flat, 0, 0}},
      {42, {63, 1, 16, Piece::Flat, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces[c.index], c.piece) << c.index;
}

TEST_F(VolcanoTest, TerrainPlanAndItsValues) {
  VolcanoGenerator& g = make();
  g.mPlan = VolcanoGenerator::Plan{};
  g.mPlan.lavaBase = 4;
  g.mIslandLeft = g.mIslandRight = g.mLeftSlopeStart = g.mRightSlopeEnd = g.mBasinLeft = g.mBasinRight = 0;
  g.mLavaHeight = 0;
  const Random before = *g.mRandom;
  g.planTerrain();
  // No column lies in an edge strip and on a slope: nothing is drawn.
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 0);

  EXPECT_EQ(g.mPlan.groundLevel, 64);
  EXPECT_EQ(g.mPlan.basinLevel, 8);
  EXPECT_EQ(g.mHorizon, 32);
  EXPECT_EQ(g.mFogHeight, 47);
  const int values[] = {g.mIslandLeft,  g.mIslandRight, g.mLeftSlopeStart, g.mRightSlopeEnd,
                        g.mBasinLeft,   g.mBasinRight,  g.mLavaHeight};
  const int expected[] = {112, 132, 40, 216, 80, 184, 11};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], expected[i]) << i;

  // Column tops and slope marks.
  const auto topOf = [&g](int i) {
    int top = -1;
    for (int j = 0; j < 64; ++j) {
      if (g.mTerrain.at(i, j).flag1) top = j;
    }
    return top;
  };
  const struct {
    int column;
    int top;
    int mark;
  } columns[] = {{0, 16, 0}, {9, 16, 0}, {10, 16, 2}, {12, 13, 2}, {19, 2, 2}, {20, 2, 0}, {31, 4, 0},
                 {40, 2, 0}, {45, 2, 1}, {54, 15, 1}, {55, 16, 0}, {63, 16, 0}};
  for (const auto& c : columns) {
    EXPECT_EQ(topOf(c.column), c.top) << c.column;
    EXPECT_EQ(g.mTerrain.at(c.column, c.top).value, c.mark) << c.column;
  }

  // The surface cells: on the flat one above the top, on a slope one above
  // with the edge mark one higher still.
  const struct {
    int i;
    int j;
    bool surface;
    bool nearEdge;
  } cells[] = {{3, 17, true, true}, {62, 17, true, true}, {20, 3, true, false}, {31, 5, true, false},
               {12, 14, true, false}, {3, 18, false, false}, {20, 2, false, false}};
  for (const auto& c : cells) {
    EXPECT_EQ(g.mPlanGrid.at(c.i, c.j).surface, c.surface) << c.i << "," << c.j;
    EXPECT_EQ(g.mPlanGrid.at(c.i, c.j).nearEdge, c.nearEdge) << c.i << "," << c.j;
  }
}

// ---- Carving callback ----

struct CarvedCell {
  CaveCell cell;
  VolcanoGenerator::UserBlock user;
};

CarvedCell CarveAt(VolcanoGenerator& g, double x, double y, double depth, double topY = 70) {
  CaveSample sample;
  sample.position = {x, y};
  sample.distPosY = depth;
  CarvedCell out;
  g.caveCallback(sample, topY, out.cell, out.user);
  return out;
}

TEST_F(VolcanoTest, CarvingClassesAndBlocks) {
  VolcanoGenerator& g = make();
  const Random before = *g.mRandom;
  const struct {
    double x;
    double y;
    double depth;
    std::set<int> kinds;
    std::set<int> blocks;
    float second;  // 0: not checked
  } cases[] = {
      {128, 100, 1, {1, 2}, {245}, -1.0f},   // rim under the surface, inland
      {2, 100, 1, {1, 2}, {245}, 1.0f},      // the same at the grid's edge
      {128, 100, 3, {1, 2}, {245}, 1.0f},
      {128, 20, 5, {1, 2}, {96}, 1.0f},      // the hearth band above the lava
      {128, 20, 10, {3}, {96}, 1.0f},        // middle rock
      {128, 100, 12, {3}, {245}, 1.0f},
      {128, 20, 200, {4}, {245, 247}, 1.0f}, // deep rock never keeps hearth
      {60, 5, 250, {4}, {245, 247}, 1.0f},
  };
  for (const auto& c : cases) {
    const CarvedCell carved = CarveAt(g, c.x, c.y, c.depth);
    EXPECT_TRUE(c.kinds.count(carved.user.kind)) << c.x << "," << c.y << " d " << c.depth;
    EXPECT_TRUE(c.blocks.count(carved.cell.fgBlock.type)) << c.x << "," << c.y << " d " << c.depth;
    EXPECT_EQ(carved.cell.bgDensity, c.second) << c.x << "," << c.y << " d " << c.depth;
    EXPECT_TRUE(carved.cell.isCave);
  }
  // Without ore features the callback draws nothing.
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 0);
}

TEST_F(VolcanoTest, DeepRockIsVulcaniteWarpOrOreAndWallsFollowTheDensity) {
  VolcanoGenerator& plain = make();
  features = {feature(20)};
  features[0].oreType = 1;  // iron
  features[0].oreFrequency = 5;
  VolcanoGenerator& ores = make();
  ores.collectOreSpecs();
  std::set<int> plainBlocks;
  std::set<int> oreBlocks;
  for (int x = 0; x < 256; x += 3) {
    for (int y = 0; y < 40; y += 2) {
      const CarvedCell a = CarveAt(plain, x, y, 300);
      const CarvedCell b = CarveAt(ores, x, y, 300);
      plainBlocks.insert(a.cell.fgBlock.type);
      oreBlocks.insert(b.cell.fgBlock.type);
      for (const CarvedCell* c : {&a, &b}) {
        const float first = c->cell.fgDensity;
        const int wall = first < -0.3f ? 19 : first < -0.1f ? 18 : 17;
        EXPECT_EQ(c->cell.bgBlock.type, wall);
      }
    }
  }
  EXPECT_EQ(plainBlocks, (std::set<int>{245, 247}));
  EXPECT_EQ(oreBlocks, (std::set<int>{119, 245, 247}));
}

// ---- Zones ----

TEST_F(VolcanoTest, ZonesByOpenAndDeepBlocks) {
  VolcanoGenerator& g = make();
  // Per plan cell of row 1: how many of its 16 blocks are open, then the
  // kind of the rest.
  const struct {
    int i;
    int open;
    int rest;
    int zone;
  } cases[] = {
      {1, 0, 4, 2}, {2, 12, 4, 0}, {3, 11, 1, 1}, {4, 16, 0, 0}, {5, 1, 3, 2},
      {6, 0, 1, 0}, {7, 4, 3, 1},  {8, 3, 3, 2},  {9, 1, 2, 1},
  };
  for (const auto& c : cases) {
    int n = 0;
    for (int x = 4 * c.i; x < 4 * c.i + 4; ++x) {
      for (int y = 4; y < 8; ++y) g.mUserBlocks.at(x, y).kind = n++ < c.open ? 0 : c.rest;
    }
  }
  g.markZones();
  for (const auto& c : cases) EXPECT_EQ(g.mPlanGrid.at(c.i, 1).zone, c.zone) << c.i;
}

// ---- A whole generation ----

TEST_F(VolcanoTest, GenerationFillsTheBasinWithLavaAndIsReproducible) {
  VolcanoGenerator& g = make(5);
  g.generate();
  VolcanoGenerator& again = make(5);
  again.generate();
  EXPECT_TRUE(test::SameCells(g.mBlocks, again.mBlocks));
  EXPECT_EQ(g.mPlanGrid, again.mPlanGrid);

  // The spawn stands on the western ground.
  EXPECT_EQ(g.mSpawnPosition.x, 16);
  EXPECT_GT(g.mSpawnPosition.y, 40);
  // Lava lies in the basin on both sides of the island, never above the
  // lake's rim in the basin.
  int lava = 0;
  for (int x = 80; x < 184; ++x) {
    for (int y = 16; y < 40; ++y) EXPECT_FALSE(g.mBlocks.at(x, y).fluid && g.mBlocks.at(x, y).fluidKind == 2);
    lava += g.mBlocks.at(x, 14).fluid;
  }
  EXPECT_GT(lava, 20);
  // Some zones of each kind.
  std::set<int> zones;
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) zones.insert(g.mPlanGrid.at(i, j).zone);
  }
  EXPECT_EQ(zones, (std::set<int>{0, 1, 2}));
}

}  // namespace
}  // namespace tq
