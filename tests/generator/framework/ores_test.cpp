// Ore in generated rock over the game's real block table: the ore block of
// each type, the noise tests by rarity and scale, the vein and wall processes,
// the balancing of amounts (dun ore for excess, wooden chests for missing ore)
// and the chests' contents.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/blockprocess.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;

TEST(OreBlocks, EachOreTypeHasItsBlock) {
  const char* names[] = {"IRON_ORE", "GOLD_ORE", "COAL", "SILVER_ORE", "JADE_ORE", "SALT_ORE", "CANDY_ORE"};
  for (int type = 1; type <= 7; ++type) {
    EXPECT_EQ(GetOreBlock(type), FindForegroundBlockId(names[type - 1])) << type;
  }
}

// The warning comes once per run, so it is counted in a fresh process; it
// names the first unknown type.
TEST(OreBlocks, UnknownTypesGiveMudstoneAndWarnOnce) {
  EXPECT_EXIT(
      {
        test::LogCapture log;
        const std::uint16_t mudstone = FindForegroundBlockId("MUDSTONE");
        const bool all = GetOreBlock(8) == mudstone && GetOreBlock(0) == mudstone && GetOreBlock(-1) == mudstone;
        const bool once = log.count("Unknown ore spec type: ") == 1 &&
                          log.count("Unknown ore spec type: OT_MAX_ORE_TYPES") == 1;
        std::exit(all && once ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

class Ores : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/chest_wooden", R"({"name": "Chest", "type": "chest", "sprite": "sprite/wo/chest_wooden"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/wo/chest_wooden", 16, 16));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  // A generator over a width by height grid of one foreground block.
  ScriptedGenerator& make(std::uint32_t seed, int width, int height, std::uint16_t fill = 0) {
    region = MakeRegion(RegionType::Test, seed);
    random = Random(seed);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    generator->mBlocks.resize(width, height, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(width, height, -1);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) generator->mBlocks.at(x, y).foreground = Block(fill);
    }
    return *generator;
  }
  // The whole grid as a rectangle.
  sf::IntRect whole() const {
    const Array2D<BlockData>& b = generator->mBlocks;
    return {0, b.height() - 1, b.width(), b.height()};
  }
  // Empty cells over a stone floor along row 0.
  void floor() {
    Array2D<BlockData>& b = generator->mBlocks;
    for (int x = 0; x < b.width(); ++x) b.at(x, 0).foreground = FgBlock("STONE");
  }
  int count(std::uint16_t type) const {
    const Array2D<BlockData>& b = generator->mBlocks;
    int n = 0;
    for (int x = 0; x < b.width(); ++x) {
      for (int y = 0; y < b.height(); ++y) n += b.at(x, y).foreground.type == type ? 1 : 0;
    }
    return n;
  }
  // The block items of the placed chests, chest by chest.
  std::vector<std::vector<RegionWOItem>> chestItems() const {
    std::vector<std::vector<RegionWOItem>> chests;
    for (const WorldObjectInfo& woi : generator->mObjects[3]) {
      std::vector<RegionWOItem>& items = chests.emplace_back();
      for (const RegionWOItem& item : woi.items) {
        if (item.kind != 0) items.push_back(item);
      }
    }
    return chests;
  }
  int chestItemsOf(const char* type) const {
    int n = 0;
    for (const auto& items : chestItems()) {
      for (const RegionWOItem& item : items) n += item.kind == 2 && item.item == GetResourceID(type) ? item.count : 0;
    }
    return n;
  }

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
};

// The two noise tests of one specification: fine above threshold / scale at
// the rarity's frequency, coarse at least 0, each with the offsets of the
// specification's list position.
TEST_F(Ores, ThresholdsByRarityAndScale) {
  struct Case {
    int rarity;
    double threshold;
    double frequency;
  };
  const Case cases[] = {{2, 0.26, 0.1}, {3, 0.4, 0.1}, {4, 0.5, 0.12}, {5, 0.57, 0.12}, {0, 0.17, 0.1}, {9, 0.17, 0.1}};
  const double offsets[2][3] = {{0.4655, 0.7658, 0.3354}, {0.7658, 0.3658, 0.124}};
  Random noise(77);
  const std::uint16_t gold = Fg("GOLD_ORE");
  for (const Case& c : cases) {
    for (const float scale : {1.0f, 2.0f}) {
      // List position 9 takes the offsets of row 1.
      for (int index : c.rarity == 2 && scale == 1.0f ? std::vector<int>{0, 9} : std::vector<int>{0}) {
        SCOPED_TRACE(testing::Message() << "rarity " << c.rarity << " scale " << scale << " index " << index);
        const double* o = offsets[index % 8];
        int passed = 0;
        int onlyFine = 0;  // fine passes, coarse does not
        for (int x = 0; x < 90; ++x) {
          for (int y = 0; y < 45; ++y) {
            const double fine = noise.noise(x * c.frequency + o[0], y * c.frequency + o[1], o[2]);
            const double coarse = noise.noise(x * 0.05 + o[0], y * 0.05 + o[1], o[1]);
            const bool fineOk = c.threshold / scale < fine;
            const Block b = GetSpecOreBlockAt({double(x), double(y)}, {2, c.rarity}, index, noise, scale);
            ASSERT_EQ(b.type, fineOk && coarse >= 0.0 ? gold : 0) << x << "," << y;
            passed += b.type == gold ? 1 : 0;
            onlyFine += fineOk && coarse < 0.0 ? 1 : 0;
          }
        }
        EXPECT_GT(passed, 0);
        EXPECT_GT(onlyFine, 0);
      }
    }
  }
}

TEST_F(Ores, RarityFiveNeedsHalfTheNoiseAtScaleTwo) {
  Random noise(5);
  const OreSpec spec{1, 5};
  int between = 0;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 100; ++y) {
      const double fine = noise.noise(x * 0.12 + 0.4655, y * 0.12 + 0.7658, 0.3354);
      const double coarse = noise.noise(x * 0.05 + 0.4655, y * 0.05 + 0.7658, 0.7658);
      if (coarse < 0.0 || fine <= 0.285 || fine > 0.57) continue;
      ++between;
      EXPECT_EQ(GetSpecOreBlockAt({double(x), double(y)}, spec, 0, noise, 1.0f).type, 0);
      EXPECT_EQ(GetSpecOreBlockAt({double(x), double(y)}, spec, 0, noise, 2.0f).type, Fg("IRON_ORE"));
    }
  }
  EXPECT_GT(between, 0);
}

// Ore that decorates randomly takes a decorator with the type's chance; a
// type without decorators draws nothing.
TEST_F(Ores, DecoratedOreBlocks) {
  const BlockInfo& gold = GetBlockInfo(Fg("GOLD_ORE"), true);
  ASSERT_TRUE(gold.hasDecorators);
  ASSERT_EQ(gold.decorationMode, DECORATE_RANDOMLY);
  Random random(3);
  int decorated = 0;
  for (int i = 0; i < 200; ++i) {
    Random expected = random;
    const bool decorate = expected.uniform() <= gold.decorationProbability;
    const int decorator = decorate ? expected.uniformInt(1, static_cast<int>(gold.decorators.size())) : 0;
    const Block b = GetDecoratedOreBlock(2, random);
    EXPECT_EQ(b.type, Fg("GOLD_ORE"));
    EXPECT_EQ(b.aux1, decorator);
    EXPECT_EQ(random.state, expected.state);
    decorated += decorate ? 1 : 0;
  }
  EXPECT_GT(decorated, 0);
  EXPECT_LT(decorated, 200);

  ASSERT_FALSE(GetBlockInfo(Fg("COAL"), true).hasDecorators);
  const std::uint32_t before = random.state;
  EXPECT_EQ(GetDecoratedOreBlock(3, random), Block(Fg("COAL")));
  EXPECT_EQ(random.state, before);
}

// The last specification that passes wins; a specification of type 0 never
// gives ore but takes its list position's offsets.
TEST_F(Ores, SpecificationListOrder) {
  Random random(11);
  const OreSpec coal{3, 0};
  const OreSpec jade{5, 0};
  const OreSpec none{0, 0};
  int both = 0;
  int shifted = 0;
  for (int x = 0; x < 150; ++x) {
    for (int y = 0; y < 150; ++y) {
      const sf::Vector2<double> p(x, y);
      const bool coalHere = GetSpecOreBlockAt(p, coal, 0, random, 1.0f).type != 0;
      const bool jadeHere = GetSpecOreBlockAt(p, jade, 1, random, 1.0f).type != 0;
      const std::uint16_t expected = jadeHere ? Fg("JADE_ORE") : coalHere ? Fg("COAL") : 0;
      ASSERT_EQ(GetOreBlockAt(p, {coal, jade}, random, 1.0f).type, expected);
      both += coalHere && jadeHere ? 1 : 0;

      EXPECT_EQ(GetSpecOreBlockAt(p, none, 0, random, 100.0f), Block());
      const std::uint16_t second = GetOreBlockAt(p, {none, coal}, random, 1.0f).type;
      ASSERT_EQ(second, GetSpecOreBlockAt(p, coal, 1, random, 1.0f).type);
      shifted += (second != 0) != coalHere ? 1 : 0;
    }
  }
  EXPECT_GT(both, 0);
  EXPECT_GT(shifted, 0);
  EXPECT_EQ(GetOreBlockAt({3.0, 4.0}, {}, random, 1.0f), Block());
}

// The foreground processes of the ore veins, in their order, and those of the
// walls: the same grid and draws as running the engine over each record.
TEST_F(Ores, ProcessRecordsInOrder) {
  auto process = [](int kind, const char* block, bool fg, int count, double chance, const char* vein = nullptr) {
    BlockProcess p;
    p.kind = kind;
    p.block = fg ? Fg(block) : Wall(block);
    p.foreground = fg;
    p.count = count;
    p.chance = chance;
    p.spread = 1.0;
    p.veinBlock = vein != nullptr ? Fg(vein) : 0;
    return p;
  };
  const std::vector<BlockProcess> veins = {
      process(0, "IRON_ORE", true, 4, 0.25),  process(0, "GOLD_ORE", true, 2, 0.5),
      process(0, "SILVER_ORE", true, 2, 0.5), process(1, "SALT_ORE", true, 3, 0.5),
      process(1, "CANDY_ORE", true, 3, 0.5),  process(2, "GOLD_ORE", true, 1, 1.0, "GOLD_ORE"),
      process(2, "IRON_ORE", true, 1, 1.0, "IRON_ORE"), process(2, "SILVER_ORE", true, 1, 1.0, "SILVER_ORE"),
      process(2, "SALT_ORE", true, 1, 1.0, "SALT_ORE")};
  std::vector<BlockProcess> walls;
  const char* wallSet[] = {"CLAY_VINE_WALL", "CLAY_VINE_WALL_DENSE", "CLAY_WALL", "CLAY_WALL_PATCHY",
                           "CLAY_WALL_REALLY_PATCHY", "HEARTH_WALL", "MOSS_WALL", "VULCANITE_WALL"};
  for (int kind : {1, 0}) {
    for (const char* wall : wallSet) walls.push_back(process(kind, wall, false, 2, 0.125));
  }
  walls.push_back(process(0, "SNAKE_STONE_WALL", false, 2, 0.25));
  for (std::size_t i = 1; i < 8; ++i) ASSERT_LT(walls[i - 1].block, walls[i].block);  // ascending ids

  // Stone with patches of every ore and wall, crossed by two open tunnels:
  // most patches are buried (veins), some touch the air (erosion, growth).
  const char* ores[] = {"IRON_ORE", "GOLD_ORE", "SILVER_ORE", "SALT_ORE", "CANDY_ORE", "COAL"};
  std::vector<const char*> allWalls(std::begin(wallSet), std::end(wallSet));
  allWalls.push_back("SNAKE_STONE_WALL");
  ScriptedGenerator& g = make(21, 72, 48, Fg("STONE"));
  for (int x = 0; x < 72; ++x) {
    for (int y = 0; y < 48; ++y) {
      BlockData& cell = g.mBlocks.at(x, y);
      const int patch = (x / 6 + (y / 6) * 12) % 9;
      if (patch < 6 && (x + 2 * y) % 5 != 0) cell.foreground = Block(Fg(ores[patch]));
      if (y == 23 || y == 24 || x == 37) cell.foreground = Block();
      cell.background = Block(Wall(allWalls[static_cast<std::size_t>((x / 4 + y / 4) % 9)]));
    }
  }
  const sf::IntRect rect(4, 43, 64, 40);
  for (const bool ofWalls : {false, true}) {
    SCOPED_TRACE(ofWalls ? "walls" : "veins");
    Array2D<BlockData> expected = g.mBlocks;
    Random twin = random;
    for (const BlockProcess& p : ofWalls ? walls : veins) PerformProcessOnBlocks(expected, rect, p, twin);
    const Array2D<BlockData> before = g.mBlocks;
    if (ofWalls) {
      g.applyProcessToBlockSet(rect);
    } else {
      g.applyBlockProcesses(rect);
    }
    EXPECT_FALSE(test::SameCells(g.mBlocks, before));
    EXPECT_TRUE(test::SameCells(g.mBlocks, expected));
    EXPECT_EQ(random.state, twin.state);
  }
}

// Minimum and maximum by rarity, scaled by the rectangle's area over 21000
// and clamped to [0.5, 1.25].
TEST_F(Ores, MissingOreScalesWithArea) {
  struct Case {
    int width;
    int height;
    int rarity;
    int present;
    int missing;
  };
  const Case cases[] = {
      {100, 100, 2, 0, 65},    // 10000 cells: 0.5
      {100, 100, 2, 65, 0},    // exactly the minimum
      {60, 50, 5, 10, 5},      // 3000 cells, still 0.5: 30 * 0.5 = 15
      {150, 140, 2, 10, 120},  // 21000 cells: 1
      {150, 100, 3, 0, 57},    // 15000 cells: floor(80 * 0.714...) = 57
      {256, 256, 2, 0, 162},   // clamped at 1.25: floor(162.5)
      {256, 256, 0, 40, 210},  // the common setting: 250
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rarity " << c.rarity);
    ScriptedGenerator& g = make(4, c.width, c.height, Fg("STONE"));
    for (int i = 0; i < c.present; ++i) g.mBlocks.at(i % c.width, i / c.width).foreground = FgBlock("GOLD_ORE");
    const std::uint32_t before = random.state;
    const std::array<int, 8> missing = g.computeMissingOres({{2, c.rarity}}, whole());
    EXPECT_EQ(missing, (std::array<int, 8>{0, 0, c.missing, 0, 0, 0, 0, 0}));
    EXPECT_EQ(random.state, before);
    EXPECT_EQ(count(Fg("GOLD_ORE")), c.present);
  }
}

TEST_F(Ores, CountingOres) {
  ScriptedGenerator& g = make(4, 20, 10, Fg("STONE"));
  for (int x = 0; x < 7; ++x) g.mBlocks.at(x, 2).foreground = FgBlock("GOLD_ORE");
  for (int x = 0; x < 3; ++x) g.mBlocks.at(x, 5).foreground = FgBlock("COAL");
  g.mBlocks.at(19, 9).foreground = FgBlock("COAL");
  // A gold type listed twice counts once per cell; a type past the table
  // and an unlisted ore (iron) count nowhere.
  g.mBlocks.at(10, 0).foreground = FgBlock("IRON_ORE");
  const std::vector<OreSpec> specs = {{2, 3}, {3, 2}, {2, 5}, {12, 2}};
  EXPECT_EQ(g.countOres(specs, whole()), (std::array<int, 8>{0, 0, 7, 4, 0, 0, 0, 0}));
  // Rows top - height + 1 .. top, columns left .. left + width - 1.
  EXPECT_EQ(g.countOres(specs, {1, 5, 18, 4}), (std::array<int, 8>{0, 0, 6, 2, 0, 0, 0, 0}));
  // Cells outside the grid count nothing.
  EXPECT_EQ(g.countOres(specs, {-5, 40, 40, 60}), (std::array<int, 8>{0, 0, 7, 4, 0, 0, 0, 0}));
  EXPECT_EQ(g.computeMissingOres({}, whole()), (std::array<int, 8>{}));
}

// Each cell above the maximum: the first ore cell from a random start becomes
// dun ore, then each of its eight neighbours draws, and stone among them
// turns to dun ore at 0.25 or more; other blocks stay.
TEST_F(Ores, ExcessOreBecomesDunOreOnStoneOnly) {
  // Rarity 5 on 10000 cells keeps at most 40; 41 gold cells, every other
  // cell stone or mudstone in a checkerboard.
  ScriptedGenerator& g = make(8, 100, 100);
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 100; ++y) g.mBlocks.at(x, y).foreground = FgBlock((x + y) % 2 == 0 ? "STONE" : "MUDSTONE");
  }
  for (int i = 0; i <= 40; ++i) g.mBlocks.at(10 + 2 * i, 50).foreground = FgBlock("GOLD_ORE");
  const Array2D<BlockData> before = g.mBlocks;
  Random twin = random;
  EXPECT_EQ(g.computeMissingOres({{2, 5}}, whole()), (std::array<int, 8>{}));

  ASSERT_EQ(count(Fg("GOLD_ORE")), 40);
  int ox = -1;
  for (int i = 0; i <= 40; ++i) {
    if (g.mBlocks.at(10 + 2 * i, 50).foreground.type == Fg("DUN_ORE")) ox = 10 + 2 * i;
  }
  ASSERT_NE(ox, -1);
  twin.uniformInt(0, 99);
  twin.uniformInt(0, 99);
  for (int k = -1; k <= 1; ++k) {
    for (int y = 49; y <= 51; ++y) {
      if (k == 0 && y == 50) continue;
      const bool turns = twin.uniform() >= 0.25;
      const std::uint16_t old = before.at(ox + k, y).foreground.type;
      const std::uint16_t expected = old == Fg("STONE") && turns ? Fg("DUN_ORE") : old;
      EXPECT_EQ(g.mBlocks.at(ox + k, y).foreground.type, expected) << k << "," << y;
    }
  }
  EXPECT_EQ(random.state, twin.state);
  // Nothing else changed.
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 100; ++y) {
      if (std::abs(x - ox) <= 1 && std::abs(y - 50) <= 1) continue;
      ASSERT_EQ(g.mBlocks.at(x, y).foreground, before.at(x, y).foreground) << x << "," << y;
    }
  }
}

