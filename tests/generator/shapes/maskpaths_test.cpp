// Root paths grown through a mask and the linked block each filled cell
// becomes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/maskpaths.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

using test::EmptyGrid;

Array2D<WyrmRoot> EmptyMask(int width, int height) {
  Array2D<WyrmRoot> mask;
  mask.resize(width, height, WyrmRoot());
  return mask;
}

WyrmRoot Links(const char* which) {
  WyrmRoot cell;
  for (const char* c = which; *c != '\0'; ++c) {
    if (*c == 'u') cell.linkUp = 1;
    if (*c == 'd') cell.linkDown = 1;
    if (*c == 'r') cell.linkRight = 1;
    if (*c == 'l') cell.linkLeft = 1;
  }
  return cell;
}

TEST(BoulderBlock, TheFirstMatchingLinkRuleChoosesTheVariant) {
  struct Case {
    const char* links;
    int column, row;
    int variant;
  };
  // d = row mod 4, s = (column + row) mod 4, both taken non-negative.
  const Case cases[] = {
      {"ud", 0, 1, 2},     {"ud", 3, 6, 1},     {"lr", 1, 1, 6},     {"lr", 2, 5, 7},
      {"dr", 0, 0, 8},     {"dl", 0, 0, 9},     {"ur", 0, 0, 10},    {"ul", 0, 0, 11},
      {"", 0, 5, 1},       {"u", 2, 7, 3},      {"r", 0, 4, 0},      {"ur", -3, -1, 10},
      {"", -1, -1, 3},     {"lr", -5, -2, 5},   {"ud", 0, -3, 2},
      // First match: down, left and right is a horizontal run; up, down and
      // right (and all four) a vertical one.
      {"dlr", 1, 2, 7},    {"udr", 0, 2, 1},    {"udlr", 1, 1, 2},   {"ulr", 0, 0, 4},
  };
  for (const Case& c : cases) {
    Block block(7);
    block.flipH = true;
    block.aux2 = 3;
    MakeBoulderBlock(266, block, Links(c.links), c.column, c.row);
    Block expected(266);
    expected.variant = static_cast<std::uint8_t>(c.variant);
    EXPECT_EQ(block, expected) << "links '" << c.links << "' at " << c.column << "," << c.row;
    EXPECT_FALSE(block.packedValid);
  }
}

// Checks that links come in pairs and stay inside the mask, and returns the
// number of filled cells.
int CheckLinks(const Array2D<WyrmRoot>& mask) {
  int filled = 0;
  for (int x = 0; x < mask.width(); ++x) {
    for (int y = 0; y < mask.height(); ++y) {
      const WyrmRoot& cell = mask.at(x, y);
      filled += cell.filled;
      const std::pair<bool, std::pair<int, int>> links[] = {
          {cell.linkUp != 0, {0, 1}}, {cell.linkDown != 0, {0, -1}}, {cell.linkRight != 0, {1, 0}},
          {cell.linkLeft != 0, {-1, 0}}};
      for (const auto& [linked, step] : links) {
        if (!linked) continue;
        const int nx = x + step.first;
        const int ny = y + step.second;
        EXPECT_TRUE(mask.inBounds(nx, ny)) << x << "," << y;
        if (!mask.inBounds(nx, ny)) continue;
        const WyrmRoot& other = mask.at(nx, ny);
        const bool back = step.second == 1 ? other.linkDown : step.second == -1 ? other.linkUp
                          : step.first == 1 ? other.linkLeft : other.linkRight;
        EXPECT_TRUE(back) << x << "," << y << " to " << nx << "," << ny;
      }
    }
  }
  return filled;
}

