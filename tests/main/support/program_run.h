#pragma once
// One run of the built program for the end-to-end tests: the executable
// over the default package from a fresh user folder with its window at a
// given size, its log, its window's pictures (a copy of each kept in a
// folder of the build's tests for a person to look at) and the picture
// tests several of them share.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "main/support/child_program.h"
#include "main/support/x_session.h"
#include "support/temp_folder.h"

namespace Json {
class Value;
}

namespace tq::test {

class ProgramRun {
 public:
  // settings.json is written before the start: the window's size at the top
  // left, the "medium" preset (the first menu is the main menu, not the
  // notice of detected graphics) and music at 50; tweak changes it further.
  // prepare, when given, fills the user folder (saves, say) before the start.
  ProgramRun(XSession& x, const std::filesystem::path& executable, int width, int height,
             const std::string& shotsFolder, const std::function<void(Json::Value&)>& tweak = {},
             const std::function<void(const std::filesystem::path& user)>& prepare = {});

  // The log file is written in bursts; the console copy line by line.
  std::string log() const { return program->output(); }
  bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
  int logCount(const std::string& text) const;
  bool waitForLog(const std::string& text, std::chrono::milliseconds timeout) {
    return waitForLogCount(text, 1, timeout);
  }
  // Until the text is in the log that many times (false when the program
  // ended first or the time is up).
  bool waitForLogCount(const std::string& text, int count, std::chrono::milliseconds timeout);

  // The window, found once it shows at the asked size.
  bool findWindow();
  // The window's picture (the program may make its window again: a new
  // size, vsync), and the same with a copy saved under the name.
  sf::Image grab();
  sf::Image shot(const std::string& name);
  // A point given as fractions of the window, in screen coordinates.
  int sx(double fx) const { return window.left + static_cast<int>(fx * window.width); }
  int sy(double fy) const { return window.top + static_cast<int>(fy * window.height); }

  // Polls the window until the test holds (saved under the name) or the
  // time is up (saved as name_timeout).
  bool waitFor(const std::function<bool(const sf::Image&)>& test, std::chrono::milliseconds timeout,
               const std::string& name);
  // Rests the pointer on a row until the row turns the selection's green:
  // the main menu answers, the loading scene's picture never does.
  bool hoverUntilSelected(double fx, double fy, std::chrono::milliseconds timeout);

  XSession& x;
  int width, height;
  TempFolder home;
  std::filesystem::path user;
  sf::IntRect window;
  std::unique_ptr<ChildProgram> program;
  std::filesystem::path shots;
};

// The main menu's gold title in every quarter of its band: the fewest gold
// pixels of the four quarters (hundreds each while it shows).
int MenuTitlePixels(const sf::Image& window);
// The blue key caps of a hint bar in the bottom-right corner.
int MenuHintKeyPixels(const sf::Image& window);
// The green of a selected main-menu row, on the row at y of the window's middle.
int MenuSelectedRowPixels(const sf::Image& window, int y);
// The sound page of either menu: the white handles of its sliders, right of
// the middle, where no other page has white.
bool MenuSoundPageShown(const sf::Image& window);
// A drawn region: a good part of the window is lit and it holds many colours.
bool MenuRegionDrawn(const sf::Image& window);

}  // namespace tq::test
