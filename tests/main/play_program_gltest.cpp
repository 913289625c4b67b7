// The first region of a new game played by the built program with real key
// and mouse events through XTest, from a fresh user folder: New Game, the
// first character, the intro skipped; the left button held in the room, the
// pointer swept over the room until a door or an object offers to be used and
// a right press uses it; Escape, Quit To Menu and
// Continue back into the same region. The log of the whole run must not
// repeat any line more than twenty times.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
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

// The hint row's second key cap, above "Attack" in the bottom-right corner:
// "Interact" shows while the pointer rests on a door, a chest or another
// object to use.
int PlayInteractHintPixels(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w * 95 / 100, h * 905 / 1000, w * 4 / 100, h * 35 / 1000},
                     [](sf::Color c) { return c.r + c.g + c.b > 240; });
}

// The hints of an opened screen ("Move", "Pick Up", "Close") stacked in the
// bottom-right corner above the region's own.
int PlayScreenHintPixels(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w * 85 / 100, h * 80 / 100, w * 15 / 100, h * 10 / 100},
                     [](sf::Color c) { return c.r + c.g + c.b > 240; });
}

// How much a square of the window differs between two pictures (the mean
// difference of its channels).
double PlayChange(const sf::Image& a, const sf::Image& b, int cx, int cy, int half) {
  double sum = 0.0;
  int n = 0;
  const int w = static_cast<int>(std::min(a.getSize().x, b.getSize().x));
  const int h = static_cast<int>(std::min(a.getSize().y, b.getSize().y));
  for (int y = std::max(cy - half, 0); y < std::min(cy + half, h); ++y) {
    for (int x = std::max(cx - half, 0); x < std::min(cx + half, w); ++x) {
      const sf::Color p = a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const sf::Color q = b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++n;
    }
  }
  return n > 0 ? sum / (3.0 * n) : 0.0;
}

// The main menu: its gold title under the deep blue top of the sky (a warm
// region lights the title's band too).
bool PlayMainMenuShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  const sf::IntRect top(w / 4, 0, w / 2, h / 20);
  const int deep = CountPixels(image, top, [](sf::Color c) {
    return c.r < 30 && c.g >= 35 && c.g <= 75 && c.b >= 80 && c.b <= 125;
  });
  return MenuTitlePixels(image) > 250 && deep > top.width * top.height * 3 / 4;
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

  // The left button held in the room and released (the camera keeps the
  // player near the middle of the window).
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

  // The pointer swept over the room, rows from the middle outwards: where
  // the hint row offers "Interact", a right press uses what the pointer
  // rests on when it is in reach: a door swings (the picture around it
  // changes) or a screen opens (its hints fill the corner). Out of reach
  // nothing happens and the sweep goes on.
  // The hint row at rest, with the pointer parked off the room (where the
  // pointer was mining, an object beside the player may already offer itself).
  x.movePointer(run.sx(0.97), run.sy(0.5));
  std::this_thread::sleep_for(450ms);
  const int restingHint = PlayInteractHintPixels(run.grab());
  int offered = 0;
  bool used = false;
  const auto sweepEnd = std::chrono::steady_clock::now() + 300s;
  for (const double fy : {0.7, 0.75, 0.65, 0.8, 0.6, 0.55, 0.5, 0.45, 0.4}) {
    for (double fx = 0.05; fx < 0.95 && !used && std::chrono::steady_clock::now() < sweepEnd; fx += 0.025) {
      x.movePointer(run.sx(fx), run.sy(fy));
      std::this_thread::sleep_for(450ms);
      if (PlayInteractHintPixels(run.grab()) <= restingHint + 40) continue;
      if (++offered == 1) run.shot("interact_offered");
      const int px = run.sx(fx) - run.window.left;
      const int py = run.sy(fy) - run.window.top;
      x.movePointer(run.sx(0.97), run.sy(0.5));
      std::this_thread::sleep_for(450ms);
      const sf::Image before = run.grab();
      x.movePointer(run.sx(fx), run.sy(fy));
      std::this_thread::sleep_for(450ms);
      x.pressButton(3);
      std::this_thread::sleep_for(200ms);
      x.releaseButton(3);
      std::this_thread::sleep_for(2s);
      x.movePointer(run.sx(0.97), run.sy(0.5));
      std::this_thread::sleep_for(450ms);
      const sf::Image after = run.grab();
      const bool screen = PlayScreenHintPixels(after) > PlayScreenHintPixels(before) + 400;
      if (!screen && PlayChange(before, after, px, py, 48) <= 4.0) continue;
      used = true;
      run.shot("used");
      if (screen) {
        x.tapKey("Escape");
        EXPECT_TRUE(run.waitFor([&](const sf::Image& i) { return PlayScreenHintPixels(i) < PlayScreenHintPixels(after); },
                                10s, "screen_closed"));
      }
    }
    if (used) break;
  }
  EXPECT_GT(offered, 0) << "no door or object of the first room offered to be used";
  EXPECT_TRUE(used) << "a right press on a door or object in reach did nothing";
  x.movePointer(run.sx(0.97), run.sy(0.5));

  // Escape, Quit To Menu (above Back), Continue: the same region again.
  ASSERT_TRUE(openPause(run, "pause")) << run.log();
  for (int i = 0; i < 12; ++i) x.tapKey("Down");
  x.tapKey("Up");
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(PlayMainMenuShown, 120s, "main_menu"))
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
