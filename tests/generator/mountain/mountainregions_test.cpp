// The mountains generated as the region tool generates them, from region
// records of planned games (tests/generator/regions/mountain_*: ores in both
// zones with castle, blacksmith, tomb and cave rooms and their doors and
// ironoaks on the left; a flooded mountain without a band; ironoaks on the
// right): recorded digests of three seeds each, on the test's thread and on a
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
#include "tq/game/gamestate.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kMountainGolden[] = {
    {RegionType::Mountain, "mountain_features", 1u, 0xd851cf7a0146efa2ull},
    {RegionType::Mountain, "mountain_features", 977u, 0xf5bb5437f809da9dull},
    {RegionType::Mountain, "mountain_features", 4000000000u, 0xe0681de98942d0f9ull},
    {RegionType::Mountain, "mountain_flooded", 1u, 0x9fedc8d087076054ull},
    {RegionType::Mountain, "mountain_flooded", 977u, 0x2769d2c3b5286de6ull},
    {RegionType::Mountain, "mountain_flooded", 4000000000u, 0x3611858cf43b61deull},
    {RegionType::Mountain, "mountain_ironoak", 1u, 0x5bb99f7a9c20d28dull},
    {RegionType::Mountain, "mountain_ironoak", 977u, 0x3f200090cf698d7full},
    {RegionType::Mountain, "mountain_ironoak", 4000000000u, 0xac41b0c142a478caull},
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

}  // namespace
}  // namespace tq
