// The first region of a new game played by the built program with real key
// and mouse events through XTest, from a fresh user folder: New Game, the
// first character, the intro skipped; the left button held on the floor
// beside the player, the pointer swept over the room until a door or an
// object answers with its cursor and a right press; Escape, Quit To Menu and
// Continue back into the same region. The log of the whole run must not
// repeat any line more than twenty times.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "main/support/program_run.h"
#include "support/image_regions.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::CountPixels;
using test::MenuHintKeyPixels;
using test::MenuSelectedRowPixels;
using test::MenuTitlePixels;

// The HUD's green health bar at the top left: the region is being played.
bool PlayHudShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w / 12, h / 30, w * 2 / 10, h / 15},
                     [](sf::Color c) { return c.r < 40 && c.g > 120 && c.b < 60; }) > 400;
}

// The world is drawn: at least 1% of the window below the HUD is lit.
bool PlayWorldShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  const int lit = CountPixels(image, {0, h / 5, w * 9 / 10, h * 7 / 10},
                              [](sf::Color c) { return c.r + c.g + c.b > 60; });
  return lit * 100 > (w * 9 / 10) * (h * 7 / 10);
}

bool PlayPlaying(const sf::Image& image) { return PlayHudShown(image) && PlayWorldShown(image); }

// A page of the in-game menu: its dark teal boxes in the middle.
bool PlayPauseShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w * 3 / 10, h / 10, w * 4 / 10, h * 8 / 10}, [](sf::Color c) {
           return c.r < 24 && c.g >= 40 && c.b + 16 >= c.g && c.b <= c.g + 32 && c.b < 120;
         }) > 8000;
}

// The cursor the region shows over a door or an object to use: the gold
// ring of the interaction cursor around the pointer.
int PlayInteractCursorPixels(const sf::Image& image, int x, int y) {
  return CountPixels(image, {x - 14, y - 14, 28, 28},
                     [](sf::Color c) { return c.r > 200 && c.g > 170 && c.b < 90; });
}

// The lines of the log that repeat most, most first.
std::vector<std::pair<std::string, int>> PlayRepeatedLines(const std::string& log) {
  std::map<std::string, int> counts;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ++counts[line];
  }
  std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return sorted;
}

class PlayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path package = VELMORA_PACKAGE_DIR;
    if (!fs::exists(package / "package.json")) {
      GTEST_SKIP() << "The default package is not built yet (" << package << "): build the content first.";
    }
    if (!x.connected() || !x.hasXTest()) GTEST_SKIP() << "No display with the XTest extension";
  }

  // The region played with its world and HUD drawn, three looks in a row.
  bool playingRegion(test::ProgramRun& run, const std::string& name, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int inRow = 0;
    while (run.program->running() && std::chrono::steady_clock::now() < end) {
      inRow = PlayPlaying(run.grab()) ? inRow + 1 : 0;
      if (inRow >= 3) {
        run.shot(name);
        return true;
      }
      std::this_thread::sleep_for(400ms);
    }
    run.shot(name + "_timeout");
    return false;
  }

  bool openPause(test::ProgramRun& run, const std::string& name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      x.tapKey("Escape");
      if (run.waitFor(PlayPauseShown, 5s, name)) return true;
    }
    return false;
  }

  // Held for the whole test: the server resets when its last client leaves.
  test::XSession x;
};

TEST_F(PlayProgramTest, ANewGamesFirstRegionTakesTheMouseAndComesBackThroughContinue) {
  test::ProgramRun run(x, VELMORA_EXECUTABLE, 1280, 720, "play_program_shots");
  ASSERT_TRUE(run.findWindow()) << run.log();

  // New Game, the first character.
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 320.0 / 720.0, 90s)) << run.log();
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuHintKeyPixels(i) > 500; }, 30s, "character_select"));
  std::this_thread::sleep_for(500ms);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLog("Final setup", 180s)) << run.log();

  // The intro's lines, each confirmed, then the region.
  x.movePointer(run.sx(0.97), run.sy(0.5));
  const auto introEnd = std::chrono::steady_clock::now() + 90s;
  while (!PlayPlaying(run.grab()) && run.program->running() && std::chrono::steady_clock::now() < introEnd) {
    x.tapKey("Return");
  }
  ASSERT_TRUE(playingRegion(run, "region", 60s)) << run.log();

  // The camera keeps the player at the middle of the window: the left button
  // held on the floor beside the feet (a block and a half to the right, one
  // below), then released.
  const int cx = run.sx(0.5);
  const int cy = run.sy(0.5);
  x.movePointer(cx + 24, cy + 40);
  std::this_thread::sleep_for(500ms);
  x.pressButton(1);
  std::this_thread::sleep_for(4s);
  run.shot("mining_held");
  x.releaseButton(1);
  std::this_thread::sleep_for(1s);
  run.shot("mining_released");

  // The pointer swept along the player's row until a door or an object
  // shows the interaction cursor; a right press there uses it.
  bool cursorFound = false;
  for (int dx = -480; dx <= 480 && !cursorFound; dx += 16) {
    x.movePointer(cx + dx, cy);
    std::this_thread::sleep_for(250ms);
    const sf::Image image = run.grab();
    if (PlayInteractCursorPixels(image, cx + dx - run.window.left, cy - run.window.top) > 20) {
      cursorFound = true;
      run.shot("interaction_cursor");
      x.pressButton(3);
      std::this_thread::sleep_for(200ms);
      x.releaseButton(3);
      std::this_thread::sleep_for(1500ms);
      run.shot("used");
    }
  }
  EXPECT_TRUE(cursorFound) << "no door or object of the first room answered the pointer";
  x.movePointer(run.sx(0.97), run.sy(0.5));

  // Escape, Quit To Menu (above Back), Continue: the same region again.
  ASSERT_TRUE(openPause(run, "pause")) << run.log();
  for (int i = 0; i < 12; ++i) x.tapKey("Down");
  x.tapKey("Up");
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) > 250; }, 120s, "main_menu"))
      << run.log();
  x.tapKey("Return");
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return MenuSelectedRowPixels(i, 287 * i.getSize().y / 720) > 30; },
                          10s, "continue_selected"));
  x.tapKey("Return");
  std::this_thread::sleep_for(1s);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLogCount("Final setup", 2, 180s)) << run.log();
  EXPECT_EQ(run.logCount("Loading region 0"), 2) << "Continue did not bring back the first region\n" << run.log();
  EXPECT_TRUE(playingRegion(run, "region_again", 90s)) << run.log();

  run.program->signal(SIGTERM);
  ASSERT_EQ(run.program->wait(60s), 0) << run.log();
  const std::string log = run.log();
  EXPECT_EQ(log.find("!FATAL"), std::string::npos) << log;
  const std::vector<std::pair<std::string, int>> repeated = PlayRepeatedLines(log);
  if (!repeated.empty() && repeated.front().second > 20) {
    std::ostringstream top;
    for (std::size_t i = 0; i < repeated.size() && i < 5; ++i) {
      top << repeated[i].second << " x " << repeated[i].first << "\n";
    }
    ADD_FAILURE() << "a line of the log repeats more than 20 times:\n" << top.str();
  }
}

}  // namespace
}  // namespace tq
