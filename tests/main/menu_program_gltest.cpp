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
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "main/support/child_program.h"
#include "main/support/x_session.h"
#include "support/image_regions.h"
#include "support/temp_folder.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// One run of the program with its own user folder and window size.
struct MenuProgramRun {
  MenuProgramRun(test::XSession& x, int width, int height, const std::function<void(Json::Value&)>& tweak = {})
      : x(x), width(width), height(height) {
    user = home / "share" / "velmora" / "steam";
    fs::create_directories(user);
    fs::create_directories(shots);
    Json::Value settings(Json::objectValue);
    settings["version"] = 1;
    settings["window_width"] = width;
    settings["window_height"] = height;
    settings["window_pos_x"] = 0;
    settings["window_pos_y"] = 0;
    // A preset chosen: the first menu is the main menu, not the notice of
    // detected graphics.
    settings["graphics_preset"] = "medium";
    settings["music.volume"] = 50;
    if (tweak) tweak(settings);
    WriteFileBytes(user / "settings.json", Json::writeString(Json::StreamWriterBuilder(), settings));
    const fs::path exe = VELMORA_EXECUTABLE;
    program = std::make_unique<test::ChildProgram>(exe.string(), exe.parent_path(), home.path(),
                                                   std::vector<std::string>{});
  }

  // The log file is written in bursts; the console copy line by line.
  std::string log() const { return program->output(); }
  bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
  bool waitForLog(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (logHas(text)) return true;
      if (!program->running()) return logHas(text);
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // The window, found once it shows at the asked size.
  bool findWindow() {
    const std::optional<sf::IntRect> found = x.waitForWindow(width, height, 60s);
    if (!found) return false;
    window = *found;
    return true;
  }
  // The window's picture, and a copy in the test's folder to look at.
  sf::Image shot(const std::string& name) {
    const sf::Image image = x.grab(window);
    test::SaveScreenshot(image, (shots / (name + ".png")).string());
    return image;
  }
  // A point given as fractions of the window, in screen coordinates.
  int sx(double fx) const { return window.left + static_cast<int>(fx * window.width); }
  int sy(double fy) const { return window.top + static_cast<int>(fy * window.height); }

  // Polls the window until the test holds or the time is up.
  bool waitFor(const std::function<bool(const sf::Image&)>& test, std::chrono::milliseconds timeout,
               const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      // The program may make its window again (a new size, vsync).
      if (const std::optional<sf::IntRect> found = x.findWindow(width, height)) window = *found;
      if (test(x.grab(window))) {
        shot(name);
        return true;
      }
      if (!program->running()) break;
      std::this_thread::sleep_for(100ms);
    }
    shot(name + "_timeout");
    return false;
  }

  // Rests the pointer on a row until the row turns the selection's green:
  // the main menu answers, the loading scene's picture never does.
  // The point is given as fractions of the window, which may still move.
  bool hoverUntilSelected(double fx, double fy, std::chrono::milliseconds timeout);

  test::XSession& x;
  int width, height;
  TempFolder home;
  fs::path user;
  sf::IntRect window;
  std::unique_ptr<test::ChildProgram> program;
  // Screenshots stay in the build's test folder for a person to look at.
  fs::path shots = fs::current_path() / "menu_program_shots";
};

// The title's warm light added over the sky (its lower half): the bluish
// sky, its stars and moon, the grey menu texts and the green of a selected
// item do not pass.
bool MenuTitleGold(sf::Color c) { return c.r > 140 && c.g > 110 && c.r >= c.b + 20 && c.g < c.r + 10; }

// The title as gold in every quarter of the band where it sits (centred at
// 100 h / 1080 + 100 from the top, 1.5 h / 1080 of its 640 x 200 size): the
// fewest gold pixels of the four quarters. Its letters fill each quarter with
// hundreds; a loading picture's gold lies in a corner of the band or two.
int MenuTitlePixels(const sf::Image& window) {
  const int w = static_cast<int>(window.getSize().x);
  const int h = static_cast<int>(window.getSize().y);
  const double scale = h * 1.5 / 1080.0;
  const int cy = static_cast<int>(100.0 * h / 1080.0 + 100.0);
  const int left = w / 2 - static_cast<int>(320 * scale);
  const int quarter = static_cast<int>(160 * scale);
  int fewest = -1;
  for (int i = 0; i < 4; ++i) {
    const sf::IntRect part(left + i * quarter, cy - static_cast<int>(100 * scale), quarter,
                           static_cast<int>(200 * scale));
    const int count = test::CountPixels(window, part, MenuTitleGold);
    fewest = fewest < 0 ? count : std::min(fewest, count);
  }
  return fewest;
}

