// The seed regions generated as the region tool generates them, from two
// region records (tests/generator/regions/seed_*): recorded digests of three
// seeds each, on the test's thread and on a second one. A digest covers the
// grid, the object layers, the world save and the entities the population
// made; a generation that draws from the cosmetic source fails here.
// Re-record on purpose only, with
//   for f in tests/generator/regions/seed_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 6 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kSeedGolden[] = {
    {RegionType::Seed, "seed_beta", 1u, 0x4293eb272664a58full},
    {RegionType::Seed, "seed_beta", 977u, 0xa6222c616faf3df4ull},
    {RegionType::Seed, "seed_beta", 4000000000u, 0x14810ecf84c349d8ull},
    {RegionType::Seed, "seed_test", 1u, 0x860b46df91fd5229ull},
    {RegionType::Seed, "seed_test", 977u, 0x8f5332f9ef7f4ef0ull},
    {RegionType::Seed, "seed_test", 4000000000u, 0xbe2052f646d9e0c8ull},
};

using SeedRegions = test::DefaultPackageRegions;

TEST_F(SeedRegions, GoldenDigests) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kSeedGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(SeedRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kSeedGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tq
