// The game's block content: the table in content/blocks built by the block
// content builder and loaded through the block manager, checked against what
// the rest of the game relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <SFML/Graphics/Image.hpp>

#include "blockcontent.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/jsontools.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/world/blockdatabase.h"
#include "world/support/block_fixture.h"

namespace tq {
namespace {

// Built and resolved once for the whole suite.
struct BuiltContent {
  test::TempFolder folder;
  test::MiniBlocks blocks;
  ImageResource sheet;
  std::vector<std::string> logLines;
  std::string error;

  BuiltContent() {
    std::vector<velmora::blocks::BlockRow> rows;
    const std::filesystem::path table = std::filesystem::path(VELMORA_CONTENT_DIR) / "blocks" / "blocks.csv";
    if (!velmora::blocks::ReadBlockTable(table, rows, error) ||
        !velmora::blocks::WriteBlockContent(rows, folder.path(), error)) {
      return;
    }
    test::LogCapture log;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "block")) {
      auto definition = std::make_unique<Dictionary>();
      if (!JsonTools::Load(definition.get(), entry.path().c_str())) error += "bad " + entry.path().string();
      const std::string key = entry.path().stem().string();
      blocks.define(key, JsonTools::SaveToString(definition.get()));
    }
    sheet.image = std::make_unique<sf::Image>();
    if (!sheet.image->loadFromFile((folder.path() / "texture" / "blocks.png").string())) error += "no sheet";
    LoadedResource record;
    record.id = GetResourceID("texture/blocks");
    record.classType = &typeid(ImageResource);
    record.object = &sheet;
    blocks.table.insert(record);

    Dictionary index;
    if (!JsonTools::Load(&index, (folder.path() / "blocks.json").c_str())) error += "no index";
    blocks.manager.loadIndex(index);
    blocks.manager.resolveInheritance();
    logLines = log.lines();
  }
};

class BlockContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content = new BuiltContent; }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  static const BlockManager& manager() { return content->blocks.manager; }
  static const BlockInfo& fg(const std::string& key) {
    const std::uint16_t id = FindForegroundBlockId(key);
    EXPECT_NE(id, 0) << key;
    return manager().getBlockInfo(id);
  }
  static const BlockInfo& wall(const std::string& key) { return manager().getWallInfo(FindWallBlockId(key)); }

  static BuiltContent* content;
};
BuiltContent* BlockContent::content = nullptr;

TEST_F(BlockContent, BuildsAndLoadsInListOrder) {
  ASSERT_EQ(content->error, "");
  ASSERT_TRUE(manager().loaded());
  ASSERT_EQ(manager().blockCount(), 267);
  ASSERT_EQ(manager().wallCount(), 73);
  for (std::size_t i = 0; i < ForegroundBlockNames().size(); ++i) {
    EXPECT_EQ(manager().getBlockInfo(static_cast<std::uint16_t>(i + 1)).specName,
              velmora::blocks::ResourceName(ForegroundBlockNames()[i]));
  }
  for (std::size_t i = 0; i < WallBlockNames().size(); ++i) {
    EXPECT_EQ(manager().getWallInfo(static_cast<std::uint16_t>(i + 1)).specName,
              velmora::blocks::ResourceName(WallBlockNames()[i]));
  }
  // Nothing warned: no reference in both lists, no bad spawn block, no unknown code.
  for (const std::string& line : content->logLines) ADD_FAILURE() << line;
  const auto& index = manager().index();
  const std::set<ResourceID> walls(index.wallRefs.begin() + 1, index.wallRefs.end());
  for (std::size_t i = 1; i < index.blockRefs.size(); ++i) EXPECT_EQ(walls.count(index.blockRefs[i]), 0u);
}

TEST_F(BlockContent, SlopesBelongToTheirBlocks) {
  auto check = [](std::span<const char* const> names, bool isWall) {
    for (const char* name : names) {
      const std::string key = name;
      if (key.size() < 6 || key.substr(key.size() - 6) != "_SLOPE") continue;
      const BlockInfo& slope = isWall ? wall(key) : fg(key);
      EXPECT_EQ(slope.geometry, GEOMETRY_TYPE_SLOPED) << key;
      EXPECT_TRUE(slope.isFlippableHorizontally && slope.isFlippableVertically) << key;
      const std::string base = key.substr(0, key.size() - 6);
      const std::uint16_t baseId = isWall ? FindWallBlockId(base) : FindForegroundBlockId(base);
      if (baseId == 0) {
        EXPECT_NE(slope.parent, 0) << key;  // CRAG_SLIME_SLOPE: no CRAG_SLIME
        continue;
      }
      EXPECT_EQ(slope.parent, baseId) << key;
      const auto& slopes = isWall ? manager().wallSlopes() : manager().blockSlopes();
      EXPECT_EQ(slopes.at(baseId), slope.id) << key;
    }
  };
  check(ForegroundBlockNames(), false);
  check(WallBlockNames(), true);
  EXPECT_EQ(fg("CRAG_SLIME_SLOPE").parent, FindForegroundBlockId("CRAG"));
  EXPECT_EQ(ResolveSlopedBlock(0), 0);
}

