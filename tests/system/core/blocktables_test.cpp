// The core's block tables: the "block" loader reading definitions from the
// package, and the lookups every other part of the game uses.

#include <gtest/gtest.h>

#include <string>

#include "system/support/package_fixture.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::ResourceCoreTest;
using test::TestPackage;

class BlockTablesTest : public ResourceCoreTest {};

TestPackage BlockPackage() {
  TestPackage p;
  p.add("json", "blocks", R"~({"sprite_sheet": "(texture/blocks, png)",
      "block_list": ["(block/stone, block)", "(block/stone_slope, block)", "(block/lone_slope, block)"],
      "wall_list": ["(block/clay_wall, block)", "(block/clay_wall_slope, block)"]})~");
  p.add("block", "block/stone", R"({"name": "Stone", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 8, "y": 0}})");
  p.add("block", "block/stone_slope", R"({"inherits_from": "block/stone", "name": "Stone slope",
      "geometry": "GEOMETRY_TYPE_SLOPED", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 8, "y": 0}})");
  p.add("block", "block/lone_slope", R"({"name": "Lone slope", "geometry": "GEOMETRY_TYPE_SLOPED",
      "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 8, "y": 0}})");
  p.add("block", "block/clay_wall", R"({"name": "Clay wall", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
  p.add("block", "block/clay_wall_slope", R"({"name": "Clay wall slope", "same_as": "block/clay_wall",
      "geometry": "GEOMETRY_TYPE_SLOPED", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
  p.withCoreFiles();
  return p;
}

TEST_F(BlockTablesTest, CoreLookupsOverLoadedTables) {
  CoreSystem& core = startWithPackage(BlockPackage());
  core.loadResources();
  ASSERT_TRUE(core.blockManager->loaded());

  EXPECT_EQ(GetBlockInfo(2, true).name, "Stone slope");
  EXPECT_EQ(GetBlockInfo(900, true).id, 0);
  EXPECT_EQ(GetBlockInfo(2, false).name, "Clay wall slope");
  EXPECT_TRUE(BlocksMatch(1, 2, true));
  EXPECT_FALSE(BlocksMatch(1, 3, true));
  EXPECT_TRUE(BlocksMatch(2, 1, false));

  EXPECT_EQ(ResolveSlopedBlock(0), 0);
  EXPECT_EQ(ResolveSlopedBlock(2), 1);
  EXPECT_EQ(ResolveSlopedBlock(1), 1);
  EXPECT_EQ(ResolveSlopedBlock(3), 3);  // sloped without parent
  EXPECT_EQ(ResolveSlopedWall(2), 1);
  EXPECT_EQ(ResolveSlopedWall(0), 0);
  EXPECT_EQ(core.blockManager->getSlopedVariant(1), 2);
  EXPECT_EQ(core.blockManager->wallSlopes().at(1), 2);

  // Items held by world objects are described by the block type's name.
  RegionWOItem stone(static_cast<std::uint16_t>(1));
  stone.count = 3;
  EXPECT_EQ(DescribeRegionWOItem(stone), "Stone(3)");
  RegionWOItem wall(static_cast<std::uint16_t>(1));
  wall.layer = 1;
  EXPECT_EQ(DescribeRegionWOItem(wall), "Clay wall");
}

TEST_F(BlockTablesTest, ADefinitionThatDoesNotParseStopsTheLoad) {
  TestPackage p = BlockPackage();
  p.add("block", "block/stone", "{ not json");
  EXPECT_DEATH(test::DiesByFatal([&] {
                 CoreSystem& core = startWithPackage(p);
                 core.loadResources();
               }),
               "Couldn't load block block/stone.block");
}

}  // namespace
}  // namespace tq
