// Snow cover, moss and lichen over small grids of the game's real blocks:
// what snow may rest on, the surface of each column, and growth near water,
// near moss and in patches.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/snowmoss.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::EmptyGrid;

class SnowMoss : public test::ToolkitTest {};

TEST_F(SnowMoss, SnowRestsOnlyOnFlatSolidBlocks) {
  const int variations = GetBlockInfo(Fg("SNOW_COVER"), true).sprite.variationCount;
  ASSERT_GT(variations, 1);
  struct Case {
    const char* below;  // nullptr: air
    bool snow;
  };
  const std::vector<Case> cases = {
      {"STONE", true},          {"GRAYSTONE", true},       {"GRAYSTONE_ARCH", false},
      {"GRAYSTONE_ARCH_SLOPE", false}, {"GRAYSTONE_SLOPE4_EAST", false}, {"LEAVES", false},  // porous
      {"STONE_SLOPE", false},   {"STONE_PLATFORM", false}, {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below ? c.below : "air");
    Array2D<BlockData> grid = EmptyGrid(4, 4);
    if (c.below) grid.at(1, 1).foreground = FgBlock(c.below);
    grid.at(1, 2).foregroundExtra = 7;
    Random random(11);
    Random expected = random;
    PlaceSnowCover(grid, random, 1, 2);
    if (c.snow) {
      const Block& snow = grid.at(1, 2).foreground;
      EXPECT_EQ(snow.type, Fg("SNOW_COVER"));
      EXPECT_EQ(snow.variant, expected.uniformInt(0, variations - 1));
      EXPECT_FALSE(snow.packedValid);
      EXPECT_EQ(grid.at(1, 2).foregroundExtra, 0);
    } else {
      EXPECT_EQ(grid.at(1, 2).foreground.type, 0);
    }
    EXPECT_EQ(random.state, expected.state);
  }
}

TEST_F(SnowMoss, SnowNeedsAnEmptyCellAndBothCellsOnTheGrid) {
  Array2D<BlockData> grid = EmptyGrid(4, 4);
  for (int x = 0; x < 4; ++x) grid.at(x, 0).foreground = FgBlock("STONE");
  grid.at(2, 1).foreground = FgBlock("MOSS_COVER");
  Random random(3);
  PlaceSnowCover(grid, random, 0, 0);  // no row below
  PlaceSnowCover(grid, random, 2, 1);  // taken
  PlaceSnowCover(grid, random, 4, 1);  // off the grid
  EXPECT_EQ(grid.at(0, 0).foreground.type, Fg("STONE"));
  EXPECT_EQ(grid.at(2, 1).foreground.type, Fg("MOSS_COVER"));
  EXPECT_EQ(random.state, Random(3).state);
}

// Column 0 is air; column 1 has a platform above stone; column 2 carries
// snow already; columns 3 onwards are stone floors at row 2.
TEST_F(SnowMoss, TheSurfaceOfEachColumnGetsSnowWhereTheNoiseAllows) {
  constexpr int kWidth = 40;
  Array2D<BlockData> grid = EmptyGrid(kWidth, 10);
  grid.at(1, 6).foreground = FgBlock("STONE_PLATFORM");
  grid.at(1, 2).foreground = FgBlock("STONE");
  grid.at(2, 2).foreground = FgBlock("STONE");
  grid.at(2, 3).foreground = FgBlock("SNOW_COVER");
  for (int x = 3; x < kWidth; ++x) grid.at(x, 2).foreground = FgBlock("STONE");
  // A seed whose noise leaves some floor bare.
  std::uint32_t seed = 1;
  for (;; ++seed) {
    const Random probe(seed);
    bool bare = false;
    for (int x = 3; x < kWidth; ++x) bare = bare || probe.noise(0.1 * x, 0.3, 0.0) <= -0.3;
    if (bare) break;
  }
  Random random(seed);
  const Random before = random;
  CoverSurfaceWithSnow(grid, random);

  int snowed = 0;
  for (int x = 0; x < kWidth; ++x) {
    SCOPED_TRACE(x);
    for (int y = 0; y < 10; ++y) {
      const std::uint16_t type = grid.at(x, y).foreground.type;
      if (x == 0) {
        EXPECT_EQ(type, 0);
      }
      if (y == 3 && x != 0 && x != 2) {
        const bool expected = before.noise(0.1 * x, 0.3, 0.0) > -0.3;
        EXPECT_EQ(type == Fg("SNOW_COVER"), expected);
        snowed += expected ? 1 : 0;
      } else if (y > 3 && !(x == 1 && y == 6)) {
        EXPECT_EQ(type, 0);
      }
    }
  }
  EXPECT_EQ(grid.at(2, 4).foreground.type, 0);  // the old snow gets none on top
  EXPECT_GT(snowed, 0);
  EXPECT_LT(snowed, kWidth - 2);  // some floor stays bare
}

// A stone column at x = 15 and one at x = 16, water in column 0.
Array2D<BlockData> WaterAndStone(std::uint8_t fluidKind, std::uint16_t stone) {
  Array2D<BlockData> grid = EmptyGrid(20, 40);
  for (int y = 0; y < 40; ++y) {
    grid.at(0, y).fluid = true;
    grid.at(0, y).fluidKind = fluidKind;
    grid.at(15, y).foreground = Block(stone);
    grid.at(16, y).foreground = Block(stone);
  }
  return grid;
}

