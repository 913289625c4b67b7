#include "generator/support/golden_regions.h"

#include <sstream>
#include <thread>

#include <json/json.h>

#include "regiongen.h"
#include "tq/system/core/core.h"

namespace tq::test {

void DefaultPackageRegions::SetUp() {
  Json::Value overrides(Json::objectValue);
  overrides["data_path"] = VELMORA_DEFAULT_PACKAGE;
  start(Json::writeString(Json::StreamWriterBuilder(), overrides));
  gCore->findResourcePackage();
  gCore->loadSystems();
  gCore->loadResources();
  ASSERT_TRUE(gCore->resourcesLoaded.load()) << "build the package first (ninja)";
}

std::string RegionRecordPath(const std::string& record) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + record + ".json";
}

std::vector<std::string> CheckGoldenRegions(std::span<const GoldenRegion> regions) {
  std::vector<std::string> problems;
  for (const GoldenRegion& g : regions) {
    velmora::regiongen::Request request;
    request.type = g.type;
    request.seed = g.seed;
    if (g.record != nullptr) {
      request.specPath = RegionRecordPath(g.record);
    }
    const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
    std::ostringstream line;
    line << RegionTypeToString(g.type) << " " << g.seed << ": ";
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

std::vector<std::string> CheckGoldenRegionsOnASecondThread(std::span<const GoldenRegion> regions) {
  std::vector<std::string> problems;
  std::thread second([&problems, regions] { problems = CheckGoldenRegions(regions); });
  second.join();
  return problems;
}

}  // namespace tq::test
