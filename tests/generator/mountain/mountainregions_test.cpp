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
    {RegionType::Mountain, "mountain_features", 1u, 0xc3067f35e0a851c1ull},
    {RegionType::Mountain, "mountain_features", 977u, 0x1bd9ac5a341e1a17ull},
    {RegionType::Mountain, "mountain_features", 4000000000u, 0xd379a4367d65d4edull},
    {RegionType::Mountain, "mountain_flooded", 1u, 0x7c596a58eb062b28ull},
    {RegionType::Mountain, "mountain_flooded", 977u, 0x51192160ac830f66ull},
    {RegionType::Mountain, "mountain_flooded", 4000000000u, 0x4b3c18064a97ca6cull},
    {RegionType::Mountain, "mountain_ironoak", 1u, 0xaae3d4360f8866fbull},
    {RegionType::Mountain, "mountain_ironoak", 977u, 0xefbef91b39bb5b71ull},
    {RegionType::Mountain, "mountain_ironoak", 4000000000u, 0x393722fe216ab7b5ull},
};

const test::GoldenRegion kMountainUnderAGame[] = {
    {RegionType::Mountain, "mountain_features", 1u, 0x2a0fa64db96a3598ull},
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
