// Room shells and graystone corner stones over the game's block table: what
// each mode writes where, the ledges, the draws taken, cells off the grid,
// and corner stones fixed by position.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/rooms/roomshell.h"
#include "tq/world/vectorhash.h"

namespace tq {
namespace {

using GridCell = std::pair<int, int>;

constexpr int kShellGrid = 32;

class RoomShell : public test::ToolkitTest {
 protected:
  // The cells whose foreground or wall differ from an empty cell.
  static std::set<GridCell> Written(const Array2D<BlockData>& blocks) {
    std::set<GridCell> cells;
    for (int x = 0; x < blocks.width(); ++x)
      for (int y = 0; y < blocks.height(); ++y)
        if (!blocks.at(x, y).empty() || blocks.at(x, y).background != Block()) cells.insert({x, y});
    return cells;
  }
  static std::set<GridCell> Rect(int left, int bottom, int right, int top) {
    std::set<GridCell> cells;
    for (int x = left; x <= right; ++x)
      for (int y = bottom; y <= top; ++y) cells.insert({x, y});
    return cells;
  }
};

// Room {10, 20, 4, 3}: interior columns 10..13, rows 18..20; outline columns
// 9 and 14, floor row 17, ceiling row 21.
const sf::Rect<int> kRoom(10, 20, 4, 3);

TEST_F(RoomShell, GraystoneShellWallsTheRoomWithStepsAndLedges) {
  Array2D<BlockData> blocks = test::EmptyGrid(kShellGrid, kShellGrid);
  // Interior foregrounds are kept; a taken ledge cell is left alone.
  blocks.at(11, 19).foreground = FgBlock("SAND");
  blocks.at(15, 21).foreground = FgBlock("STONE");
  Random random(42);
  const Random before = random;
  BuildRoomShell(kRoom, blocks, random, 0);

  int varying = 0;
  for (int x = 9; x <= 14; ++x) {
    for (int y = 17; y <= 21; ++y) {
      const BlockData& cell = blocks.at(x, y);
      EXPECT_EQ(cell.background.type, Wall("BLUESTONE_WALL")) << x << "," << y;
      const bool horizontal = y == 17 || y == 21;
      const bool side = x == 9 || x == 14;
      if (horizontal) {
        // The step pattern follows the seeded noise field.
        const bool step = before.noise(x * 0.2, y * 0.2, 0.0) > 0.2;
        EXPECT_EQ(cell.foreground.type, Fg(step ? "GRAYSTONE_STEP" : "GRAYSTONE_FLOOR")) << x << "," << y;
        if (!step) {
          ++varying;
          EXPECT_LT(cell.foreground.variant, 4);
        }
      } else if (side) {
        EXPECT_EQ(cell.foreground.type, Fg("GRAYSTONE")) << x << "," << y;
      } else {
        EXPECT_EQ(cell.foreground.type, x == 11 && y == 19 ? Fg("SAND") : 0) << x << "," << y;
      }
    }
  }
  // One number thrown away, one per varying floor block.
  EXPECT_EQ(test::DrawsBetween(before, random), 1 + varying);

  struct Ledge {
    int x, y;
    std::uint16_t type;
    int variant;
  };
  for (const Ledge& l : {Ledge{8, 17, Fg("GRAYSTONE_FLOOR_EDGE"), 0}, Ledge{8, 21, Fg("GRAYSTONE_FLOOR_EDGE"), 0},
                         Ledge{15, 17, Fg("GRAYSTONE_FLOOR_EDGE"), 1}, Ledge{15, 21, Fg("STONE"), 0}}) {
    EXPECT_EQ(blocks.at(l.x, l.y).foreground.type, l.type) << l.x << "," << l.y;
    EXPECT_EQ(blocks.at(l.x, l.y).foreground.variant, l.variant) << l.x << "," << l.y;
    EXPECT_EQ(blocks.at(l.x, l.y).background, Block()) << l.x << "," << l.y;
  }

  std::set<GridCell> expected = Rect(9, 17, 14, 21);
  expected.insert({{8, 17}, {8, 21}, {15, 17}, {15, 21}});
  EXPECT_EQ(Written(blocks), expected);
}

TEST_F(RoomShell, TheStepPatternDependsOnThePlaceNotOnEarlierDraws) {
  Array2D<BlockData> a = test::EmptyGrid(kShellGrid, kShellGrid);
  Array2D<BlockData> b = test::EmptyGrid(kShellGrid, kShellGrid);
  Random first(7);
  Random later(7);
  for (int i = 0; i < 5; ++i) later.uniform();
  BuildRoomShell(kRoom, a, first, 0);
  BuildRoomShell(kRoom, b, later, 0);
  for (int x = 0; x < kShellGrid; ++x)
    for (int y = 0; y < kShellGrid; ++y)
      EXPECT_EQ(a.at(x, y).foreground.type, b.at(x, y).foreground.type) << x << "," << y;

  Array2D<BlockData> again = test::EmptyGrid(kShellGrid, kShellGrid);
  Random same(7);
  BuildRoomShell(kRoom, again, same, 0);
  EXPECT_TRUE(test::SameCells(a, again));
}

TEST_F(RoomShell, ModesChooseTheStyleAndEveryModeTakesOneNumberFirst) {
  Array2D<BlockData> blocks = test::EmptyGrid(kShellGrid, kShellGrid);
  Random random(3);
  const Random before = random;
  BuildRoomShell(kRoom, blocks, random, 1);
  EXPECT_EQ(test::DrawsBetween(before, random), 1);
  for (int x = 9; x <= 14; ++x) {
    for (int y = 17; y <= 21; ++y) {
      const BlockData& cell = blocks.at(x, y);
      EXPECT_EQ(cell.background.type, Wall("REDSTONE_ALT2_WALL"));
      const char* expected = y == 17                ? "PYRESLAB"
                             : y == 21              ? "REDSTONE_ROOF_TILES"
                             : x == 9 || x == 14 ? "REDSTONE"
                                                    : nullptr;
      EXPECT_EQ(cell.foreground.type, expected ? Fg(expected) : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(Written(blocks), Rect(9, 17, 14, 21));  // no ledges

  for (int mode : {2, -1, 7}) {
    Array2D<BlockData> untouched = test::EmptyGrid(kShellGrid, kShellGrid);
    Random r(3);
    BuildRoomShell(kRoom, untouched, r, mode);
    EXPECT_TRUE(Written(untouched).empty()) << mode;
    EXPECT_EQ(test::DrawsBetween(Random(3), r), 1) << mode;
  }
}

TEST_F(RoomShell, CellsOffTheGridAreSkippedWithoutChangingTheDraws) {
  // Room {0, 5, 3, 3}: its left outline column and left ledges lie off the
  // grid, its floor row is 2 and its ceiling row 6.
  const sf::Rect<int> room(0, 5, 3, 3);
  Array2D<BlockData> blocks = test::EmptyGrid(8, 8);
  Random random(9);
  const Random before = random;
  BuildRoomShell(room, blocks, random, 0);

  // Off-grid floor cells draw their variants as on-grid ones do.
  int varying = 0;
  for (int x = -1; x <= 3; ++x)
    for (int y : {2, 6}) varying += before.noise(x * 0.2, y * 0.2, 0.0) > 0.2 ? 0 : 1;
  EXPECT_EQ(test::DrawsBetween(before, random), 1 + varying);
  EXPECT_EQ(blocks.at(-1, -1).foreground, Block());
  EXPECT_EQ(blocks.at(-1, -1).background, Block());
  std::set<GridCell> expected = Rect(0, 2, 3, 6);
  expected.insert({{4, 2}, {4, 6}});
  EXPECT_EQ(Written(blocks), expected);
}

TEST_F(RoomShell, CornerStonesAreFixedByPosition) {
  const sf::Rect<int> room(10, 20, 4, 3);
  Array2D<BlockData> blocks = test::EmptyGrid(kShellGrid, kShellGrid);
  std::vector<GridCell> asked;
  PlaceGraystoneCornerStones(room, blocks, [&](sf::Vector2<int> c) {
    asked.push_back({c.x, c.y});
    return true;
  });
  // Groups: top left, bottom left, top right, bottom right; each its first
  // cell, the one inwards, the one below, the diagonal.
  EXPECT_EQ(asked, (std::vector<GridCell>{{9, 21}, {10, 21}, {9, 20}, {10, 20},
                                      {9, 17}, {10, 17}, {9, 16}, {10, 16},
                                      {14, 21}, {13, 21}, {14, 20}, {13, 20},
                                      {14, 17}, {13, 17}, {14, 16}, {13, 16}}));

  const std::uint16_t big[4] = {Fg("GRAYSTONE_BIG_1"), Fg("GRAYSTONE_BIG_2"), Fg("GRAYSTONE_BIG_3"),
                                Fg("GRAYSTONE_BIG_4")};
  for (std::size_t k = 0; k < asked.size(); ++k) {
    const GridCell first = asked[k - k % 4];
    const std::uint32_t v = VectorHash(first.first, first.second);
    const Block& fg = blocks.at(asked[k].first, asked[k].second).foreground;
    EXPECT_EQ(blocks.at(asked[k].first, asked[k].second).background.type, Wall("BLUESTONE_WALL"));
    if (k % 4 == 0 && ((v >> 4) & 3u) == 0) {
      EXPECT_EQ(fg.type, Fg("GRAYSTONE_DECORATIVE"));
      EXPECT_EQ(static_cast<unsigned>(fg.aux1), (v >> 8) & 7u);
    } else {
      EXPECT_EQ(fg.type, big[(v >> 2) & 3u]) << k;
      EXPECT_EQ(fg.packedState(), 0u) << k;
    }
  }

  Array2D<BlockData> again = blocks;
  PlaceGraystoneCornerStones(room, again, [](sf::Vector2<int>) { return true; });
  EXPECT_TRUE(test::SameCells(blocks, again));
}

TEST_F(RoomShell, TheDecorativeFirstStoneCarriesItsHashBits) {
  // Find a corner whose first cell's hash asks for the decorative stone.
  int left = 10;
  while (((VectorHash(left - 1, 21) >> 4) & 3u) != 0) ++left;
  const std::uint32_t v = VectorHash(left - 1, 21);
  Array2D<BlockData> blocks = test::EmptyGrid(left + 8, kShellGrid);
  PlaceGraystoneCornerStones({left, 20, 4, 3}, blocks, [](sf::Vector2<int>) { return true; });
  const Block& first = blocks.at(left - 1, 21).foreground;
  EXPECT_EQ(first.type, Fg("GRAYSTONE_DECORATIVE"));
  EXPECT_EQ(static_cast<unsigned>(first.aux1), (v >> 8) & 7u);
  EXPECT_FALSE(first.packedValid);
  const char* big[4] = {"GRAYSTONE_BIG_1", "GRAYSTONE_BIG_2", "GRAYSTONE_BIG_3", "GRAYSTONE_BIG_4"};
  const std::uint16_t stone = blocks.at(left, 21).foreground.type;
  EXPECT_EQ(stone, Fg(big[(v >> 2) & 3u]));
  EXPECT_EQ(blocks.at(left - 1, 20).foreground.type, stone);
  EXPECT_EQ(blocks.at(left, 20).foreground.type, stone);
}

TEST_F(RoomShell, CornerStonesWriteOnlyWhereAllowedAndOnTheGrid) {
  Array2D<BlockData> blocks = test::EmptyGrid(kShellGrid, kShellGrid);
  PlaceGraystoneCornerStones(kRoom, blocks, [](sf::Vector2<int>) { return false; });
  EXPECT_TRUE(test::SameCells(blocks, test::EmptyGrid(kShellGrid, kShellGrid)));

  PlaceGraystoneCornerStones(kRoom, blocks, [](sf::Vector2<int> c) { return c.y > 18; });
  EXPECT_EQ(Written(blocks),
            (std::set<GridCell>{{9, 21}, {10, 21}, {9, 20}, {10, 20}, {14, 21}, {13, 21}, {14, 20}, {13, 20}}));

  // A room in the grid's corner: the off-grid cells are neither asked about
  // nor written to the spare element.
  Array2D<BlockData> corner = test::EmptyGrid(8, 8);
  std::vector<GridCell> asked;
  PlaceGraystoneCornerStones({0, 2, 3, 2}, corner, [&](sf::Vector2<int> c) {
    asked.push_back({c.x, c.y});
    return true;
  });
  for (const GridCell& c : asked) EXPECT_TRUE(corner.inBounds(c.first, c.second)) << c.first << "," << c.second;
  EXPECT_EQ(corner.at(-1, -1).foreground, Block());
  EXPECT_EQ(Written(corner),
            (std::set<GridCell>{{0, 3}, {0, 2}, {0, 0}, {3, 3}, {2, 3}, {3, 2}, {2, 2}, {3, 0}, {2, 0}}));

  EXPECT_THROW(PlaceGraystoneCornerStones(kRoom, blocks, nullptr), std::bad_function_call);
}

}  // namespace
}  // namespace tq