// The blue key caps of the hint bar in the bottom-right corner (character
// select's "Start Game", "Inventory", "Back"; the main menu shows none with
// the keyboard).
int MenuHintKeyPixels(const sf::Image& window) {
  const int w = static_cast<int>(window.getSize().x);
  const int h = static_cast<int>(window.getSize().y);
  const int left = w * 78 / 100;
  const int top = h * 82 / 100;
  // The caps' blue has no red in it; the sky behind the corner has plenty.
  return test::CountPixels(window, {left, top, w - left, h - top},
                           [](sf::Color c) { return c.b > 90 && c.r < 60 && c.b > c.r + 50; });
}

// The green of the selected row, on the row at y of the window's middle.
int MenuSelectedRowPixels(const sf::Image& window, int y) {
  const int w = static_cast<int>(window.getSize().x);
  return test::CountPixels(window, {w * 4 / 10, y - 12, w * 2 / 10, 24},
                           [](sf::Color c) { return c.g > 140 && c.g > c.r + 20 && c.g > c.b + 45; });
}

bool MenuProgramRun::hoverUntilSelected(double fx, double fy, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (int step = 0; program->running() && std::chrono::steady_clock::now() < end; ++step) {
    if (const std::optional<sf::IntRect> found = x.findWindow(width, height)) window = *found;
    // A move each time: the menus look for the pointer when it moves.
    x.movePointer(sx(fx) + step % 2, sy(fy));
    std::this_thread::sleep_for(150ms);
    if (MenuSelectedRowPixels(x.grab(window), sy(fy) - window.top) > 30) return true;
  }
  shot("hover_timeout");
  return false;
}

// A drawn region: a good part of the window is lit and it holds many colours
// (the intro's lines on black or a cleared window hold few).
bool MenuRegionDrawn(const sf::Image& window) {
  const sf::Vector2u size = window.getSize();
  if (size.x == 0) return false;
  std::set<unsigned> colours;
  int lit = 0;
  for (unsigned y = 0; y < size.y; y += 2) {
    for (unsigned x = 0; x < size.x; x += 2) {
      const sf::Color c = window.getPixel(x, y);
      if (c.r + c.g + c.b > 60) ++lit;
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  }
  const int samples = static_cast<int>((size.x / 2) * (size.y / 2));
  // The intro's lines light well under 1% of it with a dozen colours; the
  // first region (a dim room underground) 4% to 10% with three dozen or more.
  return lit > samples / 64 && colours.size() > 24;
}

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
TEST_F(MenuProgramTest, TheTitleShowsPagesMoveAndTheMusicStepIsSavedOnExit) {
  MenuProgramRun run(x, 1280, 720);
  ASSERT_TRUE(run.findWindow()) << run.program->output();
  // The main menu's rows at this size: New Game, Settings, Extras, Exit Game.
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 387.0 / 720.0, 60s)) << run.log();
  const int column = run.sx(0.5);
  const int settingsRow = run.sy(387.0 / 720.0);
  const int exitRow = run.sy(532.0 / 720.0);
  EXPECT_GT(MenuTitlePixels(run.shot("menu_main")), 250) << "no title over the main menu";

  x.click(column, settingsRow);
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) < 20; }, 5s, "menu_settings"))
      << "the title stays over the settings";
  x.tapKey("Escape");
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) > 250; }, 5s, "menu_main_again"))
      << "Escape does not return to the main menu";

  // The pointer rests on the Sound row of the settings: Return opens it with
  // its first slider selected, Down reaches Music.
  x.click(column, settingsRow);
  std::this_thread::sleep_for(300ms);
  x.movePointer(column, run.sy(402.0 / 720.0));
  std::this_thread::sleep_for(300ms);
  x.tapKey("Return");
  x.tapKey("Down");
  x.tapKey("Right");
  run.shot("menu_sound");
  x.tapKey("Escape");
  x.tapKey("Escape");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) > 250; }, 5s, "menu_main_last"));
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
  EXPECT_TRUE(run.waitFor([](const sf::Image& i) { return MenuHintKeyPixels(i) > 500; }, 10s,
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
