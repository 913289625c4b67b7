// The towns generated as the region tool generates them, from region
// records of planned games (tests/generator/regions/town_*: themes 34 and 37,
// a tunnel door in themes 33 and 35, a flood in theme 36, and a theme-35 town
// whose first planned house asks for the church-or-coven kind): recorded
// digests of three seeds each, on the test's thread and on a second one.
// Every planned town names its checkpoints. A generation that draws from the
// cosmetic source fails here.
// Re-record on purpose only, with
//   for f in tests/generator/regions/town_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 3 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/town/towngenerator.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kTownGolden[] = {
    {RegionType::Town, "town_theme34", 1u, 0x21fd591cdad38931ull},
    {RegionType::Town, "town_theme34", 977u, 0x2969aea680a17c5eull},
    {RegionType::Town, "town_theme34", 4000000000u, 0x2861dd1dc690d8e1ull},
    {RegionType::Town, "town_theme37", 1u, 0x4a79441302e2034eull},
    {RegionType::Town, "town_theme37", 977u, 0x6fc9c2dd6cacc5b1ull},
    {RegionType::Town, "town_theme37", 4000000000u, 0x16e223e8abf7a548ull},
    {RegionType::Town, "town_theme35_tunnel", 1u, 0xf3a73d7c24a410aull},
    {RegionType::Town, "town_theme35_tunnel", 977u, 0xc59e1161b7db61b8ull},
    {RegionType::Town, "town_theme35_tunnel", 4000000000u, 0xec4e8966f50abcfbull},
    {RegionType::Town, "town_tunnel", 1u, 0x97aab9a4d31ea3c1ull},
    {RegionType::Town, "town_tunnel", 977u, 0x866d30574ef7b1e8ull},
    {RegionType::Town, "town_tunnel", 4000000000u, 0xab398e890f735129ull},
    {RegionType::Town, "town_flooded", 1u, 0x851d981c5d738116ull},
    {RegionType::Town, "town_flooded", 977u, 0xe3dab4dd45fc6719ull},
    {RegionType::Town, "town_flooded", 4000000000u, 0x96b8cdfbe2be706eull},
    {RegionType::Town, "town_coven", 1u, 0x9c663d996ca1ca0eull},
    {RegionType::Town, "town_coven", 977u, 0xb5892b6ba7930ca5ull},
    {RegionType::Town, "town_coven", 4000000000u, 0x90107c938ff0f02dull},
};

using TownRegions = test::DefaultPackageRegions;

TEST_F(TownRegions, GoldenDigestsOfTheRecords) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kTownGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(TownRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kTownGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// What a whole generated town holds whatever its seed: its ground row, at
// least one house with townsfolk, both named checkpoints, and a tunnel
// entrance below the ground exactly when a tunnel door is planned.
TEST_F(TownRegions, EveryTownHasHousesFolkCheckpointsAndItsTunnelOverManySeeds) {
  struct Record {
    const char* name;
    bool tunnel;
  };
  for (const Record record : {Record{"town_theme37", false}, Record{"town_tunnel", true}, Record{"town_flooded", false},
                              Record{"town_theme35_tunnel", true}}) {
    for (std::uint32_t seed = 100; seed < 106; ++seed) {
      SCOPED_TRACE(testing::Message() << record.name << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = RegionType::Town;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record.name);
      bool town = false;
      int houses = 0;
      std::size_t folk = 0;
      std::vector<std::string> checkpoints;
      sf::Vector2i entrance;
      int ground = 0;
      request.inspect = [&](WorldGeneratorImpl& generated) {
        auto* g = dynamic_cast<TownGenerator*>(&generated);
        if (g == nullptr) return;
        town = true;
        for (const SerialisedFeature& f : g->mFeatures) houses += f.kind == 1;
        folk = g->mNpcs.size();
        for (const RegionCheckPoint& c : g->region().checkpoints) checkpoints.emplace_back(c.checkpointName);
        entrance = g->mPlan.tunnelEntrance;
        ground = g->mPlan.groundLevel;
      };
      const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(report.generated) << report.error;
      ASSERT_TRUE(town);
      EXPECT_EQ(ground, 32);
      EXPECT_GE(houses, 1);
      EXPECT_GE(folk, 1u);
      ASSERT_EQ(checkpoints.size(), 2u);
      EXPECT_EQ(checkpoints[0].rfind("Western ", 0), 0u);
      EXPECT_EQ(checkpoints[1].rfind("Eastern ", 0), 0u);
      if (record.tunnel) {
        EXPECT_NE(entrance, sf::Vector2i(0, 0));
        EXPECT_LT(entrance.y, ground);
      } else {
        EXPECT_EQ(entrance, sf::Vector2i(0, 0));
      }
    }
  }
}

// The coven record's first planned house is of the church-or-coven kind:
// over a few seeds the coven stands, and asks for its six spawns.
TEST_F(TownRegions, TheCovenStandsInSomeSeedsAndAsksForItsSpawns) {
  int covens = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    velmora::regiongen::Request request;
    request.type = RegionType::Town;
    request.seed = seed;
    request.specPath = test::RegionRecordPath("town_coven");
    request.inspect = [&covens](WorldGeneratorImpl& generated) {
      const ResourceID coven = GetResourceID("template/town/house_coven");
      for (const SerialisedFeature& f : generated.mFeatures) {
        if (f.kind != 1 || f.templateId != coven) continue;
        ++covens;
        EXPECT_EQ(generated.getFeatureSpawnRequests(f, sf::IntRect(0, 16, 16, 16)).size(), 6u);
      }
    };
    const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
    ASSERT_TRUE(report.generated) << report.error;
  }
  EXPECT_GE(covens, 1);
}

}  // namespace
}  // namespace tq