// The share of missing ore that goes into chests: 0.5 up to 10500 cells,
// falling to 0.2 at 21000 cells and above.
TEST_F(Ores, ChestShareShrinksWithArea) {
  struct Case {
    int width;
    int height;
    int inChests;
  };
  const Case cases[] = {
      {100, 100, 32},  // 65 missing, half
      {150, 100, 34},  // 92 missing, 0.371
      {150, 140, 25},  // 130 missing, a fifth (just under 26)
      {256, 256, 32},  // 162 missing, a fifth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ScriptedGenerator& g = make(6, c.width, c.height);
    floor();
    g.addContainersForMissingOres({{2, 2}}, whole(), c.width / 2, 1, whole());
    EXPECT_EQ(chestItemsOf("item/gold_raw"), c.inChests);  // gold ore breaks into raw gold
    for (const WorldObjectInfo& chest : g.mObjects[3]) {
      EXPECT_EQ(chest.type, GetResourceID("wo/chest_wooden"));
      EXPECT_EQ(chest.kind, WorldObjectType::WorldObject);
      EXPECT_EQ(chest.y, 1);
      EXPECT_EQ(chest.attachY, 0);
      EXPECT_EQ(chest.attachX, chest.x);
      EXPECT_LE(std::abs(chest.x - c.width / 2), 8);
    }
  }
}

