// Block table lookups and resolution: inheritance passes, numbering, parents,
// families, slopes, spawn blocks and particle colours.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <json/json.h>

#include <SFML/Graphics/Image.hpp>

#include "support/capture_logger.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "world/support/block_fixture.h"

namespace tq {
namespace {

using test::DiesByThrow;
using test::LogCapture;
using test::MiniBlocks;

std::string Named(const std::string& name, const std::string& extra = "") {
  std::string json = R"({"name": ")" + name + R"(", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0})";
  return json + (extra.empty() ? "" : ", " + extra) + "}";
}

TEST(BlockTables, AirAndLookupsPastTheEnd) {
  BlockManager manager;
  EXPECT_EQ(manager.blockCount(), 1);
  EXPECT_EQ(manager.wallCount(), 1);
  const BlockInfo& air = manager.getBlockInfo(0);
  EXPECT_EQ(air.doc, "Air");
  EXPECT_EQ(air.specName, "air");
  EXPECT_EQ(air.lightingType, LIGHTING_TYPE_TRANSPARENT);
  EXPECT_FALSE(air.isSloped());
  EXPECT_FALSE(air.isFullGeometry());
  EXPECT_EQ(manager.getWallInfo(0).specName, "air_bg");
  EXPECT_EQ(manager.findBlockId("block/air"), 0);
  EXPECT_EQ(&manager.getBlockInfo(500), &air);
  EXPECT_EQ(&manager.getWallInfo(7), &manager.getWallInfo(0));
}

TEST(BlockTables, ANameAddedTwiceKeepsItsFirstId) {
  BlockTable<int> table;
  int a = 1, b = 2;
  EXPECT_EQ(table.add("x", &a), 0);
  EXPECT_EQ(table.add("x", &b), 1);
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(table.find("x"), &a);
  EXPECT_EQ(table.at(1), &b);
  EXPECT_EQ(table.find("y"), nullptr);
  EXPECT_EQ(table.at(2), nullptr);
}

TEST(BlockResolution, ParentsAreParsedBeforeChildren) {
  MiniBlocks m;
  // Queued child first: each pass parses one more link of the chain.
  m.define("c", R"({"inherits_from": "block/b", "name": "C", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
  m.define("b", R"({"inherits_from": "block/a", "name": "B", "health": 9, "type": "BLOCK_TYPE_SIMPLE",
                    "tile": {"x": 0, "y": 0}})");
  m.define("a", Named("A", R"("doc": "from a", "collision": "COLLISION_TYPE_LADDER")"));
  m.fg("a").fg("b").fg("c").resolve();
  EXPECT_TRUE(m.manager.loaded());
  EXPECT_TRUE(m.manager.pending().empty());
  const BlockInfo& c = m.info("c");
  EXPECT_EQ(c.name, "C");
  EXPECT_EQ(c.doc, "from a");
  EXPECT_EQ(c.collision, COLLISION_TYPE_LADDER);
  EXPECT_DOUBLE_EQ(c.health, 9.0);
  // Without "same_as" a child's parent type is the block it inherits from.
  EXPECT_EQ(c.parent, m.id("b"));
  EXPECT_EQ(m.info("b").parent, m.id("a"));
  EXPECT_EQ(c.specName, "block/c");
  EXPECT_EQ(c.block, Block(3));
  EXPECT_FALSE(c.isWall);
}

// A chain of n definitions queued child first needs n passes, plus one that
// finds nothing.
void ResolveChain(int n) {
  MiniBlocks m;
  for (int i = n - 1; i >= 0; --i) {
    const std::string parent = i == 0 ? "" : R"("inherits_from": "block/l)" + std::to_string(i - 1) + R"(", )";
    m.define("l" + std::to_string(i), "{" + parent + R"("name": "L", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
  }
  for (int i = 0; i < n; ++i) m.fg("l" + std::to_string(i));
  m.resolve();
}

TEST(BlockResolution, ThirtyPassesOfWorkFit) {
  ResolveChain(30);
}

TEST(BlockResolutionDeathTest, LoopsAndOverlongChainsStopTheLoad) {
  // The last link parsed in pass 31: the ending pass would be the 32nd.
  EXPECT_DEATH(DiesByThrow([] { ResolveChain(31); }), "Potential inherits_from loop found in blocks!");
  EXPECT_DEATH(DiesByThrow([] {
                 MiniBlocks m;
                 m.define("orphan", R"({"inherits_from": "block/none", "name": "O", "type": "BLOCK_TYPE_SIMPLE"})");
                 m.resolve();
               }),
               "Blocks in loop:.*Exiting!");
  // Two definitions inheriting from each other: one (empty) name per pass.
  EXPECT_DEATH(DiesByThrow([] {
                 MiniBlocks m;
                 m.define("x", R"({"inherits_from": "block/y", "name": "X", "type": "BLOCK_TYPE_SIMPLE"})");
                 m.define("y", R"({"inherits_from": "block/x", "name": "Y", "type": "BLOCK_TYPE_SIMPLE"})");
                 m.resolve();
               }),
               "Blocks in loop:\n\n{32}[^\n]*Exiting!");
}

TEST(BlockResolutionDeathTest, NumberingFailures) {
  EXPECT_DEATH(DiesByThrow([] {
                 MiniBlocks m;
                 m.simple("a");
                 m.fg("a").fg("a").resolve();
               }),
               "Error: Duplicate block name \"block/a\" in block block/a");
  EXPECT_DEATH(DiesByThrow([] {
                 MiniBlocks m;
                 m.wall("ghost").resolve();
               }),
               R"(Check failed: \(bs != nullptr\): BGBlockInfo "block/ghost" isn't in resource manager\.)");
  EXPECT_DEATH(DiesByThrow([] {
                 MiniBlocks m;
                 m.simple("a", R"("same_as": "block/unknown")");
                 m.fg("a").resolve();
               }),
               R"(Check failed: \(asres != nullptr\): No block with id: RES\()");
  EXPECT_DEATH(DiesByThrow([] {
                 MiniBlocks m;
                 m.simple("a", R"("is_overlay": true, "base_block": "block/unknown")");
                 m.fg("a").resolve();
               }),
               R"(Check failed: \(asres != nullptr\): No base block with id)");
}

TEST(BlockResolution, FamiliesSweepUntilNothingIsAdded) {
  MiniBlocks m;
  m.simple("r");
  m.simple("g", R"("same_as": "block/c2")");
  m.simple("c1", R"("same_as": "block/r")");
  m.simple("c2", R"("same_as": "block/r")");
  m.simple("lone");
  m.simple("over", R"("is_overlay": true, "base_block": "block/c1")");
  m.fg("r").fg("g").fg("c1").fg("c2").fg("lone").fg("over").resolve();
  const std::vector<std::uint16_t> family{1, 3, 4, 2};
  for (const char* key : {"r", "g", "c1", "c2"}) EXPECT_EQ(m.info(key).variants, family) << key;
  EXPECT_EQ(m.info("lone").variants, std::vector<std::uint16_t>{5});
  EXPECT_EQ(m.info("over").baseBlock, m.id("c1"));

  const BlockManager& b = m.manager;
  EXPECT_TRUE(b.sameBaseBlock(5, 5));
  EXPECT_FALSE(b.sameBaseBlock(0, 5));
  EXPECT_TRUE(b.sameBaseBlock(3, 1));   // c1's parent is r
  EXPECT_TRUE(b.sameBaseBlock(1, 4));   // either order
  EXPECT_FALSE(b.sameBaseBlock(2, 1));  // g's parent is c2; the chain is not followed
}

TEST(BlockResolution, WallFamiliesAndVariants) {
  MiniBlocks m;
  m.simple("w");
  m.simple("w_patchy", R"("same_as": "block/w")");
  m.simple("w_vine", R"("same_as": "block/w_patchy")");
  m.simple("other");
  m.wall("w").wall("w_patchy").wall("w_vine").wall("other").resolve();
  const BlockManager& b = m.manager;
  EXPECT_EQ(b.getWallInfo(3).parent, 2);
  EXPECT_TRUE(b.getWallInfo(3).isWall);
  EXPECT_TRUE(b.hasVariant(3, 1));  // an ancestor is in the family too
  EXPECT_TRUE(b.hasVariant(1, 3));
  EXPECT_FALSE(b.hasVariant(1, 4));
  EXPECT_FALSE(b.hasVariant(0, 1));
  EXPECT_TRUE(b.hasVariant(4, 4));
  EXPECT_EQ(b.wallSprites().count, 4);
  EXPECT_EQ(b.wallSprites().find("block/w_vine"), &b.getWallInfo(3).sprite);
}

TEST(BlockResolution, SlopeMapsPreferTheNamedSlope) {
  const std::string sloped = R"("geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/p")";
  for (const bool namedFirst : {false, true}) {
    MiniBlocks m;
    m.simple("p");
    m.simple("p_slope", sloped);
    m.simple("t", sloped);
    m.simple("u", sloped);
    m.fg("p");
    if (namedFirst) m.fg("p_slope").fg("t").fg("u");
    else m.fg("t").fg("u").fg("p_slope");
    m.resolve();
    EXPECT_EQ(m.manager.blockSlopes().at(m.id("p")), m.id("p_slope")) << namedFirst;
  }
  MiniBlocks m;
  m.simple("p");
  m.simple("t", sloped);
  m.simple("u", sloped);
  m.simple("child", R"("same_as": "block/p")");
  m.simple("grandchild", R"("same_as": "block/child")");
  m.simple("q");
  m.simple("q_child", R"("same_as": "block/q")");
  m.simple("flat_slope", R"("geometry": "GEOMETRY_TYPE_SLOPED")");
  m.fg("p").fg("t").fg("u").fg("child").fg("grandchild").fg("q").fg("q_child").fg("flat_slope").resolve();
  const BlockManager& b = m.manager;
  EXPECT_EQ(b.blockSlopes().at(m.id("p")), m.id("t"));
  EXPECT_EQ(b.blockSlopes().size(), 1u);
  // Up the chain to the nearest sloped variant; without one, the top of the chain.
  EXPECT_EQ(b.getSlopedVariant(m.id("grandchild")), m.id("t"));
  EXPECT_EQ(b.getSlopedVariant(m.id("q_child")), m.id("q"));
  EXPECT_EQ(b.getSlopedVariant(m.id("u")), m.id("u"));
  EXPECT_EQ(b.getSlopedVariant(m.id("flat_slope")), m.id("flat_slope"));
  EXPECT_TRUE(m.info("t").isSloped());
  EXPECT_FALSE(m.info("p").isSloped());
  EXPECT_TRUE(m.info("p").isFullGeometry());
  EXPECT_TRUE(m.info("p").isSolid());
}

TEST(BlockResolution, SpawnBlocksResolveByTableName) {
  MiniBlocks m;
  m.simple("stone", R"("spawn_fg_block": "block/cobble", "spawn_bg_block": "block/stone_wall")");
  m.simple("cobble", R"("spawn_fg_block": "block/nothing")");
  m.simple("stone_wall", R"("spawn_bg_block": "block/stone")");
  m.fg("stone").fg("cobble").wall("stone_wall");
  LogCapture log;
  m.resolve();
  EXPECT_TRUE(m.info("stone").hasSpawnFgBlock);
  EXPECT_EQ(m.info("stone").spawnFgBlock, m.id("cobble"));
  EXPECT_EQ(m.info("stone").spawnBgBlock, m.wallId("stone_wall"));
  EXPECT_FALSE(m.info("cobble").hasSpawnFgBlock);
  EXPECT_TRUE(log.contains("Bad spawn_fg_block block ref: block/nothing in block spec block/cobble"));
  EXPECT_FALSE(m.manager.getWallInfo(1).hasSpawnBgBlock);
  EXPECT_TRUE(log.contains("Bad spawn_bg_block block ref: block/stone in block spec block/stone_wall"));
}

// A drop the game cannot mean (a count the ore chests or the breaking loop
// cannot take, a chance that is no chance, an item that is no item) is left
// out with one warning naming the block and the value; the block loads, and
// a sound drop beside it is kept.
TEST(BlockResolution, DropsTheGameCannotMeanAreRefusedAndTheBlockKept) {
  struct Case {
    const char* key;
    const char* value;  // of "spawn_item_count" or "spawn_item_chance", as JSON
    double chance;      // set on the parsed document when not 0 (NaN has no JSON form)
    const char* warning;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"spawn_item_count", "0", 0, R"(Block block/ore: drop "spawn_item_count" gives 0, outside 1 to 99; it drops no item)"},
      {"spawn_item_count", "-1", 0, R"("spawn_item_count" gives -1, outside 1 to 99)"},
      {"spawn_item_count", "100", 0, R"("spawn_item_count" gives 100, outside 1 to 99)"},
      {"spawn_item_count", "2147483647", 0, R"("spawn_item_count" gives 2147483647, outside 1 to 99)"},
      {"spawn_item_chance", "0", 0, R"(Block block/ore: drop "spawn_item_chance" gives 0, outside (0, 1]; it drops no item)"},
      {"spawn_item_chance", "-0.5", 0, R"("spawn_item_chance" gives -0.5, outside (0, 1])"},
      {"spawn_item_chance", "1.0000001", 0, R"("spawn_item_chance" gives 1.0000001, outside (0, 1])"},
      {"spawn_item_chance", "0.5", nan, R"("spawn_item_chance" gives nan, outside (0, 1])"},
      {"spawn_item_chance", "1e308", 0, R"("spawn_item_chance" gives 1e+308, outside (0, 1])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    MiniBlocks m;
    BlockInfo* ore = m.simple("ore", std::string(R"("spawn_item_on_destroy": "item/raw", ")") + c.key + "\": " + c.value);
    if (std::isnan(c.chance)) {
      (*const_cast<Json::Value*>(m.manager.pending().back().definition->value()))["spawn_item_chance"] = c.chance;
    }
    m.simple("rock", R"("spawn_item_on_destroy": "item/raw", "spawn_item_count": 99, "spawn_item_chance": 1)");
    m.fg("ore").fg("rock");
    LogCapture log;
    m.resolve();
    EXPECT_EQ(log.count("drop \""), 1);
    EXPECT_TRUE(log.contains(c.warning));
    ASSERT_NE(m.id("ore"), 0);
    EXPECT_EQ(&m.info("ore"), ore);
    EXPECT_FALSE(ore->hasSpawnItem);
    EXPECT_EQ(ore->spawnItemCount, 1);
    EXPECT_EQ(ore->spawnItemChance, 1.0);
    EXPECT_TRUE(m.info("rock").hasSpawnItem);
    EXPECT_EQ(m.info("rock").spawnItemCount, 99);
  }

  // The item is checked once the item table is complete, after resolution;
  // a child copying a refused drop does not warn again.
  MiniBlocks m;
  m.simple("ore", R"("spawn_item_on_destroy": "item/no_such_item", "spawn_item_count": 2)");
  m.simple("rock", R"("spawn_item_on_destroy": "item/raw")");
  m.simple("bad_parent", R"("spawn_item_count": 0)");
  m.define("child", Named("child", R"("inherits_from": "block/bad_parent")"));
  m.fg("ore").fg("rock").fg("bad_parent").fg("child");
  ItemInfo raw;
  SetItemInfoLookupForTests([&raw](ResourceID id) { return id == GetResourceID("item/raw") ? &raw : nullptr; });
  LogCapture log;
  m.resolve();
  m.manager.checkSpawnItems();
  SetItemInfoLookupForTests(nullptr);
  EXPECT_EQ(log.count("drop \""), 2);
  EXPECT_TRUE(log.contains(
      R"(Block block/ore: drop "spawn_item_on_destroy" names item/no_such_item, which is no item; it drops no item)"));
  EXPECT_TRUE(log.contains(R"(Block block/bad_parent: drop "spawn_item_count" gives 0)"));
  EXPECT_FALSE(m.info("ore").hasSpawnItem);
  EXPECT_EQ(m.info("ore").spawnItemOnDestroy, ResourceID());
  EXPECT_TRUE(m.info("rock").hasSpawnItem);
  EXPECT_EQ(m.info("child").spawnItemCount, 1);
}

// A sheet with one 8 x 8 tile per block, each filled from a list of colours.
void AddSheet(MiniBlocks& m, const std::vector<std::vector<sf::Color>>& tiles) {
  static std::vector<std::unique_ptr<ImageResource>> sheets;
  auto sheet = std::make_unique<ImageResource>();
  sheet->image = std::make_unique<sf::Image>();
  sheet->image->create(8 * static_cast<unsigned>(tiles.size()), 8, sf::Color::Transparent);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    for (unsigned p = 0; p < 64; ++p) {
      const sf::Color c = tiles[t].empty() ? sf::Color::Transparent : tiles[t][p % tiles[t].size()];
      sheet->image->setPixel(8 * static_cast<unsigned>(t) + p / 8, p % 8, c);
    }
  }
  LoadedResource record;
  record.id = GetResourceID("texture/test_blocks");
  record.classType = &typeid(ImageResource);
  record.object = sheet.get();
  m.table.insert(record);
  sheets.push_back(std::move(sheet));
}

TEST(BlockResolution, ParticleColoursDarkestFirstBrightestLast) {
  MiniBlocks m;
  auto tile = [](int t) { return R"("type": "BLOCK_TYPE_SIMPLE", "tile": {"x": )" + std::to_string(8 * t) + R"(, "y": 0})"; };
  for (int t = 0; t < 4; ++t) {
    const std::string key = "b" + std::to_string(t);
    m.define(key, R"({"name": "B", )" + tile(t) + "}");
    m.fg(key);
  }
  AddSheet(m, {
                  {sf::Color(50, 60, 70)},
                  {sf::Color(10, 0, 0), sf::Color(40, 0, 0), sf::Color(50, 0, 0), sf::Color(200, 0, 0)},
                  {sf::Color(5, 5, 5), sf::Color(10, 10, 10, 128)},
                  {},
              });
  m.resolve();
  const auto colours = [&](int t) { return std::vector<sf::Color>(m.info("b" + std::to_string(t)).particleColours.begin(),
                                                                    m.info("b" + std::to_string(t)).particleColours.end()); };
  EXPECT_EQ(colours(0), std::vector<sf::Color>(4, sf::Color(50, 60, 70)));
  EXPECT_EQ(colours(1), (std::vector<sf::Color>{sf::Color(40, 0, 0), sf::Color(200, 0, 0), sf::Color(200, 0, 0),
                                                sf::Color(200, 0, 0)}));
  // Only dark opaque pixels: the second pass takes them.
  EXPECT_EQ(colours(2), std::vector<sf::Color>(4, sf::Color(5, 5, 5)));
  EXPECT_TRUE(colours(3).empty());
}

// Sampling walks only the part of each rectangle that lies on the sheet: a
// tree of the largest size (32768 pixels square) and the largest padding
// (rectangles 65544 pixels square, off the sheet) take no time.
TEST(BlockResolution, HugeSampleRectanglesAreClippedToTheSheet) {
  MiniBlocks m;
  m.define("tree", R"({"name": "T", "type": "BLOCK_TYPE_TREE", "tiles_wide": 4096, "tiles_high": 4096,
                       "tile": {"x": 8, "y": 0}, "tile_e": {"x": 0, "y": 0}, "tile_w": {"x": 0, "y": 0}})");
  m.define("padded", R"({"name": "P", "type": "BLOCK_TYPE_SIMPLE_VARYING",
                         "tiles": [{"x": 0, "y": 0, "padding": 32768}, {"x": 32767, "y": 32767, "padding": 32768}]})");
  m.fg("tree").fg("padded");
  AddSheet(m, {{sf::Color(200, 0, 0)}, {sf::Color(0, 200, 0)}});
  m.resolve();
  ASSERT_EQ(m.info("tree").sampleRects[0], sf::Rect<int>(8, 0, 32768, 32768));
  EXPECT_EQ(std::vector<sf::Color>(m.info("tree").particleColours.begin(), m.info("tree").particleColours.end()),
            std::vector<sf::Color>(4, sf::Color(0, 200, 0)));
  EXPECT_TRUE(m.info("padded").particleColours.empty());
}

TEST(BlockResolution, WithoutASheetThereAreNoColours) {
  MiniBlocks m;
  m.simple("a");
  m.fg("a").resolve();
  EXPECT_TRUE(m.info("a").particleColours.empty());
  EXPECT_EQ(m.manager.sampleSheet(), GetResourceID("texture/test_blocks"));
}

}  // namespace
}  // namespace tq
