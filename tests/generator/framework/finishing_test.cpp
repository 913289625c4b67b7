// The passes that close a region: moonstone shrines, the indestructible
// border with its growth, undo and the tightened bounds, the surface row and
// the flooding built on it. Small grids of the game's real blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;

class Finishing : public test::ToolkitTest {
 protected:
  // A generator over a width by height grid of fill whose playable bounds
  // are the whole grid.
  ScriptedGenerator& make(RegionType type, std::uint32_t seed, int width, int height, BlockData fill = {}) {
    region = MakeRegion(type, seed);
    random = Random(seed);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    generator->mBlocks.resize(width, height, fill);
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(width, height, -1);
    generator->mBounds = {kWorldFrame, kWorldFrame + height - 1, width, height};
    return *generator;
  }

  static BlockData Cell(const char* name, std::uint8_t extra) {
    BlockData cell;
    cell.foreground = FgBlock(name);
    cell.foregroundExtra = extra;
    return cell;
  }

  bool rock(int x, int y) const { return generator->mBlocks.at(x, y).foreground.type == Fg("INDESTRUCTIUM"); }

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
};

// What a shrine writes: cell -> block; every other cell keeps its block.
using ShrineCells = std::map<std::pair<int, int>, Block>;

void ExpectShrine(const Array2D<BlockData>& blocks, const BlockData& fill, const ShrineCells& expected) {
  for (int x = 0; x < blocks.width(); ++x) {
    for (int y = 0; y < blocks.height(); ++y) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      const BlockData& cell = blocks.at(x, y);
      const auto it = expected.find({x, y});
      if (it == expected.end()) {
        EXPECT_EQ(cell.foreground, fill.foreground);
        EXPECT_EQ(cell.foregroundExtra, fill.foregroundExtra);
        continue;
      }
      EXPECT_EQ(cell.foreground.type, it->second.type);
      EXPECT_EQ(cell.foreground.flipH, it->second.flipH);
      EXPECT_EQ(cell.foreground.flipV, it->second.flipV);
      EXPECT_FALSE(cell.foreground.packedValid);
      EXPECT_EQ(cell.foregroundExtra, 0);
      EXPECT_EQ(cell.background, fill.background);
    }
  }
}

TEST_F(Finishing, TheMesaShrineWritesEighteenCells) {
  const BlockData fill = Cell("SOIL", 5);
  ScriptedGenerator& g = make(RegionType::Test, 1, 20, 30, fill);
  g.buildMoonstoneShrine(GetResourceID("wo/moonstone_mesa"), 10, 20);

  ShrineCells expected;
  for (int x : {8, 12}) {
    expected[{x, 17}] = FgBlock("GRAYSTONE_DECORATIVE");
    for (int y : {18, 19, 20}) expected[{x, y}] = FgBlock("GRAYSTONE");
    expected[{x, 21}] = FgBlock("STONE_RAILING");
    expected[{x, 22}] = FgBlock("GRAYSTONE_DECORATIVE");
  }
  for (int x : {9, 10, 11}) {
    for (int y : {17, 22}) expected[{x, y}] = FgBlock("GRAYSTONE");
  }
  ASSERT_EQ(expected.size(), 18u);
  ExpectShrine(g.mBlocks, fill, expected);
}