// 30 missing cells: one pile when the drawn size is 30 or more, else the
// drawn size and the rest.
TEST_F(Ores, PilesOfTwentyToSixty) {
  int seenOne = 0;
  int seenTwo = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    ScriptedGenerator& g = make(seed, 40, 20);
    floor();
    Random twin = random;
    const int n = twin.uniformInt(20, 60);
    const std::vector<int> piles = n >= 30 ? std::vector<int>{30} : std::vector<int>{n, 30 - n};
    g.placeOreContainers(whole(), {0, 0, 0, 30, 0, 0, 0, 0}, 20, 1);
    const auto chests = chestItems();
    ASSERT_EQ(chests.size(), 1u);
    ASSERT_EQ(chests[0].size(), piles.size());
    // Coal breaks into coal, not into its block.
    for (std::size_t i = 0; i < piles.size(); ++i) {
      EXPECT_EQ(chests[0][i].kind, 2);
      EXPECT_EQ(chests[0][i].item, GetResourceID("item/coal"));
      EXPECT_EQ(chests[0][i].count, piles[i]);
    }
    (piles.size() == 1 ? seenOne : seenTwo)++;
  }
  EXPECT_GT(seenOne, 0);
  EXPECT_GT(seenTwo, 0);
}

// Salt that also drops an item gives two entries per pile; sixteen fill a
// chest and the seventeenth opens a second.
TEST_F(Ores, SeventeenEntriesNeedTwoChests) {
  const std::uint16_t salt = Fg("SALT_ORE");
  BlockInfo& saltInfo = const_cast<BlockInfo&>(GetBlockInfo(salt, true));  // this test's own table
  saltInfo.spawnBlockOnDestroy = true;
  saltInfo.hasSpawnItem = true;
  saltInfo.spawnItemOnDestroy = GetResourceID("item/salt");
  saltInfo.spawnItemCount = 2;
  BlockInfo& coalInfo = const_cast<BlockInfo&>(GetBlockInfo(Fg("COAL"), true));
  coalInfo.spawnBlockOnDestroy = true;
  coalInfo.hasSpawnItem = false;
  coalInfo.hasSpawnFgBlock = true;
  coalInfo.spawnFgBlock = Fg("STONE");

  // A seed whose draws (one for the coal pile first) cut 320 salt into
  // eight piles.
  const int amount = 320;
  std::uint32_t seed = 1;
  std::vector<int> piles;
  for (;; ++seed) {
    Random probe(seed);
    probe.uniformInt(20, 60);
    piles.clear();
    for (int remaining = amount; remaining >= 1;) {
      const int n = probe.uniformInt(20, 60);
      piles.push_back(std::min(n, remaining));
      remaining -= n;
    }
    if (piles.size() == 8) break;
  }
  ScriptedGenerator& g = make(seed, 40, 20);
  floor();
  g.placeOreContainers(whole(), {0, 0, 0, 10, 0, 0, amount, 0}, 20, 1);
  const auto chests = chestItems();
  ASSERT_EQ(chests.size(), 2u);
  ASSERT_EQ(chests[0].size(), 16u);
  ASSERT_EQ(chests[1].size(), 1u);

  // Coal first (type 3), as the block it spawns; then each salt pile as its
  // block and its item.
  std::vector<RegionWOItem> entries = chests[0];
  entries.push_back(chests[1][0]);
  EXPECT_EQ(entries[0].kind, 1);
  EXPECT_EQ(entries[0].block, Fg("STONE"));
  EXPECT_EQ(entries[0].layer, 0);
  EXPECT_EQ(entries[0].count, 10);
  for (std::size_t i = 0; i < piles.size(); ++i) {
    SCOPED_TRACE(i);
    const RegionWOItem& block = entries[1 + 2 * i];
    const RegionWOItem& item = entries[2 + 2 * i];
    EXPECT_EQ(block.kind, 1);
    EXPECT_EQ(block.block, salt);
    EXPECT_EQ(block.count, piles[i]);
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(item.item, GetResourceID("item/salt"));
    EXPECT_EQ(item.count, 2 * piles[i]);
  }
}

