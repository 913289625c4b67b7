// Fluid flood over small block pictures (the game's own block table): where
// fluid goes and where it stops, the per-sub-chunk counts, the once-per-run
// note, and the two distance fields.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/generator/toolkit/fluidflood.h"

namespace tq {
namespace {

// Pictures, top row first:
//   '.' air, '#' stone, 'L' leaves (porous), 'E' a stone slope open to the
//   east (flipped), 'W' one open to the west, 'w' air already holding swamp,
//   'S' the start cell (air), 'X' the start cell on stone.
// The result shows '~' on every cell holding fluid.
class FloodTest : public test::ToolkitTest {
 protected:
  Array2D<BlockData> grid(const std::vector<std::string>& rows, int& startX, int& startY) {
    const int height = static_cast<int>(rows.size());
    Array2D<BlockData> blocks = test::EmptyGrid(static_cast<int>(rows[0].size()), height);
    for (int row = 0; row < height; ++row) {
      const int y = height - 1 - row;
      for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
        BlockData& cell = blocks.at(x, y);
        switch (rows[row][x]) {
          case '#':
            cell.foreground = FgBlock("STONE");
            break;
          case 'L':
            cell.foreground = FgBlock("LEAVES");
            break;
          case 'E':
          case 'W':
            cell.foreground = FgBlock("STONE_SLOPE");
            cell.foreground.flipH = rows[row][x] == 'E';
            break;
          case 'w':
            cell.fluid = true;
            cell.fluidKind = 1;
            break;
          case 'X':
            cell.foreground = FgBlock("STONE");
            [[fallthrough]];
          case 'S':
            startX = x;
            startY = y;
            break;
          default:
            break;
        }
      }
    }
    return blocks;
  }