TEST_F(BlockContent, AHangingMossColumnIsOneLadder) {
  // The forests hang moss ladders as a top piece over plain pieces, often
  // one column under another: the physics joins ladder cells of one base
  // and puts a platform over the last, so the pieces must share a base or a
  // platform stands inside the column.
  const std::uint16_t moss = FindForegroundBlockId("LADDER_MOSS");
  const std::uint16_t top = FindForegroundBlockId("LADDER_MOSS_TOP");
  EXPECT_TRUE(manager().sameBaseBlock(moss, top));
  EXPECT_TRUE(manager().sameBaseBlock(top, moss));
  EXPECT_EQ(fg("LADDER_MOSS_TOP").collision, COLLISION_TYPE_LADDER);
}

TEST_F(BlockContent, BlocksBehaveAsTheirNamesSay) {
  for (const char* name : ForegroundBlockNames()) {
    const std::string key = name;
    const BlockInfo& b = fg(key);
    if (key.find("PLATFORM") != std::string::npos) {
      EXPECT_EQ(b.collision, COLLISION_TYPE_PLATFORM) << key;
    }
    if (key.rfind("LADDER", 0) == 0) {
      EXPECT_EQ(b.collision, COLLISION_TYPE_LADDER) << key;
    }
    if (key.size() > 6 && key.substr(key.size() - 6) == "_COVER") {
      EXPECT_TRUE(b.isCover) << key;
      EXPECT_EQ(b.collision, COLLISION_TYPE_NONE) << key;
    }
    // Every rock and every solid block of full geometry keeps water out.
    if (b.soilType == SoilType::ROCK) {
      EXPECT_FALSE(b.isPorous) << key;
    }
  }
  const BlockInfo& stone = fg("STONE");
  EXPECT_TRUE(stone.isSolid());
  EXPECT_FALSE(stone.isPorous);
  EXPECT_EQ(stone.damageType, MiningType::Ore);
  EXPECT_GE(stone.miningLevel, 1);
  EXPECT_EQ(fg("SOIL").damageType, MiningType::Dig);
  EXPECT_EQ(fg("LUMBER").damageType, MiningType::Chop);
  EXPECT_FALSE(fg("INDESTRUCTIUM").canDestroy);
  EXPECT_TRUE(fg("INDESTRUCTIUM_INVISIBLE").isSolid());
  EXPECT_EQ(fg("FORCE_AIR").collision, COLLISION_TYPE_NONE);
  EXPECT_EQ(fg("COBWEB").collision, COLLISION_TYPE_NONE);
  EXPECT_TRUE(fg("LUMBER").flammable);
  EXPECT_TRUE(fg("LEAVES").isPorous);
  EXPECT_EQ(fg("GLASS").lightingType, LIGHTING_TYPE_TRANSPARENT);
  // Slopes drop their block; walls and most blocks drop themselves.
  EXPECT_EQ(fg("STONE_SLOPE").spawnFgBlock, FindForegroundBlockId("STONE"));
  EXPECT_TRUE(fg("STONE").spawnBlockOnDestroy);
  EXPECT_FALSE(fg("SNOW_COVER").spawnBlockOnDestroy);
}

