// Both menus of the built program under the mouse and the keys as a player
// uses them: taps (press and release at once, found in one frame), held
// clicks, Left and Right on a slider the page opened on, Return on an option
// list, Down on the last row, and the description row of a selected item.
// One start walks the main menu's levels, starts a free build game and walks
// the in-game menu; the settings file at the end holds what the keys set.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <json/json.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "main/support/program_run.h"
#include "support/image_regions.h"
#include "support/temp_folder.h"
#include "tq/game/gameseed.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::CountPixels;
using test::MenuSoundPageShown;
using test::MenuTitlePixels;

bool ClicksWhite(sf::Color c) { return c.r > 220 && c.g > 220 && c.b > 220; }

// The description row: white text centred at the bottom, left of the hints.
int ClicksDescriptionPixels(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w / 4, h - h / 16, w / 2, h / 16 - h / 60}, ClicksWhite);
}
bool ClicksDescriptionShown(const sf::Image& image) { return ClicksDescriptionPixels(image) > 60; }

// The light green label of the selected row on the line y, in the middle.
bool ClicksRowSelected(const sf::Image& image, int y) {
  const int w = static_cast<int>(image.getSize().x);
  return CountPixels(image, {w * 3 / 10, y - 8, w * 4 / 10, 16},
                     [](sf::Color c) { return c.g > 180 && c.g > c.r + 30 && c.g > c.b + 50; }) > 20;
}

// No row's label is the selection's light green anywhere in the middle.
bool ClicksNoRowSelected(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w * 3 / 10, h / 10, w * 4 / 10, h * 8 / 10},
                     [](sf::Color c) { return c.g > 180 && c.g > c.r + 30 && c.g > c.b + 50; }) <= 20;
}

// The game's white pointer drawn with its tip at x, y of the window: a
// picture with it there was drawn after the pointer got there.
bool ClicksPointerDrawnAt(const sf::Image& image, int x, int y) {
  return CountPixels(image, {x, y + 2, 10, 14}, ClicksWhite) > 15;
}

// The graphics page's slider handles (Brightness to Game Zoom), right of the
// middle and lower than the sound page's; the main page has no white there.
bool ClicksGraphicsPage(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return !MenuSoundPageShown(image) &&
         CountPixels(image, {w * 522 / 1000, h * 45 / 100, w * 5 / 100, h * 23 / 100}, ClicksWhite) > 100;
}

// The in-game pages' dark teal row boxes in the middle of the window.
bool ClicksGamePageShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w * 4 / 10, h / 4, w / 5, h / 2},
                     [](sf::Color c) { return c.r < 24 && c.g >= 40 && c.b + 16 >= c.g && c.b < 120; }) > 4000;
}

class MenuClicksProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path package = VELMORA_PACKAGE_DIR;
    if (!fs::exists(package / "package.json")) {
      GTEST_SKIP() << "The default package is not built yet (" << package << "): build the content first.";
    }
    if (!x.connected() || !x.hasXTest()) GTEST_SKIP() << "No display with the XTest extension";
  }

  void taps(const std::string& key, int count) {
    for (int i = 0; i < count; ++i) x.tapKey(key);
  }

  // Held for the whole test: the server resets when its last client leaves.
  test::XSession x;
};

