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
    {RegionType::Mountain, "mountain_features", 1u, 0xc43c7b65aedf3700ull},
    {RegionType::Mountain, "mountain_features", 977u, 0x03308115efb86c40ull},
    {RegionType::Mountain, "mountain_features", 4000000000u, 0x55c038cd694f3a77ull},
    {RegionType::Mountain, "mountain_flooded", 1u, 0x9fedc8d087076054ull},
    {RegionType::Mountain, "mountain_flooded", 977u, 0x2769d2c3b5286de6ull},
    {RegionType::Mountain, "mountain_flooded", 4000000000u, 0x3611858cf43b61deull},
    {RegionType::Mountain, "mountain_ironoak", 1u, 0x4f469da4eff5a376ull},
    {RegionType::Mountain, "mountain_ironoak", 977u, 0xdcecb74247d5c8e0ull},
    {RegionType::Mountain, "mountain_ironoak", 4000000000u, 0xc0f929c587b15b4dull},
};

const test::GoldenRegion kMountainUnderAGame[] = {
    {RegionType::Mountain, "mountain_features", 1u, 0xa5195f68e68cf168ull},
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
