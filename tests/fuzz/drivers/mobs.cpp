// Mob files (MobManager::loadMob) read through a headless core's folder
// package: every "mob" file of the built package damaged in turn. A mob that
// loads carries its own id and name, a health and a body size above 0, at
// most its four creation effects, each of a kind the game knows.

#include <cmath>
#include <filesystem>

#include <json/json.h>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/mobs/mobmanager.h"

namespace tq::fuzz {

namespace {

bool AboveZero(double value) { return std::isfinite(value) && value > 0.0; }

class MobsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    for (const std::string& path : PackageFiles("mob", ".mob")) {
      seeds.push_back({std::filesystem::path(path).filename().string(), ReadFile(path), 0, 0});
    }
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    const std::string folder = ScratchFolder() + "/data/";
    std::filesystem::create_directories(folder + "mob");
    WriteFile(folder + "package.json", R"({"mob": ["mob/fuzz"]})");
    WriteFile(folder + "mob/fuzz.mob", "{}");
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = folder;
    StartCore(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
  }

  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    WriteFile(ScratchFolder() + "/data/mob/fuzz.mob", input.bytes);
    static const ResourceID id = GetResourceID("mob/fuzz");
    MobManager manager;
    // The manager keeps a copy; the record given back is the caller's.
    const std::unique_ptr<MobInfo> info(static_cast<MobInfo*>(manager.loadMob("mob/fuzz.mob", "mob/fuzz", id)));
    if (info == nullptr) {
      if (input.bytes == input.seed->bytes) return "an undamaged mob did not load";
      return {};
    }
    if (info->id != id || info->resourceName != "mob/fuzz") return "the mob does not carry its id and name";
    if (!manager.hasMobInfo(id)) return "the mob is not in the manager's map";
    if (!AboveZero(info->health)) return "a mob of health " + std::to_string(info->health);
    if (!AboveZero(info->collisionWidth) || !AboveZero(info->collisionHeight)) return "a mob without a body size";
    if (info->onCreate.size() > kMobCreateEffects) return "more creation effects than a mob holds";
    for (const StatusEffect& effect : info->onCreate) {
      if (StatusEffectTypeName(effect.type, 1.0) == "unknown effect") return "a creation effect of an unknown kind";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeMobsDriver() { return std::make_unique<MobsDriver>(); }

}  // namespace tq::fuzz