// Fire burns wooden blocks and walls down over their health and melts ice:
// a block only melts when fire can take hold of it.
TEST_F(BlockContent, WoodBurnsDownAndIceMelts) {
  for (const char* key : {"LUMBER", "WOOD_PLANKS", "BOOKSHELF", "LADDER", "PLATFORM", "WOOD_BEAM"}) {
    EXPECT_TRUE(fg(key).flammable) << key;
    EXPECT_TRUE(fg(key).canBurnToDeath) << key;
    EXPECT_GT(fg(key).health, 0.0) << key;
  }
  for (const char* key : {"WOOD_WALL", "WOOD_HUT_WALL"}) {
    EXPECT_TRUE(wall(key).flammable) << key;
    EXPECT_GT(wall(key).health, 0.0) << key;
  }
  for (const char* key : {"ICE", "ICE_SOLID", "ICE_WEAK", "ICE_STALACTITE", "ICE_STALAGMITE"}) {
    EXPECT_TRUE(fg(key).isMeltable) << key;
    EXPECT_TRUE(fg(key).flammable) << key;
    EXPECT_TRUE(fg(key).canBurnToDeath) << key;
  }
  EXPECT_FALSE(fg("STONE").flammable);
}

// Glowing ores and eggs name the object that the region puts into their cells.
TEST_F(BlockContent, GlowingBlocksNameTheirGlow) {
  for (const char* key : {"GOLD_ORE", "SILVER_ORE", "FIRE_GEMS"}) {
    EXPECT_EQ(fg(key).internalWo, GetResourceID("wo/ore_glow")) << key;
  }
  EXPECT_EQ(fg("WEAVER_EGG").internalWo, GetResourceID("wo/ore_glow_egg"));
  EXPECT_EQ(fg("WEAVER_EGG_BIG").internalWo, ResourceID());  // only the row that names it
  EXPECT_EQ(fg("STONE").internalWo, ResourceID());
}

// Blasts and crushing landings break natural ground, ores and ice, never
// masonry, wood or what cannot be destroyed.
TEST_F(BlockContent, NaturalGroundIsBlastable) {
  for (const char* key : {"STONE", "STONE_SLOPE", "SOIL", "CLAY", "SAND", "SNOW", "ICE", "COAL", "IRON_ORE", "GOLD_ORE",
                          "CRAG", "GRANITE", "SAND_COVER", "SNOW_COVER"}) {
    EXPECT_TRUE(fg(key).blastable) << key;
  }
  for (const char* key : {"CLAY_WALL", "SANDSTONE_WALL", "VOLCANIC_ROCK_WALL"}) EXPECT_TRUE(wall(key).blastable) << key;
  for (const char* key : {"INDESTRUCTIUM", "INDESTRUCTIUM_INVISIBLE", "FORCE_AIR", "STONE_BRICK", "GRAYSTONE",
                          "WOOD_PLANKS", "GOLD_BLOCK", "ALTAR", "LADDER", "MOSS_PLATFORM"}) {
    EXPECT_FALSE(fg(key).blastable) << key;
  }
  EXPECT_FALSE(wall("STONE_WALL").blastable);
}

TEST_F(BlockContent, GroundAndMasonryCarryDoorsAndNaturalGroundGrows) {
  for (const char* key : {"STONE", "SOIL", "CLAY", "SAND", "SNOW", "SNOW_GRASS", "MOSS", "GRANITE", "BASALT", "SLATE",
                          "MUDSTONE", "CRAG", "OBSIDIAN", "VOLCANIC_ROCK", "VULCANITE", "GRAYSTONE", "GRAYSTONE_BIG_1",
                          "GRAYSTONE_FLOOR", "BLUESTONE_BRICK", "STONE_BRICK", "STONE_BLOCK_1", "RED_BRICK", "REDSTONE",
                          "REDSTONE_STEP", "SANDSTONE", "MARBLE_BRICK", "SNAKE_STONE", "CUBIC_STONE", "JADE_BLOCK_1",
                          "WOOD_PLANKS", "GOLD_BLOCK", "GOLD_FLOOR", "EDIFICE", "SLATE_FLOOR", "STONE_FLOOR"}) {
    EXPECT_GE(fg(key).structuralFoundation, FoundationLevel::NORMAL) << key;
  }
  for (const char* key : {"SOIL", "SOIL_SLOPE", "CLAY", "SAND", "SNOW", "SNOW_GRASS", "MOSS", "MOULD"}) {
    EXPECT_EQ(fg(key).soilType, SoilType::NATURAL) << key;
  }
  EXPECT_EQ(fg("STONE").soilType, SoilType::ROCK);
}

