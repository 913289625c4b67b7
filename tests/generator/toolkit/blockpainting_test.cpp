// Filling y-up rectangles and hanging block columns from ceilings, over the
// game's real block table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/blockpainting.h"

namespace tq {
namespace {

using test::EmptyGrid;

// The grid's foreground (or background) as rows from the top: '.' empty,
// 'o' the old block, '#' the painted one.
std::vector<std::string> PaintedRows(const Array2D<BlockData>& grid, bool foreground, std::uint16_t painted) {
  std::vector<std::string> rows;
  for (int y = grid.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < grid.width(); ++x) {
      const Block& block = foreground ? grid.at(x, y).foreground : grid.at(x, y).background;
      row += block == Block() ? '.' : (block.type == painted ? '#' : 'o');
    }
    rows.push_back(row);
  }
  return rows;
}

class BlockPaintingTest : public test::ToolkitTest {};

TEST_F(BlockPaintingTest, FillsRectanglesDownFromTheirTop) {
  struct Case {
    const char* name;
    bool overwrite;
    int left, top, width, height;
    std::vector<std::string> picture;
  };
  // An old block sits at (1, 2) on both layers.
  const std::vector<Case> cases = {
      {"keeps occupied cells", false, 1, 2, 2, 2, {"....", ".o#.", ".##.", "...."}},
      {"overwrites", true, 1, 2, 2, 2, {"....", ".##.", ".##.", "...."}},
      {"zero width", true, 1, 2, 0, 2, {"....", ".o..", "....", "...."}},
      {"zero height", true, 1, 2, 2, 0, {"....", ".o..", "....", "...."}},
      {"clipped to the grid", true, -1, 5, 3, 3, {"##..", ".o..", "....", "...."}},
      {"all of it and more", false, -2, 9, 9, 12, {"####", "#o##", "####", "####"}},
  };
  const std::uint16_t stone = Fg("STONE");
  const std::uint16_t wall = Wall("STONE_WALL");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool foreground : {true, false}) {
      Array2D<BlockData> grid = EmptyGrid(4, 4);
      BlockData& old = grid.at(1, 2);
      (foreground ? old.foreground : old.background) = Block(1);
      for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) (foreground ? grid.at(x, y).foregroundExtra : grid.at(x, y).backgroundExtra) = 1;
      }
      if (foreground) {
        FillRect(grid, c.overwrite, c.left, c.top, c.width, c.height, Block(stone));
      } else {
        FillRectBackground(grid, c.overwrite, c.left, c.top, c.width, c.height, Block(wall));
      }
      EXPECT_EQ(PaintedRows(grid, foreground, foreground ? stone : wall), c.picture) << foreground;
      // Painted cells lose their mark; the other layer is untouched.
      for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
          const BlockData& cell = grid.at(x, y);
          const Block& layer = foreground ? cell.foreground : cell.background;
          const std::uint8_t mark = foreground ? cell.foregroundExtra : cell.backgroundExtra;
          if (layer.type == (foreground ? stone : wall)) {
            EXPECT_EQ(mark, 0) << x << "," << y;
          }
          EXPECT_EQ(foreground ? cell.background : cell.foreground, Block());
        }
      }
    }
  }
}

