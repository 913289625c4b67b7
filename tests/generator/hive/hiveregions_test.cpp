// Hives generated as the region tool generates them, from region records of
// planned games (tests/generator/regions/hive_*): a small hive with the pools
// of its mob set, a full-size green one, and one whose record asks for a
// checkpoint (the planner itself gives hives none, so that record has its
// checkpoint setting raised by hand). Recorded digests of three seeds each,
// on the test's thread and on a second one, and the doors over many seeds.
// Re-record on purpose only, with
//   for r in hive_small_pools hive_green hive_checkpoint; do
//     for n in 1 977 4000000000; do
//       build/tools/velmora_regiongen 11 $n --spec tests/generator/regions/$r.json --print /dev/null | sed -n "s/^digest *//p"
//     done
//   done

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kGolden[] = {
    {RegionType::SubHive, "hive_small_pools", 1u, 0x6ffe93114fe71990ull},
    {RegionType::SubHive, "hive_small_pools", 977u, 0x5663405c9db3c2aaull},
    {RegionType::SubHive, "hive_small_pools", 4000000000u, 0xf91251c0ff6db115ull},
    {RegionType::SubHive, "hive_green", 1u, 0x0f86a1ed09c8f811ull},
    {RegionType::SubHive, "hive_green", 977u, 0x3ed23769d02e1e83ull},
    {RegionType::SubHive, "hive_green", 4000000000u, 0xbe21c195035556c0ull},
    {RegionType::SubHive, "hive_checkpoint", 1u, 0xc66318b93d85304cull},
    {RegionType::SubHive, "hive_checkpoint", 977u, 0x67f10aa1c0df5321ull},
    {RegionType::SubHive, "hive_checkpoint", 4000000000u, 0xdb0a9708d97c18e2ull},
};

using HiveRegions = test::DefaultPackageRegions;

TEST_F(HiveRegions, GoldenDigestsOfEachRecord) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(HiveRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// What the doors of a generated hive found.
struct HiveDoors {
  bool hive = false;
  int entranceDoors = 0;
  int atTheirSlot = 0;  // near the entrance slot they asked for
  int filledSlots = 0;
  int checkpoints = 0;
};

HiveDoors InspectHive(WorldGeneratorImpl& generated) {
  HiveDoors found;
  auto* g = dynamic_cast<HiveGenerator*>(&generated);
  if (g == nullptr) return found;
  found.hive = true;
  for (const sf::Vector2i& slot : g->mPlan.entrances) found.filledSlots += slot != sf::Vector2i(0, 0);
  for (const DoorInfo& info : g->collectDoorInfo()) {
    if (info.door.position != RegionPosition::Entrance) continue;
    ++found.entranceDoors;
    const int slot = std::clamp(info.door.positionIndex, 0, HiveGenerator::kEntranceSlots - 1);
    const sf::Vector2i asked = g->mPlan.entrances[static_cast<std::size_t>(slot)];
    // The door search wants open space first, so a door may stand a few
    // boxes away from the cell it was given.
    found.atTheirSlot += std::abs(info.record->x - asked.x) <= 9 && std::abs(info.record->y - asked.y) <= 9;
  }
  found.checkpoints = static_cast<int>(g->region().checkpoints.size());
  return found;
}

TEST_F(HiveRegions, EveryEntranceDoorStandsAtTheEntranceItAskedFor) {
  for (const char* record : {"hive_small_pools", "hive_green", "hive_checkpoint"}) {
    for (std::uint32_t seed = 200; seed < 206; ++seed) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::SubHive;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record);
      HiveDoors doors;
      request.inspect = [&doors](WorldGeneratorImpl& g) { doors = InspectHive(g); };
      const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(report.generated) << report.error;
      ASSERT_TRUE(doors.hive);
      EXPECT_GE(doors.entranceDoors, 1);
      EXPECT_GE(doors.filledSlots, doors.entranceDoors);
      EXPECT_EQ(doors.atTheirSlot, doors.entranceDoors);
      EXPECT_EQ(doors.checkpoints, std::string(record) == "hive_checkpoint" ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace tq
