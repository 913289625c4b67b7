// The packager: the listing written as package.json and the archive, both
// read back through the game's own resource package.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packager/packager.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/zipfile.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq::tools {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

class PackagerTest : public ::testing::Test {
 protected:
  PackagerTest() {
    auto put = [this](const std::filesystem::path& name, const std::string& bytes) {
      std::filesystem::create_directories((folder / "data" / name).parent_path());
      WriteFileBytes(folder / "data" / name, bytes);
    };
    put(std::filesystem::path("wo") / "egg.wo", R"({"name": "egg"})");
    put(std::filesystem::path("wo") / "chest.wo", "{}");
    put("plants-yaml.json", R"({"data": []})");
    put("all_sprites.bin", std::string("\0\0\0\0", 4));
    put(std::filesystem::path("png") / "loading" / "a.png", "not really a picture");
    put(std::filesystem::path("font") / "sans.ttf", "font bytes");
    put(std::filesystem::path("font") / "sans-licence.txt", "licence");
    put("README", "no extension");
    put(".hidden.json", "{}");
    put("package.json", "{\"stale\": []}");
  }
  std::string data() const { return (folder / "data").string(); }

  TempFolder folder;
};

TEST_F(PackagerTest, ListsResourceFilesByTypeAndLeavesTheRestUnlisted) {
  std::vector<std::string> unlisted;
  const PackageListing listing = ListPackageFolder(data(), &unlisted);
  const PackageListing expected = {
      {"bin", {"all_sprites"}},
      {"json", {"plants-yaml"}},
      {"png", {"png/loading/a"}},
      {"ttf", {"font/sans"}},
      {"wo", {"wo/chest", "wo/egg"}},
  };
  EXPECT_EQ(listing, expected);
  EXPECT_EQ(unlisted, (std::vector<std::string>{"README", "font/sans-licence.txt"}));
}

TEST_F(PackagerTest, TheFolderAndTheArchiveOpenAsTheSamePackage) {
  const std::string zip = (folder / "data.dat").string();
  std::string error;
  ASSERT_TRUE(BuildPackage(data(), zip, error)) << error;

  test::LogCapture log;
  ResourcePackage fromFolder;
  ASSERT_TRUE(fromFolder.open(data() + "/"));
  ResourcePackage fromZip;
  ASSERT_TRUE(fromZip.open(zip));
  ASSERT_EQ(fromFolder.resources().size(), 6u);
  ASSERT_EQ(fromZip.resources().size(), fromFolder.resources().size());
  for (std::size_t i = 0; i < fromZip.resources().size(); ++i) {
    EXPECT_EQ(fromZip.resources()[i].path, fromFolder.resources()[i].path);
  }
  // Types in byte order, names in list order.
  EXPECT_EQ(fromZip.resources().front().path, "all_sprites.bin");
  EXPECT_EQ(fromZip.resources().back().path, "wo/egg.wo");

  std::string bytes;
  ASSERT_TRUE(fromZip.readFile("wo/egg.wo", bytes));
  EXPECT_EQ(bytes, R"({"name": "egg"})");
  // Unlisted files travel in the archive too; hidden ones do not.
  EXPECT_TRUE(fromZip.hasFile("font/sans-licence.txt"));
  EXPECT_FALSE(fromZip.hasFile(".hidden.json"));
  EXPECT_EQ(log.count("WARN"), 0);
}

TEST_F(PackagerTest, ARebuildDropsFilesThatLeftTheFolder) {
  const std::string zip = (folder / "data.dat").string();
  std::string error;
  ASSERT_TRUE(BuildPackage(data(), zip, error)) << error;
  ASSERT_TRUE(ZipHasEntry(zip, "data/wo/chest.wo"));
  std::filesystem::remove(folder / "data" / "wo" / "chest.wo");
  ASSERT_TRUE(BuildPackage(data(), zip, error)) << error;
  EXPECT_FALSE(ZipHasEntry(zip, "data/wo/chest.wo"));
  EXPECT_TRUE(ZipHasEntry(zip, "data/wo/egg.wo"));
  EXPECT_EQ(ReadFileBytes(folder / "data" / "package.json").find("wo/chest"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(zip + ".new"));
}

TEST(Packager, AMissingFolderIsAnError) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(BuildPackage((folder / "nothing").string(), (folder / "data.dat").string(), error));
  EXPECT_NE(error.find("no package folder"), std::string::npos);
}

}  // namespace
}  // namespace tq::tools
