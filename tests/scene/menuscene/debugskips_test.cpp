// The developer settings that skip the main menu, as a table: each case
// starts the scene in a child process (a FATAL ends the process; the skips
// are read once, at start), runs one frame and prints what the scene chose.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scene/menuscene/support/menu_scene_fixture.h"
#include "scene/menuscene/support/save_zips.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/menu.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

namespace fs = std::filesystem;

// The saves folder a case starts with.
enum class SkipSaves { None, OnlyForeign, ForeignThenCompatible };

struct DebugSkipCase {
  const char* what;
  const char* settings;
  SkipSaves saves;
  // What the child prints (a regular expression over its whole output).
  const char* outcome;
};

class MenuDebugSkipsDeathTest : public MenuSceneTest {
 protected:
  // Files the saves of the case: newest first in the list, so a foreign save
  // is met before the compatible one.
  static void writeSkipSaves(SkipSaves saves) {
    if (saves == SkipSaves::None) return;
    const fs::path folder = SavesFolderPath();
    fs::create_directories(folder);
    SaveHeaderSpec foreign;
    foreign.littleEndian = !IsLittleEndianMachine();
    WriteSaveZip(folder, "foreign", foreign, 1773136800);
    WriteSaveZip(folder, "broken", kBadJsonHeader, 1773136700);
    if (saves == SkipSaves::ForeignThenCompatible) WriteSaveZip(folder, "compatible", SaveHeaderSpec{}, 1773136000);
  }

  static bool IsLittleEndianMachine() {
    const unsigned one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
  }

  // What the scene decided after its first frame, as one line.
  static std::string describeSkipOutcome(MenuScene& menus) {
    std::ostringstream out;
    if (menus.isRunning()) {
      out << "outcome: menus, " << (menus.mCurrentMenu == menus.mMainMenu ? "main menu" : "another menu");
    } else {
      out << "outcome: next " << static_cast<int>(menus.mNextScene);
      if (menus.mNextScene == MenuScene::NextScene::NewGame) {
        const GameSeed& seed = menus.mNewGameSeed;
        out << " mode " << static_cast<int>(seed.mode) << " character " << seed.character;
        if (seed.mode == GameMode::Freeplay) out << " world " << seed.freeplayRegionType;
      } else {
        out << " save " << fs::path(menus.mSelectedSavePath).stem().string();
      }
    }
    return out.str() + "\n";
  }

  // The child's whole life: start, one frame, report, exit 0.
  void runSkipCase(const DebugSkipCase& c) {
    try {
      // The first menu is the main menu, not the notice of detected graphics.
      startCore(c.settings).showGraphicsNotice = false;
      writeSkipSaves(c.saves);
      MenuScene& menus = startScene();
      menus.update(1.0f / 60.0f);
      std::fputs(describeSkipOutcome(menus).c_str(), stderr);
    } catch (const std::runtime_error&) {
      std::abort();
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }
};

TEST_F(MenuDebugSkipsDeathTest, EachSkipAloneNoneAndTheSaveSkipWithAndWithoutASave) {
  const DebugSkipCase cases[] = {
      {"no skip", "{}", SkipSaves::None, "outcome: menus, main menu"},
      {"skip menus: a Beta game as character 272", R"({"debug_skip_menus": true})", SkipSaves::None,
       "outcome: next 1 mode 1 character 272\n"},
      // The other three only choose what the menu skip leads to.
      {"save skip alone", R"({"debug_skip_to_save": true})", SkipSaves::ForeignThenCompatible,
       "outcome: menus, main menu"},
      {"test levels alone", R"({"debug_skip_to_test_levels": true})", SkipSaves::None, "outcome: menus, main menu"},
      {"free build alone", R"({"debug_skip_to_freeplay": true})", SkipSaves::None, "outcome: menus, main menu"},
      {"skip to test levels", R"({"debug_skip_menus": true, "debug_skip_to_test_levels": true})", SkipSaves::None,
       "outcome: next 1 mode 100 character 272\n"},
      {"skip to free build in the forest", R"({"debug_skip_menus": true, "debug_skip_to_freeplay": true})",
       SkipSaves::None, "outcome: next 1 mode 50 character 272 world 4"},
      {"skip to the first compatible save, past foreign and broken ones",
       R"({"debug_skip_menus": true, "debug_skip_to_save": true})", SkipSaves::ForeignThenCompatible,
       "outcome: next 2 save compatible"},
      // Finishing with no save would meet the load's fatal check: a warning
      // and the menus instead.
      {"skip to a save with only foreign ones", R"({"debug_skip_menus": true, "debug_skip_to_save": true})",
       SkipSaves::OnlyForeign, "no compatible save game found, showing the menus.*outcome: menus, main menu"},
      {"skip to a save with no saves at all", R"({"debug_skip_menus": true, "debug_skip_to_save": true})",
       SkipSaves::None, "no compatible save game found, showing the menus.*outcome: menus, main menu"},
  };
  for (const DebugSkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(runSkipCase(c), ::testing::ExitedWithCode(0), c.outcome);
  }
}

TEST_F(MenuDebugSkipsDeathTest, TwoOrThreeCountedSkipsAreFatal) {
  const DebugSkipCase cases[] = {
      {"save and test levels", R"({"debug_skip_to_save": true, "debug_skip_to_test_levels": true})", SkipSaves::None,
       ""},
      {"save and free build", R"({"debug_skip_to_save": true, "debug_skip_to_freeplay": true})", SkipSaves::None, ""},
      {"test levels and free build, with the menu skip",
       R"({"debug_skip_menus": true, "debug_skip_to_test_levels": true, "debug_skip_to_freeplay": true})",
       SkipSaves::None, ""},
      {"all three", R"({"debug_skip_to_save": true, "debug_skip_to_test_levels": true, "debug_skip_to_freeplay": true})",
       SkipSaves::ForeignThenCompatible, ""},
  };
  for (const DebugSkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(runSkipCase(c),
                 "Check failed: \\(numSkips <= 1\\): Choose only one of debug_skip_to_save / "
                 "debug_skip_to_test_levels / debug_skip_to_freeplay");
  }
}

}  // namespace
}  // namespace tq::test