TEST_F(BlockPaintingTest, FillRectBlockDataReplacesWholeCells) {
  Array2D<BlockData> grid = EmptyGrid(4, 4);
  grid.at(1, 1).foreground = Block(1);
  BlockData data;
  data.background = Block(Wall("STONE_WALL"));
  data.fluid = true;
  data.fluidKind = 2;
  FillRectBlockData(grid, 1, 2, 2, 2, data);
  EXPECT_EQ(PaintedRows(grid, false, data.background.type), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
  EXPECT_EQ(grid.at(1, 1).foreground, Block());  // replaced, not merged
  EXPECT_TRUE(grid.at(2, 2).fluid);
  EXPECT_EQ(grid.at(2, 2).fluidKind, 2);

  FillRectBlockData(grid, 0, 3, 4, 0, BlockData());
  EXPECT_TRUE(grid.at(1, 2).fluid);
}

class BlockColumnTest : public test::ToolkitTest {
 protected:
  void SetUp() override {
    test::ToolkitTest::SetUp();
    ASSERT_EQ(Fg("HANGING_MOSS"), 95);
    ASSERT_EQ(Fg("STALACTITE"), 213);
    ASSERT_EQ(Fg("ROOTS"), 172);
    ASSERT_EQ(Fg("ROOTS_END"), 173);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<test::ScriptedGenerator>(front.get(), &random, nullptr);
    for (Array2D<int>& objects : generator->mObjectGrids) objects.resize(8, 12, -1);
    grid = EmptyGrid(8, 12);
  }

  // The column length the draws give: kinds 1 and 3 a truncated normal
  // deviate (kind 3 after its variant draw), kind 2 one to three.
  static int LengthFor(std::uint32_t seed, int kind) {
    Random r(seed);
    if (kind == 2) return r.uniformInt(1, 3);
    if (kind == 3) r.uniformInt(0, 3);
    return std::max(0, static_cast<int>(SampleNormal(NormalParams{4.0, 2.0, 0.0, 1.0}, r)));
  }

  static std::uint32_t SeedWhere(int kind, const std::function<bool(int)>& wanted) {
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
      if (wanted(LengthFor(seed, kind))) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
  }

  // The foreground types of column x from the top down to the bottom.
  std::vector<std::uint16_t> column(int x) const {
    std::vector<std::uint16_t> types;
    for (int y = grid.height() - 1; y >= 0; --y) types.push_back(grid.at(x, y).foreground.type);
    return types;
  }

  Region region = test::MakeRegion(RegionType::Town, 1);
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<test::ScriptedGenerator> generator;
  Random random;
  Array2D<BlockData> grid;
};

TEST_F(BlockColumnTest, GrowsEachKindToItsDrawnLength) {
  struct Case {
    int kind;
    std::uint16_t body, end;
    std::function<bool(int)> length;
  };
  const std::vector<Case> cases = {
      {1, 95, 95, [](int n) { return n >= 3; }},
      {2, 213, 213, [](int n) { return n == 3; }},
      {3, 172, 173, [](int n) { return n >= 3; }},
      {3, 172, 173, [](int n) { return n == 1; }},  // a lone root tip
  };
  for (const Case& c : cases) {
    const std::uint32_t seed = SeedWhere(c.kind, c.length);
    const int length = LengthFor(seed, c.kind);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " length " << length);
    grid = EmptyGrid(8, 12);
    grid.at(3, 11).foreground = Block(Fg("STONE"));
    random = Random(seed);
    Random expected(seed);
    if (c.kind == 3) expected.uniformInt(0, 3);

    GrowBlockColumn(*generator, grid, random, 3, 10, c.kind);

    std::vector<std::uint16_t> want(12, 0);
    want[0] = Fg("STONE");
    for (int i = 0; i < length; ++i) want[1 + i] = i == length - 1 ? c.end : c.body;
    EXPECT_EQ(column(3), want);
    if (c.kind == 3) {
      // The body carries the drawn variant; the tip is plain.
      const int variant = Random(seed).uniformInt(0, 3);
      if (length > 1) {
        EXPECT_EQ(grid.at(3, 10).foreground.variant, variant);
      }
      EXPECT_EQ(grid.at(3, 11 - length).foreground, Block(173));
    }
  }
}

TEST_F(BlockColumnTest, StopsAtBlocksObjectsAndTheGridBottom) {
  const std::uint32_t seed = SeedWhere(1, [](int n) { return n >= 4; });
  struct Case {
    const char* name;
    int startY;
    int blockY, objectY;  // -1: none
    int lowest;           // the lowest row grown
  };
  const Case cases[] = {
      {"a block", 8, 6, -1, 7},
      {"an object", 8, -1, 7, 8},
      {"an object on the first cell", 8, -1, 8, 9},
      {"the bottom row", 1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid = EmptyGrid(8, 12);
    for (Array2D<int>& objects : generator->mObjectGrids) objects.resize(8, 12, -1);
    if (c.blockY >= 0) grid.at(2, c.blockY).foreground = Block(Fg("STONE"));
    if (c.objectY >= 0) generator->mObjectGrids[1].at(2, c.objectY) = 0;
    random = Random(seed);
    GrowBlockColumn(*generator, grid, random, 2, c.startY, 1);
    for (int y = 0; y < 12; ++y) {
      const bool grown = y <= c.startY && y >= c.lowest;
      EXPECT_EQ(grid.at(2, y).foreground.type == 95, grown) << "row " << y;
    }
  }
  // Nothing outside the grid.
  random = Random(seed);
  GrowBlockColumn(*generator, grid, random, 8, 5, 1);
  GrowBlockColumn(*generator, grid, random, -1, 5, 1);
  EXPECT_EQ(grid.at(-1, 5).foreground, Block());
}

TEST_F(BlockColumnTest, FlattensASlopedCeilingOnlyUnderAColumn) {
  const std::uint16_t slope = Fg("STONE_SLOPE");
  for (const bool grows : {true, false}) {
    SCOPED_TRACE(grows ? "column grown" : "length 0");
    const std::uint32_t seed = SeedWhere(1, [grows](int n) { return grows ? n > 0 : n == 0; });
    grid = EmptyGrid(8, 12);
    Block ceiling(slope);
    ceiling.flipH = true;
    grid.at(4, 9).foreground = ceiling;
    grid.at(4, 9).foregroundExtra = 1;
    random = Random(seed);
    GrowBlockColumn(*generator, grid, random, 4, 8, 1);
    EXPECT_EQ(grid.at(4, 9).foreground, grows ? Block(Fg("STONE")) : ceiling);
    EXPECT_EQ(grid.at(4, 9).foregroundExtra, grows ? 0 : 1);
  }
}

TEST_F(BlockColumnTest, OtherKindsDrawNothing) {
  random = Random(5);
  GrowBlockColumn(*generator, grid, random, 3, 6, 4);
  GrowBlockColumn(*generator, grid, random, 3, 6, 0);
  EXPECT_EQ(random.uniform(), Random(5).uniform());
  EXPECT_EQ(column(3), std::vector<std::uint16_t>(12, 0));
}

}  // namespace
}  // namespace tq
