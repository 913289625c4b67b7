// The volcano generated as the region tool generates it, from planned
// region records (tests/generator/regions/volcano_*): one with doors at the
// left and centre signs, one at the centre and right signs, one with ore
// features and a checkpoint. Recorded digests of three seeds each, on the
// test's thread and on a second one; a generation that draws from the
// cosmetic source fails here.
// Re-record on purpose only (the package's templates and plants change
// them), with
//   for f in volcano_doors_left volcano_doors_right volcano_ores; do
//     for n in 1 977 4000000000; do
//       build/tools/velmora_regiongen 7 $n --spec tests/generator/regions/$f.json --print /dev/null | sed -n "s/^digest *//p"
//     done
//   done

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kVolcanoGolden[] = {
    {RegionType::Ember, "volcano_doors_left", 1u, 0xa813516a416590e7ull},
    {RegionType::Ember, "volcano_doors_left", 977u, 0x4cd5049e672e7356ull},
    {RegionType::Ember, "volcano_doors_left", 4000000000u, 0x03c6ea4a3aa1059bull},
    {RegionType::Ember, "volcano_doors_right", 1u, 0x103bd4877e5636b9ull},
    {RegionType::Ember, "volcano_doors_right", 977u, 0x4e3a3605884ec57dull},
    {RegionType::Ember, "volcano_doors_right", 4000000000u, 0x073039e0302d39afull},
    {RegionType::Ember, "volcano_ores", 1u, 0xcd7be2ec3b25e6a5ull},
    {RegionType::Ember, "volcano_ores", 977u, 0xdd64cca282917dc2ull},
    {RegionType::Ember, "volcano_ores", 4000000000u, 0x2c0076ca993e9d62ull},
};

using VolcanoRegions = test::DefaultPackageRegions;

TEST_F(VolcanoRegions, GoldenDigestsOfThePlannedRecords) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kVolcanoGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(VolcanoRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kVolcanoGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tq