  static std::vector<std::string> picture(const Array2D<BlockData>& blocks, const std::vector<std::string>& rows) {
    std::vector<std::string> out = rows;
    for (int row = 0; row < blocks.height(); ++row) {
      for (int x = 0; x < blocks.width(); ++x) {
        if (blocks.at(x, blocks.height() - 1 - row).fluid) out[row][x] = '~';
      }
    }
    return out;
  }
};

constexpr std::uint8_t kLava = 2;

TEST_F(FloodTest, WhereFluidGoes) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> expected;
    sf::IntRect bounds = {};  // width 0: the whole grid
  };
  const Case cases[] = {
      {"a basin fills up to the start row",
       {"......",
        "#.S..#",
        "#....#",
        "######"},
       {"......",
        "#~~~~#",
        "#~~~~#",
        "######"}},
      {"fluid never rises into a pocket",
       {"#..#...#",
        "#.##.S.#",
        "#......#",
        "########"},
       {"#..#...#",
        "#.##~~~#",
        "#~~~~~~#",
        "########"}},
      {"porous blocks fill and pass fluid on",
       {"#S.L..#",
        "#LLL#.#",
        "#######"},
       {"#~~~~~#",
        "#~~~#~#",
        "#######"}},
      {"slopes fill from their open side and pass nothing on",
       {"#.E.S.W.#",
        "#########"},
       {"#.~~~~~.#",
        "#########"}},
      {"slopes facing away stay dry",
       {"#.W.S.E.#",
        "#########"},
       {"#.W~~~E.#",
        "#########"}},
      {"the cell below takes no slope",
       {"#S.#",
        "#E##",
        "####"},
       {"#~~#",
        "#E##",
        "####"}},
      {"a closed start fills nothing",
       {"..X..",
        "....."},
       {"..X..",
        "....."}},
      {"wet cells are neither refilled nor passed through",
       {"#S.w..#",
        "#######"},
       {"#~~~..#",
        "#######"}},
      {"a start outside the bounds is not filled but spreads",
       {"#..S..#",
        "#.....#",
        "#######"},
       {"#..S~~#",
        "#...~~#",
        "#######"},
       {4, 2, 2, 2}},
      {"the bounds hold the fluid in",
       {"S.....",
        "......"},
       {"~~~...",
        "~~~..."},
       {0, 1, 3, 2}},
      {"the grid's edges are never passed",
       {"..S",
        "..."},
       {"~~~",
        "~~~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int x = -1;
    int y = -1;
    Array2D<BlockData> blocks = grid(c.rows, x, y);
    const Array2D<BlockData> before = blocks;
    const sf::IntRect bounds =
        c.bounds.width == 0 ? sf::IntRect(0, blocks.height() - 1, blocks.width(), blocks.height()) : c.bounds;
    const FloodResult result = Flood(blocks, kLava, bounds, x, y);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(picture(blocks, c.rows), c.expected);
    // Only the fluid of newly filled cells changed; wet cells keep their kind.
    for (int cx = 0; cx < blocks.width(); ++cx) {
      for (int cy = 0; cy < blocks.height(); ++cy) {
        BlockData expected = before.at(cx, cy);
        if (!expected.fluid && blocks.at(cx, cy).fluid) {
          expected.fluid = true;
          expected.fluidKind = kLava;
        }
        EXPECT_EQ(blocks.at(cx, cy).foreground, expected.foreground);
        EXPECT_EQ(blocks.at(cx, cy).fluidKind, expected.fluidKind) << cx << "," << cy;
      }
    }
    EXPECT_FALSE(blocks.at(-1, 0).fluid);  // the outside cell
  }
}

TEST_F(FloodTest, CountsPerSubChunk) {
  Array2D<BlockData> blocks = test::EmptyGrid(40, 36);  // 2 x 2 sub-chunks; the rest counts nowhere
  const FloodResult result = Flood(blocks, 0, sf::IntRect(0, 35, 40, 36), 20, 20);
  ASSERT_EQ(result.counts.width(), 2);
  ASSERT_EQ(result.counts.height(), 2);
  EXPECT_EQ(result.counts.at(0, 0), 256u);
  EXPECT_EQ(result.counts.at(1, 0), 256u);
  EXPECT_EQ(result.counts.at(0, 1), 80u);  // rows 16 .. 20
  EXPECT_EQ(result.counts.at(1, 1), 80u);
  EXPECT_TRUE(blocks.at(39, 0).fluid);
  EXPECT_FALSE(blocks.at(20, 21).fluid);

  // Wet cells are not counted again; only the start cell is.
  const FloodResult again = Flood(blocks, 0, sf::IntRect(0, 35, 40, 36), 20, 20);
  EXPECT_EQ(again.counts.at(1, 1), 1u);
  EXPECT_EQ(again.counts.at(0, 0) + again.counts.at(1, 0) + again.counts.at(0, 1), 0u);

  // A closed start: all zero.
  blocks.at(5, 30).foreground = FgBlock("STONE");
  const FloodResult closed = Flood(blocks, 0, sf::IntRect(0, 35, 40, 36), 5, 30);
  EXPECT_EQ(closed.counts, Array2D<unsigned int>(2, 2, 0u));
}

TEST_F(FloodTest, AStartOutsideTheGridFillsOnlyTheGrid) {
  Array2D<BlockData> blocks = test::EmptyGrid(3, 2);
  Flood(blocks, 0, sf::IntRect(-10, 10, 30, 30), -1, 1);
  EXPECT_TRUE(blocks.at(0, 1).fluid);
  EXPECT_TRUE(blocks.at(2, 0).fluid);
  EXPECT_FALSE(blocks.at(-1, 1).fluid);
}

// The to-do note comes once per run, so it is counted in a fresh process.
TEST_F(FloodTest, TheToDoNoteOnceARun) {
  EXPECT_EXIT(
      {
        test::LogCapture log;
        for (int i = 0; i < 3; ++i) {
          Array2D<BlockData> blocks = test::EmptyGrid(4, 4);
          Flood(blocks, 0, sf::IntRect(0, 3, 4, 4), 1, 1);
        }
        std::exit(log.count("~TODO~ Flood: Handle slopes properly"));
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(DistanceFields, Values) {
  const DistanceField radial = MakeRadialField({0.0, 0.0}, 2.0, 3.0);
  EXPECT_DOUBLE_EQ(radial({2.0, 0.0}), 0.0);
  EXPECT_DOUBLE_EQ(radial({5.0, 0.0}), 1.0);
  EXPECT_DOUBLE_EQ(radial({0.0, 0.0}), -2.0 / 3.0);
  EXPECT_DOUBLE_EQ(MakeRadialField({1.0, 1.0}, 0.0, 1.0)({4.0, 5.0}), 5.0);

  const DistanceField band = MakeBandField(20.0, 10.0, 6.0);
  EXPECT_DOUBLE_EQ(band({0.0, 25.0}), 1.0);
  EXPECT_DOUBLE_EQ(band({0.0, 22.0}), 0.0);
  EXPECT_DOUBLE_EQ(band({99.0, 15.0}), 1.0);
  EXPECT_DOUBLE_EQ(band({-7.0, 20.0}), -2.0 / 3.0);
}

}  // namespace
}  // namespace tq
