// package.json (ResourcePackage::open), in a folder package and in an
// archive package. A package that opens lists each resource once per type,
// with the file name and ids its entry gives.

#include <filesystem>
#include <set>
#include <utility>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/zipfile.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq::fuzz {

namespace {

constexpr const char* kSmallPackage = R"({"json": ["blocks", "plants-yaml"], "wo": ["wo/egg", "wo/door"],
  "block": ["block/dirt", "block/dirt", "block/stone"], "bin": ["all_sprites"], "empty": []})";

class PackageDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 120; }

  std::vector<Seed> seeds() override {
    const std::string built = ReadFile(PackageFolder() + "package.json");
    return {{"built package.json (folder)", built, 0, 0},
            {"built package.json (archive)", built, 0, 1},
            {"small package.json (folder)", kSmallPackage, 0, 0}};
  }

  std::string run(const Input& input) override {
    namespace fs = std::filesystem;
    std::string path;
    if (input.seed->tag == 1) {
      path = ScratchFolder() + "/data.dat";
      std::error_code ec;
      fs::remove(path, ec);
      const std::string entry = "data/package.json";
      if (!WriteSaveZip({{&input.bytes, &entry}}, path)) return "the archive could not be written";
    } else {
      path = ScratchFolder() + "/data/";
      fs::create_directories(path);
      WriteFile(path + "package.json", input.bytes);
    }
    ResourcePackage package;
    if (!package.open(path)) return {};
    std::set<std::pair<std::uint64_t, int>> seen;
    for (const ResourcePackage::Resource& r : package.resources()) {
      if (r.path != r.name + "." + r.type) return "resource " + r.name + " has the path " + r.path;
      if (r.id != GetResourceID(r.name)) return "resource " + r.name + " has another name's id";
      if (r.typeId != static_cast<int>(GetResourceTypeID(r.type.c_str()))) return "resource " + r.name + ": wrong type id";
      if (!seen.insert({static_cast<std::uint64_t>(r.id.value), r.typeId}).second) {
        return "resource " + r.name + " is listed twice under " + r.type;
      }
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakePackageDriver() { return std::make_unique<PackageDriver>(); }

}  // namespace tq::fuzz