TEST_F(Finishing, ThePaleShrineHasOutwardSlopesAtItsCorners) {
  const BlockData fill = Cell("SOIL", 5);
  // Any moonstone other than the mesa one gets the husk shrine.
  for (const char* type : {"wo/moonstone_pale", "wo/moonstone_pyre"}) {
    SCOPED_TRACE(type);
    ScriptedGenerator& g = make(RegionType::Test, 1, 20, 30, fill);
    g.buildMoonstoneShrine(GetResourceID(type), 10, 20);

    const auto slope = [](bool flipH, bool flipV) {
      Block block = FgBlock("HUSK_HARD_SLOPE");
      block.flipH = flipH;
      block.flipV = flipV;
      return block;
    };
    ShrineCells expected;
    for (int x = 8; x <= 12; ++x) {
      for (int y = 17; y <= 22; ++y) {
        if (x == 8 || x == 12 || y == 17 || y == 22) expected[{x, y}] = FgBlock("HUSK_HARD");
      }
    }
    expected[{12, 22}] = slope(true, false);
    expected[{12, 17}] = slope(true, true);
    expected[{8, 17}] = slope(false, true);
    expected[{8, 22}] = slope(false, false);
    ExpectShrine(g.mBlocks, fill, expected);
  }
}

// A shrine across the grid's corner writes the cells inside and nothing
// else, not even the grid's out-of-range cell.
TEST_F(Finishing, AShrineAtTheCornerKeepsToTheGrid) {
  ScriptedGenerator& g = make(RegionType::Test, 1, 8, 8);
  g.buildMoonstoneShrine(GetResourceID("wo/moonstone_mesa"), 0, 1);
  const std::vector<std::pair<std::pair<int, int>, std::uint16_t>> cells = {
      {{2, 0}, Fg("GRAYSTONE")},           {{2, 1}, Fg("GRAYSTONE")}, {{2, 2}, Fg("STONE_RAILING")},
      {{2, 3}, Fg("GRAYSTONE_DECORATIVE")}, {{0, 3}, Fg("GRAYSTONE")}, {{1, 3}, Fg("GRAYSTONE")},
      {{0, 0}, 0},                          {{1, 2}, 0},               {{3, 3}, 0}};
  for (const auto& [cell, type] : cells) {
    EXPECT_EQ(g.mBlocks.at(cell.first, cell.second).foreground.type, type) << cell.first << ", " << cell.second;
  }
  EXPECT_EQ(g.mBlocks.at(-1, -1).foreground, Block());
}

TEST_F(Finishing, PlaceMoonstonesBuildsAShrineForEveryLiveMoonstoneObject) {
  ScriptedGenerator& g = make(RegionType::Test, 1, 64, 16);
  const auto object = [](const char* type, int x, WorldObjectType kind = WorldObjectType::WorldObject) {
    WorldObjectInfo woi;
    woi.kind = kind;
    woi.type = GetResourceID(type);
    woi.x = x;
    woi.y = 8;
    return woi;
  };
  g.mObjects[0] = {object("wo/egg", 5), object("wo/moonstone_pale", 10)};
  g.mObjects[1] = {object("wo/moonstone_mesa", 20, WorldObjectType::Removed)};
  g.mObjects[2] = {object("wo/moonstone_mesa", 30, WorldObjectType::Plant)};
  g.mObjects[3] = {object("wo/moonstone_mesa", 40), object("wo/moonstone_pyre", 50)};
  g.placeMoonstones();

  // A shrine's bottom-left corner tells which one stands there, if any.
  const std::vector<std::pair<int, std::uint16_t>> corners = {
      {3, 0}, {8, Fg("HUSK_HARD_SLOPE")}, {18, 0}, {28, 0}, {38, Fg("GRAYSTONE_DECORATIVE")}, {48, 0}};
  for (const auto& [x, type] : corners) EXPECT_EQ(g.mBlocks.at(x, 5).foreground.type, type) << "column " << x;
}

TEST_F(Finishing, SurfaceRegionsGetAnIndestructibleBottomRow) {
  for (RegionType type : {RegionType::ForestNew, RegionType::Test, RegionType::SubRuins}) {
    const bool surface = type != RegionType::SubRuins;
    SCOPED_TRACE(static_cast<int>(type));
    ScriptedGenerator& g = make(type, 1, 16, 16, Cell("SOIL", 0));
    const std::uint32_t state = random.state;
    g.buildRegionBorder();
    for (int x = 0; x < 16; ++x) {
      const BlockData& cell = g.mBlocks.at(x, 0);
      EXPECT_EQ(cell.foreground.type, surface ? Fg("INDESTRUCTIUM") : Fg("SOIL"));
      EXPECT_EQ(cell.foregroundExtra, surface ? 1 : 0);
      EXPECT_EQ(cell.background.type, surface ? Wall("CLAY_WALL") : 0);
      EXPECT_EQ(g.mBlocks.at(x, 1).foreground.type, Fg("SOIL"));
    }
    // Nothing next to the row may be taken over, so nothing was drawn.
    EXPECT_EQ(random.state, state);
  }
}

