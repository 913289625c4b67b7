// Forests generated as the region tool generates them, from region records
// of planned games (tests/generator/regions/forest_*): one with every kind
// of entrance, hives and three ores; a flooded one of the alternative soil
// theme; one under moon 13. All ask for named checkpoints. Recorded digests
// of three seeds each, on the test's thread and on a second one (a digest
// covers the plan, the grid, the object layers, the world save and the
// entities; a generation that draws from the cosmetic source fails here),
// and what every forest holds whatever its seed.
// Re-record on purpose only, with
//   for f in tests/generator/regions/forest_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 4 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kForestGolden[] = {
    {RegionType::ForestNew, "forest_entrances_hives", 1u, 0xe706ce841503d60full},
    {RegionType::ForestNew, "forest_entrances_hives", 977u, 0x850ed1d72991e52bull},
    {RegionType::ForestNew, "forest_entrances_hives", 4000000000u, 0x8d02bd0ba480d46ull},
    {RegionType::ForestNew, "forest_flooded_theme64", 1u, 0xce6f7e8914e3413bull},
    {RegionType::ForestNew, "forest_flooded_theme64", 977u, 0xa2fa7225c381dcd9ull},
    {RegionType::ForestNew, "forest_flooded_theme64", 4000000000u, 0xa73d4207e92762d8ull},
    {RegionType::ForestNew, "forest_moon13", 1u, 0xa92e0aebc00d5b73ull},
    {RegionType::ForestNew, "forest_moon13", 977u, 0xa3d8f065b9412d85ull},
    {RegionType::ForestNew, "forest_moon13", 4000000000u, 0x633cef75a77c9939ull},
};

using ForestRegions = test::DefaultPackageRegions;

TEST_F(ForestRegions, GoldenDigestsOfEachRecord) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kForestGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(ForestRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kForestGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// What a whole generated forest must hold whatever its seed.
struct WholeForest {
  bool forest = false;
  std::size_t regionDoors = 0;
  int placedDoors = 0;
  int doorsOutside = 0;
  bool spawnInside = false;
  int checkpoints = 0;
};

WholeForest InspectForest(WorldGeneratorImpl& generated) {
  WholeForest whole;
  auto* g = dynamic_cast<ForestGenerator*>(&generated);
  if (g == nullptr) return whole;
  whole.forest = true;
  whole.regionDoors = g->region().doors.size();
  for (const WorldObjectInfo& woi : g->mObjects[3]) {
    if (!woi.isDoor) continue;
    ++whole.placedDoors;
    whole.doorsOutside += g->mBlocks.inBounds(woi.x, woi.y) ? 0 : 1;
  }
  whole.spawnInside = g->mBlocks.inBounds(static_cast<int>(g->mSpawnPosition.x), static_cast<int>(g->mSpawnPosition.y));
  whole.checkpoints = static_cast<int>(g->region().checkpoints.size());
  return whole;
}

TEST_F(ForestRegions, EveryRecordHoldsTogetherOverSeveralSeeds) {
  // Every door of the region stands in the grid, so does the player's start,
  // and the same seed gives the same bytes again.
  for (const char* record : {"forest_entrances_hives", "forest_flooded_theme64", "forest_moon13"}) {
    for (std::uint32_t seed = 100; seed < 104; ++seed) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::ForestNew;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record);
      WholeForest whole;
      request.inspect = [&whole](WorldGeneratorImpl& g) { whole = InspectForest(g); };
      const velmora::regiongen::Report first = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(first.generated) << first.error;
      ASSERT_TRUE(whole.forest);
      EXPECT_GT(whole.regionDoors, 0u);
      EXPECT_EQ(static_cast<std::size_t>(whole.placedDoors), whole.regionDoors);
      EXPECT_EQ(whole.doorsOutside, 0);
      EXPECT_TRUE(whole.spawnInside);
      EXPECT_GT(whole.checkpoints, 0);  // each record asks for named checkpoints
      if (seed == 100) {
        request.inspect = nullptr;
        EXPECT_EQ(velmora::regiongen::GenerateRegion(request).digest, first.digest);
      }
    }
  }
}

}  // namespace
}  // namespace tq
