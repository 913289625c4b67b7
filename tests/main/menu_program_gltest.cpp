// The main menu of the built program, driven as a player would: the
// executable over the default package from a fresh user folder, real key
// and pointer events through XTest, checked by regions of the screen and by
// the log. Every start of the program costs seconds, so each run checks
// several things.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <json/json.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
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

  std::string log() const { return ReadFileBytes(user / "log.txt"); }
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

  test::XSession& x;
  int width, height;
  TempFolder home;
  fs::path user;
  sf::IntRect window;
  std::unique_ptr<test::ChildProgram> program;
  // Screenshots stay in the build's test folder for a person to look at.
  fs::path shots = fs::current_path() / "menu_program_shots";
};

}  // namespace
}  // namespace tq
