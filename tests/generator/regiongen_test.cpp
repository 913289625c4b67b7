// The region generation tool's library: refused types, the stages it times,
// its picture and the golden digests of the test-only generator (a change to
// generation that moves them must say why in its commit).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator/support/test_region_generator.h"
#include "regiongen.h"
#include "support/capture_logger.h"

namespace tq {
namespace {

using velmora::regiongen::GenerateRegion;
using velmora::regiongen::Report;
using velmora::regiongen::Request;

Request Make(RegionType type, std::uint32_t seed) {
  Request request;
  request.type = type;
  request.seed = seed;
  request.name = "The Test Meadow";
  return request;
}

TEST(RegionGenerationTool, RefusesTypesWithoutAGenerator) {
  test::LogCapture quiet;
  for (RegionType type : {RegionType::Test, RegionType::Town, static_cast<RegionType>(31)}) {
    const Report report = GenerateRegion(Make(type, 5));
    EXPECT_FALSE(report.generated);
    EXPECT_NE(report.error.find("no generator for"), std::string::npos) << report.error;
  }
}

// Types that have none by design end in the front's FATAL (in a child: FATAL
// throws once per process), reported as well.
TEST(RegionGenerationToolDeathTest, ReportsTheFrontsFatalRefusal) {
  EXPECT_EXIT(
      {
        test::LogCapture log;
        const Report report = GenerateRegion(Make(RegionType::SubRoom, 5));
        const bool logged = log.contains("No generator for region The Test Meadow");
        std::exit(!report.generated && report.error.rfind("no generator for RT_SUB_ROOM", 0) == 0 && logged ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(RegionGenerationTool, TimesEveryStageAndPicturesTheRegion) {
  test::LogCapture quiet;
  test::ScopedTestGenerators generators;
  const Report report = GenerateRegion(Make(RegionType::Test, 77));
  ASSERT_TRUE(report.generated) << report.error;
  std::vector<std::string> stages;
  for (const velmora::regiongen::Stage& stage : report.stages) {
    stages.push_back(stage.name);
    EXPECT_GE(stage.milliseconds, 0.0);
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"set-up", "generate", "shared passes", "html dump", "release", "plan"}));
  ASSERT_EQ(report.picture.width(), 256);
  ASSERT_EQ(report.picture.height(), 256);
  const std::string text = velmora::regiongen::PictureText(report.picture);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
  EXPECT_NE(text.find('r'), std::string::npos);  // the test generator's stone
}

TEST(RegionGenerationTool, GoldenDigestsOfTheTestGenerator) {
  test::LogCapture quiet;
  test::ScopedTestGenerators generators;
  struct Case {
    std::uint32_t seed;
    std::uint64_t digest;
  };
  for (const Case& c : {Case{1u, 0x0b33e285efd02fe4ull}, Case{977u, 0xed9758c08b5f1cc1ull},
                        Case{4000000000u, 0x4824e60c0af241dfull}}) {
    const Report report = GenerateRegion(Make(RegionType::Test, c.seed));
    ASSERT_TRUE(report.generated) << report.error;
    EXPECT_EQ(report.digest, c.digest) << "seed " << c.seed << ": 0x" << std::hex << report.digest;
  }
}

}  // namespace
}  // namespace tq
