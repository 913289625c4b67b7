// The editing and free-play games' hand-made regions: what a layout makes,
// the shared occurrence counts, the one-way door links, the names, the
// free-play types and the recorded digests of a few seeds' levels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "plan.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/game/game_test_levels.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/gameseed.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

// Every layout character with a row of its own, and a plain test region.
const std::string kEveryLayoutRow = "S#+-.1=?CDE^_bcdehklmpstv|~%&T";

std::vector<Region> LayoutLevels(const std::string& layout, std::uint32_t number = 42) {
  GameSeed seed;
  seed.number = number;
  Random random(number);
  std::vector<Region> regions;
  BuildTestLevels(regions, seed, random, layout);
  return regions;
}

std::uint64_t LevelsDigest(std::vector<Region> regions) {
  PlannedGame game;
  game.regions = std::move(regions);
  return velmora::plan::PlannedGameDigest(game);
}

const RegionFeature* FirstFeatureOfType(const Region& region, int type) {
  for (const RegionFeature& feature : region.features) {
    if (feature.type == type) return &feature;
  }
  return nullptr;
}

TEST(TestLevels, TheEditingLayoutMakesThreePlainTestRegionsAndAnEmptyLayoutNone) {
  const std::vector<Region> regions = LayoutLevels("TTT");
  ASSERT_EQ(regions.size(), 3u);
  std::set<std::uint32_t> seeds;
  for (std::size_t k = 0; k < regions.size(); ++k) {
    const Region& region = regions[k];
    EXPECT_EQ(region.i, static_cast<int>(k));
    EXPECT_EQ(region.type, RegionType::Test);
    EXPECT_EQ(region.name, "Test");
    EXPECT_EQ(region.moonType, 14);
    EXPECT_EQ(region.attributes.checkpointMode, 1);
    EXPECT_TRUE(region.doors.empty() && region.features.empty() && region.npcs.empty() && region.wos.empty());
    EXPECT_GE(region.seed, 1u);
    seeds.insert(region.seed);
  }
  EXPECT_EQ(seeds.size(), 3u);
  // A character without a row is a plain test region too.
  EXPECT_EQ(LayoutLevels("Z")[0].type, RegionType::Test);
  EXPECT_EQ(LayoutLevels("Z")[0].name, "Test");
  EXPECT_TRUE(LayoutLevels("").empty());
}

