// The stone coves generated as the region tool generates them, from region
// records of planned games (tests/generator/regions/stonecove_*: two
// entrances, an ore band, a flood with two entrances): recorded digests of
// three seeds each, on the test's thread and on a second one. A digest covers
// the plan string, the grid, the object layers, the world save and the
// entities the population made; a generation that draws from the cosmetic
// source fails here.
// Re-record on purpose only, with
//   for f in tests/generator/regions/stonecove_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 10 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/generator/stonecove/stonecovegenerator.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kCoveGolden[] = {
    {RegionType::SubStonecove, "stonecove_entrances", 1u, 0x5f698e0269b8a92eull},
    {RegionType::SubStonecove, "stonecove_entrances", 977u, 0x342e10cb6b242602ull},
    {RegionType::SubStonecove, "stonecove_entrances", 4000000000u, 0x39a8a82301155701ull},
    {RegionType::SubStonecove, "stonecove_ore", 1u, 0x3269218c94edfc0full},
    {RegionType::SubStonecove, "stonecove_ore", 977u, 0x6ee08813c9833b65ull},
    {RegionType::SubStonecove, "stonecove_ore", 4000000000u, 0x6968029c042002d9ull},
    {RegionType::SubStonecove, "stonecove_flooded", 1u, 0xa185dd4d0b1c28e7ull},
    {RegionType::SubStonecove, "stonecove_flooded", 977u, 0xcee3d2e4cd9e710cull},
    {RegionType::SubStonecove, "stonecove_flooded", 4000000000u, 0xf8218a65e0b080baull},
};

using StoneCoveRegions = test::DefaultPackageRegions;

TEST_F(StoneCoveRegions, GoldenDigestsOfTheRecords) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kCoveGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(StoneCoveRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kCoveGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// What a whole generated cove must hold whatever its seed: every door
// stands inside the cove, near the entrance found for it (the door placement
// may step aside from the entrance cell).
struct WholeCove {
  bool cove = false;
  int doors = 0;
  int doorsNearTheirEntrance = 0;
  int doorsInside = 0;
};

TEST_F(StoneCoveRegions, EveryDoorStandsNearItsEntranceOverManySeeds) {
  for (const char* record : {"stonecove_entrances", "stonecove_ore", "stonecove_flooded"}) {
    for (std::uint32_t seed = 100; seed < 108; ++seed) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::SubStonecove;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record);
      WholeCove whole;
      request.inspect = [&whole](WorldGeneratorImpl& generated) {
        auto* g = dynamic_cast<StoneCoveGenerator*>(&generated);
        if (g == nullptr) return;
        whole.cove = true;
        const sf::IntRect& cove = g->mPlan.coveRect;
        for (const DoorInfo& door : g->collectDoorInfo()) {
          if (door.door.position != RegionPosition::Entrance) continue;
          ++whole.doors;
          const sf::Vector2i at(door.record->x, door.record->y);
          const sf::Vector2i entrance = g->mPlan.entrances[static_cast<std::size_t>(door.door.positionIndex)];
          whole.doorsNearTheirEntrance += entrance != sf::Vector2i(0, 0) && std::abs(at.x - entrance.x) <= 8 &&
                                          std::abs(at.y - entrance.y) <= 8;
          whole.doorsInside += at.x >= cove.left && at.x < cove.left + cove.width && at.y < cove.top &&
                               at.y >= cove.top - cove.height;
        }
      };
      const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(report.generated) << report.error;
      ASSERT_TRUE(whole.cove);
      EXPECT_GE(whole.doors, 1);
      EXPECT_EQ(whole.doorsNearTheirEntrance, whole.doors);
      EXPECT_EQ(whole.doorsInside, whole.doors);
    }
  }
}

}  // namespace
}  // namespace tq
