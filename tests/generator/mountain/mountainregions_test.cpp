// The mountains generated as the region tool generates them, from region
// records of planned games (tests/generator/regions/mountain_*: ores in both
// zones with castle, blacksmith, tomb and cave rooms and their doors and
// ironoaks on the left; a flooded mountain without a band; ironoaks on the
// right; a flooded mountain whose west signpost stood in its lake): recorded digests of three seeds each, on the test's thread and on a
// second one, and one under a running game, whose seed names the shop signs.
// Re-record on purpose only, with
//   for f in tests/generator/regions/mountain_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 5 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done
// (the game's digest from this test's failure message).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/game/gamestate.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kMountainGolden[] = {
    {RegionType::Mountain, "mountain_features", 1u, 0xd851cf7a0146efa2ull},
    {RegionType::Mountain, "mountain_features", 977u, 0xf5bb5437f809da9dull},
    {RegionType::Mountain, "mountain_features", 4000000000u, 0xe0681de98942d0f9ull},
    {RegionType::Mountain, "mountain_flooded", 1u, 0xce232102f071b0eeull},
    {RegionType::Mountain, "mountain_flooded", 977u, 0xfe19b09da74d47f1ull},
    {RegionType::Mountain, "mountain_flooded", 4000000000u, 0x7d85bb8dc526a2fbull},
    {RegionType::Mountain, "mountain_ironoak", 1u, 0x5bb99f7a9c20d28dull},
    {RegionType::Mountain, "mountain_ironoak", 977u, 0x3f200090cf698d7full},
    {RegionType::Mountain, "mountain_ironoak", 4000000000u, 0xac41b0c142a478caull},
    {RegionType::Mountain, "mountain_signpost_lake", 1u, 0x588c59269aca3681ull},
    {RegionType::Mountain, "mountain_signpost_lake", 977u, 0xe3f33ae6ee154222ull},
    {RegionType::Mountain, "mountain_signpost_lake", 4000000000u, 0x854f5e9a0ac40897ull},
};

const test::GoldenRegion kMountainUnderAGame[] = {
    {RegionType::Mountain, "mountain_features", 1u, 0x508c19f5bfbb2fc9ull},
};

using MountainRegions = test::DefaultPackageRegions;

TEST_F(MountainRegions, GoldenDigestsOfTheRecords) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kMountainGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(MountainRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kMountainGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

GameState MountainGame() {
  GameState state;
  state.running = true;
  state.gameSeed = 31337;
  return state;
}

TEST_F(MountainRegions, GoldenDigestUnderARunningGame) {
  SetGameStateSource(&MountainGame);
  const std::vector<std::string> problems = test::CheckGoldenRegions(kMountainUnderAGame);
  SetGameStateSource(nullptr);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A flooded mountain's water rises one row over its lowland ground, where
// its signposts stand: a signpost the water reached gets a mound of its
// ground to the water's top, so that a player arrives dry beside it and
// stands at it to use it. mountain_signpost_lake is the region whose west
// signpost stood in the lake (seed 1179746313 its own).
TEST_F(MountainRegions, FloodedMountainsKeepTheirSignpostsDry) {
  for (const char* record : {"mountain_flooded", "mountain_signpost_lake"}) {
    for (const std::uint32_t seed : {1u, 977u, 1179746313u}) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::Mountain;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record);
      int signposts = 0;
      std::vector<std::string> wet;
      request.inspect = [&](WorldGeneratorImpl& g) {
        for (const WorldObjectInfo& door : g.mObjects[3]) {
          if (!door.isDoor || GetResourceName(door.type).rfind("wo/signpost", 0) != 0) continue;
          ++signposts;
          const std::string at = std::to_string(door.x) + "," + std::to_string(door.y);
          if (!g.mBlocks.inBounds(door.x, door.y - 1) || g.mBlocks.at(door.x, door.y - 1).empty()) {
            wet.push_back(at + " stands on nothing");
          }
          for (int x = door.x - 2; x <= door.x + 2; ++x) {
            for (int y = door.y; y < door.y + 3; ++y) {
              if (g.mBlocks.inBounds(x, y) && g.mBlocks.at(x, y).fluid) wet.push_back(at + " has water at " +
                                                                                         std::to_string(x) + "," +
                                                                                         std::to_string(y));
            }
          }
        }
      };
      const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(report.generated) << report.error;
      EXPECT_EQ(signposts, 2);
      EXPECT_TRUE(wet.empty()) << ::testing::PrintToString(wet);
    }
  }
}

}  // namespace
}  // namespace tq