TEST_F(BlockContent, FamiliesTheGeneratorsTest) {
  // Clay and moss wall families, blue-stone wall variants.
  for (const char* key : {"CLAY_WALL_PATCHY", "CLAY_WALL_REALLY_PATCHY", "CLAY_VINE_WALL", "CLAY_VINE_WALL_DENSE"}) {
    EXPECT_TRUE(manager().hasVariant(FindWallBlockId(key), FindWallBlockId("CLAY_WALL"))) << key;
  }
  EXPECT_TRUE(manager().hasVariant(FindWallBlockId("SEED_MOSS_WALL"), FindWallBlockId("MOSS_WALL")));
  EXPECT_FALSE(manager().hasVariant(FindWallBlockId("MOSS_WALL"), FindWallBlockId("CLAY_WALL")));
  EXPECT_TRUE(manager().sameBaseBlock(FindForegroundBlockId("BASALT_CAP"), FindForegroundBlockId("BASALT")));
}

TEST_F(BlockContent, VariantsCoverWhatTheGeneratorsDraw) {
  // The largest variant a generator, the template mirror rules or the boulder
  // tiles set on the block, plus one.
  const std::map<std::string, int> foreground = {
      {"BASALT_BODY", 5},       {"BASALT_CAP", 4},       {"ROOTS", 4},          {"ROOTS_END", 2},
      {"GRAYSTONE_ARCH", 7},    {"GRAYSTONE_ARCH_SLOPE", 4}, {"GRAYSTONE_SLOPE4_EAST", 4}, {"GRAYSTONE_FLOOR", 4},
      {"GRAYSTONE_FLOOR_EDGE", 2}, {"GRAYSTONE_LEDGE", 2}, {"GRAYSTONE_DECORATIVE", 8}, {"GOLD_DECORATIVE", 3},
      {"STONE_RAILING", 3},     {"IRON_RAILING", 3},     {"MARBLE_RAILING", 3}, {"RUST_RAILING", 3},
      {"WOOD_RAILING", 3},      {"RUST_PIPE", 8},        {"TANGLEDROOT", 12},   {"WYRMROOT", 12},
      {"WOOD_WHEEL", 4},        {"CRAG_4X2", 8},         {"SANDSTONE", 4},      {"SANDSTONE_2X2_1", 4},
      {"SANDSTONE_2X2_2", 4},   {"ICE", 4},              {"ICE_STALACTITE", 4}, {"ICE_STALAGMITE", 4},
      {"WEAVER_EGG_BIG", 4},    {"GLOOP_EYE", 4},        {"BRASS_2X2", 4},      {"CRAG_2X2", 4},
      {"SANDSTONE_GOLD_2X2", 4}, {"EDIFICE", 2},         {"SLATE", 2},          {"RUST_2X1", 2},
  };
  const std::map<std::string, int> walls = {
      {"BASALT_WALL", 5}, {"BLUESTONE_COLUMN_WALL", 8}, {"BLUESTONE_RAISED_CORNER_WALL", 2},
      {"BLUESTONE_DECORATIVE_WALL", 4}, {"BLUESTONE_DECORATIVE_2_WALL", 4}, {"ALTAR_WALL", 4},
      {"GOLD_WALL_DECORATIVE", 8}, {"CRAG_LEDGE_2_WALL", 2}, {"EDIFICE_PYLON_WALL", 2}, {"SANDSTONE_DECORATIVE_WALL", 2},
  };
  for (const auto& [key, count] : foreground) {
    EXPECT_EQ(fg(key).sprite.type, BLOCK_TYPE_SIMPLE_VARYING) << key;
    EXPECT_GE(fg(key).sprite.variationCount, count) << key;
  }
  for (const auto& [key, count] : walls) {
    EXPECT_EQ(wall(key).sprite.type, BLOCK_TYPE_SIMPLE_VARYING) << key;
    EXPECT_GE(wall(key).sprite.variationCount, count) << key;
  }
}

