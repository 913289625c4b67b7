// The volcano's basalt columns, lava floods and magma on small fixtures over
// the game's block table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "generator/volcano/volcano_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/basaltcolumns.h"
#include "tq/generator/volcano/volcanogenerator.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::SameCells;
using test::VolcanoTest;

// ---- Basalt columns ----

TEST_F(VolcanoTest, BasaltCandidatesAvoidTheIslandAndStandApart) {
  VolcanoGenerator& g = make();
  const std::vector<int> candidates = g.basaltCandidates();
  ASSERT_EQ(candidates.size(), 23u);
  for (const int x : candidates) {
    EXPECT_TRUE(x >= 60 && x <= 200) << x;
    EXPECT_FALSE(x >= 112 && x <= 132) << x;
  }
  const std::vector<int> thinned = VolcanoGenerator::ThinCandidates(candidates);
  for (std::size_t i = 0; i < thinned.size(); ++i) {
    for (std::size_t j = i + 1; j < thinned.size(); ++j) EXPECT_GE(std::abs(thinned[i] - thinned[j]), 4);
  }

  // Later values close to a kept one go; a value's own order is kept.
  EXPECT_EQ(VolcanoGenerator::ThinCandidates({10, 12, 20, 13, 21, 16, 24, 30, 17}),
            (std::vector<int>{10, 20, 16, 24, 30}));

  // No range between the slopes and the basin: no candidates, no draws.
  g.mBasinLeft = 40;
  g.mBasinRight = 40;
  g.mRightSlopeEnd = 40;
  const Random before = *g.mRandom;
  EXPECT_TRUE(g.basaltCandidates().empty());
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 0);
}

// Ground of VULCANITE up to row `top` of columns lo..hi.
void VolcanoGround(VolcanoGenerator& g, int lo, int hi, int top) {
  for (int x = lo; x <= hi; ++x) {
    for (int y = 0; y <= top; ++y) g.mBlocks.at(x, y).writeForeground(Block(245));
  }
}

TEST_F(VolcanoTest, ColumnLengthsFallOffFromTheCandidate) {
  VolcanoGenerator& g = make();
  VolcanoGround(g, 80, 120, 30);
  const std::vector<int> tops = g.columnTops();
  Array2D<BlockData> expected = g.mBlocks;
  Random twin = *g.mRandom;
  const int lengths[9] = {4, 4, 4, 7, 10, 7, 4, 4, 4};
  for (int dx = -4; dx <= 4; ++dx) {
    if (twin.uniform() < 0.25) continue;
    PlaceBasaltColumn(expected, twin, 100 + dx, 31, lengths[dx + 4], true);
  }
  g.growColumnsAround(100, tops);
  EXPECT_TRUE(SameCells(g.mBlocks, expected));
  EXPECT_EQ(DrawsBetween(twin, *g.mRandom), 0);
}

TEST_F(VolcanoTest, LoneCandidateGrowsOnlyItsOwnColumnOnItsUnslopedTop) {
  // Column 100 stands at row 20, its neighbours at 30; its top is sloped.
  const std::uint16_t slope = Fg("VULCANITE_SLOPE");
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    VolcanoGenerator& g = make(seed);
    VolcanoGround(g, 90, 110, 30);
    for (int y = 21; y <= 30; ++y) g.mBlocks.at(100, y) = BlockData();
    Block top(slope);
    top.flipH = true;
    g.mBlocks.at(100, 20).writeForeground(top);
    const std::vector<int> tops = g.columnTops();

    Random twin = *g.mRandom;
    const bool grows = twin.uniform() >= 0.25;
    Array2D<BlockData> expected = g.mBlocks;
    if (grows) {
      expected.at(100, 20).writeForeground(Block(245));
      PlaceBasaltColumn(expected, twin, 100, 21, 10, true);
    }
    g.growColumnsAround(100, tops);
    EXPECT_TRUE(SameCells(g.mBlocks, expected)) << seed;
    EXPECT_EQ(DrawsBetween(twin, *g.mRandom), 0) << seed;
    if (grows) {
      EXPECT_EQ(g.mBlocks.at(100, 20).foreground, Block(245));
      EXPECT_TRUE(g.mBlocks.at(100, 21).foreground.type == 4 || g.mBlocks.at(100, 21).foreground.type == 5);
    }
  }
}