// A single cell that may be taken over, in a grid of rock, with one cell
// that must be kept at an offset from it. The cell has rock on every other
// side, so it stays once converted.
TEST_F(Finishing, KeptCellsGuardTheirSurroundingsAtDistancesOneTwoAndFour) {
  std::uint32_t seed = 1;
  while (Random(seed).uniform() >= 0.8) ++seed;  // the first neighbour takes it
  const auto guards = [](int d) { return d == 0 || d == 1 || d == 2 || d == 4 || d == -1 || d == -2 || d == -4; };
  const int cx = 10, cy = 10;
  for (int dx = -5; dx <= 5; ++dx) {
    for (int dy = -5; dy <= 5; ++dy) {
      if (dx == 0 && dy == 0) continue;
      SCOPED_TRACE(testing::Message() << "kept cell at (" << dx << ", " << dy << ")");
      ScriptedGenerator& g = make(RegionType::SubRuins, seed, 21, 21, Cell("INDESTRUCTIUM", 0));
      g.mBlocks.at(cx, cy) = Cell("STONE", 1);
      g.mBlocks.at(cx + dx, cy + dy) = Cell("STONE", 0);
      g.buildRegionBorder();
      const bool blocked = guards(dx) && guards(dy);
      EXPECT_EQ(rock(cx, cy), !blocked);
      EXPECT_EQ(g.mBlocks.at(cx, cy).foregroundExtra, blocked ? 1 : 0);
      EXPECT_FALSE(rock(cx + dx, cy + dy));
    }
  }

  // Kept cells outside the playable bounds guard nothing.
  ScriptedGenerator& g = make(RegionType::SubRuins, seed, 21, 21, Cell("INDESTRUCTIUM", 0));
  g.mBlocks.at(cx, cy) = Cell("STONE", 1);
  g.mBlocks.at(cx + 1, cy) = Cell("STONE", 0);
  g.mBounds = {kWorldFrame, kWorldFrame + 20, cx + 1, 21};  // columns 0 .. cx
  g.buildRegionBorder();
  EXPECT_TRUE(rock(cx, cy));
}

// Each neighbour of a lone rock cell would end with one rock neighbour: all
// four conversions are undone in the round that made them, the grid is as it
// was and the growth stops after that round's four draws.
TEST_F(Finishing, LoneSpikesAreUndoneAndEndTheGrowth) {
  std::uint32_t seed = 1;
  for (;; ++seed) {
    Random probe(seed);
    bool all = true;
    for (int i = 0; i < 4; ++i) all = all && probe.uniform() < 0.8;
    if (all) break;
  }
  ScriptedGenerator& g = make(RegionType::SubRuins, seed, 16, 16, Cell("STONE", 1));
  g.mBlocks.at(8, 8) = Cell("INDESTRUCTIUM", 0);
  const Array2D<BlockData> before = g.mBlocks;
  g.buildRegionBorder();

  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      EXPECT_EQ(g.mBlocks.at(x, y).foreground, before.at(x, y).foreground) << x << ", " << y;
      EXPECT_EQ(g.mBlocks.at(x, y).foregroundExtra, before.at(x, y).foregroundExtra) << x << ", " << y;
    }
  }
  Random expected(seed);
  for (int i = 0; i < 4; ++i) expected.uniform();
  EXPECT_EQ(random.state, expected.state);
}

