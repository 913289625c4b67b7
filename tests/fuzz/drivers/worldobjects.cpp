// World-object table entries (WOManager::loadInfo) read through a headless
// core's folder package: every "wo" file of the built package damaged in
// turn. An entry that loads carries its own id and name.

#include <filesystem>

#include <json/json.h>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/womanager.h"

namespace tq::fuzz {

namespace {

class WorldObjectsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    for (const std::string& path : PackageFiles("wo", ".wo")) {
      seeds.push_back({std::filesystem::path(path).filename().string(), ReadFile(path), 0, 0});
    }
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    const std::string folder = ScratchFolder() + "/data/";
    std::filesystem::create_directories(folder + "wo");
    WriteFile(folder + "package.json", R"({"wo": ["wo/fuzz"]})");
    WriteFile(folder + "wo/fuzz.wo", "{}");
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = folder;
    StartCore(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
  }

  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    WriteFile(ScratchFolder() + "/data/wo/fuzz.wo", input.bytes);
    static const ResourceID id = GetResourceID("wo/fuzz");
    WOManager manager;
    const auto* info = static_cast<const WOInfo*>(manager.loadInfo("wo/fuzz.wo", "wo/fuzz", id));
    if (info == nullptr) {
      if (input.bytes == input.seed->bytes) return "an undamaged entry did not load";
      return {};
    }
    if (info->id != id || info->resourceName != "wo/fuzz") return "the entry does not carry its id and name";
    if (manager.getInfo(id, false) != info) return "the entry is not in the manager's cache";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeWorldObjectsDriver() { return std::make_unique<WorldObjectsDriver>(); }

}  // namespace tq::fuzz