// The chest pile of an item drop is the drop count times the pile: with the
// largest count the block loader takes it is exact, and a record past the
// loader's limit (no loaded block has one) gives the int range's end instead
// of overflowing.
TEST_F(Ores, ItemPilesOfTheLargestCountsFit) {
  BlockInfo& iron = const_cast<BlockInfo&>(GetBlockInfo(Fg("IRON_ORE"), true));  // this test's own table
  iron.spawnBlockOnDestroy = false;
  iron.hasSpawnItem = true;
  iron.spawnItemOnDestroy = GetResourceID("item/iron_raw");
  for (const int count : {kMaxBlockDropCount, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(count);
    iron.spawnItemCount = count;
    ScriptedGenerator& g = make(3, 40, 20);
    floor();
    Random twin = random;
    const int pile = std::min(twin.uniformInt(20, 60), 20);
    g.placeOreContainers(whole(), {0, 20, 0, 0, 0, 0, 0, 0}, 20, 1);
    const auto chests = chestItems();
    ASSERT_EQ(chests.size(), 1u);
    ASSERT_EQ(chests[0].size(), 1u);
    EXPECT_EQ(chests[0][0].item, GetResourceID("item/iron_raw"));
    const long long expected = std::min<long long>(static_cast<long long>(count) * pile, std::numeric_limits<int>::max());
    EXPECT_EQ(chests[0][0].count, expected);
  }
}

TEST_F(Ores, ChestsWithoutFloorWarn) {
  ScriptedGenerator& g = make(2, 40, 20);
  test::LogCapture log;
  g.placeOreContainers(whole(), {0, 10, 0, 0, 0, 0, 0, 0}, 20, 1);
  EXPECT_TRUE(g.mObjects[3].empty());
  EXPECT_EQ(log.count("Couldn't add all containers for missing ores."), 1);

  // Nothing missing: no chest and no word.
  log.clear();
  floor();
  g.placeOreContainers(whole(), {}, 20, 1);
  EXPECT_TRUE(g.mObjects[3].empty());
  EXPECT_FALSE(log.contains("Couldn't add"));
}

}  // namespace
}  // namespace tq
