// A list of block processes run at once against the same processes run one
// by one: the same cells and the same draws, with erosions and growths of
// blocks no cell holds left out, and a growth's block held for the next.

#include <gtest/gtest.h>

#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/blockprocess.h"

namespace tq {
namespace {

class BlockProcessList : public test::ToolkitTest {
 protected:
  static BlockProcess listProcess(int kind, std::uint16_t block, bool foreground, int count, double chance) {
    BlockProcess process;
    process.kind = kind;
    process.block = block;
    process.foreground = foreground;
    process.count = count;
    process.chance = chance;
    process.spread = 1.0;
    process.veinBlock = kind == BlockProcess::Veins ? block : 0;
    return process;
  }

  // Stone with pockets of iron and clay walls, some of it open.
  static Array2D<BlockData> listGrid() {
    Array2D<BlockData> blocks = test::EmptyGrid(40, 30);
    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 30; ++y) {
        BlockData& cell = blocks.at(x, y);
        if ((x * 7 + y * 3) % 11 == 0 && y > 4) continue;  // open cells
        cell.foreground = Block((x / 5 + y / 4) % 3 == 0 ? Fg("IRON_ORE") : Fg("STONE"));
        if ((x + y) % 4 == 0) cell.background = Block(Wall("CLAY_WALL"));
      }
    }
    return blocks;
  }
};

TEST_F(BlockProcessList, ListGivesTheCellsAndDrawsOfEachProcessInTurn) {
  const sf::IntRect whole(0, 29, 40, 30);
  const std::vector<BlockProcess> processes = {
      listProcess(BlockProcess::Grow, Wall("CLAY_WALL"), false, 2, 0.3),
      listProcess(BlockProcess::Grow, Wall("MOSS_WALL"), false, 2, 0.3),   // no cell holds it: left out
      listProcess(BlockProcess::Erode, Fg("GOLD_ORE"), true, 3, 0.5),      // likewise
      listProcess(BlockProcess::Erode, Fg("IRON_ORE"), true, 2, 0.4),
      listProcess(BlockProcess::Veins, Fg("SALT_ORE"), true, 1, 1.0),
      listProcess(BlockProcess::Grow, Fg("SALT_ORE"), true, 2, 0.5),       // held once the veins could add it
      listProcess(BlockProcess::Erode, Wall("CLAY_WALL"), false, 2, 0.2),
  };
  for (const unsigned seed : {3u, 17u, 40u}) {
    Array2D<BlockData> oneByOne = listGrid();
    Array2D<BlockData> asList = listGrid();
    Random first(seed);
    Random second(seed);
    for (const BlockProcess& process : processes) PerformProcessOnBlocks(oneByOne, whole, process, first);
    PerformProcessesOnBlocks(asList, whole, processes, second);
    EXPECT_TRUE(test::SameCells(asList, oneByOne)) << seed;
    EXPECT_EQ(second.state, first.state) << seed;
    EXPECT_FALSE(test::SameCells(asList, listGrid())) << seed;
  }

  // Only processes of absent blocks: nothing changes and nothing is drawn.
  Array2D<BlockData> blocks = listGrid();
  Random random(5);
  const Random before = random;
  PerformProcessesOnBlocks(blocks, whole, {processes[1], processes[2]}, random);
  EXPECT_TRUE(test::SameCells(blocks, listGrid()));
  EXPECT_EQ(random.state, before.state);
}

}  // namespace
}  // namespace tq
