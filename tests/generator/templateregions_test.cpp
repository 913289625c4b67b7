// The template-built region types generated as the region tool generates
// them, from their representative region records (tests/generator/regions/)
// over the built default package: recorded digests of three seeds per type,
// on the test's thread and on a second one. A digest covers the plan string,
// the block grid, the four object layers and the world save, so a seed that
// gives other bytes, or a generation that draws from the cosmetic source
// (the front then answers false), shows here. Re-record on purpose only, with
//   for s in archive castle beach empty cave_custom surface_custom connector_hive; do
//     f=tests/generator/regions/$s.json; t=$(python3 -c "import json;print(json.load(open('$f'))['type'])")
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen $t $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <json/json.h>

#include "regiongen.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/system/core.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

struct Golden {
  const char* record;
  RegionType type;
  std::uint32_t seed;
  std::uint64_t digest;
};
const Golden kGolden[] = {
    {"archive", RegionType::SubPyreArchive, 1u, 0xbd93a81a282a2beeull},
    {"archive", RegionType::SubPyreArchive, 977u, 0xffaf73876e4cb85aull},
    {"archive", RegionType::SubPyreArchive, 4000000000u, 0xd63450c0b08e55fcull},
    {"castle", RegionType::SubCastle, 1u, 0x034c448b12e96f9full},
    {"castle", RegionType::SubCastle, 977u, 0xd2ecbee5f0565432ull},
    {"castle", RegionType::SubCastle, 4000000000u, 0x3428598cd425e715ull},
    {"beach", RegionType::Beach, 1u, 0xe3a5c720bfc2d97full},
    {"beach", RegionType::Beach, 977u, 0x514742de82f9397full},
    {"beach", RegionType::Beach, 4000000000u, 0x7ea3df9d0c907f1full},
    {"empty", RegionType::FreebuildEmpty, 1u, 0x4f38abde7130a7e2ull},
    {"empty", RegionType::FreebuildEmpty, 977u, 0xd383929ca8c25e9aull},
    {"empty", RegionType::FreebuildEmpty, 4000000000u, 0xbd89cbc028bfbf0eull},
    {"cave_custom", RegionType::SubCaveCustom, 1u, 0x4ac3dcb985049a10ull},
    {"cave_custom", RegionType::SubCaveCustom, 977u, 0x335a450fd374801full},
    {"cave_custom", RegionType::SubCaveCustom, 4000000000u, 0x92c22031e85c9e4full},
    {"surface_custom", RegionType::SubSurfaceCustom, 1u, 0xd1ac05a9639b0a9bull},
    {"surface_custom", RegionType::SubSurfaceCustom, 977u, 0xdfde65d75f410a54ull},
    {"surface_custom", RegionType::SubSurfaceCustom, 4000000000u, 0xcb59868342e266dbull},
    {"connector_hive", RegionType::ConnectorHive, 1u, 0x187e49195b27525dull},
    {"connector_hive", RegionType::ConnectorHive, 977u, 0xb3366eff831b5ab9ull},
    {"connector_hive", RegionType::ConnectorHive, 4000000000u, 0x3b5e93175390185dull},
};

class TemplateRegions : public test::CoreTest {
 protected:
  void SetUp() override {
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = VELMORA_DEFAULT_PACKAGE;
    start(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
    ASSERT_TRUE(gCore->resourcesLoaded.load()) << "build the package first (ninja)";
  }

  // Every row of the table that did not give its digest, generated as the
  // tool generates it.
  static std::vector<std::string> Run() {
    std::vector<std::string> problems;
    for (const Golden& g : kGolden) {
      velmora::regiongen::Request request;
      request.specPath = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + g.record + ".json";
      request.type = g.type;
      request.seed = g.seed;
      const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
      std::ostringstream line;
      line << g.record << " " << g.seed << ": ";
      if (!report.generated) {
        line << "not generated " << report.error;
        problems.push_back(line.str());
      } else if (report.digest != g.digest) {
        line << "0x" << std::hex << report.digest;
        problems.push_back(line.str());
      }
    }
    return problems;
  }

  test::LogCapture quiet;
};

TEST_F(TemplateRegions, GoldenDigestsOfEveryType) {
  const std::vector<std::string> problems = Run();
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(TemplateRegions, GoldenDigestsOnASecondThread) {
  std::vector<std::string> problems;
  std::thread second([&problems] { problems = Run(); });
  second.join();
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tq