TEST(BoulderPaths, GrowLinkedPathsFromEverySeed) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Array2D<BlockData> blocks = EmptyGrid(24, 24);
    Array2D<WyrmRoot> mask = EmptyMask(24, 24);
    const std::vector<std::pair<int, int>> seeds = {{3, 3}, {12, 12}, {20, 5}, {0, 23}};
    for (const auto& [x, y] : seeds) mask.at(x, y).marked = 1;
    Random random(seed);
    PlaceBoulders(random, blocks, mask, false);

    const int filled = CheckLinks(mask);
    // Every seed is filled, and a path in open ground gets past its seed.
    for (const auto& [x, y] : seeds) EXPECT_TRUE(mask.at(x, y).filled) << x << "," << y;
    EXPECT_GT(filled, static_cast<int>(seeds.size()));
    // Only the seeds stay marked.
    int marked = 0;
    for (int x = 0; x < 24; ++x) {
      for (int y = 0; y < 24; ++y) marked += mask.at(x, y).marked;
    }
    EXPECT_EQ(marked, static_cast<int>(seeds.size()));

    // The same seed and mask give the same network.
    Array2D<WyrmRoot> again = EmptyMask(24, 24);
    for (const auto& [x, y] : seeds) again.at(x, y).marked = 1;
    Random second(seed);
    PlaceBoulders(second, blocks, again, false);
    EXPECT_TRUE(again == mask);
    EXPECT_EQ(second.state, random.state);
  }
}

// Paths never step onto indestructible blocks, nor with airOnly onto any cell
// that is not exactly the empty block; without airOnly other blocks are fair.
TEST(BoulderPaths, KeepOutOfBlockedCells) {
  const std::uint16_t indestructium = FindForegroundBlockId("INDESTRUCTIUM");
  for (const bool airOnly : {false, true}) {
    int enteredStone = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " airOnly " << airOnly);
      Array2D<BlockData> blocks = EmptyGrid(16, 16);
      // Every third column indestructible, every third row stone, and a few
      // empty-typed cells that carry state.
      for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
          Block& block = blocks.at(x, y).foreground;
          if (x % 3 == 2) {
            block = Block(indestructium);
          } else if (y % 3 == 2) {
            block = Block(214);
          } else if ((x + y) % 5 == 0) {
            block.variant = 1;
          }
        }
      }
      Array2D<WyrmRoot> mask = EmptyMask(16, 16);
      mask.at(4, 4).marked = 1;
      mask.at(9, 10).marked = 1;
      Random random(seed);
      PlaceBoulders(random, blocks, mask, airOnly);
      CheckLinks(mask);
      for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
          const WyrmRoot& cell = mask.at(x, y);
          const bool entered = cell.linkUp || cell.linkDown || cell.linkLeft || cell.linkRight;
          if (!entered || cell.marked) continue;
          const Block& block = blocks.at(x, y).foreground;
          EXPECT_NE(block.type, indestructium) << x << "," << y;
          if (airOnly) {
            EXPECT_TRUE(block == Block()) << x << "," << y;
          }
          if (block.type == 214) ++enteredStone;
        }
      }
    }
    if (!airOnly) {
      EXPECT_GT(enteredStone, 0);
    }
  }
}

// A seed boxed in by filled cells is filled, links nowhere, and both ends die
// in the first round: three draws for the path, then each end's turn.
TEST(BoulderPaths, ABoxedInSeedFillsOnlyItself) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    const Array2D<BlockData> blocks = EmptyGrid(5, 5);
    Array2D<WyrmRoot> mask = EmptyMask(5, 5);
    for (const auto& [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) mask.at(x, y).filled = 1;
    mask.at(2, 2).marked = 1;
    Array2D<WyrmRoot> expectedMask = mask;
    expectedMask.at(2, 2).filled = 1;

    Random random(seed);
    PlaceBoulders(random, blocks, mask, false);
    EXPECT_TRUE(mask == expectedMask);

    Random expected(seed);
    const int direction = expected.uniformInt(0, 3);
    expected.normal(10.0, 2.0);
    const double keep = expected.uniformReal(0.2, 0.5);
    for (int end = 0; end < 2; ++end) {
      if (expected.uniform() > keep) {
        if (direction < 2) {
          expected.uniformInt(2, 3);
        } else {
          expected.uniformInt(0, 1);
        }
      }
    }
    EXPECT_EQ(random.state, expected.state);
  }

  // A seed that an earlier path already filled grows no path and draws
  // nothing.
  const Array2D<BlockData> blocks = EmptyGrid(4, 4);
  Array2D<WyrmRoot> mask = EmptyMask(4, 4);
  mask.at(0, 0).marked = 1;
  mask.at(0, 0).filled = 1;
  Random random(5);
  PlaceBoulders(random, blocks, mask, false);
  EXPECT_EQ(random.state, Random(5).state);
  EXPECT_EQ(CheckLinks(mask), 1);
}

}  // namespace
}  // namespace tq