TEST_F(VolcanoTest, NoColumnGrowsOnTheIsland) {
  VolcanoGenerator& g = make();
  VolcanoGround(g, 0, 255, 10);
  const Array2D<BlockData> before = g.mBlocks;
  g.growBasaltColumns();
  for (int x = 112; x <= 132; ++x) {
    for (int y = 11; y < 40; ++y) EXPECT_EQ(g.mBlocks.at(x, y).foreground.type, 0) << x << "," << y;
  }
  EXPECT_FALSE(SameCells(g.mBlocks, before));
}

// ---- Lava ----

TEST_F(VolcanoTest, LakeFloodsStartOutsideTheIsland) {
  // A floor of rows 0 to 3 and two walls closing the island's columns in.
  const auto build = [this](int lavaHeight) -> VolcanoGenerator& {
    VolcanoGenerator& g = make();
    g.mLavaHeight = lavaHeight;
    VolcanoGround(g, 0, 255, 3);
    for (int y = 4; y <= 40; ++y) {
      g.mBlocks.at(111, y).writeForeground(Block(245));
      g.mBlocks.at(133, y).writeForeground(Block(245));
    }
    g.floodLava();
    return g;
  };
  const struct {
    int lavaHeight;
    int x;
    int y;
    bool lava;
  } cases[] = {
      {4, 120, 4, false}, {4, 60, 8, true},    {4, 60, 9, false},   {4, 200, 4, true},
      {11, 120, 7, true}, {11, 120, 8, false}, {11, 60, 15, true},  {11, 60, 16, false},
      {11, 5, 15, true},  {11, 111, 15, false},
  };
  for (const auto& c : cases) {
    VolcanoGenerator& g = build(c.lavaHeight);
    const BlockData& cell = g.mBlocks.at(c.x, c.y);
    EXPECT_EQ(cell.fluid && cell.fluidKind == 2, c.lava) << c.lavaHeight << ": " << c.x << "," << c.y;
  }
}

TEST_F(VolcanoTest, MagmaUnderLava) {
  VolcanoGenerator& g = make();
  Block flippedH(Fg("VULCANITE_SLOPE"));
  flippedH.flipH = true;
  Block flippedV(Fg("VULCANITE_SLOPE"));
  flippedV.flipV = true;
  flippedV.variant = 3;
  Block magmaH(140);
  magmaH.flipH = true;
  Block magmaV(140);
  magmaV.flipV = true;
  const struct {
    Block block;
    int fluidKind;  // of the cell above; -1 no fluid
    Block after;
  } cases[] = {
      {Block(5), 2, Block(5)},                        // basalt cap
      {Block(4), 2, Block(139)},                      // basalt body
      {Block(245), 2, Block(139)},
      {flippedH, 2, magmaH},
      {flippedV, 2, magmaV},
      {Block(test::kLadderIron), 2, Block(test::kLadderIron)},
      {FgBlock("GRAYSTONE_FLOOR_EDGE"), 2, FgBlock("GRAYSTONE_FLOOR_EDGE")},
      {Block(95), 2, Block(95)},                      // hanging moss
      {Block(), 2, Block()},
      {Block(245), 0, Block(245)},                    // under water
      {Block(245), -1, Block(245)},
  };
  int x = 10;
  for (const auto& c : cases) {
    g.mBlocks.at(x, 10).writeForeground(c.block);
    g.mBlocks.at(x, 10).foregroundExtra = 5;
    if (c.fluidKind >= 0) {
      g.mBlocks.at(x, 11).fluid = true;
      g.mBlocks.at(x, 11).fluidKind = static_cast<std::uint8_t>(c.fluidKind);
    }
    x += 2;
  }
  g.meltUnderLava();
  x = 10;
  for (const auto& c : cases) {
    const BlockData& cell = g.mBlocks.at(x, 10);
    EXPECT_EQ(cell.foreground, c.after) << x;
    if (!(c.after == c.block)) {
      EXPECT_EQ(cell.foregroundExtra, 0) << x;
    }
    x += 2;
  }
}

}  // namespace
}  // namespace tq
