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
#include "tq/common/data/resourceid.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kGolden[] = {
    {RegionType::SubRuins, "dungeon_ruins_small", 1u, 0xec594821b930ab11ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 977u, 0xe26b68e634158c92ull},
    {RegionType::SubRuins, "dungeon_ruins_small", 4000000000u, 0xb560fd0502823cb6ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 1u, 0xc170095790d91769ull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 977u, 0xf29c997ce695fcadull},
    {RegionType::SubRuins, "dungeon_ruins_medium", 4000000000u, 0xd94b6148b2aaecacull},
    {RegionType::SubRuins, "dungeon_ruins_large", 1u, 0x457e1eb87992e60aull},
    {RegionType::SubRuins, "dungeon_ruins_large", 977u, 0x9254e8a4caedbc63ull},
    {RegionType::SubRuins, "dungeon_ruins_large", 4000000000u, 0x1a53257eb68ff1a5ull},
    {RegionType::SubRuins, "dungeon_castle_small", 1u, 0xc9e2c8be1b456525ull},
    {RegionType::SubRuins, "dungeon_castle_small", 977u, 0x430ad58b54deb1e2ull},
    {RegionType::SubRuins, "dungeon_castle_small", 4000000000u, 0xe636ac128abca600ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 1u, 0x1b9751b03dfb72a8ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 977u, 0x369b7153eb9b0230ull},
    {RegionType::SubRuins, "dungeon_castle_medium", 4000000000u, 0xbe21318d6b3a67f0ull},
    {RegionType::SubRuins, "dungeon_castle_large", 1u, 0x99b09b5865cf13a0ull},
    {RegionType::SubRuins, "dungeon_castle_large", 977u, 0x77f80ef0149cdf28ull},
    {RegionType::SubRuins, "dungeon_castle_large", 4000000000u, 0x65feb6ba2a94e901ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 1u, 0xf061ea81ba55ae65ull},
    {RegionType::SubTomb, "dungeon_tomb_small", 977u, 0x0128dc26c4d0c84aull},
    {RegionType::SubTomb, "dungeon_tomb_small", 4000000000u, 0xe09aa281e602358dull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 1u, 0x9604e6f809ef7a8cull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 977u, 0x4be1a4b8d1c12d0cull},
    {RegionType::SubTomb, "dungeon_tomb_medium", 4000000000u, 0xc8e70c9eacff3ff9ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 1u, 0x6199a2bb8824a77cull},
    {RegionType::SubTomb, "dungeon_tomb_large", 977u, 0xc9907d2be96e1b59ull},
    {RegionType::SubTomb, "dungeon_tomb_large", 4000000000u, 0x010fac5d0e7fa3e3ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 1u, 0x17801d8240fca855ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 977u, 0x7671e26dfdbef79full},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small", 4000000000u, 0xd86f5bfde39c9076ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 1u, 0x7e7a2317a5316e86ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 977u, 0xd37217c644fae38full},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_medium", 4000000000u, 0x9f831aba617fb312ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 1u, 0x7ef0994c708bd306ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 977u, 0x4cf17950af4ca010ull},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large", 4000000000u, 0xeb1aabac4cac8a6full},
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
