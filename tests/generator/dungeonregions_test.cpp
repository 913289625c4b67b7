// The dungeons generated as the region tool generates them, from a region
// record per kind (ruins, castle, tomb, cathedral) and size class, each with
// an entrance and a treasure feature (tests/generator/regions/dungeon_*):
// recorded digests of three seeds each, on the test's thread and on a second
// one. A digest covers the plan string, the grid, the object layers, the
// world save and the entities the population made; a generation that draws
// from the cosmetic source fails here.
// Re-record on purpose only, with
//   for f in tests/generator/regions/dungeon_*.json; do
//     t=$(python3 -c "import json;print(json.load(open('$f'))['type'])")
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen $t $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/support/dungeon_fixture.h"
#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/resourceid.h"
#include "tq/generator/dungeongenerator.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kGolden[] = {
    {RegionType::SubRuins, "dungeon_ruins_small", 1u, 0x34286808d21edc03ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 977u, 0x25fd593773b22f48ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 4000000000u, 0xd22f6e169c58b63eull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 1u, 0x4a899d11ffa5c04full},
    {RegionType::SubRuins, "dungeon_ruins_medium", 977u, 0xcebee96be10871ccull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 4000000000u, 0x066340dcdc1c0ca0ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 1u, 0xc38f28c61eab1029ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 977u, 0xf9589278ca91cb48ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 4000000000u, 0x0891b324d464cb57ull},
    {RegionType::SubRuins, "dungeon_castle_small", 1u, 0x64dcb6b9604e0111ull},
    {RegionType::SubRuins, "dungeon_castle_small", 977u, 0xaeb05aeb31f55e16ull},
    {RegionType::SubRuins, "dungeon_castle_small", 4000000000u, 0xaa7a4232b4afee04ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 1u, 0x78e190a3f0fbfedaull},
    {RegionType::SubRuins, "dungeon_castle_medium", 977u, 0x3a74cf2d89fff47aull},
    {RegionType::SubRuins, "dungeon_castle_medium", 4000000000u, 0x59708e01a6292917ull},
    {RegionType::SubRuins, "dungeon_castle_large", 1u, 0x2180bac1ff2e3132ull},
    {RegionType::SubRuins, "dungeon_castle_large", 977u, 0x31b9496b319aa724ull},
    {RegionType::SubRuins, "dungeon_castle_large", 4000000000u, 0xa4bc5c9bfd8884caull},
    {RegionType::SubTomb, "dungeon_tomb_small", 1u, 0x206f32462bffae7aull},
    {RegionType::SubTomb, "dungeon_tomb_small", 977u, 0xdecf52ae590e717bull},
    {RegionType::SubTomb, "dungeon_tomb_small", 4000000000u, 0x34e452fa43a34dc4ull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 1u, 0x5d28d32f0343250aull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 977u, 0x2c24ef031f6173c5ull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 4000000000u, 0x5a2dfba408b36c87ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 1u, 0xb4722899d3a98465ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 977u, 0x2ea77526dab93b90ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 4000000000u, 0x0bd45f387b8ba058ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 1u, 0xf8b7d7223b84c6f3ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 977u, 0x964cc0c8e6034ac4ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 4000000000u, 0x593502c70a8a554eull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 1u, 0xbcdac385160fc4bfull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 977u, 0x6938ee1e3af0a809ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 4000000000u, 0xfb4d55a831985baeull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 1u, 0xdaeb629cee8dda4bull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 977u, 0x4a7ccba416072677ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 4000000000u, 0x2d6c99cd1cb3fc94ull},
};

using DungeonRegions = test::DefaultPackageRegions;

TEST_F(DungeonRegions, GoldenDigestsOfEveryKindAndSize) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(DungeonRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// Whether p lies in r, whose top is its highest row (y-up).
bool InsideUp(const sf::IntRect& r, sf::Vector2i p) {
  return p.x >= r.left && p.x < r.left + r.width && p.y <= r.top && p.y > r.top - r.height;
}

// What a whole generated dungeon must hold whatever its seed.
struct WholeDungeon {
  bool dungeon = false;
  int openGroups = 0;
  bool spawnInside = false;
  int doors = 0;
  int doorsOutside = 0;
};

WholeDungeon Inspect(WorldGeneratorImpl& generated) {
  WholeDungeon whole;
  auto* g = dynamic_cast<DungeonGenerator*>(&generated);
  if (g == nullptr) return whole;
  whole.dungeon = true;
  whole.openGroups = test::OpenPlanGroups(g->mPlan);
  const sf::Vector2i spawn(static_cast<int>(g->mSpawnPosition.x), static_cast<int>(g->mSpawnPosition.y));
  whole.spawnInside = InsideUp(g->mDungeonBounds, spawn);
  for (const auto& layer : g->mObjects) {
    for (const WorldObjectInfo& woi : layer) {
      const std::string name = GetResourceName(woi.type);
      if (name.rfind("wo/door", 0) != 0 && name != "wo/trap_door") continue;
      ++whole.doors;
      whole.doorsOutside += !InsideUp(g->mDungeonBounds, {woi.x, woi.y});
    }
  }
  return whole;
}

TEST_F(DungeonRegions, EveryKindAndSizeHoldsTogetherOverManySeeds) {
  // After the joins the open plan is one area, the player starts inside the
  // dungeon and every door stands in it; the same seed gives the same bytes.
  for (const char* record : {"dungeon_ruins", "dungeon_castle", "dungeon_tomb", "dungeon_cathedral"}) {
    for (const char* size : {"_small", "_medium", "_large"}) {
      const std::string name = std::string(record) + size;
      const std::string path = test::RegionRecordPath(name);
      int doors = 0;
      for (std::uint32_t seed = 100; seed < 108; ++seed) {
        SCOPED_TRACE(testing::Message() << name << " seed " << seed);
        velmora::regiongen::Request request;
        request.type = name == "dungeon_tomb" + std::string(size)        ? RegionType::SubTomb
                       : name == "dungeon_cathedral" + std::string(size) ? RegionType::SubPyreCathedral
                                                                         : RegionType::SubRuins;
        request.seed = seed;
        request.specPath = path;
        WholeDungeon whole;
        request.inspect = [&whole](WorldGeneratorImpl& g) { whole = Inspect(g); };
        const velmora::regiongen::Report first = velmora::regiongen::GenerateRegion(request);
        ASSERT_TRUE(first.generated) << first.error;
        ASSERT_TRUE(whole.dungeon);
        EXPECT_EQ(whole.openGroups, 1);
        EXPECT_TRUE(whole.spawnInside);
        EXPECT_EQ(whole.doorsOutside, 0);
        doors += whole.doors;
        if (seed == 100) {
          request.inspect = nullptr;
          EXPECT_EQ(velmora::regiongen::GenerateRegion(request).digest, first.digest);
        }
      }
      EXPECT_GT(doors, 0) << name;
    }
  }
}

}  // namespace
}  // namespace tq
