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
    {RegionType::SubRuins, "dungeon_ruins_small", 1u, 0x039e3602bf471fcdull},
    {RegionType::SubRuins, "dungeon_ruins_small", 977u, 0xcba224b4f1db456cull},
    {RegionType::SubRuins, "dungeon_ruins_small", 4000000000u, 0x7d5c86022e99d709ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 1u, 0xcec38be47348232aull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 977u, 0x8d15963c6af639dcull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 4000000000u, 0x34982ef6bf402216ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 1u, 0x15337561d975704cull},
    {RegionType::SubRuins, "dungeon_ruins_large", 977u, 0x5bbfdcc2b3c45ecfull},
    {RegionType::SubRuins, "dungeon_ruins_large", 4000000000u, 0xae3e89bbe67d8811ull},
    {RegionType::SubRuins, "dungeon_castle_small", 1u, 0x9a3d2ebce19f4b87ull},
    {RegionType::SubRuins, "dungeon_castle_small", 977u, 0x927d0dba46755e26ull},
    {RegionType::SubRuins, "dungeon_castle_small", 4000000000u, 0xffe45d969308fd7bull},
    {RegionType::SubRuins, "dungeon_castle_medium", 1u, 0x4ef260b3bdb477f8ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 977u, 0x3cb5bf09c07b302eull},
    {RegionType::SubRuins, "dungeon_castle_medium", 4000000000u, 0x78a2fddbe405964full},
    {RegionType::SubRuins, "dungeon_castle_large", 1u, 0x4012e6a9966a31daull},
    {RegionType::SubRuins, "dungeon_castle_large", 977u, 0x5ba381b680b7f9e7ull},
    {RegionType::SubRuins, "dungeon_castle_large", 4000000000u, 0x20aee18556bd54d2ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 1u, 0xf7aca9b8f8f89673ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 977u, 0xc50660408b7f5ddfull},
    {RegionType::SubTomb, "dungeon_tomb_small", 4000000000u, 0x61a7369e1a57f611ull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 1u, 0x6c8058b9c978c67cull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 977u, 0x78fb61448d942019ull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 4000000000u, 0x9273ddcb008bde5dull},
    {RegionType::SubTomb, "dungeon_tomb_large", 1u, 0xf7f5565d68b1ce31ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 977u, 0xcf12f60731a32c66ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 4000000000u, 0xcab97171a175c084ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 1u, 0xdd17b9969649a1c8ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 977u, 0x61c537bc49b7b9a5ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 4000000000u, 0x700a278dbd2cca46ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 1u, 0x9675bb7b8bc7aa14ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 977u, 0x558f4309265fcd04ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 4000000000u, 0x6737c8179cb4ad4eull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 1u, 0x1b55e4a83003b142ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 977u, 0xb7e057b3687cb5f4ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 4000000000u, 0x9b1a744dc981d504ull},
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
