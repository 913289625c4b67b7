// The main menu of the built program, driven as a player would: the
// executable over the default package from a fresh user folder, real key
// and pointer events through XTest, checked by regions of the screen and by
// the log. Every start of the program costs seconds, so each run checks
// several things.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <json/json.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "main/support/program_run.h"
#include "support/temp_folder.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::MenuHintKeyPixels;
using test::MenuRegionDrawn;
using test::MenuSelectedRowPixels;
using test::MenuSoundPageShown;
using test::MenuTitlePixels;
using test::ReadFileBytes;

// A run of the program at the size, its pictures in menu_program_shots.
struct MenuProgramRun : test::ProgramRun {
  MenuProgramRun(test::XSession& x, int width, int height, const std::function<void(Json::Value&)>& tweak = {})
      : ProgramRun(x, VELMORA_EXECUTABLE, width, height, "menu_program_shots", tweak) {}
};

// The region's intro lines wait for a confirm each.
void MenuSkipIntroLines(test::XSession& x) {
  for (int i = 0; i < 6; ++i) {
    x.tapKey("Return");
    std::this_thread::sleep_for(300ms);
  }
}

class MenuProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path package = VELMORA_PACKAGE_DIR;
    if (!fs::exists(package / "package.json")) {
      GTEST_SKIP() << "The default package is not built yet (" << package << "): build the content first.";
    }
    if (!x.connected() || !x.hasXTest()) GTEST_SKIP() << "No display with the XTest extension";
  }

  // Held for the whole test: the server resets when its last client leaves.
  test::XSession x;
};

// At 1280 x 720: the title shows over the main menu; a click opens the
// settings (the title leaves), Escape comes back (it returns); the keys reach
// the Music slider of the sound page and step it; Exit Game ends the program
// with 0 and the step is in settings.json.
//
// At a few frames a second a page takes three frames to change (the press,
// then the 0.2 s its button waits, in steps of at most 0.2 s) and input that
// comes while it waits is dropped; a key in the frame that moves the pointer
// onto a row only wakes the page's first row. So every step waits for the
// picture it leads to, with time for slow frames.
TEST_F(MenuProgramTest, TheTitleShowsPagesMoveAndTheMusicStepIsSavedOnExit) {
  MenuProgramRun run(x, 1280, 720);
  ASSERT_TRUE(run.findWindow()) << run.program->output();
  // The main menu's rows at this size: New Game, Settings, Extras, Exit Game.
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 387.0 / 720.0, 60s)) << run.log();
  const int column = run.sx(0.5);
  const int settingsRow = run.sy(387.0 / 720.0);
  const int exitRow = run.sy(532.0 / 720.0);
  EXPECT_GT(MenuTitlePixels(run.shot("menu_main")), 250) << "no title over the main menu";
  const auto titleGone = [](const sf::Image& i) { return MenuTitlePixels(i) < 20; };
  const auto titleBack = [](const sf::Image& i) { return MenuTitlePixels(i) > 250; };

  x.click(column, settingsRow);
  EXPECT_TRUE(run.waitFor(titleGone, 20s, "menu_settings")) << "the title stays over the settings";
  x.tapKey("Escape");
  EXPECT_TRUE(run.waitFor(titleBack, 20s, "menu_main_again")) << "Escape does not return to the main menu";

  // Settings: Graphics, Gameplay, Input, Sound, Back. Return on the hovered
  // Sound row opens it with its first slider selected, Down reaches Music.
  x.click(column, settingsRow);
  ASSERT_TRUE(run.waitFor(titleGone, 20s, "menu_settings_again"));
  const int soundRow = run.sy(402.0 / 720.0);
  x.movePointer(column, soundRow);
  ASSERT_TRUE(run.waitFor(
      [&](const sf::Image& i) { return MenuSelectedRowPixels(i, soundRow - run.window.top) > 30; }, 20s,
      "menu_sound_hovered"))
      << "the hovered Sound row is not selected";
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(MenuSoundPageShown, 20s, "menu_sound")) << "Return on Sound does not open it";
  x.tapKey("Down");
  x.tapKey("Right");
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor([&](const sf::Image& i) { return !MenuSoundPageShown(i) && titleGone(i); }, 20s,
                          "menu_settings_last"));
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor(titleBack, 20s, "menu_main_last"));
  x.click(column, exitRow);
  ASSERT_EQ(run.program->wait(30s), 0) << run.log();

  Json::Value saved;
  std::string errors;
  std::istringstream in(ReadFileBytes(run.user / "settings.json"));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &saved, &errors)) << errors;
  EXPECT_EQ(saved["music.volume"].asInt(), 60);
  const std::string log = run.log();
  EXPECT_EQ(log.find("!FATAL"), std::string::npos) << log;
  EXPECT_NE(log.find("[Core] Shutting down systems"), std::string::npos);
}

