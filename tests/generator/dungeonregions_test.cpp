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
    {RegionType::SubRuins, "dungeon_ruins_small", 1u, 0x07406bd69cd04223ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 977u, 0xf597ce05adb113d2ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 4000000000u, 0x955cfaa366d66e69ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 1u, 0x9707384e347f2318ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 977u, 0xd41ce70924c37522ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 4000000000u, 0x14fde138d3b4dc2eull},
    {RegionType::SubRuins, "dungeon_ruins_large", 1u, 0x9d23660d9fb3adacull},
    {RegionType::SubRuins, "dungeon_ruins_large", 977u, 0x5bf0928b10696497ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 4000000000u, 0x1ebefc4abebc3b35ull},
    {RegionType::SubRuins, "dungeon_castle_small", 1u, 0xfe7ad0615df6da2bull},
    {RegionType::SubRuins, "dungeon_castle_small", 977u, 0x1f9de8605b720aeeull},
    {RegionType::SubRuins, "dungeon_castle_small", 4000000000u, 0x1c739fa63fb5e55full},
    {RegionType::SubRuins, "dungeon_castle_medium", 1u, 0x3f31c99a99262320ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 977u, 0x9c578092ce79098eull},
    {RegionType::SubRuins, "dungeon_castle_medium", 4000000000u, 0xf3e49e732bd71de3ull},
    {RegionType::SubRuins, "dungeon_castle_large", 1u, 0x977184bc8ef46d6aull},
    {RegionType::SubRuins, "dungeon_castle_large", 977u, 0x1f7ef47783341ae7ull},
    {RegionType::SubRuins, "dungeon_castle_large", 4000000000u, 0xb5f718e0e3f24560ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 1u, 0xdf0077800cdf77d1ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 977u, 0x005e9b912ded7741ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 4000000000u, 0xaae2157f5fa90dd5ull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 1u, 0x5bb1afeaa90c899aull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 977u, 0x3a3046de015ebfbfull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 4000000000u, 0x4895999ef5429d89ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 1u, 0x2033e06d00b6976bull},
    {RegionType::SubTomb, "dungeon_tomb_large", 977u, 0x2d3d5832781d275aull},
    {RegionType::SubTomb, "dungeon_tomb_large", 4000000000u, 0x6e02babfe167be2eull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 1u, 0x2039e9779ebde4c2ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 977u, 0x79ad910318ab5185ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 4000000000u, 0x2fa7a6200eb4f5ecull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 1u, 0x347fda1d5d427a0eull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 977u, 0xa0bbef4743fe81fcull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 4000000000u, 0x65bd6d8730bc6cc8ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 1u, 0xa5ab7f55b630b3d6ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 977u, 0xb62a5ace4ded5036ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 4000000000u, 0xae05d2efd98bd8d8ull},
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
