#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"
#include "tq/main/folders.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// Keeps an environment variable and puts it back afterwards.
class EnvVar {
 public:
  explicit EnvVar(const char* name) : mName(name) {
    if (const char* value = std::getenv(name)) mValue = value;
  }
  ~EnvVar() {
    if (mValue) {
      ::setenv(mName, mValue->c_str(), 1);
    } else {
      ::unsetenv(mName);
    }
  }
  void set(const std::string& value) const { ::setenv(mName, value.c_str(), 1); }
  void unset() const { ::unsetenv(mName); }

 private:
  const char* mName;
  std::optional<std::string> mValue;
};

// A resource folder with shipped defaults and a data folder for the user.
class FoldersTest : public ::testing::Test {
 protected:
  FoldersTest() { detail::ResetFolders(); }
  ~FoldersTest() override { detail::ResetFolders(); }

  // The resource folder is fixed in portable mode first, then the user folder
  // is computed in the given mode: resource and user folder differ.
  void useFolders(const std::string& mode) {
    fs::create_directories(resources);
    SetWorkingDir(resources.string());
    SetLaunchMode("portable");
    GetResourcePath();
    SetLaunchMode(mode);
    xdg.set((folder / "data").string());
  }

  std::string prepare() {
    testing::internal::CaptureStdout();
    PrepareUserFolder();
    return testing::internal::GetCapturedStdout();
  }

  fs::path user() const { return folder / "data" / "velmora" / "steam"; }

  TempFolder folder;
  fs::path resources = folder / "game";
  EnvVar xdg{"XDG_DATA_HOME"};
  EnvVar home{"HOME"};
};

TEST_F(FoldersTest, PortableModeUsesTheWorkingDirectory) {
  SetWorkingDir(folder.path().string());
  SetLaunchMode("portable");
  WriteFileBytes(folder / "settings.json", R"({"version": 3})");
  EXPECT_EQ(GetUserPath(), folder.path().string());
  EXPECT_EQ(GetResourcePath(), folder.path().string());
  const std::string out = prepare();
  EXPECT_NE(out.find("Found user path at \"" + folder.path().string() + "\""), std::string::npos) << out;
  EXPECT_EQ(out.find("Copying"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_directory(folder / "saves"));
}

TEST_F(FoldersTest, OtherModesUseTheUserDataFolder) {
  for (const char* mode : {"steam", "itch", "standalone"}) {
    detail::ResetFolders();
    useFolders(mode);
    xdg.set((folder / "data").string() + "/");  // a trailing separator is dropped
    EXPECT_EQ(GetUserPath(), user().string()) << mode;
    EXPECT_EQ(GetResourcePath(), resources.string());
  }

  detail::ResetFolders();
  SetLaunchMode("steam");
  xdg.set("relative/path");  // not absolute: ignored
  home.set(folder.path().string());
  EXPECT_EQ(GetUserPath(), (folder / ".local" / "share" / "velmora" / "steam").string());
  // Without either the program's own folder serves.
  EXPECT_EQ(GetResourcePath(), GetExecutableFolder());
  EXPECT_TRUE(fs::exists(fs::path(GetExecutableFolder()) / "test_main"));

  detail::ResetFolders();
  SetLaunchMode("steam");
  xdg.unset();
  home.unset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetUserPath(), GetExecutableFolder());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Couldn't find user path! Using the game directory instead."),
            std::string::npos);
}

TEST_F(FoldersTest, FirstStartSeedsAndSecondStartKeeps) {
  useFolders("steam");
  WriteFileBytes(resources / "settings.json", R"({"version": 2, "a": 1})");
  WriteFileBytes(resources / "keybindings.json", R"({"b": 1})");

  std::string out = prepare();
  EXPECT_NE(out.find("Creating user path at \"" + user().string() + "\""), std::string::npos) << out;
  EXPECT_NE(out.find("Copying \"" + (resources / "settings.json").string() + "\" to: \"" +
                     (user() / "settings.json").string() + "\""),
            std::string::npos)
      << out;
  EXPECT_EQ(ReadFileBytes(user() / "keybindings.json"), R"({"b": 1})");
  EXPECT_TRUE(fs::is_directory(user() / "saves"));

  WriteFileBytes(user() / "settings.json", R"({"version": 2, "mine": true})");
  out = prepare();
  EXPECT_NE(out.find("Found user path at"), std::string::npos);
  EXPECT_EQ(out.find("Copying"), std::string::npos) << out;
  EXPECT_EQ(ReadFileBytes(user() / "settings.json"), R"({"version": 2, "mine": true})");
}

TEST_F(FoldersTest, OnlyAHigherShippedVersionReplacesTheUserCopy) {
  useFolders("steam");
  struct Case {
    const char* shipped;
    const char* user;
    bool replaced;
  };
  const Case cases[] = {
      {R"({"version": 2})", R"({"x": 1})", true},                 // no version counts as 1
      {R"({"version": 2})", R"({"version": 2, "x": 1})", false},  // equal: kept
      {R"({"version": 2})", R"({"version": 5})", false},          // newer: kept
      {R"({"version": 9})", "not json", false},                  // unreadable user copy: kept
      {"not json", R"({"x": 1})", false},                         // unreadable shipped copy
  };
  fs::create_directories(user());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shipped) + " over " + c.user);
    WriteFileBytes(resources / "keybindings.json", c.shipped);
    WriteFileBytes(user() / "keybindings.json", c.user);
    const std::string out = prepare();
    EXPECT_EQ(ReadFileBytes(user() / "keybindings.json"), c.replaced ? c.shipped : c.user);
    EXPECT_EQ(out.find("keybindings.json is old.") != std::string::npos, c.replaced) << out;
  }
  // A missing shipped file is reported and nothing is copied.
  const std::string out = prepare();
  EXPECT_NE(out.find("Couldn't find \"" + (resources / "settings.json").string() + "\"!"), std::string::npos) << out;
  for (const auto& entry : fs::directory_iterator(user())) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos);  // copies leave no temporary file
  }
}

TEST_F(FoldersTest, UncreatableFoldersEndTheProcess) {
  useFolders("steam");
  WriteFileBytes(folder / "data", "a file where the folder should be");
  EXPECT_EXIT(PrepareUserFolder(), testing::ExitedWithCode(1),
              "Couldn't create directory \".*/data/velmora/steam\"\nReason: ");

  fs::remove(folder / "data");
  fs::create_directories(user());
  WriteFileBytes(user() / "saves", "a file where the saves should be");
  EXPECT_EXIT(PrepareUserFolder(), testing::ExitedWithCode(1), "Couldn't create directory .*saves");
}

TEST(Folders, QuotedPathsEscapeQuotesAndAmpersands) {
  EXPECT_EQ(QuotePath("/home/a b"), "\"/home/a b\"");
  EXPECT_EQ(QuotePath("say \"hi\" & go"), "\"say &\"hi&\" && go\"");
}

}  // namespace
}  // namespace tq