TEST_F(SnowMoss, LichenGrowsOnStoneUpTo15CellsFromWater) {
  Array2D<BlockData> grid = WaterAndStone(1, Fg("STONE"));
  grid.at(15, 5).foregroundExtra = 9;
  Random random(5);
  FinishBlockDecoration(grid, random, {1, 0, 0});
  int lichen = 0;
  for (int y = 0; y < 40; ++y) {
    SCOPED_TRACE(y);
    const bool grows = random.fractalNoise(0.7, 0.2 * 15, 0.2 * y, 2, 1.0) > 0.1;
    EXPECT_EQ(grid.at(15, y).foreground.type, grows ? Fg("STONE_W_LICHEN") : Fg("STONE"));
    EXPECT_EQ(grid.at(16, y).foreground.type, Fg("STONE"));
    lichen += grows ? 1 : 0;
  }
  EXPECT_GT(lichen, 0);
  EXPECT_EQ(grid.at(15, 5).foregroundExtra, 9);
}

TEST_F(SnowMoss, LavaAndSwitchedOffGrowthLeaveEverything) {
  const Array2D<BlockData> lava = WaterAndStone(2, Fg("STONE"));
  Array2D<BlockData> grid = lava;
  Random random(5);
  FinishBlockDecoration(grid, random, {1, 0, 0});
  EXPECT_TRUE(test::SameCells(grid, lava));

  // Everything that could grow: water, moss, hosts, stone; all switches off.
  Array2D<BlockData> full = WaterAndStone(0, Fg("CLAY"));
  for (int y = 0; y < 40; y += 2) full.at(10, y).foreground = FgBlock("MOSS");
  for (int x = 0; x < 20; ++x) full.at(x, 20).foreground = FgBlock("STONE");
  const Array2D<BlockData> before = full;
  Random quiet(8);
  FinishBlockDecoration(full, quiet, {0, 0, 0});
  EXPECT_TRUE(test::SameCells(full, before));
  EXPECT_EQ(quiet.state, Random(8).state);
}

TEST_F(SnowMoss, MossHostsGrowACoverNearMossAndOnlyIntoEmptyCells) {
  // One grid per case: MOSS at (0, 0), the case's block at (1, 0) and air at
  // (1, 1), or the case's block above; a seed whose noise lets (1, 0) grow.
  struct Case {
    const char* block;
    const char* above;  // nullptr: air
    bool cover;
  };
  const std::vector<Case> cases = {
      {"CLAY", nullptr, true},                // a host
      {"BRASS_2X2", nullptr, true},           // a solid relative of a host
      {"STONE_BRICK_SLOPE", nullptr, false},  // a sloped relative
      {"WOOD_RAILING", nullptr, true},        // a host itself, whatever its collision
      {"BASALT", nullptr, false},             // no host
      {"STONE", nullptr, false},              // turns to lichen instead
      {"CLAY", "STONE_PLATFORM", false},      // taken above
  };
  std::uint32_t seed = 1;
  while (!(Random(seed).fractalNoise(1.1, 0.3, 0.0, 2, 1.0) > 0.1)) ++seed;
  const int variations = GetBlockInfo(Fg("MOSS_COVER"), true).sprite.variationCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.block) + (c.above ? " under a block" : ""));
    Array2D<BlockData> grid = EmptyGrid(3, 3);
    grid.at(0, 0).foreground = FgBlock("MOSS");
    grid.at(1, 0).foreground = FgBlock(c.block);
    if (c.above) grid.at(1, 1).foreground = FgBlock(c.above);
    Random random(seed);
    FinishBlockDecoration(grid, random, {0, 1, 0});
    const Block& above = grid.at(1, 1).foreground;
    EXPECT_EQ(above.type == Fg("MOSS_COVER"), c.cover);
    if (c.cover) {
      EXPECT_LT(above.variant, variations);
    }
    const bool stone = std::string(c.block) == "STONE";
    EXPECT_EQ(grid.at(1, 0).foreground.type, stone ? Fg("STONE_W_LICHEN") : Fg(c.block));
  }

  // A host on the top row draws its cover but leaves the outside cell empty.
  {
    Array2D<BlockData> top = EmptyGrid(3, 1);
    top.at(0, 0).foreground = FgBlock("MOSS");
    top.at(1, 0).foreground = FgBlock("CLAY");
    Random random(seed);
    FinishBlockDecoration(top, random, {0, 1, 0});
    EXPECT_TRUE(top.at(1, 1).empty());
  }

  // Air before a moss wall seeds moss too; two cells away is too far.
  std::uint32_t farSeed = 1;
  while (!(Random(farSeed).fractalNoise(1.1, 0.6, 0.0, 2, 1.0) > 0.1 &&
           Random(farSeed).fractalNoise(1.1, 0.9, 0.0, 2, 1.0) > 0.1)) {
    ++farSeed;
  }
  Array2D<BlockData> walls = EmptyGrid(5, 2);
  walls.at(0, 0).background = Block(Wall("MOSS_WALL"));
  walls.at(2, 0).foreground = FgBlock("STONE");
  walls.at(3, 0).foreground = FgBlock("STONE");
  Random random(farSeed);
  FinishBlockDecoration(walls, random, {0, 1, 0});
  EXPECT_EQ(walls.at(2, 0).foreground.type, Fg("STONE"));
  walls.at(1, 1).background = Block(Wall("MOSS_WALL"));
  FinishBlockDecoration(walls, random, {0, 1, 0});
  EXPECT_EQ(walls.at(2, 0).foreground.type, Fg("STONE_W_LICHEN"));
  EXPECT_EQ(walls.at(3, 0).foreground.type, Fg("STONE"));
}

}  // namespace
}  // namespace tq
