// The region generation tool's library: refused types, the stages it times,
// its picture, the world save it digests and the golden digests of the
// test-only generator (a change to generation that moves them must say why
// in its commit).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/test_region_generator.h"
#include "regiongen.h"
#include "support/capture_logger.h"
#include "tq/world/world.h"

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
  for (RegionType type : {static_cast<RegionType>(30), static_cast<RegionType>(31), static_cast<RegionType>(32)}) {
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
  for (bool html : {false, true}) {
    SCOPED_TRACE(html ? "with the HTML dump" : "without the HTML dump");
    Request request = Make(RegionType::Test, 77);
    request.html = html;
    const Report report = GenerateRegion(request);
    ASSERT_TRUE(report.generated) << report.error;
    std::vector<std::string> stages;
    for (const velmora::regiongen::Stage& stage : report.stages) {
      stages.push_back(stage.name);
      EXPECT_GE(stage.milliseconds, 0.0);
    }
    std::vector<std::string> expected{"set-up", "generate", "shared passes", "world copy", "release", "plan"};
    if (html) expected.insert(expected.begin() + 4, "html dump");
    EXPECT_EQ(stages, expected);
    ASSERT_EQ(report.picture.width(), 256);
    ASSERT_EQ(report.picture.height(), 256);
    const std::string text = velmora::regiongen::PictureText(report.picture);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    EXPECT_NE(text.find('r'), std::string::npos);  // the test generator's stone
  }
}

// The world save's bytes, save time aside, are the same for the same world.
TEST(RegionGenerationTool, TheWorldSaveIsDigestedWithoutItsSaveTime) {
  AllocateWorldChunks();
  World world(3, 3);
  world.setBlock(300, 300, Block(7));
  const std::string first = velmora::regiongen::StableWorldSave(world);
  std::ostringstream raw(std::ios::binary);
  world.save(raw);
  ASSERT_EQ(first.size(), raw.str().size());
  // Only the eight bytes of the save time differ from the raw save, and they are zero.
  const std::string bytes = raw.str();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != first[i]) {
      EXPECT_GE(i, 52u);
      EXPECT_LT(i, 60u);
      ++differing;
    }
  }
  EXPECT_GT(differing, 0u);
  EXPECT_EQ(first.substr(52, 8), std::string(8, '\0'));
  world.setBlock(301, 300, Block(7));
  EXPECT_NE(velmora::regiongen::StableWorldSave(world), first);
  FreeWorldChunks();
}

TEST(RegionGenerationTool, GoldenDigestsOfTheTestGenerator) {
  test::LogCapture quiet;
  test::ScopedTestGenerators generators;
  struct Case {
    std::uint32_t seed;
    std::uint64_t digest;
  };
  for (const Case& c : {Case{1u, 0xc6987d98c190e5feull}, Case{977u, 0x82382e3045510254ull},
                        Case{4000000000u, 0x0ca2808fcd283936ull}}) {
    const Report report = GenerateRegion(Make(RegionType::Test, c.seed));
    ASSERT_TRUE(report.generated) << report.error;
    EXPECT_EQ(report.digest, c.digest) << "seed " << c.seed << ": 0x" << std::hex << report.digest;
  }
}

}  // namespace
}  // namespace tq
