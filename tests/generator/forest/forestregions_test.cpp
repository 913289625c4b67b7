// Forests generated as the region tool generates them, from region records
// of planned games (tests/generator/regions/forest_*): one with every kind
// of entrance, hives and three ores; a flooded one of the alternative soil
// theme; one under moon 13; two whose arrivals from the start lay in an egg
// nest's webs (a pocket under a shaft, a room under a hole). All ask for
// named checkpoints. Recorded digests
// of three seeds each, on the test's thread and on a second one (a digest
// covers the plan, the grid, the object layers, the world save and the
// entities; a generation that draws from the cosmetic source fails here),
// and what every forest holds whatever its seed.
// Re-record on purpose only, with
//   for f in tests/generator/regions/forest_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 4 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kForestGolden[] = {
    {RegionType::ForestNew, "forest_entrances_hives", 1u, 0x50c8368492c47f06ull},
    {RegionType::ForestNew, "forest_entrances_hives", 977u, 0x9c8644f864fe8805ull},
    {RegionType::ForestNew, "forest_entrances_hives", 4000000000u, 0x7bc13fdd54833959ull},
    {RegionType::ForestNew, "forest_flooded_theme64", 1u, 0xfbb5a5de3d89d576ull},
    {RegionType::ForestNew, "forest_flooded_theme64", 977u, 0x391df7db6d3aa3baull},
    {RegionType::ForestNew, "forest_flooded_theme64", 4000000000u, 0x1a085198baaf919full},
    {RegionType::ForestNew, "forest_moon13", 1u, 0xe54cf89024817306ull},
    {RegionType::ForestNew, "forest_moon13", 977u, 0xfde4c04af2a6c412ull},
    {RegionType::ForestNew, "forest_moon13", 4000000000u, 0x54f060464549ad40ull},
    {RegionType::ForestNew, "forest_web_pocket", 1u, 0xb15889b83552bcf5ull},
    {RegionType::ForestNew, "forest_web_pocket", 977u, 0xb55726daeff5c101ull},
    {RegionType::ForestNew, "forest_web_pocket", 4000000000u, 0xdc78d2222ae1adfbull},
    {RegionType::ForestNew, "forest_web_room", 1u, 0xbda530f764b29c4ull},
    {RegionType::ForestNew, "forest_web_room", 977u, 0x28b5e2476057da3ull},
    {RegionType::ForestNew, "forest_web_room", 4000000000u, 0xb64151c04a816d22ull},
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
  std::vector<std::string> nestByADoor;  // cobwebs and eggs round a door's arrival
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
  static const std::uint16_t kCobweb = FindForegroundBlockId("COBWEB");
  static const ResourceID kEgg = GetResourceID("wo/egg");
  for (const WorldObjectInfo& door : g->mObjects[3]) {
    if (!door.isDoor) continue;
    const auto near = [&door](int x, int y) {
      return std::abs(x - door.x) <= 6 && y >= door.y - 2 && y <= door.y + 12;
    };
    const std::string by = " by door " + std::to_string(door.doorIndex);
    for (int x = door.x - 6; x <= door.x + 6; ++x) {
      for (int y = door.y - 2; y <= door.y + 12; ++y) {
        if (g->mBlocks.inBounds(x, y) && g->mBlocks.at(x, y).foreground.type == kCobweb) {
          whole.nestByADoor.push_back("cobweb at " + std::to_string(x) + "," + std::to_string(y) + by);
        }
      }
    }
    for (const std::vector<WorldObjectInfo>& layer : g->mObjects) {
      for (const WorldObjectInfo& egg : layer) {
        if (egg.type == kEgg && near(egg.x, egg.y)) {
          whole.nestByADoor.push_back("egg at " + std::to_string(egg.x) + "," + std::to_string(egg.y) + by);
        }
      }
    }
  }
  return whole;
}

TEST_F(ForestRegions, EveryRecordHoldsTogetherOverSeveralSeeds) {
  // Every door of the region stands in the grid, so does the player's start,
  // no egg nest lies round a door's arrival (its webs halve a jump, drag the
  // body and are not cut by the starting tools), and the same seed gives the
  // same bytes again. The web records with their own seeds too.
  struct Record {
    const char* name;
    std::uint32_t ownSeed;  // the planned game's seed, 0 for none
  };
  for (const Record& record : {Record{"forest_entrances_hives", 0}, Record{"forest_flooded_theme64", 0},
                               Record{"forest_moon13", 0}, Record{"forest_web_pocket", 1127576978u},
                               Record{"forest_web_room", 1295271823u}}) {
    std::vector<std::uint32_t> seeds = {100, 101, 102, 103};
    if (record.ownSeed != 0) seeds.push_back(record.ownSeed);
    for (const std::uint32_t seed : seeds) {
      SCOPED_TRACE(testing::Message() << record.name << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::ForestNew;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record.name);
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
      EXPECT_TRUE(whole.nestByADoor.empty()) << ::testing::PrintToString(whole.nestByADoor);
      if (seed == 100) {
        request.inspect = nullptr;
        EXPECT_EQ(velmora::regiongen::GenerateRegion(request).digest, first.digest);
      }
    }
  }
}

}  // namespace
}  // namespace tq
