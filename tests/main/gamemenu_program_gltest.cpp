// The in-game menu of the built program, driven as a player would: a new
// game's region from a fresh user folder, real key events through XTest,
// checked by regions of the screen, the log and the saved settings. One start
// of the program walks the whole way (each start costs seconds): the pause
// page over the dimmed world, a sound setting, the statistics page's sky,
// back and resume, and leaving for the main menu whose Continue loads the
// save again.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <json/json.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "main/support/program_run.h"
#include "support/image_regions.h"
#include "support/temp_folder.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::CountPixels;
using test::MenuHintKeyPixels;
using test::MenuSelectedRowPixels;
using test::MenuTitlePixels;

// The world beside a page: below the HUD, above the description line, left
// of the hints and of the pointer resting at the right edge, and 12 pixels
// clear of the page's columns.
template <typename Visit>
void PauseForWorldPixels(const sf::Image& image, std::pair<int, int> page, Visit visit) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  for (int y = h / 5; y < h * 9 / 10; y += 2) {
    for (int x = 0; x < w * 92 / 100; x += 2) {
      if (x >= page.first - 12 && x <= page.second + 12) continue;
      visit(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), x, y);
    }
  }
}

int PauseLevel(sf::Color c) { return c.r + c.g + c.b; }

// The world's brightness now against a picture of it running, over the
// pixels lit then (the page's columns left out of both). About 0.5 under the
// pause page's dimming, 1 while it runs.
double PauseWorldRatio(const sf::Image& now, const sf::Image& running, std::pair<int, int> page,
                       int* litPixels = nullptr) {
  double before = 0.0, after = 0.0;
  int lit = 0;
  PauseForWorldPixels(running, page, [&](sf::Color c, int x, int y) {
    if (PauseLevel(c) < 90) return;
    before += PauseLevel(c);
    after += PauseLevel(now.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    ++lit;
  });
  if (litPixels != nullptr) *litPixels = lit;
  return before > 0.0 ? after / before : 0.0;
}

// The world is drawn: at least 1% of it lit (the HUD, which the menus' own
// region test counts too, left out).
bool PauseWorldShown(const sf::Image& image) {
  int lit = 0, all = 0;
  PauseForWorldPixels(image, {-100, -100}, [&](sf::Color c, int, int) {
    lit += PauseLevel(c) > 60 ? 1 : 0;
    ++all;
  });
  return lit * 100 > all;
}

// The rows' dark teal boxes (the title's greener): no red, blue about green
// or a little over. The sky's deep blue has far more blue than green; the
// world under the dimming is warm.
bool PausePanel(sf::Color c) {
  return c.r < 24 && c.g >= 40 && c.b + 16 >= c.g && c.b <= c.g + 32 && c.b < 120;
}

// The page's horizontal extent: the columns of the middle half holding a
// row box's height of panel pixels. {0, 0} without a page.
std::pair<int, int> PausePageColumns(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  int left = 0, right = 0;
  for (int x = w / 4; x < w * 3 / 4; ++x) {
    if (CountPixels(image, {x, h / 10, 1, h * 8 / 10}, PausePanel) < 40) continue;
    if (left == 0) left = x;
    right = x;
  }
  return {left, right};
}

bool SamePage(std::pair<int, int> a, std::pair<int, int> b) {
  return a.first > 0 && std::abs(a.first - b.first) <= 4 && std::abs(a.second - b.second) <= 4;
}

// A page over the world: its boxes and its white labels in the middle.
bool PausePageShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  const sf::IntRect middle(w * 3 / 10, h / 10, w * 4 / 10, h * 8 / 10);
  const int boxes = CountPixels(image, middle, PausePanel);
  const int labels = CountPixels(image, middle, [](sf::Color c) { return c.r > 200 && c.g > 200 && c.b > 200; });
  return boxes > 8000 && labels > 300;
}

// The selected row's light green label: its mean height in the middle, -1
// without one.
int PauseSelectedRowY(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  long sum = 0;
  int count = 0;
  for (int y = h / 10; y < h * 9 / 10; ++y) {
    const int n = CountPixels(image, {w * 3 / 10, y, w * 4 / 10, 1},
                              [](sf::Color c) { return c.g > 200 && c.g > c.r + 30 && c.g > c.b + 50; });
    sum += static_cast<long>(n) * y;
    count += n;
  }
  return count < 30 ? -1 : static_cast<int>(sum / count);
}

// The page's first row box (its title): the first line of the middle with a
// box's width of panel pixels.
int PausePageTop(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  for (int y = h / 10; y < h * 9 / 10; ++y) {
    if (CountPixels(image, {w * 3 / 10, y, w * 4 / 10, 1}, PausePanel) > 100) return y;
  }
  return -1;
}