// At 1280 x 720. Main menu: a tap opens the settings; Return on the hovered
// Sound row opens the sound page with its first slider selected, Left twice
// steps it down, Down and Right step the music up; Down past the last row
// keeps "Back", whose Return leaves the page. A short held click opens the
// graphics, a tap their additional page, where "Show FPS" shows its
// description when hovered. A held click opens the extras,
// whose "Play Free Build" shows its description when hovered; a tap opens the
// free build page, where Return on "Character" chooses the next one and
// "Play" starts the game. In-game: Escape, a tap on "Sound", Down past the
// last row, Up to the first slider and Right; a held click on "Graphics" and
// the description of "Fullscreen".
TEST_F(MenuClicksProgramTest, TapsHeldClicksAndKeysOnEveryLevelOfBothMenus) {
  test::ProgramRun run(x, VELMORA_EXECUTABLE, 1280, 720, "menu_clicks_shots");
  ASSERT_TRUE(run.findWindow()) << run.log();
  const int column = run.sx(0.5);
  const int offRows = run.sx(0.97);

  // The main menu without a save: New Game, Settings, Extras, Exit Game.
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 387.0 / 720.0, 60s)) << run.log();
  x.tap(column, run.sy(387.0 / 720.0));
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) < 20; }, 20s, "settings_tapped"))
      << "a tap on Settings does nothing";

  // Settings: Graphics, Gameplay, Input, Sound, Back. Return goes once the
  // hovered row shows selected: the menu selects under the pointer in its
  // frame's update, after that frame's keys, so a Return in the same batch
  // as the move only wakes the first row.
  const int soundRow = run.sy(402.0 / 720.0);
  x.movePointer(column, soundRow);
  ASSERT_TRUE(run.waitFor([&](const sf::Image& i) { return ClicksRowSelected(i, soundRow - run.window.top); }, 20s,
                          "settings_sound_hovered"))
      << "the hovered Sound row is not selected";
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(MenuSoundPageShown, 20s, "sound_opened"));
  taps("Left", 2);
  x.tapKey("Down");
  x.tapKey("Right");
  EXPECT_TRUE(run.waitFor(ClicksDescriptionShown, 10s, "sound_music_description"))
      << "no description for the selected Music slider";
  taps("Down", 10);
  run.shot("sound_last_row");
  x.tapKey("Return");
  EXPECT_TRUE(run.waitFor(
      [](const sf::Image& i) { return !MenuSoundPageShown(i) && MenuTitlePixels(i) < 20; }, 20s, "settings_again"))
      << "Return after Down past the last row does not leave the sound page";

  // Graphics by a short held click, Additional Settings by a tap; "Show FPS"
  // describes itself when hovered. Escape leads back page by page.
  x.holdClick(column, run.sy(309.0 / 720.0), 150ms);
  ASSERT_TRUE(run.waitFor(ClicksGraphicsPage, 20s, "graphics_held")) << "a held click on Graphics does nothing";
  x.tap(column, run.sy(501.0 / 720.0));
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return !ClicksGraphicsPage(i); }, 20s, "additional_tapped"))
      << "a tap on Additional Settings does nothing";
  const int showFpsRow = run.sy(355.0 / 720.0);
  x.movePointer(column, showFpsRow);
  EXPECT_TRUE(run.waitFor(
      [&](const sf::Image& i) { return ClicksRowSelected(i, showFpsRow - run.window.top) && ClicksDescriptionShown(i); },
      20s, "additional_show_fps_description"))
      << "no description for Show FPS";
  x.movePointer(offRows, run.sy(0.5));
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor(ClicksGraphicsPage, 20s, "graphics_again"));
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return !ClicksGraphicsPage(i) && MenuTitlePixels(i) < 20; }, 20s,
                          "settings_last"));
  std::this_thread::sleep_for(500ms);
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) > 250; }, 20s, "main_again"));

  // Extras by a held click; "Play Free Build", its first row, describes itself.
  x.holdClick(column, run.sy(453.0 / 720.0), 400ms);
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) < 20; }, 20s, "extras_held"))
      << "a held click on Extras does nothing";
  const int freeBuildRow = run.sy(250.0 / 720.0);
  x.movePointer(column, freeBuildRow);
  EXPECT_TRUE(run.waitFor(
      [&](const sf::Image& i) { return ClicksRowSelected(i, freeBuildRow - run.window.top) && ClicksDescriptionShown(i); },
      20s, "extras_free_build_description"))
      << "no description for Play Free Build";

  // Free Build by a tap: Character, World, Play, Back. The keys: Up wakes the
  // first row, Return moves its option list on, Down twice reaches Play.
  x.tap(column, freeBuildRow);
  // The page changes before the keys come: keys sent while the tapped
  // button waits are dropped.
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return !ClicksDescriptionShown(i); }, 20s, "free_build_tapped"))
      << "a tap on Play Free Build does nothing";
  x.movePointer(offRows, run.sy(0.5));
  std::this_thread::sleep_for(600ms);
  run.shot("free_build");
  x.tapKey("Up");
  x.tapKey("Return");
  run.shot("free_build_character");
  taps("Down", 2);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLog("Game: ", 120s)) << run.log();
  ASSERT_TRUE(run.waitForLog("Final setup", 180s)) << run.log();
  const std::string log = run.log();
  const std::size_t seedAt = log.find("Seed: ");
  ASSERT_NE(seedAt, std::string::npos) << log;
  const std::size_t seedEnd = log.find('\n', seedAt);
  GameSeed seed;
  ASSERT_TRUE(seed.fromString(false, log.substr(seedAt + 6, seedEnd - seedAt - 6))) << log;
  EXPECT_EQ(seed.mode, GameMode::Freeplay);
  EXPECT_TRUE(seed.character >= 32 && seed.character <= 34) << "the character is not the next option";

  // The region (the empty world, dark): Escape until the main page shows
  // (Graphics, Gameplay, Input, Sound, Copy Seed, Quit To Menu, Back in a
  // free build game). The frames are slow here: every step waits for the
  // picture it leads to.
  std::this_thread::sleep_for(3s);
  run.shot("region");
  bool paused = false;
  for (int attempt = 0; attempt < 5 && !paused; ++attempt) {
    x.tapKey("Escape");
    // Time for slow frames: an Escape sent again while the page is still
    // on its way closes it.
    paused = run.waitFor(ClicksGamePageShown, 20s, "pause");
  }
  ASSERT_TRUE(paused) << run.log();

  x.tap(column, run.sy(371.0 / 720.0));
  ASSERT_TRUE(run.waitFor(MenuSoundPageShown, 30s, "game_sound_tapped")) << "a tap on Sound does nothing in-game";
  // The tapped row lets its selection go once a frame sees the pointer off
  // the rows: Down with nothing selected reaches "Back", the last row; Down
  // again keeps it.
  // A picture from before the move may show no selection too (the page's
  // first frame selects nothing): the one looked for shows the pointer moved.
  x.movePointer(offRows, run.sy(0.5));
  ASSERT_TRUE(run.waitFor(
      [&](const sf::Image& i) {
        return ClicksPointerDrawnAt(i, offRows - run.window.left, run.sy(0.5) - run.window.top) &&
               ClicksNoRowSelected(i);
      },
      20s, "game_sound_unselected"))
      << "the tapped row stays selected with the pointer off the rows";
  const int backRow = run.sy(518.0 / 720.0) - run.window.top;
  taps("Down", 2);
  const auto backSelected = [&](const sf::Image& i) { return ClicksRowSelected(i, backRow); };
  EXPECT_TRUE(run.waitFor(backSelected, 20s, "game_sound_last_row"));
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(backSelected(run.shot("game_sound_past_last_row"))) << "Down past the last row lost the selection";
  // Up seven rows to the first slider; Right steps it.
  taps("Up", 7);
  x.tapKey("Right");
  std::this_thread::sleep_for(2s);
  run.shot("game_sound_stepped");
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return ClicksGamePageShown(i) && !MenuSoundPageShown(i); }, 30s,
                          "game_main_again"));
  std::this_thread::sleep_for(1s);

  // Graphics by a short held click; "Fullscreen", its first row (above where
  // the main page starts), describes itself when hovered.
  x.holdClick(column, run.sy(278.0 / 720.0), 150ms);
  ASSERT_TRUE(run.waitFor(ClicksGraphicsPage, 30s, "game_graphics_held")) << "a held click on Graphics does nothing";
  const int fullscreenRow = run.sy(206.0 / 720.0);
  x.movePointer(column, fullscreenRow);
  EXPECT_TRUE(run.waitFor(
      [&](const sf::Image& i) {
        return ClicksRowSelected(i, fullscreenRow - run.window.top) && ClicksDescriptionShown(i);
      },
      30s, "game_graphics_description"))
      << "no description for Fullscreen";

  run.program->signal(SIGTERM);
  ASSERT_EQ(run.program->wait(60s), 0) << run.log();
  Json::Value settings;
  std::string errors;
  std::istringstream in(test::ReadFileBytes(run.user / "settings.json"));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &settings, &errors)) << errors;
  // Effects: 20 steps from the top, two down in the main menu, one up in-game.
  EXPECT_NEAR(settings["sound.master_volume"].asDouble(), 95.0, 0.01);
  EXPECT_EQ(settings["music.volume"].asInt(), 60);
  EXPECT_EQ(run.log().find("!FATAL"), std::string::npos) << run.log();
  // The extras menu read the clipboard, which holds no seed here, quietly.
  EXPECT_EQ(run.log().find("Error creating seed from base64 encoding"), std::string::npos) << run.log();
}

}  // namespace
}  // namespace tq