// World generation decorates these at random; the vine and moss walls take
// four common and four rare decorators and must have exactly eight.
TEST_F(BlockContent, RandomDecoratorsOnOresAndWalls) {
  const auto randomlyDecorated = [](const BlockInfo& info) {
    return info.hasDecorators && info.decorationMode == DECORATE_RANDOMLY && !info.decorators.empty() &&
           info.decorationProbability > 0.0 && info.decorationProbability <= 1.0;
  };
  for (const char* key : {"IRON_ORE", "GOLD_ORE", "SILVER_ORE", "JADE_ORE", "SALT_ORE", "DUN_ORE", "CANDY_ORE"}) {
    EXPECT_TRUE(randomlyDecorated(fg(key))) << key;
  }
  for (const char* key : {"CLAY_WALL", "CLAY_WALL_PATCHY", "CLAY_WALL_REALLY_PATCHY", "STONE_WALL", "STONE_WALL_OLD"}) {
    EXPECT_TRUE(randomlyDecorated(wall(key))) << key;
  }
  for (const char* key : {"CLAY_VINE_WALL", "CLAY_VINE_WALL_DENSE", "MOSS_WALL"}) {
    EXPECT_TRUE(randomlyDecorated(wall(key))) << key;
    EXPECT_EQ(wall(key).decorators.size(), 8u) << key;
  }
  // The decorator tiles lie on the sheet beside the block's own tiles, not on them.
  const BlockInfo& moss = wall("MOSS_WALL");
  for (const BlockInfo::Decorator& d : moss.decorators) {
    EXPECT_GE(d.x, moss.sprite.variationX[0] + 8 * moss.sprite.variationCount);
    EXPECT_LE(d.x + 8, 1024);
    EXPECT_EQ(d.y, moss.sprite.variationY[0]);
  }
  EXPECT_FALSE(fg("STONE").hasDecorators);
}

// Generators pick these decorators by number (the block's aux1, 1-based);
// random decoration leaves them alone.
TEST_F(BlockContent, ManualDecoratorsCoverWhatTheGeneratorsSet) {
  for (const auto& [key, count] : std::map<std::string, std::size_t>{
           {"GRAYSTONE_DECORATIVE", 7}, {"BLUESTONE_BRICK", 3}, {"SANDSTONE", 3}}) {
    const BlockInfo& info = fg(key);
    EXPECT_TRUE(info.hasDecorators) << key;
    EXPECT_EQ(info.decorationMode, DECORATE_MANUALLY) << key;
    EXPECT_GE(info.decorators.size(), count) << key;
    for (const BlockInfo::Decorator& d : info.decorators) {
      EXPECT_GE(d.x, info.sprite.variationX[0] + 8 * info.sprite.variationCount) << key;
      EXPECT_EQ(d.y, info.sprite.variationY[0]) << key;
    }
  }
}

// The decorator flag of the table: a count of 1 to 15 and a probability.
TEST(BlockTable, DecoratorFlags) {
  struct Case {
    const char* flags;
    int decorators;  // -1: the line is refused
    double probability;
  };
  for (const Case& c : {Case{"decorators:8:0.5", 8, 0.5}, Case{"meltable decorators:1:0", 1, 0.0},
                        Case{"decorators:7:manual", 7, 0.0}, Case{"decorators:3:auto", -1, 0},
                        Case{"decorators:0:0.5", -1, 0}, Case{"decorators:16:0.5", -1, 0},
                        Case{"decorators:2:1.5", -1, 0}, Case{"decorators:2", -1, 0}, Case{"decorators:x:0.1", -1, 0}}) {
    SCOPED_TRACE(c.flags);
    test::TempFolder folder;
    const std::filesystem::path csv = folder.path() / "blocks.csv";
    {
      std::ofstream out(csv);
      out << "layer,key,...\n"
          << "wall,MOSS_WALL,Moss wall,FULL,FULL,-,5,DIG,1,self,OPAQUE,n,n,-,NONE,NORMAL,NORMAL,BG,SOIL,MOSS,VARYING,4,"
             "#40a040,noise,"
          << c.flags << "\n";
    }
    std::vector<velmora::blocks::BlockRow> rows;
    std::string error;
    const bool read = velmora::blocks::ReadBlockTable(csv, rows, error);
    EXPECT_EQ(read, c.decorators >= 0) << error;
    if (!read) {
      EXPECT_NE(error.find("blocks.csv:2: decorators"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].decorators, c.decorators);
    EXPECT_EQ(rows[0].decorationProbability, c.probability);
    EXPECT_EQ(rows[0].manualDecorators, std::string(c.flags).find("manual") != std::string::npos);
  }
}

TEST_F(BlockContent, EveryVisibleBlockHasParticleColours) {
  for (std::uint16_t id = 1; id < manager().blockCount(); ++id) {
    const BlockInfo& b = manager().getBlockInfo(id);
    const bool invisible = b.specName == "block/force_air" || b.specName == "block/indestructium_invisible";
    EXPECT_EQ(b.particleColours.size(), invisible ? 0u : 4u) << b.specName;
  }
  for (std::uint16_t id = 1; id < manager().wallCount(); ++id) {
    EXPECT_EQ(manager().getWallInfo(id).particleColours.size(), 4u) << manager().getWallInfo(id).specName;
  }
}

}  // namespace
}  // namespace tq
