#include "system/support/package_fixture.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/zipfile.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"

namespace tq::test {

TestPackage& TestPackage::add(const std::string& type, const std::string& name, const std::string& content) {
  auto it = mLists.begin();
  while (it != mLists.end() && it->first != type) ++it;
  if (it == mLists.end()) it = mLists.insert(mLists.end(), {type, {}});
  it->second.push_back(name);
  mFiles[name + "." + type] = content;
  return *this;
}

TestPackage& TestPackage::file(const std::string& path, const std::string& content) {
  mFiles[path] = content;
  return *this;
}

TestPackage& TestPackage::packageJson(const std::string& text) {
  mPackageJson = text;
  return *this;
}

TestPackage& TestPackage::withCoreFiles() {
  if (mFiles.count("all_sprites.bin") == 0) {
    std::string sprites;
    WriteSpriteDatabase(SpriteDbFile(), sprites);
    file("all_sprites.bin", sprites);
  }
  if (mFiles.count("plants-yaml.json") == 0) add("json", "plants-yaml", R"({"data": []})");
  if (mFiles.count("blocks.json") == 0) add("json", "blocks", R"j({"sprite_sheet": "(texture/blocks, png)"})j");
  return *this;
}

std::string TestPackage::packageText() const {
  if (!mPackageJson.empty()) return mPackageJson;
  Json::Value root(Json::objectValue);
  for (const auto& [type, names] : mLists) {
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) list.append(name);
    root[type] = list;
  }
  return Json::writeString(Json::StreamWriterBuilder(), root);
}

std::string TestPackage::writeFolder(const std::filesystem::path& root, const std::string& folder) const {
  const std::filesystem::path base = root / folder;
  std::filesystem::create_directories(base);
  WriteFileBytes(base / "package.json", packageText());
  for (const auto& [path, content] : mFiles) {
    const std::filesystem::path target = base / path;
    std::filesystem::create_directories(target.parent_path());
    WriteFileBytes(target, content);
  }
  return base.string() + "/";
}

std::string TestPackage::writeArchive(const std::filesystem::path& root, const std::string& file) const {
  std::vector<std::pair<std::string, std::string>> entries;  // name, content
  entries.emplace_back("data/package.json", packageText());
  for (const auto& [path, content] : mFiles) entries.emplace_back("data/" + path, content);
  std::vector<ZipEntryRef> refs;
  for (const auto& [name, content] : entries) refs.emplace_back(&content, &name);
  const std::string zipName = (root / file).string();
  EXPECT_TRUE(WriteSaveZip(refs, zipName));
  return zipName;
}

CoreSystem& ResourceCoreTest::startWithPackage(const TestPackage& package, bool archive, bool loadSystems) {
  const std::string path = archive ? package.writeArchive(folder.path()) : package.writeFolder(folder.path());
  Json::Value overrides(Json::objectValue);
  overrides["data_path"] = path;
  CoreSystem& core = start(Json::writeString(Json::StreamWriterBuilder(), overrides));
  core.findResourcePackage();
  if (loadSystems) core.loadSystems();
  return core;
}

CoreSystem& ResourceCoreTest::pass(TestPackage package) {
  package.withCoreFiles();
  CoreSystem& core = startWithPackage(package);
  LogCapture log;
  core.loadResources();
  passLog = log.lines();
  EXPECT_TRUE(core.resourcesLoaded.load());
  return core;
}

int ResourceCoreTest::logged(const std::string& text) const {
  int n = 0;
  for (const std::string& line : passLog) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace tq::test
