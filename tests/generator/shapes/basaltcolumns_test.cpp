// Basalt columns over small grids: the shading of one segment, where a
// segment stops, how a column splits into segments and what each draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/basaltcolumns.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::EmptyGrid;

std::uint16_t Body() { return FindForegroundBlockId("BASALT_BODY"); }
std::uint16_t Cap() { return FindForegroundBlockId("BASALT_CAP"); }
std::uint16_t BasaltWall() { return FindWallBlockId("BASALT_WALL"); }

// Column x from row 0 up, one character per cell: the variant of a body or
// wall block, 'c' for a cap, '.' for nothing, '#' for anything else.
std::string Column(const Array2D<BlockData>& grid, int x, bool foreground) {
  std::string text;
  for (int y = 0; y < grid.height(); ++y) {
    const Block& block = foreground ? grid.at(x, y).foreground : grid.at(x, y).background;
    if (block.type == 0) {
      text += '.';
    } else if (foreground && block.type == Cap()) {
      text += 'c';
    } else if (block.type == (foreground ? Body() : BasaltWall())) {
      text += static_cast<char>('0' + block.variant);
    } else {
      text += '#';
    }
  }
  return text;
}

TEST(BasaltSegment, ShadesFromTheTopAndStopsBelowOccupiedCells) {
  struct Case {
    const char* name;
    int length;
    bool foreground;
    int blockedRow;  // a stone (or wall) here first; -1 for none
    std::string column;
  };
  // Stages counted down from the top with g = max(length, 3) / 3: 0 for the
  // top g cells, 1, then 2 up to 2g, 3, then 4; the foreground top is a cap.
  const std::vector<Case> cases = {
      {"nine in the wall layer", 9, false, -1, "443221000..."},
      {"nine in the foreground", 9, true, -1, "44322100c..."},
      {"three", 3, true, -1, "31c........."},
      {"one", 1, true, -1, "c..........."},
      {"zero still writes the base", 0, true, -1, "c..........."},
      {"below zero in the wall layer", -3, false, -1, "0..........."},
      {"stops below a block", 6, true, 3, "10c#........"},
      {"the cell above the base is filled", 6, true, 1, "c#.........."},
      {"the base itself is not tested", 2, false, 0, "10.........."},
      {"the grid's top ends it", 20, false, -1, "222221000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array2D<BlockData> grid = EmptyGrid(3, 12);
    for (int y = 0; y < 12; ++y) {
      (c.foreground ? grid.at(1, y).foregroundExtra : grid.at(1, y).backgroundExtra) = 1;
    }
    if (c.blockedRow >= 0) {
      BlockData& cell = grid.at(1, c.blockedRow);
      (c.foreground ? cell.foreground : cell.background) = Block(1);
    }
    Random random(7);
    EXPECT_TRUE(PlaceColumnSegment(grid, random, c.length, c.foreground, 1, 0));
    EXPECT_EQ(Column(grid, 1, c.foreground), c.column);
    // The caller's layer only; written cells have all other state zero and
    // their mark cleared.
    EXPECT_EQ(Column(grid, 1, !c.foreground), std::string(12, '.'));
    for (int y = 0; y < 12; ++y) {
      const BlockData& cell = grid.at(1, y);
      Block block = c.foreground ? cell.foreground : cell.background;
      if (block.type != Body() && block.type != Cap() && block.type != BasaltWall()) continue;
      Block plain(block.type);
      plain.variant = block.variant;
      EXPECT_EQ(block, plain) << y;
      EXPECT_EQ(c.foreground ? cell.foregroundExtra : cell.backgroundExtra, 0) << y;
    }
    // One draw for the cap of a foreground segment, none in the wall layer.
    EXPECT_EQ(DrawsBetween(Random(7), random), c.foreground ? 1 : 0);
  }
}

TEST(BasaltSegment, CellsOutsideTheGridAreNotWrittenButTheCapStillDraws) {
  Array2D<BlockData> grid = EmptyGrid(3, 4);
  const Array2D<BlockData> before = grid;
  Random random(3);
  PlaceColumnSegment(grid, random, 3, true, 5, 1);
  PlaceColumnSegment(grid, random, 3, false, -1, 0);
  PlaceColumnSegment(grid, random, 3, true, 1, -2);
  EXPECT_TRUE(test::SameCells(grid, before));
  EXPECT_EQ(DrawsBetween(Random(3), random), 2);
}

// The split follows the documented draws: a three-way split when the column
// is taller than 8 and the first uniform is below 0.66, else a two-way split
// when it is taller than 4 and a further uniform is below 0.66, else one
// segment. Each foreground segment's cap draws once, at its top.
TEST(BasaltColumn, SplitsIntoSegmentsWithCapsAtTheirTops) {
  const int base = 2;
  for (const int height : {3, 4, 5, 6, 8, 9, 13, 14}) {
    // At these heights no segment can come out empty or overlap another,
    // so every cap shows and the column is exactly its height.
    const bool clean = height != 5 && height != 9;
    int splits[4] = {0, 0, 0, 0};
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(testing::Message() << "height " << height << " seed " << seed);
      Random expected(seed);
      std::vector<int> tops;  // expected cap rows, bottom segment first
      int draws = 0;
      if (height > 8 && (++draws, expected.uniform() < 0.66)) {
        const int third = height / 3;
        const int first = third + expected.uniformInt(-2, 2);
        const int secondEnd = height - third + expected.uniformInt(-2, 2);
        draws += 2;
        tops = {base + first - 1, base + secondEnd - 1, base + height - 1};
      } else if (height > 4 && (++draws, expected.uniform() < 0.66)) {
        const int first = expected.uniformInt(-2, 2) + height / 2;
        draws += 1;
        tops = {base + first - 1, base + height - 1};
      } else {
        tops = {base + height - 1};
      }
      ++splits[tops.size()];

      Array2D<BlockData> grid = EmptyGrid(3, 24);
      Random random(seed);
      PlaceBasaltColumn(grid, random, 1, base, height, true);
      EXPECT_EQ(DrawsBetween(Random(seed), random), draws + static_cast<int>(tops.size()));
      if (clean) {
        const std::string column = Column(grid, 1, true);
        std::vector<int> caps;
        for (int y = 0; y < grid.height(); ++y) {
          if (column[static_cast<std::size_t>(y)] == 'c') caps.push_back(y);
        }
        EXPECT_EQ(caps, tops) << column;
        EXPECT_EQ(column.find_first_not_of('.'), static_cast<std::size_t>(base)) << column;
        EXPECT_EQ(column.find_last_not_of('.'), static_cast<std::size_t>(base + height - 1)) << column;
        EXPECT_EQ(column.find('#'), std::string::npos) << column;
      }

      // In the wall layer the same split draws nothing more.
      Array2D<BlockData> walls = EmptyGrid(3, 24);
      Random wallRandom(seed);
      PlaceBasaltColumn(walls, wallRandom, 1, base, height, false);
      EXPECT_EQ(DrawsBetween(Random(seed), wallRandom), draws);
      if (clean) {
        EXPECT_EQ(Column(walls, 1, false).find_last_not_of('.'), static_cast<std::size_t>(base + height - 1));
      }
    }
    if (height <= 4) {
      EXPECT_EQ(splits[1], 60) << height;
    } else if (height <= 8) {
      EXPECT_EQ(splits[3], 0) << height;
      EXPECT_GT(splits[2], 0) << height;
      EXPECT_GT(splits[1], 0) << height;
    } else {
      EXPECT_GT(splits[3], 0) << height;
      EXPECT_GT(splits[2], 0) << height;
    }
  }
}

}  // namespace
}  // namespace tq