// A surface region of ground that may all be taken over, with a pocket to
// keep: the rock grows up from the bottom row, keeps its distance from the
// pocket, leaves no spike and stops after 200 rounds, one row per round at
// most. The bounds rise over the rows that became all rock.
TEST_F(Finishing, TheBorderGrowsAtMostTwoHundredRoundsAndKeepsClearOfKeptCells) {
  const int width = 24, height = 256;
  ScriptedGenerator& g = make(RegionType::Test, 7, width, height, Cell("STONE", 1));
  for (int x = 10; x <= 11; ++x) g.mBlocks.at(x, 30) = Cell("STONE", 0);
  g.buildRegionBorder();

  int highest = 0;
  for (int x = 0; x < width; ++x) {
    for (int y = 1; y < height; ++y) {
      if (!rock(x, y)) continue;
      highest = std::max(highest, y);
      EXPECT_EQ(g.mBlocks.at(x, y).foregroundExtra, 0);
      const int held = rock(x - 1, y) + rock(x, y - 1) + rock(x, y + 1) + rock(x + 1, y);
      EXPECT_GE(held, 2) << "spike at " << x << ", " << y;
    }
  }
  EXPECT_GT(highest, 100);
  EXPECT_LE(highest, 200);
  for (int dx : {-4, -2, -1, 0, 1, 2, 4}) {
    for (int dy : {-4, -2, -1, 0, 1, 2, 4}) {
      for (int kx : {10, 11}) EXPECT_FALSE(rock(kx + dx, 30 + dy)) << kx + dx << ", " << 30 + dy;
    }
  }

  // The bottom edge stops below the first row that is not all rock, which
  // lies at or below the pocket's guard.
  int firstOpenRow = 0;
  while ([&] {
    for (int x = 0; x < width; ++x) {
      if (!rock(x, firstOpenRow)) return false;
    }
    return true;
  }()) {
    ++firstOpenRow;
  }
  ASSERT_GT(firstOpenRow, 1);
  ASSERT_LE(firstOpenRow, 26);
  const int bottom = firstOpenRow - 1;
  EXPECT_EQ(g.mBounds, sf::IntRect(kWorldFrame, kWorldFrame + height - 1, width, height - bottom));
}