// The top of the sky backdrop (the statistics page's and the main menu's):
// the deep blue it is drawn with, (0, 50, 98) through the sky shader.
bool PauseDeepSkyTop(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  const sf::IntRect top(w / 4, 0, w / 2, h / 20);
  const int deep = CountPixels(image, top, [](sf::Color c) {
    return c.r < 30 && c.g >= 35 && c.g <= 75 && c.b >= 80 && c.b <= 125;
  });
  return deep > top.width * top.height * 3 / 4;
}

// The sky backdrop over the whole window: deep blue at the top and blue
// beside the page from top to bottom (the world is not drawn).
bool PauseSkyShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  const auto blue = [](sf::Color c) { return c.b > c.r + 30 && c.b >= c.g + 10; };
  const sf::IntRect left(0, h / 10, w * 3 / 10, h * 7 / 10);
  const sf::IntRect right(w * 7 / 10, h / 10, w * 3 / 10, h * 7 / 10);
  const int sides = CountPixels(image, left, blue) + CountPixels(image, right, blue);
  return PauseDeepSkyTop(image) && sides > left.width * left.height * 2 * 3 / 4;
}

// The main menu: its gold title under the deep sky (a warm region's walls
// light the title's band too).
bool PauseMainMenuShown(const sf::Image& image) { return MenuTitlePixels(image) > 250 && PauseDeepSkyTop(image); }

// The HUD's green health bar at the top left: the region is being played.
bool PauseHudShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  return CountPixels(image, {w / 12, h / 30, w * 2 / 10, h / 15},
                     [](sf::Color c) { return c.r < 40 && c.g > 120 && c.b < 60; }) > 400;
}

bool PausePlaying(const sf::Image& image) { return PauseWorldShown(image) && PauseHudShown(image); }

class GameMenuProgramTest : public ::testing::Test {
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

  // The region played with its world and HUD drawn and the picture at rest
  // (the view has opened, the lights flicker little): three looks 0.4 s
  // apart within 3%. Its picture, saved under the name.
  std::optional<sf::Image> steadyRegion(test::ProgramRun& run, const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    std::vector<double> levels;
    while (run.program->running() && std::chrono::steady_clock::now() < end) {
      const sf::Image image = run.grab();
      double level = 0.0;
      PauseForWorldPixels(image, {-100, -100}, [&](sf::Color c, int, int) { level += PauseLevel(c); });
      levels = PausePlaying(image) ? levels : std::vector<double>{};
      levels.push_back(level);
      if (levels.size() >= 3) {
        const auto [low, high] = std::minmax_element(levels.end() - 3, levels.end());
        if (*low > 0.0 && *high <= *low * 1.03) return run.shot(name);
      }
      std::this_thread::sleep_for(400ms);
    }
    run.shot(name + "_timeout");
    return std::nullopt;
  }

  // Escape until the pause page shows: the region takes no input while it
  // saves (the indicator's second) or while its view opens. Each Escape has
  // time for slow frames: one sent again while the page is still on its way
  // closes it.
  bool openPause(test::ProgramRun& run, const std::string& name) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      x.tapKey("Escape");
      if (run.waitFor(PausePageShown, 20s, name)) return true;
    }
    return false;
  }

  // Held for the whole test: the server resets when its last client leaves.
  test::XSession x;
};

