#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TempFolder;
using test::TestPackage;

using Row = std::tuple<std::string, std::string, std::string, unsigned, int>;

std::vector<Row> Rows(const ResourcePackage& package) {
  std::vector<Row> rows;
  for (const auto& r : package.resources()) rows.emplace_back(r.path, r.name, r.type, r.id.value, r.typeId);
  return rows;
}

// Bytes a text-mode read would change.
const std::string kBinary = std::string("a\r\nb\0c\x1a", 7);

TestPackage Sample() {
  TestPackage p;
  p.add("wo", "wo/egg", R"({"name": "egg"})")
      .add("wo", "wo/chest", "{}")
      .add("json", "plants-yaml", "{}")
      .add("json", "shared", "{}")
      .add("png", "shared", kBinary)
      .add("png", "a/b", kBinary)
      .file("all_sprites.bin", kBinary);
  // wo/egg listed twice: registered once.
  p.packageJson(R"({"wo": ["wo/egg", "wo/chest", "wo/egg"], "json": ["plants-yaml", "shared"],
                    "png": ["shared", "a/b"]})");
  return p;
}

TEST(ResourcePackageTest, FolderAndArchiveGiveTheSameResourcesInPackageOrder) {
  TempFolder folder;
  const TestPackage sample = Sample();
  ResourcePackage dir;
  ResourcePackage zip;
  ASSERT_TRUE(dir.open(sample.writeFolder(folder.path())));
  ASSERT_TRUE(zip.open(sample.writeArchive(folder.path())));
  EXPECT_TRUE(dir.isDirectory());
  EXPECT_FALSE(zip.isDirectory());

  const int json = static_cast<int>(GetResourceTypeID("json"));
  const int png = static_cast<int>(GetResourceTypeID("png"));
  const int wo = static_cast<int>(GetResourceTypeID("wo"));
  const unsigned shared = GetResourceID("shared").value;
  const std::vector<Row> expected = {
      {"plants-yaml.json", "plants-yaml", "json", GetResourceID("plants-yaml").value, json},
      {"shared.json", "shared", "json", shared, json},
      {"shared.png", "shared", "png", shared, png},
      {"a/b.png", "a/b", "png", GetResourceID("a/b").value, png},
      {"wo/egg.wo", "wo/egg", "wo", GetResourceID("wo/egg").value, wo},
      {"wo/chest.wo", "wo/chest", "wo", GetResourceID("wo/chest").value, wo},
  };
  EXPECT_EQ(Rows(dir), expected);
  EXPECT_EQ(Rows(zip), expected);

  // Files are read byte for byte, from subfolders too.
  for (ResourcePackage* package : {&dir, &zip}) {
    std::string bytes = "old";
    EXPECT_TRUE(package->readFile("a/b.png", bytes));
    EXPECT_EQ(bytes, kBinary);
    EXPECT_TRUE(package->readFile("all_sprites.bin", bytes));
    EXPECT_EQ(bytes, kBinary);
    EXPECT_TRUE(package->hasFile("wo/egg.wo"));
    EXPECT_FALSE(package->hasFile("wo/egg"));
    EXPECT_FALSE(package->hasFile("wo"));  // a folder is no file
  }
}

TEST(ResourcePackageTest, EmptyPackageAndMissingPath) {
  TempFolder folder;
  ResourcePackage empty;
  EXPECT_TRUE(empty.open(TestPackage().packageJson("{}").writeFolder(folder.path())));
  EXPECT_TRUE(empty.resources().empty());

  LogCapture log;
  ResourcePackage missing;
  const std::string path = folder.file("nowhere.dat");
  EXPECT_FALSE(missing.open(path));
  EXPECT_TRUE(log.contains("Couldn't locate package " + path));
  EXPECT_TRUE(missing.resources().empty());
}

TEST(ResourcePackageTest, ArchiveOpensOnDemandAndClosesWhenAsked) {
  TempFolder folder;
  ResourcePackage zip;
  ASSERT_TRUE(zip.open(Sample().writeArchive(folder.path())));
  zip.closeArchive();
  EXPECT_FALSE(zip.isArchiveOpen());
  LogCapture log;
  std::string bytes;
  EXPECT_TRUE(zip.readFile("wo/egg.wo", bytes));
  EXPECT_TRUE(zip.isArchiveOpen());
  EXPECT_TRUE(zip.readFile("wo/chest.wo", bytes));
  EXPECT_EQ(log.count("Opened: "), 1);
}

TEST(ResourcePackageTest, MissingFileInAFolderIsFalseSilently) {
  TempFolder folder;
  ResourcePackage dir;
  ASSERT_TRUE(dir.open(Sample().writeFolder(folder.path())));
  LogCapture log;
  std::string bytes;
  EXPECT_FALSE(dir.readFile("missing.json", bytes));
  EXPECT_FALSE(dir.readFile("wo", bytes));  // a folder reads as nothing
  EXPECT_TRUE(log.lines().empty());
}

TEST(ResourcePackageDeathTest, MissingFileInAnArchiveIsFatal) {
  TempFolder folder;
  ResourcePackage zip;
  ASSERT_TRUE(zip.open(Sample().writeArchive(folder.path())));
  std::string bytes;
  EXPECT_DEATH(test::DiesByFatal([&] { zip.readFile("missing.json", bytes); }), "Check failed: \\(success\\): Couldn't read file data/missing.json");
}

TEST(ResourcePackageDeathTest, BrokenPackagesAreFatal) {
  struct Case {
    std::string packageJson;
    bool writeListFile;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", false, "Check failed: \\(hasFile\\(packageJson\\)\\): Could not locate package.json in "},
      {"{\"wo\": [", true, "Check failed: \\(success\\): Error loading resource package "},
      {"[1, 2]", true, "Check failed: \\(success\\): Error loading resource package "},
      {R"({"wo": "wo/egg"})", true, "package.json should just contain lists \\(wo isn't a list\\)"},
      {R"({"wo": ["wo/egg", 3]})", true, "Found invalid entry in wo list"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "data");
    if (c.writeListFile) test::WriteFileBytes(folder / "data" / "package.json", c.packageJson);
    ResourcePackage package;
    EXPECT_DEATH(test::DiesByFatal([&] { package.open(folder.file("data")); }), c.message) << c.packageJson;
  }
}

TEST(ResourcePackageTest, SameNameTwiceInATypeIsSilentDifferentNameWithTheSameIdIsFatal) {
  ResourcePackage package;
  const ResourcePackage::Resource first{"wo/egg.wo", "wo/egg", "wo", GetResourceID("wo/egg"), 7};
  {
    LogCapture log;
    package.addResource(first);
    package.addResource(first);
    EXPECT_EQ(package.resources().size(), 1u);
    EXPECT_TRUE(log.lines().empty());
  }

  ResourcePackage::Resource colliding = first;
  colliding.path = "wo/other.wo";
  colliding.name = "wo/other";
  EXPECT_DEATH(test::DiesByFatal([&] { package.addResource(colliding); }),
               "Check failed: \\(it->second == res.path\\): FATAL! String hash collision in package \\(between "
               "wo/egg.wo and wo/other.wo\\)");
  // The same id under another type is a resource of its own.
  ResourcePackage::Resource otherType = first;
  otherType.typeId = 8;
  package.addResource(otherType);
  EXPECT_EQ(package.resources().size(), 2u);
}

}  // namespace
}  // namespace tq