// Grids without cells that may be taken over: nothing is drawn, and the
// tightening moves each edge past the rows or columns of rock behind it.
TEST_F(Finishing, TheBoundsTightenPastAllRockEdgesDownToEightCells) {
  struct Case {
    const char* what;
    int size;
    int rockLeft, rockRight, rockBottom, rockTop;  // rock columns or rows at each edge
    sf::IntRect bounds;                            // in grid cells
  };
  const std::vector<Case> cases = {
      {"nothing to tighten", 20, 0, 0, 0, 0, {0, 19, 20, 20}},
      {"one rock column stays inside", 20, 1, 0, 0, 0, {0, 19, 20, 20}},
      {"left", 20, 4, 0, 0, 0, {3, 19, 17, 20}},
      {"right", 20, 0, 4, 0, 0, {0, 19, 17, 20}},
      {"bottom", 20, 0, 0, 5, 0, {0, 19, 20, 16}},
      {"top", 20, 0, 0, 0, 3, {0, 17, 20, 18}},
      {"all rock stops at 8", 20, 20, 0, 0, 0, {6, 13, 8, 8}},
      {"all rock overshoots to 7", 19, 19, 0, 0, 0, {6, 12, 7, 7}},
      {"the width limit stops the pass", 20, 8, 8, 0, 0, {6, 19, 8, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedGenerator& g = make(RegionType::SubRuins, 3, c.size, c.size);
    for (int x = 0; x < c.size; ++x) {
      for (int y = 0; y < c.size; ++y) {
        if (x < c.rockLeft || x >= c.size - c.rockRight || y < c.rockBottom || y >= c.size - c.rockTop) {
          g.mBlocks.at(x, y) = Cell("INDESTRUCTIUM", 0);
        }
      }
    }
    const std::uint32_t state = random.state;
    g.buildRegionBorder();
    EXPECT_EQ(random.state, state);
    const sf::IntRect& b = c.bounds;
    EXPECT_EQ(g.mBounds, sf::IntRect(b.left + kWorldFrame, b.top + kWorldFrame, b.width, b.height));
  }
}

TEST_F(Finishing, TheSurfaceRowIsTheMostCommonFirstSolidRow) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::pair<int, const char*>>> columns;  // blocks per column
    sf::IntRect rect;
    int row;
  };
  const sf::IntRect all{0, 15, 8, 16};
  const std::vector<Case> cases = {
      {"a tie goes to the lower row",
       {{{5, "STONE"}}, {{5, "STONE"}}, {{3, "STONE"}}, {{3, "STONE"}}, {{9, "SOIL"}}, {}},
       all,
       3},
      {"passable blocks are scanned past",
       {{{9, "STONE_RAILING"}, {4, "STONE"}},
        {{9, "LADDER"}, {4, "STONE"}},
        {{9, "BRANCH"}, {4, "STONE"}},
        {{7, "STONE"}},
        {{7, "STONE"}}},
       all,
       4},
      {"the scan starts one row below the top",
       {{{15, "STONE"}, {2, "STONE"}}, {{15, "STONE"}, {2, "STONE"}}, {{14, "STONE"}}},
       all,
       2},
      {"cells outside the rectangle are scanned past",
       {{{12, "STONE"}, {6, "STONE"}}, {{12, "STONE"}, {6, "STONE"}}, {{12, "STONE"}, {6, "STONE"}}},
       {0, 10, 8, 11},
       6},
      {"no solid cell gives 0", {{{9, "LADDER"}}, {}}, all, 0},
      {"ground on row 0 gives 0", {{{0, "STONE"}}, {{0, "STONE"}}, {{8, "STONE"}}}, all, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedGenerator& g = make(RegionType::Test, 1, 8, 16);
    for (std::size_t x = 0; x < c.columns.size(); ++x) {
      for (const auto& [y, name] : c.columns[x]) g.mBlocks.at(static_cast<int>(x), y).foreground = FgBlock(name);
    }
    EXPECT_EQ(g.findSurfaceRow(c.rect), c.row);
  }
}

// Ground on row 3 with a pit down to row 1 in columns 5 and 6, and a shelf
// of stone on row 6 over columns 0 .. 2: water fills every open cell from
// one row above the ground down, the pit included, and nothing higher.
TEST_F(Finishing, FloodColumnsFillsFromAboveTheMostCommonGroundRow) {
  ScriptedGenerator& g = make(RegionType::Test, 1, 12, 16);
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y <= 3; ++y) {
      if (!((x == 5 || x == 6) && y >= 1)) g.mBlocks.at(x, y).foreground = FgBlock("STONE");
    }
  }
  for (int x = 0; x <= 2; ++x) g.mBlocks.at(x, 6).foreground = FgBlock("STONE");
  const sf::IntRect all{0, 15, 12, 16};
  g.floodColumns(1, all, all);
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 16; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      const bool wet = cell.empty() && y <= 4;
      EXPECT_EQ(cell.fluid, wet) << x << ", " << y;
      if (wet) {
        EXPECT_EQ(cell.fluidKind, 0);
      }
    }
  }

  // Ground on row 0 is no level to flood to.
  ScriptedGenerator& flat = make(RegionType::Test, 1, 12, 16);
  for (int x = 0; x < 12; ++x) flat.mBlocks.at(x, 0).foreground = FgBlock("STONE");
  flat.floodColumns(3, all, all);
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 16; ++y) EXPECT_FALSE(flat.mBlocks.at(x, y).fluid) << x << ", " << y;
  }
}

}  // namespace
}  // namespace tq
