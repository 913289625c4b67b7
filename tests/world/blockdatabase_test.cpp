#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/world/blockdatabase.h"

namespace {

using tq::test::Bytes;

std::vector<std::string> Names(std::span<const char* const> names) { return {names.begin(), names.end()}; }

std::string Stored(std::uint32_t version, const std::vector<std::string>& foreground,
                   const std::vector<std::string>& walls) {
  Bytes b;
  b.u32(version).u32(static_cast<std::uint32_t>(foreground.size())).u32(static_cast<std::uint32_t>(walls.size()));
  for (const auto& n : foreground) b.text(n);
  for (const auto& n : walls) b.text(n);
  return b.str();
}

tq::BlockDatabase Read(const std::string& bytes) {
  std::istringstream in(bytes);
  tq::Archive archive(&in, "Test");
  tq::BlockDatabase database;
  database.serialise(archive);
  return database;
}

TEST(BlockDatabase, ThisBuildsListsAndBlob) {
  const auto foreground = tq::ForegroundBlockNames();
  const auto walls = tq::WallBlockNames();
  ASSERT_EQ(foreground.size(), 266u);
  ASSERT_EQ(walls.size(), 72u);
  EXPECT_STREQ(foreground[0], "INDESTRUCTIUM");
  EXPECT_STREQ(foreground[204], "SOIL");
  EXPECT_STREQ(foreground[213], "STONE");
  EXPECT_STREQ(foreground[265], "WYRMROOT");
  EXPECT_STREQ(walls[0], "ALTAR_WALL");
  EXPECT_STREQ(walls[16], "CLAY_WALL");
  EXPECT_STREQ(walls[71], "WYRMROOT_WALL");
  EXPECT_EQ(tq::FindForegroundBlockId("ICE_SOLID"), 106);
  EXPECT_EQ(tq::FindWallBlockId("STONE_WALL"), 56);
  EXPECT_EQ(tq::FindWallBlockId("NOPE"), 0);

  // The blob is the stored form of exactly these lists.
  EXPECT_EQ(tq::test::ThisBuildDatabase(), Stored(0x5DF2F576u, Names(foreground), Names(walls)));
}

TEST(BlockDatabase, SameBuildNeedsNoMapping) {
  tq::test::LogCapture log;
  const tq::BlockDatabase database = Read(tq::test::ThisBuildDatabase());
  EXPECT_FALSE(database.remap);
  EXPECT_EQ(database.version, tq::kBlockDatabaseVersion);
  EXPECT_EQ(database.foregroundCount, 266u);
  EXPECT_EQ(database.backgroundCount, 72u);
  EXPECT_TRUE(database.foregroundMap.empty());
  EXPECT_TRUE(database.backgroundMap.empty());
  for (std::uint16_t id : {1, 214, 266, 999}) {
    EXPECT_EQ(database.map(id, false), id);
    EXPECT_EQ(database.map(id, true), id);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST(BlockDatabase, OtherVersionWithTheSameNamesGivesEmptyMaps) {
  const tq::BlockDatabase database =
      Read(Stored(1u, Names(tq::ForegroundBlockNames()), Names(tq::WallBlockNames())));
  EXPECT_TRUE(database.remap);
  EXPECT_TRUE(database.foregroundMap.empty());
  EXPECT_TRUE(database.backgroundMap.empty());
}

TEST(BlockDatabase, RenamedMovedAndMissingNames) {
  std::vector<std::string> foreground = Names(tq::ForegroundBlockNames());
  foreground.erase(foreground.begin() + 1);  // no ALTAR: every later name moves up by one
  foreground.insert(foreground.begin() + 10, "GONE_BLOCK");
  std::vector<std::string> walls = {"PYRESTONE_WALL", "PYRESTONE_ALT_WALL", "STONE_WALL", "LOST_WALL",
                                    "WYRMROOT_WALL"};
  tq::test::LogCapture log;
  const tq::BlockDatabase database = Read(Stored(7u, foreground, walls));
  ASSERT_TRUE(database.remap);

  EXPECT_EQ(database.map(1, false), 1);  // INDESTRUCTIUM did not move
  EXPECT_EQ(database.foregroundMap.count(1), 0u);
  EXPECT_EQ(database.map(2, false), 3);   // BASALT
  EXPECT_EQ(database.map(10, false), 11);
  EXPECT_EQ(database.map(11, false), 0);  // GONE_BLOCK becomes air
  EXPECT_EQ(database.map(12, false), 12);  // BLUESTONE_BIG_1 is back in place
  EXPECT_EQ(database.map(266, false), 266);  // WYRMROOT
  EXPECT_EQ(database.map(400, false), 400);  // beyond the stored list

  // Former wall names map to their successors without a warning.
  EXPECT_EQ(database.map(1, true), tq::FindWallBlockId("REDSTONE_WALL"));
  EXPECT_EQ(database.map(2, true), tq::FindWallBlockId("REDSTONE_ALT_WALL"));
  EXPECT_EQ(database.map(3, true), 56);
  EXPECT_EQ(database.map(4, true), 0);
  EXPECT_EQ(database.map(5, true), 72);
  EXPECT_EQ(database.map(3, false), 4);  // the layers have separate maps

  EXPECT_EQ(log.count("World contains unknown block GONE_BLOCK"), 1);
  EXPECT_EQ(log.count("World contains unknown block LOST_WALL"), 1);
  EXPECT_EQ(log.count("PYRESTONE"), 0);
  EXPECT_EQ(log.lines().size(), 2u);

  // Names compare exactly.
  const tq::BlockDatabase cased = Read(Stored(7u, {"stone"}, {}));
  EXPECT_EQ(cased.map(1, false), 0);
}

TEST(BlockDatabase, ResetTurnsMappingOff) {
  tq::BlockDatabase database = Read(Stored(7u, {"BASALT"}, {}));
  EXPECT_EQ(database.map(1, false), 3);
  database.reset();
  EXPECT_FALSE(database.remap);
  EXPECT_EQ(database.version, 0u);
  EXPECT_EQ(database.foregroundCount, 0u);
  EXPECT_TRUE(database.foregroundMap.empty());
  EXPECT_EQ(database.map(1, false), 1);
}

TEST(BlockDatabase, ShortStreamsKeepWhatWasRead) {
  const tq::ScopedArchiveErrorsAreFatal tolerant(false);
  tq::test::LogCapture log;
  // Counts far beyond the stored names allocate nothing up front.
  const std::string bytes = Bytes().u32(7u).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).text("BASALT").str();
  std::istringstream in(bytes);
  tq::Archive archive(&in, "Test");
  tq::BlockDatabase database;
  database.serialise(archive);
  EXPECT_TRUE(archive.fail());
  EXPECT_TRUE(database.remap);
  EXPECT_EQ(database.foregroundCount, 0xFFFFFFFFu);
  EXPECT_EQ(database.map(1, false), 3);
}

}  // namespace
