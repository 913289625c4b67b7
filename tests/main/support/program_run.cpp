#include "main/support/program_run.h"

#include <json/json.h>

#include <algorithm>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "support/image_regions.h"

namespace tq::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ProgramRun::ProgramRun(XSession& x, const fs::path& executable, int width, int height, const std::string& shotsFolder,
                       const std::function<void(Json::Value&)>& tweak,
                       const std::function<void(const fs::path& user)>& prepare)
    : x(x), width(width), height(height), shots(fs::current_path() / shotsFolder) {
  user = home / "share" / "velmora" / "steam";
  fs::create_directories(user);
  fs::create_directories(shots);
  Json::Value settings(Json::objectValue);
  settings["version"] = 1;
  settings["window_width"] = width;
  settings["window_height"] = height;
  settings["window_pos_x"] = 0;
  settings["window_pos_y"] = 0;
  settings["graphics_preset"] = "medium";
  settings["music.volume"] = 50;
  if (tweak) tweak(settings);
  WriteFileBytes(user / "settings.json", Json::writeString(Json::StreamWriterBuilder(), settings));
  if (prepare) prepare(user);
  program = std::make_unique<ChildProgram>(executable.string(), executable.parent_path(), home.path(),
                                           std::vector<std::string>{});
}

int ProgramRun::logCount(const std::string& text) const {
  const std::string all = log();
  int count = 0;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++count;
  return count;
}

bool ProgramRun::waitForLogCount(const std::string& text, int count, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (logCount(text) >= count) return true;
    if (!program->running()) break;
    std::this_thread::sleep_for(50ms);
  }
  return logCount(text) >= count;
}

bool ProgramRun::findWindow() {
  const std::optional<sf::IntRect> found = x.waitForWindow(width, height, 60s);
  if (!found) return false;
  window = *found;
  return true;
}

sf::Image ProgramRun::grab() {
  if (const std::optional<sf::IntRect> found = x.findWindow(width, height)) window = *found;
  return x.grab(window);
}

sf::Image ProgramRun::shot(const std::string& name) {
  const sf::Image image = grab();
  SaveScreenshot(image, (shots / (name + ".png")).string());
  return image;
}

bool ProgramRun::waitFor(const std::function<bool(const sf::Image&)>& test, std::chrono::milliseconds timeout,
                         const std::string& name) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const sf::Image image = grab();
    if (test(image)) {
      SaveScreenshot(image, (shots / (name + ".png")).string());
      return true;
    }
    if (!program->running()) break;
    std::this_thread::sleep_for(100ms);
  }
  shot(name + "_timeout");
  return false;
}

bool ProgramRun::hoverUntilSelected(double fx, double fy, std::chrono::milliseconds timeout) {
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

namespace {

// The title's warm light added over the sky (its lower half): the bluish
// sky, its stars and moon, the grey menu texts and the green of a selected
// item do not pass.
bool MenuTitleGold(sf::Color c) { return c.r > 140 && c.g > 110 && c.r >= c.b + 20 && c.g < c.r + 10; }

}  // namespace

// Centred at 100 h / 1080 + 100 from the top, 1.5 h / 1080 of its 640 x 200
// size. Its letters fill each quarter with hundreds; a loading picture's gold
// lies in a corner of the band or two.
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
    const int count = CountPixels(window, part, MenuTitleGold);
    fewest = fewest < 0 ? count : std::min(fewest, count);
  }
  return fewest;
}

// Character select's "Start Game", "Inventory", "Back"; the main menu shows
// none with the keyboard.
int MenuHintKeyPixels(const sf::Image& window) {
  const int w = static_cast<int>(window.getSize().x);
  const int h = static_cast<int>(window.getSize().y);
  const int left = w * 78 / 100;
  const int top = h * 82 / 100;
  // The caps' blue has no red in it; the sky behind the corner has plenty.
  return CountPixels(window, {left, top, w - left, h - top},
                     [](sf::Color c) { return c.b > 90 && c.r < 60 && c.b > c.r + 50; });
}

int MenuSelectedRowPixels(const sf::Image& window, int y) {
  const int w = static_cast<int>(window.getSize().x);
  return CountPixels(window, {w * 4 / 10, y - 12, w * 2 / 10, 24},
                     [](sf::Color c) { return c.g > 140 && c.g > c.r + 20 && c.g > c.b + 45; });
}

bool MenuSoundPageShown(const sf::Image& window) {
  const int w = static_cast<int>(window.getSize().x);
  const int h = static_cast<int>(window.getSize().y);
  return CountPixels(window, {w * 55 / 100, h / 4, w * 9 / 100, h * 2 / 5},
                     [](sf::Color c) { return c.r > 220 && c.g > 220 && c.b > 220; }) > 150;
}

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

}  // namespace tq::test
