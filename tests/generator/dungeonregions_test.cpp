// The dungeons generated as the region tool generates them, from a region
// record per kind (ruins, castle, tomb, cathedral) and size class, each with
// an entrance and a treasure feature (tests/generator/regions/dungeon_*):
// recorded digests of three seeds each, on the test's thread and on a second
// one. A digest covers the plan string, the grid, the object layers and the
// world save; a generation that draws from the cosmetic source fails here.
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
    {RegionType::SubRuins, "dungeon_ruins_small", 1u, 0x1cb2636cc9fb07d3ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 977u, 0xde4329d78db32775ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 4000000000u, 0x4ce0f75dc1a6330eull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 1u, 0xf29c2730ec1b72a5ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 977u, 0xf2ab89468a85c731ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 4000000000u, 0x4a8556cc7c4b75a5ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 1u, 0xf96aa740b572f34full},
    {RegionType::SubRuins, "dungeon_ruins_large", 977u, 0x949c0f20c055e0dcull},
    {RegionType::SubRuins, "dungeon_ruins_large", 4000000000u, 0x14e8da1c05c3de37ull},
    {RegionType::SubRuins, "dungeon_castle_small", 1u, 0xf4f4d51adfa6030bull},
    {RegionType::SubRuins, "dungeon_castle_small", 977u, 0x883eb3c134991d92ull},
    {RegionType::SubRuins, "dungeon_castle_small", 4000000000u, 0x61c90b69244f7bfeull},
    {RegionType::SubRuins, "dungeon_castle_medium", 1u, 0x8caed2fcd7e798a3ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 977u, 0x615e8acbb9ba2e5full},
    {RegionType::SubRuins, "dungeon_castle_medium", 4000000000u, 0x4bc48c1b1e6778fbull},
    {RegionType::SubRuins, "dungeon_castle_large", 1u, 0x6ed47a046d15e94full},
    {RegionType::SubRuins, "dungeon_castle_large", 977u, 0x3d97daaf03dce428ull},
    {RegionType::SubRuins, "dungeon_castle_large", 4000000000u, 0x44d30338b750dc90ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 1u, 0x034e88f52d012657ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 977u, 0x8438661c8c191ad5ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 4000000000u, 0x40ef0ba614e0462dull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 1u, 0x19a34ca8692d40efull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 977u, 0x3179a3525b9fab6aull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 4000000000u, 0x0ae14e08def73dd8ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 1u, 0x604ee40be5cf7388ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 977u, 0xee28907d06cba30aull},
    {RegionType::SubTomb, "dungeon_tomb_large", 4000000000u, 0x80043802f861ca83ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 1u, 0x8a901d94456fbc9aull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 977u, 0xe4f92cc5b1480335ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 4000000000u, 0x1e55bf735cb3b38bull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 1u, 0x452114fd050e3b09ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 977u, 0x6f571d54961d7175ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 4000000000u, 0x10d39466a023af10ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 1u, 0xe00ee00c2c1bbd11ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 977u, 0x0e308a9087f1ec9dull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 4000000000u, 0xb7a77fc304c8b6a8ull},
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