// At 1280 x 720 in a new game's region: Escape pauses under the main page
// ("Game Statistics" selected), the keys step the music on the sound page,
// "Game Statistics" shows the sky instead of the world, Escape goes back and
// then resumes, "Quit To Menu" saves and leaves, Continue loads the region
// again, and the music step is in settings.json after the program ends.
TEST_F(GameMenuProgramTest, PausePagesSettingsStatisticsAndQuitThenContinue) {
  test::ProgramRun run(x, VELMORA_EXECUTABLE, 1280, 720, "gamemenu_program_shots");
  ASSERT_TRUE(run.findWindow()) << run.log();

  // New Game (the first row without a save), the character chosen.
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 320.0 / 720.0, 60s)) << run.log();
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuHintKeyPixels(i) > 500; }, 20s, "character_select"));
  std::this_thread::sleep_for(500ms);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLog("Final setup", 90s)) << run.log();
  EXPECT_EQ(run.logCount("Loading region 0"), 1) << run.log();

  // The pointer rests at the right edge, off every page's rows. The intro's
  // lines wait for a confirm each; then the view opens on the region.
  x.movePointer(run.sx(0.97), run.sy(0.5));
  const auto introEnd = std::chrono::steady_clock::now() + 40s;
  while (!PausePlaying(run.grab()) && run.program->running() && std::chrono::steady_clock::now() < introEnd) {
    x.tapKey("Return");
  }
  const std::optional<sf::Image> region = steadyRegion(run, "region");
  ASSERT_TRUE(region) << run.log();

  // Escape: the main page over the world at about half its brightness.
  ASSERT_TRUE(openPause(run, "pause")) << run.log();
  std::this_thread::sleep_for(500ms);
  const sf::Image pause = run.shot("pause");
  const std::pair<int, int> mainPage = PausePageColumns(pause);
  int lit = 0;
  const double dimmed = PauseWorldRatio(pause, *region, mainPage, &lit);
  ASSERT_GT(lit, 2000) << "too little of the world beside the page is lit to tell the dimming";
  EXPECT_LT(dimmed, 0.7) << "the world is not dimmed";
  EXPECT_GT(dimmed, 0.3) << "the world is not drawn under the page";
  // "Game Statistics", the row below the title, is selected (a row is about
  // 31 pixels high at this size).
  const int selectedBelowTop = PauseSelectedRowY(pause) - PausePageTop(pause);
  EXPECT_GT(selectedBelowTop, 30);
  EXPECT_LT(selectedBelowTop, 62);
  EXPECT_FALSE(PauseHudShown(pause)) << "the HUD shows over the pause page";

  // "Sound": Down to the last row ("Back", the moves stop there), then up past
  // "Quit To Menu" and "Copy Seed". The sound page is wider. Its first slider
  // is selected; Down reaches Music, Right twice steps it from 50 to 70.
  taps("Down", 12);
  taps("Up", 3);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(
      [&](const sf::Image& i) {
        const std::pair<int, int> page = PausePageColumns(i);
        return page.second - page.first > mainPage.second - mainPage.first + 40;
      },
      20s, "sound"));
  x.tapKey("Down");
  taps("Right", 2);
  run.shot("sound_music_stepped");
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor([&](const sf::Image& i) { return SamePage(PausePageColumns(i), mainPage); }, 20s,
                          "pause_after_sound"))
      << "Escape does not return from the sound page to the main page";

  // Up to the first row, "Game Statistics": the sky, no world.
  taps("Up", 12);
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(PauseSkyShown, 20s, "statistics")) << run.log();

  // Escape back to the main page over the dimmed world; Escape again resumes.
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor(
      [&](const sf::Image& i) {
        return !PauseSkyShown(i) && SamePage(PausePageColumns(i), mainPage) &&
               PauseWorldRatio(i, *region, mainPage) < 0.7;
      },
      20s, "pause_after_statistics"))
      << "Escape does not return from the statistics page to the main page";
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor(
      [&](const sf::Image& i) {
        return PausePlaying(i) && !PausePageShown(i) && PauseWorldRatio(i, *region, mainPage) > 0.8;
      },
      20s, "resumed"))
      << "Escape on the main page does not resume";

  // "Quit To Menu" (above "Back"): the save is written and the main menu
  // shows, its first row now "Continue".
  ASSERT_TRUE(openPause(run, "pause_to_quit"));
  taps("Down", 12);
  x.tapKey("Up");
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(PauseMainMenuShown, 60s, "main_menu"))
      << run.log();
  bool saved = false;
  std::error_code noSaves;
  for (const fs::directory_entry& entry : fs::directory_iterator(run.user / "saves", noSaves)) {
    saved = saved || entry.path().extension() == ".sav";
  }
  EXPECT_TRUE(saved) << "no save file after Quit To Menu";

  // Return selects the first row, Continue (the pointer is off the rows);
  // Return again lists the saves with the only one selected; Return loads it.
  x.tapKey("Return");
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return MenuSelectedRowPixels(i, 287 * i.getSize().y / 720) > 30; },
                          20s, "continue_selected"));
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor(
      [](const sf::Image& i) { return MenuTitlePixels(i) < 20 && PauseSelectedRowY(i) > 0; }, 10s, "save_list"));
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLogCount("Final setup", 2, 90s)) << run.log();
  EXPECT_EQ(run.logCount("Loading region 0"), 2) << run.log();
  EXPECT_TRUE(steadyRegion(run, "region_again")) << "the loaded region is not shown\n" << run.log();

  run.program->signal(SIGTERM);
  ASSERT_EQ(run.program->wait(30s), 0) << run.log();
  Json::Value settings;
  std::string errors;
  std::istringstream in(test::ReadFileBytes(run.user / "settings.json"));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &settings, &errors)) << errors;
  EXPECT_EQ(settings["music.volume"].asInt(), 70);
  EXPECT_EQ(run.log().find("!FATAL"), std::string::npos) << run.log();
}

}  // namespace
}  // namespace tq
