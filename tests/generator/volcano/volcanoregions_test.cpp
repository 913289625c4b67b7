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
    {RegionType::Ember, "volcano_doors_left", 1u, 0x3a0e1e14ae2730f8ull},
    {RegionType::Ember, "volcano_doors_left", 977u, 0x59657fcb8d2546ddull},
    {RegionType::Ember, "volcano_doors_left", 4000000000u, 0xb25a12379caf68e3ull},
    {RegionType::Ember, "volcano_doors_right", 1u, 0x2955b551dbbe0162ull},
    {RegionType::Ember, "volcano_doors_right", 977u, 0x0ac5eb086dc08cdeull},
    {RegionType::Ember, "volcano_doors_right", 4000000000u, 0x3ec2de5427a0a4dbull},
    {RegionType::Ember, "volcano_ores", 1u, 0xda9cd0bbb34132b0ull},
    {RegionType::Ember, "volcano_ores", 977u, 0x4db638d658e396ecull},
    {RegionType::Ember, "volcano_ores", 4000000000u, 0xafebd03cefe6d464ull},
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
