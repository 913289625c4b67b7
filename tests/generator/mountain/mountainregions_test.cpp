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
    {RegionType::Mountain, "mountain_features", 1u, 0x6f45ff0e6c847ecbull},
    {RegionType::Mountain, "mountain_features", 977u, 0x313f617f35fa313eull},
    {RegionType::Mountain, "mountain_features", 4000000000u, 0xee9ab00369ee5020ull},
    {RegionType::Mountain, "mountain_flooded", 1u, 0x7c596a58eb062b28ull},
    {RegionType::Mountain, "mountain_flooded", 977u, 0x51192160ac830f66ull},
    {RegionType::Mountain, "mountain_flooded", 4000000000u, 0xb5dc986851b313a4ull},
    {RegionType::Mountain, "mountain_ironoak", 1u, 0x59ea3b4b6da47281ull},
    {RegionType::Mountain, "mountain_ironoak", 977u, 0x5df7642cd8076fbcull},
    {RegionType::Mountain, "mountain_ironoak", 4000000000u, 0x86d46a88d9d9fb9eull},
};

const test::GoldenRegion kMountainUnderAGame[] = {
    {RegionType::Mountain, "mountain_features", 1u, 0x5a14e6a26efa4beaull},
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