TEST(TestLevels, CheckpointsAreForcedWithOneWarningPerRun) {
  // A fresh process: the warning's flag lives for the whole run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LogCapture log;
        LayoutLevels("TT");
        LayoutLevels("pm");
        std::exit(log.count("Forcing checkpoints in all levels!") == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  LogCapture log;
  LayoutLevels("T");
  EXPECT_FALSE(log.contains("Forcing checkpoints in all levels!"));
}

TEST(TestLevels, DoorsLeadOneWayToADoorOfARegionThatHasOne) {
  // A lone tunnel's two doors can only lead to its own doors.
  for (std::uint32_t number = 1; number <= 20; ++number) {
    const Region tunnel = std::move(LayoutLevels("-", number)[0]);
    ASSERT_EQ(tunnel.doors.size(), 2u);
    for (const RegionDoor& door : tunnel.doors) {
      EXPECT_EQ(door.toRegion, 0);
      EXPECT_TRUE(door.toRegionDoor == 0 || door.toRegionDoor == 1) << door.toRegionDoor;
    }
  }
  const std::vector<Region> regions = LayoutLevels(kEveryLayoutRow, 7);
  for (const Region& region : regions) {
    for (const RegionDoor& door : region.doors) {
      ASSERT_GE(door.toRegion, 0);
      ASSERT_LT(door.toRegion, static_cast<int>(regions.size()));
      const Region& target = regions[static_cast<std::size_t>(door.toRegion)];
      EXPECT_GE(door.toRegionDoor, 0);
      EXPECT_LT(door.toRegionDoor, static_cast<int>(target.doors.size())) << region.i;
    }
  }
}

TEST(TestLevels, CharactersOfOneTypeShareTheirOccurrenceCount) {
  struct Case {
    const char* layout;
    std::size_t index;  // the region looked at
    int customType;     // its custom region type, or -1
    int floodFluid;     // its flood fluid, or -1
  };
  const Case cases[] = {
      {"+", 0, 64, -1},   // the first surface
      {"#+", 1, 65, -1},  // counted after the tunnel-to-surface
      {"?", 0, -1, 2},    // an even occurrence floods with fluid 2
      {"-?", 1, -1, 0},   // the second connector tunnel: odd
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const Region region = std::move(LayoutLevels(c.layout)[c.index]);
    if (c.customType != -1) {
      EXPECT_EQ(static_cast<int>(region.attributes.customRegionType), c.customType);
    }
    if (c.floodFluid != -1) {
      EXPECT_EQ(region.attributes.floodFluid, c.floodFluid);
    }
  }
  // The archive counts its own: the second uses the second template.
  const std::vector<Region> archives = LayoutLevels("^^");
  EXPECT_EQ(archives[0].features[0].templateId, GetResourceID("template/archive_test/archive_1"));
  EXPECT_EQ(archives[1].features[0].templateId, GetResourceID("template/archive_test/archive_2"));
}

TEST(TestLevels, TheFifthTunnelHasLavaEntrancesAtBothEnds) {
  const ResourceID lava = GetResourceID("template/connectors/lava_tunnel_entrance");
  for (std::uint32_t number : {1u, 2u, 3u}) {
    const std::vector<Region> tunnels = LayoutLevels("-----", number);
    for (std::size_t k = 0; k < tunnels.size(); ++k) {
      int lavaEnds = 0;
      for (const RegionFeature& feature : tunnels[k].features) {
        if (feature.type == 256 && feature.templateId == lava) ++lavaEnds;
      }
      EXPECT_EQ(lavaEnds, k == 4 ? 2 : 0) << "tunnel " << k;
    }
    const Region& fifth = tunnels[4];
    ASSERT_EQ(fifth.doors.size(), 2u);
    for (const RegionDoor& door : fifth.doors) {
      EXPECT_EQ(door.wo, GetResourceID("wo/door_internal_cave"));
      EXPECT_EQ(door.woSprite, GetResourceID("sprite/wo/door_internal_cave"));
    }
    // Case 4 of the tunnels: a flood of lava level and one of three fluids.
    EXPECT_TRUE(fifth.attributes.flooded);
    EXPECT_GE(fifth.attributes.floodLevel, 0.5);
    EXPECT_LT(fifth.attributes.floodLevel, 0.8);
    EXPECT_TRUE(std::set<int>({0, 1, 4}).count(fifth.attributes.floodFluid));
  }
}

TEST(TestLevels, EveryTempleOfTheHolyGroundHasOneToFourPeople) {
  std::set<int> sizes;
  for (std::uint32_t number = 1; number <= 60; ++number) {
    const Region ground = std::move(LayoutLevels("111", number)[2]);
    ASSERT_EQ(ground.name, "The Holy Ground");
    for (const char* temple : {"Moon Temple", "Sun Temple", "Star Temple", "Nova Temple"}) {
      int people = 0;
      for (const RegionNPC& npc : ground.npcs) {
        const std::string name = npc.getName();
        if (name == std::string("Brother Of ") + temple || name == std::string("Sister Of ") + temple) ++people;
      }
      EXPECT_GE(people, 1) << temple;
      EXPECT_LE(people, 4) << temple;
      sizes.insert(people);
    }
  }
  // The draws do vary the temples.
  EXPECT_GT(sizes.size(), 1u);
}

TEST(TestLevels, RegionsNamedByTheLayoutKeepTheirNamesAndTheOthersAreNamed) {
  for (const Region& region : LayoutLevels(kEveryLayoutRow, 3)) {
    EXPECT_FALSE(region.name.empty()) << RegionTypeToString(region.type);
  }
  const std::vector<Region> regions = LayoutLevels("t111b");
  EXPECT_EQ(regions[0].name, "Test");
  EXPECT_EQ(regions[3].name, "The Holy Ground");
  EXPECT_NE(regions[4].name, "Test");
}

TEST(TestLevels, TheSameSeedBuildsTheSameLevelsAsRecorded) {
  struct Golden {
    const char* layout;
    std::uint32_t number;
    std::uint64_t digest;
  };
  const Golden goldens[] = {
      {"S#+-.1=?CDE^_bcdehklmpstv|~%&T", 42, 0x21dbbb2664db71c3ull},
      {"S#+-.1=?CDE^_bcdehklmpstv|~%&T", 1234567, 0x08db3d857a1bc563ull},
      {"-----111ppppp____mm++++dddeee&&&", 9, 0x7b0edac037c171c2ull},
  };
  for (const Golden& g : goldens) {
    const std::uint64_t digest = LevelsDigest(LayoutLevels(g.layout, g.number));
    EXPECT_EQ(LevelsDigest(LayoutLevels(g.layout, g.number)), digest);
    EXPECT_EQ(digest, g.digest) << g.layout << " " << g.number << ": 0x" << std::hex << digest;
  }
  EXPECT_NE(LevelsDigest(LayoutLevels(kEveryLayoutRow, 42)), LevelsDigest(LayoutLevels(kEveryLayoutRow, 43)));
}

// ---- free play ----

std::vector<Region> FreeplayRegions(int type, std::uint32_t number = 42) {
  GameSeed seed;
  seed.number = number;
  seed.freeplayRegionType = type;
  Random random(number);
  std::vector<Region> regions;
  const int count = BuildFreeplayLevels(regions, seed, random);
  EXPECT_EQ(count, static_cast<int>(regions.size()));
  return regions;
}

TEST(FreeplayLevels, EachTypeBuildsItsOneRegion) {
  const std::vector<Region> forest = FreeplayRegions(GameSeed().freeplayRegionType);
  ASSERT_EQ(forest.size(), 1u);
  const Region& f = forest[0];
  EXPECT_EQ(f.type, RegionType::ForestNew);
  EXPECT_EQ(f.attributes.checkpointMode, 0);
  int trees = 0;
  int ores = 0;
  for (const RegionFeature& feature : f.features) {
    trees += feature.type == 16;
    ores += feature.type == 20;
  }
  EXPECT_EQ(trees, 1);
  EXPECT_EQ(ores, 6);
  EXPECT_EQ(f.attributes.primaryMobSet, 1);
  EXPECT_EQ(f.attributes.secondaryMobSet, 1);
  EXPECT_FALSE(f.name.empty());

  const Region empty = std::move(FreeplayRegions(27)[0]);
  EXPECT_EQ(empty.type, RegionType::FreebuildEmpty);
  EXPECT_TRUE(empty.features.empty() && empty.npcs.empty() && empty.doors.empty());

  const Region town = std::move(FreeplayRegions(3)[0]);
  EXPECT_EQ(town.type, RegionType::Town);
  ASSERT_EQ(town.npcs.size(), 3u);
  EXPECT_EQ(town.npcs[1].humanType, HumanType::BlacksmithIronWeaponMaster);
  ASSERT_EQ(town.wos.size(), 1u);  // the weapon master's toolbox beside his house
  EXPECT_EQ(town.wos[0].getName(), "Miner's Toolbox");
  EXPECT_EQ(town.wos[0].positionIndex, 1);

  const Region mountain = std::move(FreeplayRegions(5)[0]);
  EXPECT_EQ(mountain.type, RegionType::Mountain);
  EXPECT_TRUE(mountain.attributes.snowing);
  ASSERT_NE(FirstFeatureOfType(mountain, 16), nullptr);
  EXPECT_EQ(FirstFeatureOfType(mountain, 16)->subType, 8);
  EXPECT_EQ(mountain.attributes.mountainSeamBlock, 0);
}

TEST(FreeplayLevels, AnotherTypeIsRefusedAndAddsNoRegion) {
  GameSeed seed;
  seed.freeplayRegionType = 6;
  Random random(1);
  std::vector<Region> regions;
  try {
    BuildFreeplayLevels(regions, seed, random);
    ADD_FAILURE() << "no throw";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unsupported type!");
  }
  EXPECT_TRUE(regions.empty());
}

}  // namespace
}  // namespace tq::test
