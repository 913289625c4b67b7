// Resource names with spaces, "&", "@" and parentheses (the sound folders'
// names) stay whole in the listing, the archive and the game's reading of both.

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

TEST(PackagerNames, SpacesAmpersandsAtSignsAndParenthesesStayWhole) {
  test::TempFolder folder;
  const std::vector<std::string> names = {"wav/r5/Placement&Destroy/Generic_Destroy_03",
                                          "wav/r5/VS_Material (Part)/VS_Generic_07",
                                          "wav/r6/Weapon Fails/Weapon_Failed_With_Silence@Front/Stone_Hit_Slash_Fail_11"};
  for (const std::string& name : names) {
    const std::filesystem::path file = folder / "data" / (name + ".wav");
    std::filesystem::create_directories(file.parent_path());
    test::WriteFileBytes(file, "RIFF " + name);
  }
  const std::string data = (folder / "data").string();
  const PackageListing listing = ListPackageFolder(data);
  ASSERT_EQ(listing.count("wav"), 1u);
  EXPECT_EQ(listing.at("wav"), (std::vector<std::string>{names[0], names[1], names[2]}));

  const std::string zip = (folder / "data.dat").string();
  std::string error;
  ASSERT_TRUE(BuildPackage(data, zip, error)) << error;
  test::LogCapture log;
  for (const std::string& path : {data + "/", zip}) {
    SCOPED_TRACE(path);
    ResourcePackage package;
    ASSERT_TRUE(package.open(path));
    ASSERT_EQ(package.resources().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(package.resources()[i].name, names[i]);
      std::string bytes;
      ASSERT_TRUE(package.readFile(names[i] + ".wav", bytes));
      EXPECT_EQ(bytes, "RIFF " + names[i]);
    }
  }
  EXPECT_TRUE(ZipHasEntry(zip, "data/" + names[2] + ".wav"));
  EXPECT_EQ(log.count("WARN"), 0);
}

}  // namespace
}  // namespace tq::tools