// Below 800 x 600 the main menu shows without its title; New Game, a
// character chosen and the game's loading lead to a drawn region.
TEST_F(MenuProgramTest, ASmallWindowHasNoTitleAndNewGameReachesARegion) {
  MenuProgramRun run(x, 640, 480);
  ASSERT_TRUE(run.findWindow()) << run.program->output();
  // New Game is the first row at this size.
  const bool hovered = run.hoverUntilSelected(0.5, 195.0 / 480.0, 60s);
  const sf::Image menu = run.shot("small_menu");
  ASSERT_TRUE(hovered) << run.log();
  EXPECT_LT(MenuTitlePixels(menu), 20);
  EXPECT_LT(MenuHintKeyPixels(menu), 50);

  // Return on the selected New Game opens character select (its hints show);
  // Return there chooses the character.
  x.tapKey("Return");
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return MenuHintKeyPixels(i) > 500; }, 20s,
                          "small_character_select"))
      << "no character select hints";
  std::this_thread::sleep_for(500ms);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLog("Final setup", 90s)) << run.log();
  const std::string log = run.log();
  EXPECT_NE(log.find("Game: Beta"), std::string::npos) << log;
  EXPECT_NE(log.find("Loading region 0"), std::string::npos) << log;
  MenuSkipIntroLines(x);
  EXPECT_TRUE(run.waitFor(MenuRegionDrawn, 20s, "small_region"));

  run.program->signal(SIGTERM);
  EXPECT_EQ(run.program->wait(30s), 0) << run.log();
  EXPECT_EQ(run.log().find("!FATAL"), std::string::npos) << run.log();
}

// "debug_skip_menus": straight from loading to a new game's region; no frame
// shows the menu.
TEST_F(MenuProgramTest, SkippingTheMenusReachesARegionWithNoMenuDrawn) {
  MenuProgramRun run(x, 1280, 720, [](Json::Value& settings) { settings["debug_skip_menus"] = true; });
  ASSERT_TRUE(run.findWindow()) << run.program->output();
  int frames = 0;
  int titleSeen = 0;
  const auto end = std::chrono::steady_clock::now() + 90s;
  while (!run.logHas("Final setup") && run.program->running() && std::chrono::steady_clock::now() < end) {
    const sf::Image shot = x.grab(run.window);
    ++frames;
    titleSeen = std::max(titleSeen, MenuTitlePixels(shot));
    if (titleSeen >= 20) run.shot("skip_menu_seen");
    std::this_thread::sleep_for(30ms);
  }
  ASSERT_TRUE(run.logHas("Final setup")) << run.log();
  EXPECT_GT(frames, 3);
  EXPECT_LT(titleSeen, 20) << "the title was drawn";
  const std::string log = run.log();
  EXPECT_NE(log.find("Game: Beta"), std::string::npos) << log;
  MenuSkipIntroLines(x);
  EXPECT_TRUE(run.waitFor(MenuRegionDrawn, 20s, "skip_region"));

  run.program->signal(SIGTERM);
  EXPECT_EQ(run.program->wait(30s), 0) << run.log();
}

}  // namespace
}  // namespace tq
