// A new game played by the built program with real key and mouse events
// through XTest, from a fresh user folder: New Game, the first character, the
// intro skipped; in the first region the player walks to a block their tool
// mines, mines it with the left button and puts it back with the right one,
// digs the ground about it for the raw stones of a Minipick, walks to the
// region's exit door and uses it; the loading screen shows and the next
// region of the game is played; Escape, Quit To Menu and Continue bring back
// that region with the player where they stood. There wood is cut, and
// platforms and the Minipick are crafted of its lumber; back through the door
// the player came in by, the Minipick mines rock of the first region that the
// digging stick cannot break. The game's saves
// (Quit To Menu and Continue on the way) tell where the player stands, what
// lies about and what each step did, read with the game's own readers; the
// region's own camera tells where the window shows each cell. The log of the
// whole run must not repeat any line more than twenty times (the lines of
// each visit to a region twice a visit).

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector3.hpp>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <json/json.h>

#include "main/support/program_run.h"
#include "main/support/region_view.h"
#include "main/support/saved_game.h"
#include "support/image_regions.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/system/core/settingskeys.h"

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

// The hand the pointer turns into over a door, a chest or another object
// to use (the plain pointer is gold): its pale skin about the pointer's tip.
int PlayInteractCursorPixels(const sf::Image& image, sf::Vector2i p) {
  return CountPixels(image, {p.x - 16, p.y - 12, 36, 40}, [](sf::Color c) {
    return std::abs(c.r - 250) <= 8 && std::abs(c.g - 225) <= 8 && std::abs(c.b - 200) <= 8;
  });
}

// The game's own pointer about its tip, white or (over a block it aims at)
// gold: a frame drawn since the pointer moved there.
int PlayPointerPixels(const sf::Image& image, sf::Vector2i p) {
  return CountPixels(image, {p.x - 4, p.y - 4, 24, 28}, [](sf::Color c) {
    const auto near = [&c](int r, int g, int b) {
      return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
    };
    return near(250, 220, 120) || near(245, 245, 245);
  });
}

// The door the pointer turns into over a door out of the region in reach
// (a house's own doors take the hand): its brown leaf about the pointer.
int PlayDoorCursorPixels(const sf::Image& image, sf::Vector2i p) {
  return CountPixels(image, {p.x - 16, p.y - 20, 40, 44}, [](sf::Color c) {
    return std::abs(c.r - 190) <= 8 && std::abs(c.g - 140) <= 8 && std::abs(c.b - 90) <= 8;
  });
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

// A line the game logs each time the player leaves a region or comes into
// one: a save listed, read or written, a world loaded and set up.
bool PlayPerVisitLine(const std::string& line) {
  static const char* const kStarts[] = {
      "Loading region ",      "Loading region plans", "Loading world",           "Loading game: ",
      "Loading editor elements", "Found saves directory at ", "Found save file: ", "Found 1 possible save files.",
      "Game paused",          "Game unpaused",        "Spawning entities",       "Stabilising fluid",
      "Final setup",          "Rendering entire world", "[TileRendererFBO] initialise (world=", "[TileRendererFBO] clear",
      "Success!"};
  for (const char* start : kStarts) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return line.rfind("Saved ", 0) == 0 && line.ends_with(" cached)");
}


// Two pictures differ at a pixel by more than a lamp's flicker.
bool PlayDiffers(const sf::Image& a, const sf::Image& b, unsigned x, unsigned y) {
  const sf::Color p = a.getPixel(x, y);
  const sf::Color q = b.getPixel(x, y);
  return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
}

// The pixels of a box (every stride-th in both directions) that differ
// between two pictures.
int PlayDifferingPixels(const sf::Image& a, const sf::Image& b, sf::IntRect box, int stride) {
  const int w = static_cast<int>(std::min(a.getSize().x, b.getSize().x));
  const int h = static_cast<int>(std::min(a.getSize().y, b.getSize().y));
  int changed = 0;
  for (int y = std::max(box.top, 0); y < std::min(box.top + box.height, h); y += stride) {
    for (int x = std::max(box.left, 0); x < std::min(box.left + box.width, w); x += stride) {
      changed += PlayDiffers(a, b, static_cast<unsigned>(x), static_cast<unsigned>(y)) ? 1 : 0;
    }
  }
  return changed;
}

// The loading screen: black, with the region's name in white in the middle.
bool PlayLoadingShown(const sf::Image& image) {
  const int w = static_cast<int>(image.getSize().x);
  const int h = static_cast<int>(image.getSize().y);
  const int dark = CountPixels(image, {0, 0, w, h}, [](sf::Color c) { return c.r + c.g + c.b < 40; });
  const int bright =
      CountPixels(image, {w / 4, h * 4 / 10, w / 2, h / 5}, [](sf::Color c) { return c.r + c.g + c.b > 600; });
  return dark > w * h * 9 / 10 && bright > 40;
}

// The cells of two saved worlds that were emptied, filled, or changed from
// one block to another.
struct PlayWorldChange {
  std::vector<std::pair<int, int>> emptied, filled, changed;
  std::string describe(const test::SavedRegionState& before, const test::SavedRegionState& after) const {
    std::ostringstream out;
    for (const auto* list : {&emptied, &filled, &changed}) {
      out << (list == &emptied ? "emptied:" : list == &filled ? " filled:" : " changed:");
      for (const auto& [cx, cy] : *list) {
        out << " (" << cx << "," << cy << " " << test::BlockName(before.blockAt(cx, cy)) << " -> "
            << test::BlockName(after.blockAt(cx, cy)) << ")";
      }
    }
    return out.str();
  }
};

PlayWorldChange PlayCompare(const test::SavedRegionState& before, const test::SavedRegionState& after) {
  PlayWorldChange change;
  const int first = test::SavedRegionState::kFirst;
  for (int cx = first; cx < first + test::SavedRegionState::kSide; ++cx) {
    for (int cy = first; cy < first + test::SavedRegionState::kSide; ++cy) {
      const std::uint16_t a = before.blockAt(cx, cy);
      const std::uint16_t b = after.blockAt(cx, cy);
      if (a == b) continue;
      // The thin covers of moss, sand, snow and bones on the ground go with
      // a swing or a step through them: not a mined block.
      if (b == 0 && test::BlockName(a).ends_with("_COVER")) continue;
      (a == 0 ? change.filled : b == 0 ? change.emptied : change.changed).emplace_back(cx, cy);
    }
  }
  return change;
}

// The seed the suite plays unless PLAY_SEED gives another (a seed text as
// Copy Seed gives it): a human traveller's game, with a digging stick and
// torches, whose forest, the second region, has a tree's root a few steps
// from the cave door the player comes in by (a forest's doors to the regions
// below lie in its caves, seldom near a trunk).
constexpr const char* kPlaySeed = "/r3wp40LoAPAdtKtOwp3i+YzMBt2QOHrO5ralVzIDLWm6xoG+xFO+g==";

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

  // Escape, Quit To Menu (the item above Back), and the main menu again.
  bool quitToMenu(test::ProgramRun& run, const std::string& name) {
    parkPointer(run);
    if (!openPause(run, name + "_pause")) return false;
    for (int i = 0; i < 12; ++i) x.tapKey("Down");
    x.tapKey("Up");
    x.tapKey("Return");
    return run.waitFor(PlayMainMenuShown, 120s, name + "_main_menu");
  }

  // Continue from the main menu: the newest save, into its last region.
  bool continueGame(test::ProgramRun& run, int entries, const std::string& name) {
    x.tapKey("Return");
    EXPECT_TRUE(run.waitFor(
        [](const sf::Image& i) { return MenuSelectedRowPixels(i, 287 * static_cast<int>(i.getSize().y) / 720) > 30; },
        10s, name + "_continue_selected"));
    x.tapKey("Return");
    std::this_thread::sleep_for(1s);
    x.tapKey("Return");
    return run.waitForLogCount("Final setup", entries, 180s) && playingRegion(run, name, 90s);
  }

  // Away from the player, but inside the middle of the window where the
  // pointer does not pull the view (near an edge the camera looks that way).
  // At a few frames a second the window shows the game's pointer there a
  // while later (a picture before shows it where it was): until then, two
  // seconds at most (the pointer there may take another shape).
  void parkPointer(test::ProgramRun& run) {
    x.movePointer(run.sx(0.5), run.sy(0.2));
    std::this_thread::sleep_for(300ms);
    const sf::Vector2i parked(run.sx(0.5) - run.window.left, run.sy(0.2) - run.window.top);
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (PlayPointerPixels(run.grab(), parked) < 60 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(100ms);
    }
  }

  void pointAt(test::ProgramRun& run, sf::Vector2i p) {
    x.movePointer(run.window.left + p.x, run.window.top + p.y);
  }

  // The share of the middle of p's cell that differs between two pictures
  // (and, given a third, holds still from the second to it).
  double cellChange(const sf::Image& before, const sf::Image& after, sf::Vector2i p,
                           const sf::Image* later = nullptr) {
    const int half = static_cast<int>(view.cellPixels * 0.4);
    int changed = 0;
    int all = 0;
    for (int y = p.y - half; y < p.y + half; ++y) {
      for (int x = p.x - half; x < p.x + half; ++x) {
        bool inside = x >= 0 && y >= 0;
        for (const sf::Image* i : {&before, &after, later}) {
          if (i != nullptr) {
            inside = inside && x < static_cast<int>(i->getSize().x) && y < static_cast<int>(i->getSize().y);
          }
        }
        if (!inside) continue;
        const auto ux = static_cast<unsigned>(x);
        const auto uy = static_cast<unsigned>(y);
        ++all;
        if (PlayDiffers(before, after, ux, uy) && (later == nullptr || !PlayDiffers(after, *later, ux, uy))) {
          ++changed;
        }
      }
    }
    return all > 0 ? static_cast<double>(changed) / all : 0.0;
  }

  // After a press on p: p's cell looks different and holds still, both
  // looked at with the pointer away (so that neither its tooltip nor the
  // block cursor counts, nor a flame or steam that flickers there). Most of
  // its pixels change, or its colour as a whole does: soil dug out of a
  // soil wall leaves the wall's darker soil, each pixel only a little
  // darker than the block was. A dark root in a dark cave changes its cell
  // little: its lumber arriving in the hotbar tells.
  bool settledChange(test::ProgramRun& run, const sf::Image& before, sf::Vector2i p) {
    std::this_thread::sleep_for(1000ms);
    parkPointer(run);
    const sf::Image after = run.grab();
    std::this_thread::sleep_for(400ms);
    const sf::Image later = run.grab();
    return cellChange(before, after, p, &later) > 0.5 ||
           (colourShift(before, after, p) > kCellShift && colourShift(after, later, p) < kCellShift / 3.0f) ||
           (HotbarChange(before, after) > 60 && HotbarChange(after, later) < 20);
  }

  // How far the mean colour of p's cell moved from one picture to the other
  // (the sum over its channels).
  float colourShift(const sf::Image& a, const sf::Image& b, sf::Vector2i p) const {
    const sf::Vector3f d = cellColour(b, p) - cellColour(a, p);
    return std::abs(d.x) + std::abs(d.y) + std::abs(d.z);
  }
  // A mined cell's colour moves at least this far (soil to the soil wall
  // behind it moves about 60).
  static constexpr float kCellShift = 45.0f;

  // The held block put into p's cell with the right button; true when it
  // left the hotbar (its stack of one goes): a creature passing the cell is
  // no sign of it.
  bool placeAt(test::ProgramRun& run, sf::Vector2i p) {
    parkPointer(run);
    const sf::Image before = run.grab();
    pointAt(run, p);
    std::this_thread::sleep_for(400ms);
    x.pressButton(3);
    std::this_thread::sleep_for(600ms);
    x.releaseButton(3);
    std::this_thread::sleep_for(1000ms);
    parkPointer(run);
    return HotbarChange(before, run.grab()) > 60;
  }

  // The mean colour of the middle of p's cell.
  sf::Vector3f cellColour(const sf::Image& image, sf::Vector2i p) const {
    const int half = static_cast<int>(view.cellPixels * 0.35);
    sf::Vector3f sum;
    int n = 0;
    for (int y = std::max(0, p.y - half); y < std::min(static_cast<int>(image.getSize().y), p.y + half); ++y) {
      for (int x = std::max(0, p.x - half); x < std::min(static_cast<int>(image.getSize().x), p.x + half); ++x) {
        const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        sum += sf::Vector3f(c.r, c.g, c.b);
        ++n;
      }
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
  }

  // The hotbar's pixels that differ between two pictures: an item picked up
  // shows in it.
  static int HotbarChange(const sf::Image& a, const sf::Image& b) {
    const int w = static_cast<int>(std::min(a.getSize().x, b.getSize().x));
    return PlayDifferingPixels(a, b, {w / 3, 30, w * 2 / 3 - w / 3, 80}, 1);
  }


  // The left button pressed on p a swing at a time until its block gives way:
  // held on, the tool would go on into the block beside or below (the target
  // snaps to a neighbour of an emptied cell), and the drop of the first would
  // lie out of the player's reach at the bottom of a deeper hole. A block
  // gone shows as a change of the cell's colour or as its item arriving in
  // the hotbar.
  // Each swing holds the button `hold` long; the next press waits until the
  // last one's strike has had time to land: at a few frames a second the
  // game sees a press a frame late and strikes a frame or two after that,
  // and a press while that strike is still coming swings again, into the
  // cell beside once the block is gone.
  bool mineAt(test::ProgramRun& run, sf::Vector2i p, std::chrono::milliseconds longest,
              std::chrono::milliseconds hold = 300ms) {
    parkPointer(run);
    const sf::Image before = run.grab();
    pointAt(run, p);
    // At a few frames a second the window shows the pointer there a while
    // later: a picture taken before would count its arrival as the block's
    // change.
    run.waitFor([&](const sf::Image& i) { return PlayPointerPixels(i, p) >= 60; }, 4s, "mine_pointer");
    std::this_thread::sleep_for(400ms);
    // The pointer and the block cursor are in this picture as in the ones
    // taken between the swings (kept: its tooltip names the block aimed at).
    const sf::Image pointed = run.shot("mine_pointed_" + std::to_string(++mineAims));
    const auto end = std::chrono::steady_clock::now() + longest;
    bool gave = false;
    while (!gave && std::chrono::steady_clock::now() < end) {
      const auto pressed = std::chrono::steady_clock::now();
      x.pressButton(1);
      std::this_thread::sleep_for(hold);
      x.releaseButton(1);
      const auto strikeBy = pressed + hold + strikeWait;
      while (!gave && std::chrono::steady_clock::now() < strikeBy) {
        std::this_thread::sleep_for(200ms);
        const sf::Image now = run.grab();
        gave = cellChange(pointed, now, p) > 0.6 || colourShift(pointed, now, p) > kCellShift ||
               HotbarChange(pointed, now) > 60;
      }
      if (gave) {
        // The time this strike took, twice over, is the wait for the next
        // block's; it shrinks slowly when the game speeds up.
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - pressed - hold);
        strikeWait = std::clamp(std::max(2 * took, strikeWait * 3 / 4), 800ms, 6000ms);
      }
    }
    return gave && settledChange(run, before, p);
  }
  // How long after a swing's press (and hold) its strike shows: learned from
  // the blocks mined, at first a slow machine's.
  std::chrono::milliseconds strikeWait = 3000ms;

  // Where the game keeps the player: the save of a Quit To Menu, and the
  // cell it keeps (the player stands on it again after Continue).
  struct Kept {
    test::SavedGame game;
    test::SavedRegionState region;
    sf::Vector2i cell;
  };
  // A right press on a house door, when the pointer turns into the hand
  // over it; true when it was pressed.
  bool useDoor(test::ProgramRun& run, const test::SavedObject& door) {
    // The player may stand half a cell off the place the test expects when
    // an object it does not follow is beside them: the door's middle, then
    // its edges.
    for (const double across : {0.5, 0.05, 0.95}) {
      for (const int row : {1, 0}) {
        const sf::Vector2i at = view.toWindow(door.x + across, door.y + row + 0.5);
        pointAt(run, at);
        if (!run.waitFor([&](const sf::Image& i) { return PlayInteractCursorPixels(i, at) >= 120; }, 800ms,
                         "door_hand")) {
          continue;
        }
        x.pressButton(3);
        std::this_thread::sleep_for(300ms);
        x.releaseButton(3);
        std::this_thread::sleep_for(800ms);
        parkPointer(run);
        // A use opens a shut door and shuts an open one.
        if (!openedDoors.erase({door.x, door.y})) openedDoors.insert({door.x, door.y});
        std::cout << "[play] used the door at " << door.x << "," << door.y << std::endl;
        return true;
      }
    }
    parkPointer(run);
    return false;
  }

  // The door out under the pointer: the door cursor, and a right press; the
  // loading screen at once (it may show only a moment). offered: the door
  // cursor showed; loading: the loading screen did.
  void useExit(test::ProgramRun& run, const test::SavedObject& door, const std::string& offeredShot,
               const std::string& loadingShot, bool& offered, bool& loading) {
    const int used = run.logCount("Exiting via a door");
    for (int dy = 1; dy <= 3 && !offered; ++dy) {
      for (const int dx : {0, 1, -1}) {
        const sf::Vector2i cell = view.cellMiddle({door.x + dx, door.y + dy});
        pointAt(run, cell);
        if (!run.waitFor([&](const sf::Image& i) { return PlayDoorCursorPixels(i, cell) > 150; }, 1500ms,
                         "door_cursor")) {
          continue;
        }
        offered = true;
        run.shot(offeredShot);
        // Pressed again should a press go unseen.
        for (int press = 0; press < 3 && run.logCount("Exiting via a door") == used; ++press) {
          x.pressButton(3);
          std::this_thread::sleep_for(400ms);
          x.releaseButton(3);
          loading = run.waitFor(PlayLoadingShown, 10s, loadingShot);
        }
        break;
      }
    }
  }

  // The house doors ahead of the player, nearest first: (cells ahead, door).
  static std::vector<std::pair<int, test::SavedObject>> doorsAhead(const Kept& kept, int direction, int farthest) {
    std::vector<std::pair<int, test::SavedObject>> doors;
    for (const test::SavedObject& door : kept.region.objects) {
      const int ahead = (door.x - kept.cell.x) * direction;
      if (door.kind.rfind("wo/door_wooden", 0) == 0 && ahead >= 0 && ahead <= farthest && std::abs(door.y - kept.cell.y) <= 3) {
        doors.emplace_back(ahead, door);
      }
    }
    std::sort(doors.begin(), doors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return doors;
  }

  // A walk one way for a while, each jump (when asked) held to its full
  // height over a barrel or a shelf in the way (held long enough for a few
  // frames at the few frames a second of a busy software renderer); then a
  // moment to land.
  void step(test::ProgramRun& run, int direction, std::chrono::milliseconds time, bool jumping,
            bool walking = false) {
    const char* key = direction > 0 ? "d" : "a";
    // Shift held with the direction walks, at two thirds of the run.
    if (walking) x.pressKey("Shift_L");
    x.pressKey(key);
    const auto end = std::chrono::steady_clock::now() + time;
    auto left = [&end] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    };
    while (left() > 0ms) {
      if (!jumping || left() < 300ms) {
        std::this_thread::sleep_for(std::min(left(), 50ms));
        continue;
      }
      std::this_thread::sleep_for(150ms);
      // Each jump ends with the walk: held past it, a fast game walks on.
      x.pressKey("space");
      std::this_thread::sleep_for(std::clamp(left(), 0ms, 900ms));
      x.releaseKey("space");
    }
    x.releaseKey(key);
    if (walking) x.releaseKey("Shift_L");
    walked = true;
    waitStill(run, 6s);
  }

  // Until the window holds still (the player landed, the camera at rest):
  // two looks in a row that differ in few pixels about the middle.
  void waitStill(test::ProgramRun& run, std::chrono::milliseconds longest) {
    sf::Image last = run.grab();
    const auto end = std::chrono::steady_clock::now() + longest;
    int still = 0;
    while (still < 2 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(400ms);
      sf::Image now = run.grab();
      const int w = static_cast<int>(std::min(now.getSize().x, last.getSize().x));
      const int h = static_cast<int>(std::min(now.getSize().y, last.getSize().y));
      const int changed = PlayDifferingPixels(last, now, {w / 5, h / 5, w * 4 / 5 - w / 5, h * 4 / 5 - h / 5}, 4);
      still = changed < 150 ? still + 1 : 0;
      last = std::move(now);
    }
  }

  // The newest save, read as the game wrote it.
  std::optional<test::SavedGame> save(test::ProgramRun& run) {
    std::string error;
    std::optional<test::SavedGame> saved = test::SavedGame::ReadNewest(run.user, error);
    EXPECT_TRUE(saved.has_value()) << error;
    return saved;
  }

  std::optional<test::SavedRegionState> regionOf(const test::SavedGame& saved, int index) {
    std::string error;
    std::optional<test::SavedRegionState> state = saved.region(index, error);
    EXPECT_TRUE(state.has_value()) << error;
    return state;
  }

  std::vector<test::CarriedItem> carried(const test::SavedGame& saved) {
    std::string error;
    std::optional<std::vector<test::CarriedItem>> items = saved.carried(error);
    EXPECT_TRUE(items.has_value()) << error;
    return items.value_or(std::vector<test::CarriedItem>{});
  }

  // Until the trail of safe places (Continue stands the player on its
  // newest) has had time to take where the player stands: 2 s of its own
  // clock, which takes a tenth of a second at most each frame (a sample a
  // frame), and so at a few frames a second many seconds of the wall's.
  // The game's frames are counted by its pointer moved between two places
  // in the middle of the window: each picture that changes after a move
  // was drawn after it. A frame counts as long as the wall's time since the
  // last one, a tenth of a second at most.
  void waitForTrail(test::ProgramRun& run) {
    constexpr double kTrailSeconds = 2.5;  // its 2 s, and a sample's room besides
    const sf::Vector2i spots[] = {{run.sx(0.5), run.sy(0.2)}, {run.sx(0.5), run.sy(0.28)}};
    const auto box = [&](sf::Vector2i p) {
      return sf::IntRect(p.x - run.window.left - 8, p.y - run.window.top - 8, 32, 36);
    };
    double counted = 0.0;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    const auto end = last + 120s;
    int move = 1;
    for (; counted < kTrailSeconds && std::chrono::steady_clock::now() < end; ++move) {
      const sf::Image before = run.grab();
      const sf::Vector2i to = spots[move % 2];
      x.movePointer(to.x, to.y);
      bool shown = false;
      while (!shown && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(30ms);
        const sf::Image now = run.grab();
        shown = PlayDifferingPixels(before, now, box(spots[0]), 1) + PlayDifferingPixels(before, now, box(spots[1]), 1) > 8;
      }
      const auto at = std::chrono::steady_clock::now();
      counted += std::min(0.1, std::chrono::duration<double>(at - last).count());
      last = at;
    }
    std::cout << "[play] the trail's wait: " << move - 1 << " frames in "
              << std::chrono::duration<double>(last - start).count() << " s" << std::endl;
    parkPointer(run);
  }

  // Quit To Menu, the save read, Continue, and the player found in the
  // window again. A player who walked since the last Continue has stood
  // still long enough for the trail to take their place.
  std::optional<Kept> trip(test::ProgramRun& run, int& entries, const std::string& name) {
    if (walked) waitForTrail(run);
    walked = false;
    if (!quitToMenu(run, name)) {
      ADD_FAILURE() << "Quit To Menu failed (" << name << ")";
      return std::nullopt;
    }
    std::optional<test::SavedGame> saved = save(run);
    if (!saved) return std::nullopt;
    std::optional<test::SavedRegionState> region = regionOf(*saved, saved->lastRegion());
    if (!region || region->trail.empty()) {
      ADD_FAILURE() << "the save keeps no place (" << name << ")";
      return std::nullopt;
    }
    Kept kept{*saved, *region, {region->trail.back().first, region->trail.back().second}};
    if (!continueGame(run, ++entries, name + "_continued")) {
      ADD_FAILURE() << "Continue failed (" << name << ")\n" << run.log();
      return std::nullopt;
    }
    std::cout << "[play] " << name << ": the player stands on " << kept.cell.x << "," << kept.cell.y << std::endl;
    view = test::SettledView(kept.region, arrivalFeet(kept),
                             {static_cast<unsigned>(run.window.width), static_cast<unsigned>(run.window.height)});
    if (std::getenv("PLAY_DEBUG") != nullptr) {
      sf::Image marked = run.grab();
      const sf::Vector2i f = view.toWindow(arrivalFeet(kept).x, arrivalFeet(kept).y);
      for (int d = -12; d <= 12; ++d) {
        for (const sf::Vector2i p : {sf::Vector2i(f.x + d, f.y), sf::Vector2i(f.x, f.y + d)}) {
          if (p.x >= 0 && p.y >= 0 && p.x < static_cast<int>(marked.getSize().x) && p.y < static_cast<int>(marked.getSize().y))
            marked.setPixel(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y), sf::Color::Magenta);
        }
      }
      marked.saveToFile((run.shots / (name + "_view.png")).string());
      std::cout << "[play] view of " << name << ": bounds " << kept.region.left << "," << kept.region.top << " "
                << kept.region.width << "x" << kept.region.height << " type " << kept.region.type << " centre "
                << view.centre.x << "," << view.centre.y << std::endl;
    }
    return kept;
  }

  const test::BlockKind& kindOf(const test::SavedRegionState& region, int cx, int cy) const {
    static const test::BlockKind air = [] {
      test::BlockKind kind;
      kind.key = "air";
      kind.air = true;
      return kind;
    }();
    const std::uint16_t id = region.blockAt(cx, cy);
    return id >= 1 && id <= kinds.size() ? kinds[id - 1] : air;
  }
  // Whether the feet at the corner stand only on one-way blocks (leaves, a
  // platform): nothing under them is solid, and something holds them.
  bool onOneWayOnly(const Kept& k) const {
    const test::BlockKind& left = kindOf(k.region, k.cell.x - 1, k.cell.y - 1);
    const test::BlockKind& right = kindOf(k.region, k.cell.x, k.cell.y - 1);
    return !left.solid && !right.solid && (!left.air || !right.air);
  }
  // A cell the player can be put in: ground under it, three cells of air up.
  bool standing(const test::SavedRegionState& region, int cx, int cy) const {
    return !kindOf(region, cx, cy - 1).air && kindOf(region, cx, cy).air && kindOf(region, cx, cy + 1).air &&
           kindOf(region, cx, cy + 2).air;
  }
  // Where Continue stands the player, from the cell corner the trail kept
  // (the nearest to where they stood): on the corner when the cells either
  // side of it are free, else in the middle of the free one; where neither
  // is, on the corner when the player's width fits there.
  static sf::Vector2<double> ArrivalFeet(bool leftFree, bool rightFree, bool bodyFits, sf::Vector2i corner) {
    const double x = (leftFree && rightFree) || (!leftFree && !rightFree && bodyFits) ? corner.x
                     : leftFree                                                      ? corner.x - 0.5
                                                                                     : corner.x + 0.5;
    return {x, static_cast<double>(corner.y)};
  }
  sf::Vector2<double> arrivalFeet(const Kept& kept) const {
    const sf::Vector2i c = kept.cell;
    return ArrivalFeet(freeCell(kept, c.x - 1, c.y), freeCell(kept, c.x, c.y), bodyFits(kept, c), c);
  }
  // The collision box of a solid object that is no door (y up), as the
  // object's definition gives its size about its bottom middle.
  struct Box {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
  };
  std::vector<Box> solidBoxes(const test::SavedRegionState& region) const {
    std::vector<Box> boxes;
    for (const test::SavedObject& object : region.objects) {
      if (object.kind.rfind("wo/door", 0) == 0 ||
          !std::binary_search(solidObjects.begin(), solidObjects.end(), object.kind)) {
        continue;
      }
      const sf::Vector2<double> size = SizeOf(object);
      boxes.push_back({object.px - size.x / 2.0, object.px + size.x / 2.0, object.py, object.py + size.y});
    }
    return boxes;
  }
  // A cell the arrival takes: ground under it (a block, or the top of a
  // solid object under its middle), three cells of air, no solid object in
  // that room and no shut door in its column.
  bool freeCell(const Kept& kept, int cx, int cy) const {
    if (shutDoorAt(kept, cx)) return false;
    const bool air = kindOf(kept.region, cx, cy).air && kindOf(kept.region, cx, cy + 1).air &&
                     kindOf(kept.region, cx, cy + 2).air;
    if (!air) return false;
    bool ground = !kindOf(kept.region, cx, cy - 1).air;
    for (const Box& box : solidBoxes(kept.region)) {
      if (box.left < cx + 0.95 && cx + 0.05 < box.right && box.bottom < cy + 2.95 && cy + 0.05 < box.top) return false;
      ground = ground || (box.left < cx + 0.5 && cx + 0.5 < box.right && box.top <= cy + 0.05 && box.top >= cy - 0.55);
    }
    return ground;
  }
  // Whether the player's width (0.7 cells) fits on the corner between two
  // cells that are not free.
  bool bodyFits(const Kept& kept, sf::Vector2i corner) const {
    constexpr double kHalf = 0.35;
    const int cx = corner.x;
    const int cy = corner.y;
    if (shutDoorAt(kept, cx - 1) || shutDoorAt(kept, cx)) return false;
    for (int dy = 0; dy < 3; ++dy) {
      if (!kindOf(kept.region, cx - 1, cy + dy).air || !kindOf(kept.region, cx, cy + dy).air) return false;
    }
    bool ground = !kindOf(kept.region, cx - 1, cy - 1).air || !kindOf(kept.region, cx, cy - 1).air;
    for (const Box& box : solidBoxes(kept.region)) {
      if (box.left < cx + kHalf && cx - kHalf < box.right && box.bottom < cy + 2.95 && cy + 0.05 < box.top) return false;
      ground = ground || (box.left < cx + kHalf && cx - kHalf < box.right && box.top <= cy + 0.05 && box.top >= cy - 0.55);
    }
    return ground;
  }
  // A house door in the column that the walks have not opened (they start
  // shut).
  bool shutDoorAt(const Kept& kept, int column) const {
    for (const test::SavedObject& door : kept.region.objects) {
      if (door.kind.rfind("wo/door_wooden", 0) == 0 && door.x == column && std::abs(door.y - kept.cell.y) <= 2 &&
          openedDoors.count({door.x, door.y}) == 0) {
        return true;
      }
    }
    return false;
  }
  // Whether that place is certain: both cells free, and nothing that stands
  // in the way (a door, a bed, a chest) near them, which the arrival also
  // keeps clear of and this test does not follow.
  bool certainPlace(const test::SavedRegionState& region, sf::Vector2i corner) const {
    if (!standing(region, corner.x - 1, corner.y) || !standing(region, corner.x, corner.y)) return false;
    for (const test::SavedObject& object : region.objects) {
      if (std::abs(object.px - corner.x) < 4.0 && std::abs(object.py - corner.y) < 4.0 &&
          std::binary_search(solidObjects.begin(), solidObjects.end(), object.kind)) {
        return false;
      }
    }
    return true;
  }
  // Whether a tool of that mining (the held one's unless given) breaks the
  // block of the cell.
  bool minable(const test::SavedRegionState& region, int cx, int cy,
               const std::vector<std::pair<std::string, int>>* mining = nullptr) const {
    const test::BlockKind& kind = kindOf(region, cx, cy);
    if (kind.key == "air" || kind.cover) return false;
    for (const auto& [type, level] : mining != nullptr ? *mining : toolMining) {
      if (type == kind.mining && level >= kind.level) return true;
    }
    return false;
  }
  // A block of the ground beside a standing cell that the held
  // tool mines and that nothing lies on: mined, its place is open, and no
  // cover over it goes with it; the player stays on the ground between. No
  // object stands near it (the ground a door or a chest stands on is not
  // mined).
  // side: the column's offset from the player's.
  bool mineSite(const test::SavedRegionState& region, sf::Vector2i stand, int side) const {
    if (!standing(region, stand.x, stand.y)) return false;
    const int cx = stand.x + side;
    const int cy = stand.y - 1;
    for (const test::SavedObject& object : region.objects) {
      if (std::abs(object.px - (cx + 0.5)) < 4.0 && object.py > cy && object.py < cy + 5) return false;
    }
    // The ground about it holds: its drop stays in a hole of one cell, in the
    // player's reach (beside a pit it would roll away).
    return minable(region, cx, cy) && region.blockAt(cx, cy + 1) == 0 && kindOf(region, stand.x + side / 2, cy).solid &&
           kindOf(region, cx - 1, cy).solid && kindOf(region, cx + 1, cy).solid && kindOf(region, cx, cy - 1).solid &&
           // Open ground, not the bottom of a pit where creatures gather
           // (and sit in the hole, so that nothing can be put back).
           kindOf(region, cx - 1, cy + 1).air && kindOf(region, cx + 1, cy + 1).air &&
           kindOf(region, cx - 2, cy + 1).air && kindOf(region, cx + 2, cy + 1).air;
  }
  // Wood (a trunk or a root: a block that breaks into lumber, not a locked
  // one such as a door's frame) in the reach of the player standing at the
  // point.
  bool woodInReach(const test::SavedRegionState& region, sf::Vector2<double> feet, sf::Vector2i cell) const {
    return kindOf(region, cell.x, cell.y).item == "lumber" && !region.lockedAt(cell.x, cell.y) &&
           inReach(region, feet, cell);
  }
  // A cell that the player standing at the point reaches as the game judges
  // it: at most 4 cells across, 3 down and 6 up, by a way of air across then
  // up or down, or up or down then across, from a row of their body.
  bool inReach(const test::SavedRegionState& region, sf::Vector2<double> feet, sf::Vector2i cell) const {
    const int sx = static_cast<int>(std::floor(feet.x));
    const int sy = static_cast<int>(std::floor(feet.y));
    const int dx = cell.x - sx;
    const int dy = cell.y - sy;
    if (std::abs(dx) > 4 || dy < -3 || dy > 6) return false;
    const auto clear = [&](int fromX, int fromY, int toX, int toY) {  // toward the cell, the cell itself left out
      for (int x = fromX, y = fromY; x != toX || y != toY;) {
        if (!kindOf(region, x, y).air) return false;
        if (x != toX) x += toX > x ? 1 : -1; else y += toY > y ? 1 : -1;
      }
      return true;
    };
    for (int row = sy; row <= sy + 3; ++row) {
      if (cell.x == sx && cell.y == row) return true;
      if (clear(sx, row, cell.x, row) && clear(cell.x, row, cell.x, cell.y)) return true;
      if (clear(sx, row, sx, cell.y) && clear(sx, cell.y, cell.x, cell.y)) return true;
    }
    return false;
  }
  // The blocks in reach of the player where the save put them that pass the
  // test, nearest first; none under the player's feet, none locked, none
  // that a world object (the door they came in by, a chest) stands on or
  // beside.
  std::vector<sf::Vector2i> blocksInReach(const Kept& kept, const std::function<bool(sf::Vector2i)>& wanted) const {
    const sf::Vector2<double> feet = arrivalFeet(kept);
    const int sx = static_cast<int>(std::floor(feet.x));
    const int sy = static_cast<int>(std::floor(feet.y));
    std::vector<std::pair<double, sf::Vector2i>> found;
    for (int cx = sx - 4; cx <= sx + 4; ++cx) {
      for (int cy = sy - 3; cy <= sy + 6; ++cy) {
        if (cy < sy && cx + 1 > feet.x - 0.75 && cx < feet.x + 0.75) continue;
        // The region's own cells only: the rock about it is out of bounds.
        const test::SavedRegionState& r = kept.region;
        if (cx < r.left || cx >= r.left + r.width || cy > r.top || cy <= r.top - r.height) continue;
        if (kept.region.lockedAt(cx, cy) || !wanted({cx, cy}) || !inReach(kept.region, feet, {cx, cy})) continue;
        bool byObject = false;
        for (const test::SavedObject& object : kept.region.objects) {
          byObject = byObject || (std::abs(object.px - (cx + 0.5)) < 2.0 && object.py > cy - 4 && object.py < cy + 1.5);
        }
        if (byObject) continue;
        const double ddx = cx + 0.5 - feet.x;
        const double ddy = cy + 0.5 - (feet.y + 1.0);
        found.emplace_back(ddx * ddx + ddy * ddy, sf::Vector2i(cx, cy));
      }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<sf::Vector2i> cells;
    for (const auto& [distance, cell] : found) cells.push_back(cell);
    return cells;
  }
  // Items of the kind ("item/lumber") the save carries, and block items of
  // the block.
  int carriedCount(const test::SavedGame& saved, const std::string& kind) {
    int n = 0;
    for (const test::CarriedItem& item : carried(saved)) n += !item.block && item.kind == kind ? item.count : 0;
    return n;
  }
  int carriedBlocks(const test::SavedGame& saved, std::uint16_t block, int* hotbarSlot = nullptr) {
    int n = 0;
    for (const test::CarriedItem& item : carried(saved)) {
      if (!item.block || item.blockType != block) continue;
      n += item.count;
      if (hotbarSlot != nullptr && item.slot >= 0 && item.slot < 8) *hotbarSlot = item.slot;
    }
    return n;
  }
  // The window pixel of the middle of a cell of the toolkit's recipes or of
  // the hotbar, where the in-game layout puts them at the default GUI zoom;
  // with bag, of the bag's grid, which the layout puts on the toolkit's row
  // 45 of its units to the right.
  sf::Vector2i gridCell(test::ProgramRun& run, bool toolkit, int column, int row, bool bag = false) const {
    const float s = gui::ComputeGuiScale(sf::Vector2u(run.window.width, run.window.height),
                                         static_cast<float>(settings::kGuiZoom.defaultValue));
    const sf::Vector2i origin = toolkit || bag ? gui::ToolkitGridPosition(run.window.width, run.window.height, s)
                                               : gui::HotbarGridPosition(run.window.width, run.window.height, s);
    const float left = bag ? 45.0f : 0.0f;
    return {origin.x + static_cast<int>((left + column * 13.0f + 6.0f) * s),
            origin.y + static_cast<int>((row * 13.0f + 6.0f) * s)};
  }

  // A left press and release where the pointer is, and time for the screen
  // to take it.
  void leftClick() {
    x.pressButton(1);
    std::this_thread::sleep_for(300ms);
    x.releaseButton(1);
    std::this_thread::sleep_for(1000ms);
  }
  // The pointer moved onto the window pixel, and a left click there.
  void clickAt(test::ProgramRun& run, sf::Vector2i pixel) {
    pointAt(run, pixel);
    std::this_thread::sleep_for(800ms);
    leftClick();
  }

  // A recipe of the toolkit hovered (the inventory open), taken with a left
  // press and put into the hotbar slot.
  void craftInto(test::ProgramRun& run, int recipe, int slot, const std::string& hoveredShot,
                 const std::string& placedShot) {
    pointAt(run, gridCell(run, true, recipe % 3, recipe / 3));
    std::this_thread::sleep_for(1500ms);
    run.shot(hoveredShot);
    leftClick();
    clickAt(run, slotCell(run, slot));
    parkPointer(run);
    run.shot(placedShot);
  }

  // The window pixel of an inventory slot: the hotbar's 0 to 7, the bag's
  // from 8 on, five to a row.
  sf::Vector2i slotCell(test::ProgramRun& run, int slot) const {
    return slot < 8 ? gridCell(run, false, slot, 0) : gridCell(run, false, (slot - 8) % 5, (slot - 8) / 5, true);
  }
  // The stacks of two slots swapped on the inventory screen (opened and
  // closed again): the first taken, put on the second, and what the second
  // held put where the first was.
  void swapSlots(test::ProgramRun& run, int from, int to, const std::string& shotName) {
    parkPointer(run);
    x.tapKey("e");
    std::this_thread::sleep_for(2s);
    for (const int slot : {from, to, from}) clickAt(run, slotCell(run, slot));
    parkPointer(run);
    run.shot(shotName);
    x.tapKey("e");
    std::this_thread::sleep_for(1500ms);
  }

  // The least distance, in cells, between two places of the trail.
  static constexpr int kTrailCells = 4;

  // The sides to mine, from the corner the player stands on: the cell just
  // right of them, or just left (the player's feet cover a cell each side of
  // the corner).
  static constexpr int kMineSides[] = {1, -2};

  // Walks to stand in the column (within a cell), the region's house doors
  // opened on the way: a few steps, each followed by a save that tells where
  // the player got to. A door within reach is opened before a step; a shut
  // one farther on ends the step in front of it. Empty when the way stays
  // shut.
  // With a number of legs, a walk that has not arrived after them ends
  // where it got to, no failure.
  std::optional<Kept> walkTo(test::ProgramRun& run, int& entries, Kept from, int column, const std::string& name,
                             const std::function<bool(const Kept&)>& arrived, int legs = 0) {
    constexpr int kReach = 5;  // the columns a door can be used from
    double& speed = runSpeed;
    // The shortest press: at a few frames a second a shorter one may not be
    // seen at all, while a fast game walks several cells in it. It shrinks
    // after a short press went past the column and grows after one that
    // did not move.
    double shortest = 0.5;
    // A press's length against the learned speed: it shrinks after a press
    // that went well past the column (at a few frames a second the walk
    // runs on past a press), so that the steps do not swing past the
    // column both ways in turn, and grows back after one that fell short.
    double pace = 1.0;
    int shut = 0;
    const int startRow = from.cell.y;
    for (int leg = 0; leg < (legs > 0 ? legs : 14); ++leg) {
      if (arrived(from)) return std::optional<Kept>(from);
      // A running jump may end high on a tree's leaves: a player drops back
      // down through them, S held, instead of walking on over the treetops.
      if (from.cell.y > startRow + 2 && onOneWayOnly(from)) {
        std::cout << "[play] " << name << ": down off the one-way blocks at " << from.cell.x << "," << from.cell.y
                  << std::endl;
        x.pressKey("s");
        std::this_thread::sleep_for(1500ms);
        x.releaseKey("s");
        std::this_thread::sleep_for(1000ms);
        std::optional<Kept> down = trip(run, entries, name + "_down_" + std::to_string(leg));
        if (!down) return std::nullopt;
        from = *down;
        continue;
      }
      const int gap = column - from.cell.x;
      const int direction = gap > 0 ? 1 : -1;
      // A crate or a barrel that stopped the last step is broken with the
      // tool in hand, as a player does: beside a doorway there is no room to
      // jump over it (the lintel is over the run-up).
      if (shut > 0) breakInTheWay(run, from, direction);
      int target = column;
      for (const auto& [ahead, door] : doorsAhead(from, direction, std::abs(gap) + 1)) {
        // A door this walk opened is used again only when the player is
        // stuck right at it (it may have swung shut).
        if (openedDoors.count({door.x, door.y}) != 0 && (shut == 0 || ahead > 2)) continue;
        if (ahead <= kReach) {
          useDoor(run, door);
          continue;
        }
        target = door.x - 2 * direction;
        break;
      }
      const int cells = std::abs(target - from.cell.x);
      // A step that moved nothing may have run past the column into a place
      // the game does not keep (a pool's floor, a creature's side: Continue
      // stands the player on the last safe ground again): the next one walks
      // half the way. One after that jumps, over what may stand in the way.
      // No step is shorter than the trail's least distance between two
      // places (the trail takes a place only that far from its last one),
      // unless the column is nearer than that: a longer step would run past
      // it both ways in turn, against a wall.
      const bool careful = shut == 1;
      const bool walking = (cells <= 3 && shut == 0) || careful;
      const double share = careful ? 0.5 : 1.0;
      const double length = std::max(share * (cells - 0.5), std::min(cells, kTrailCells) + 0.5);
      const double seconds = std::clamp(pace * length / (walking ? speed * 0.66 : speed), shortest, 10.0);
      parkPointer(run);
      step(run, direction, std::chrono::milliseconds(static_cast<int>(seconds * 1000)),
           shut > 1 || (cells > 2 && !careful), walking);
      std::optional<Kept> now = trip(run, entries, name + "_" + std::to_string(leg));
      if (!now) return std::nullopt;
      const int moved = (now->cell.x - from.cell.x) * direction;
      std::cout << "[play] " << name << " step " << leg << ": " << moved << " cells of " << cells << " in " << seconds
                << " s" << std::endl;
      const bool atShortest = seconds <= shortest + 1e-6;
      if (atShortest && moved > cells + 1) shortest = std::max(0.06, shortest * 0.6);
      if (moved > cells + 1) pace = std::max(0.2, pace * 0.6);
      if (moved >= 1 && moved < cells - 1) pace = std::min(1.0, pace * 1.25);
      // At a few frames a second a press of half a second may fall between
      // two frames, and the game reads walking from held keys: after a
      // short press that moved nothing the shortest one grows past it, up to
      // the longest frames a busy machine gives (a long one that moved
      // nothing met a wall).
      if (moved < 1 && seconds < 2.0) shortest = std::min(3.0, std::max(shortest, seconds) * 1.6);
      // A press that moved nothing may not have been seen when it was
      // shorter than 0.3 s or than a cell and a half at the learned speed:
      // it does not count as a shut way (which would make the next step
      // jump, and a running jump overshoots a near column).
      if (moved >= 1) {
        if (!walking) speed = std::clamp(moved / seconds, 2.0, 12.0);
        shut = 0;
      } else if (seconds >= 0.3 && seconds * speed >= 1.5 && ++shut >= 3) {
        ADD_FAILURE() << "the way to column " << column << " stays shut at " << now->cell.x << "," << now->cell.y;
        return std::nullopt;
      }
      from = *now;
    }
    if (arrived(from) || legs > 0) return std::optional<Kept>(from);
    ADD_FAILURE() << "column " << column << " was not reached (" << from.cell.x << "," << from.cell.y << ")";
    return std::nullopt;
  }

  // The nearest crate or barrel standing just ahead on the player's floor,
  // struck with the held tool until it gives way (chests, beds and benches
  // are the house's own and left standing). Each is struck once: one that
  // does not break is left to the jumps.
  void breakInTheWay(test::ProgramRun& run, const Kept& from, int direction) {
    static const std::set<std::string> kClutter = {"wo/barrel", "wo/crates"};
    const test::SavedObject* nearest = nullptr;
    double nearestAhead = 0.0;
    for (const test::SavedObject& object : from.region.objects) {
      if (kClutter.count(object.kind) == 0) continue;
      const double ahead = (object.px - from.cell.x) * direction;
      if (ahead <= 0.0 || ahead > 5.0 || std::abs(object.py - from.cell.y) > 1.5) continue;
      if (struckObjects.count({object.x, object.y}) != 0) continue;
      if (nearest == nullptr || ahead < nearestAhead) {
        nearest = &object;
        nearestAhead = ahead;
      }
    }
    if (nearest == nullptr) return;
    struckObjects.insert({nearest->x, nearest->y});
    std::cout << "[play] striking the " << nearest->kind << " in the way at " << nearest->px << "," << nearest->py
              << std::endl;
    // Up against it first (a swing reaches a cell or two), the way the
    // walk's steps go: at a few frames a second a walk alone does not get
    // over the doorway's sill. Where the player got to shows in how far
    // the camera followed them; the trail does not keep that place.
    const sf::Image before = run.grab();
    const double nearSide = nearest->px - direction * (HalfWidthOf(*nearest) + 0.45);
    const double feet = arrivalFeet(from).x;
    const double seconds = std::clamp(std::abs(nearSide - feet) / runSpeed + 0.5, 0.6, 4.0);
    step(run, direction, std::chrono::milliseconds(static_cast<int>(seconds * 1000)), true);
    const int shift = SceneShift(before, run.grab());
    const double reached = feet - shift / view.cellPixels;
    std::cout << "[play] up to the " << nearest->kind << ": the player moved " << reached - feet << " cells" << std::endl;
    if (std::abs(reached - nearSide) > 1.0) return;
    // Its middle: the objects in the way stand on their bottom middle and
    // are about two cells high.
    const sf::Vector2i middle = view.toWindow(nearest->px, nearest->py + 1.0) + sf::Vector2i(shift, 0);
    const bool broke = mineAt(run, middle, 60s, 500ms);
    std::cout << "[play] the " << nearest->kind << (broke ? " gave way" : " did not seem to give way") << std::endl;
    parkPointer(run);
  }
  // How far the scene moved right from one picture to the next, in pixels
  // (the camera moved left as far): the rows of the floor about the
  // window's middle compared at each shift, the best match taken.
  static int SceneShift(const sf::Image& a, const sf::Image& b) {
    const int w = static_cast<int>(std::min(a.getSize().x, b.getSize().x));
    const int h = static_cast<int>(std::min(a.getSize().y, b.getSize().y));
    constexpr int kFarthest = 200;
    const auto grey = [](sf::Color c) { return static_cast<int>(c.r) + c.g + c.b; };
    int best = 0;
    long bestDifference = -1;
    for (int dx = -kFarthest; dx <= kFarthest; ++dx) {
      long difference = 0;
      for (int y = h * 70 / 100; y < h * 80 / 100; y += 2) {
        for (int x = kFarthest; x < w - kFarthest; x += 2) {
          difference += std::abs(grey(a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))) -
                                 grey(b.getPixel(static_cast<unsigned>(x + dx), static_cast<unsigned>(y))));
        }
      }
      if (bestDifference < 0 || difference < bestDifference) {
        bestDifference = difference;
        best = dx;
      }
    }
    return best;
  }
  // Half the width of a solid object's collision box, from its kind's
  // definition (a cell when it names none).
  static double HalfWidthOf(const test::SavedObject& object) { return SizeOf(object).x / 2.0; }
  // An object's collision size (width, height) from its definition, a cell
  // each way when it gives none.
  static sf::Vector2<double> SizeOf(const test::SavedObject& object) {
    static std::map<std::string, sf::Vector2<double>> sizes;
    const auto known = sizes.find(object.kind);
    if (known != sizes.end()) return known->second;
    const std::string name = object.kind.substr(object.kind.find('/') + 1);
    std::ifstream in(fs::path(VELMORA_CONTENT_DIR) / "package" / "wo" / (name + ".wo"));
    Json::Value definition;
    Json::CharReaderBuilder reader;
    std::string errors;
    sf::Vector2<double> size(1.0, 1.0);
    if (in && Json::parseFromStream(reader, in, &definition, &errors)) {
      size = {static_cast<double>(std::max(1, definition.get("collide_width", 1).asInt())),
              static_cast<double>(std::max(1, definition.get("collide_height", 1).asInt()))};
    }
    sizes.emplace(object.kind, size);
    return size;
  }
  // The objects in the way struck so far.
  std::set<std::pair<int, int>> struckObjects;
  // The house doors the walks opened.
  std::set<std::pair<int, int>> openedDoors;
  // Whether the player walked since the last Continue (which stood them on
  // the trail's newest place).
  bool walked = true;
  // How fast the player runs, in cells a second: corrected by each step of
  // a walk and kept for the next walk. The first guess is a slow machine's
  // (a walk that falls short takes another step; one that runs past a door
  // has to come back through it).
  double runSpeed = 4.0;
  // A wait of the game's own seconds as a fast game runs them (at the
  // first guess's speed, 4 cells a second): longer when the walks found the
  // game slower.
  std::chrono::milliseconds gameSeconds(double seconds) const {
    return std::chrono::milliseconds(static_cast<int>(1000.0 * seconds * std::max(1.0, 4.0 / runSpeed)));
  }
  // The authored block kinds, the world objects in the way, and the held
  // tool's mining.
  std::vector<test::BlockKind> kinds;
  std::vector<std::string> solidObjects;
  std::vector<std::pair<std::string, int>> toolMining;
  // The blocks aimed at so far, for the pictures' names.
  int mineAims = 0;
  // The hotbar slot of the tool (-1 before it is known).
  int toolSlot = -1;
  // Where the window shows each cell while the player stands where the
  // last Continue put them.
  test::RegionView view;

  // Held for the whole test: the server resets when its last client leaves.
  test::XSession x;
};

TEST_F(PlayProgramTest, ANewGameIsMinedBuiltLeftThroughItsDoorAndContinuedWhereItWasQuit) {
  // The pictures of this run only.
  std::error_code cleared;
  fs::remove_all(fs::current_path() / "play_program_shots", cleared);
  // The low preset: a software renderer on two busy cores draws a region at
  // a frame or two a second at the medium one, too few for short key presses.
  test::ProgramRun run(x, VELMORA_EXECUTABLE, 1280, 720, "play_program_shots",
                       [](Json::Value& settings) { settings["graphics_preset"] = "low"; });
  // The program's log beside the pictures, for a person to read.
  struct KeepLog {
    test::ProgramRun& run;
    ~KeepLog() { std::ofstream(run.shots / "program.log") << run.log(); }
  } keepLog{run};
  ASSERT_TRUE(run.findWindow()) << run.log();

  // The game of the seed, started as a player starts a copied seed: the
  // seed text on the clipboard, Extras, Play Seeded; then the intro's lines
  // each confirmed.
  const char* const chosen = std::getenv("PLAY_SEED");
  const std::string seedText = chosen != nullptr && *chosen != '\0' ? chosen : kPlaySeed;
  std::cout << "[play] the seed: " << seedText << " (PLAY_SEED chooses another)" << std::endl;
  ASSERT_TRUE(x.setClipboardText(seedText)) << "xclip could not take the clipboard";
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 453.0 / 720.0, 90s)) << run.log();
  x.tapKey("Return");
  ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) < 20; }, 20s, "01_extras"));
  // The extras page reads the clipboard every second; Play Seeded, the row
  // after Play Free Build, is offered once it holds a seed.
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 250.0 / 720.0, 20s)) << run.log();
  std::this_thread::sleep_for(2500ms);
  x.tapKey("Down");
  std::this_thread::sleep_for(500ms);
  run.shot("01_play_seeded");
  x.tapKey("Return");
  ASSERT_TRUE(run.waitForLog("Final setup", 180s)) << run.log();
  EXPECT_TRUE(run.logHas("Seed: " + seedText)) << "the game is not of the seed on the clipboard";
  parkPointer(run);
  const auto introEnd = std::chrono::steady_clock::now() + 90s;
  while (!PlayPlaying(run.grab()) && run.program->running() && std::chrono::steady_clock::now() < introEnd) {
    x.tapKey("Return");
  }
  ASSERT_TRUE(playingRegion(run, "02_first_region", 60s)) << run.log();

  // The region as the game saved it on entry, and the player's kit: the
  // tool in the hotbar that mines most of what lies about.
  std::optional<test::SavedGame> entered;
  std::optional<test::SavedRegionState> start;
  for (int look = 0; look < 40 && !start; ++look) {
    std::string error;
    entered = test::SavedGame::ReadNewest(run.user, error);
    if (entered) start = entered->region(0, error);
    if (!start) std::this_thread::sleep_for(500ms);
  }
  ASSERT_TRUE(start.has_value()) << "the first region was not saved on entry";
  const std::string firstName = entered->regionName(0);
  kinds = test::ReadBlockKinds(VELMORA_CONTENT_DIR);
  ASSERT_FALSE(kinds.empty());
  ASSERT_EQ(kinds.front().key, test::BlockName(1)) << "the block table and the build disagree";
  solidObjects = test::ReadSolidObjectKinds(VELMORA_CONTENT_DIR);
  ASSERT_FALSE(solidObjects.empty());
  for (const test::CarriedItem& item : carried(*entered)) {
    if (item.block || item.slot < 0 || item.slot >= 8 || toolSlot >= 0) continue;
    const std::string key = item.kind.substr(item.kind.find('/') + 1);
    std::vector<std::pair<std::string, int>> mining = test::ReadToolMining(VELMORA_CONTENT_DIR, key);
    if (mining.empty()) continue;
    toolSlot = item.slot;
    toolMining = std::move(mining);
    std::cout << "[play] the tool in slot " << item.slot << ": " << item.kind << std::endl;
  }
  ASSERT_GE(toolSlot, 0) << "the new player has no tool in the hotbar";
  x.tapKey(std::to_string(toolSlot + 1));
  // The regions entered so far: each entry logs its final setup once.
  int entries = 1;

  // Where the player stands, the nearest door out of the region that the
  // save keeps, and the place to mine from nearest that door (the walk to
  // the block leads on to the door).
  std::optional<Kept> here = trip(run, entries, "03_entered");
  ASSERT_TRUE(here.has_value());
  std::optional<test::SavedObject> exitDoor;
  for (const test::SavedObject& object : here->region.objects) {
    if (object.kind.rfind("wo/door_internal", 0) != 0) continue;
    if (!exitDoor || std::abs(object.x - here->cell.x) < std::abs(exitDoor->x - here->cell.x)) exitDoor = object;
  }
  ASSERT_TRUE(exitDoor.has_value()) << "the save keeps no door out of the first region";
  std::cout << "[play] the door out: " << exitDoor->kind << " at " << exitDoor->x << "," << exitDoor->y << std::endl;
  std::optional<std::pair<sf::Vector2i, int>> site;  // the cell to stand in, the side to mine
  for (int reach = 0; reach < 120 && !site; ++reach) {
    for (const int cx : {exitDoor->x - reach, exitDoor->x + reach}) {
      for (int cy = exitDoor->y - 6; cy <= exitDoor->y + 6 && !site; ++cy) {
        for (const int side : kMineSides) {
          if (!site && certainPlace(here->region, {cx, cy}) && mineSite(here->region, {cx, cy}, side)) {
            site = std::make_pair(sf::Vector2i(cx, cy), side);
          }
        }
      }
    }
  }
  ASSERT_TRUE(site.has_value()) << "nothing the " << toolSlot << " tool mines lies about the player";
  std::cout << "[play] mining from " << site->first.x << "," << site->first.y << " to the "
            << (site->second > 0 ? "right" : "left") << std::endl;
  // Any standing cell with such a block beside it will do on the way.
  int mineSide = site->second;
  here = walkTo(run, entries, *here, site->first.x, "04_to_mine", [&](const Kept& k) {
    if (!certainPlace(k.region, k.cell)) return false;
    for (const int side : kMineSides) {
      if (mineSite(k.region, k.cell, side)) {
        mineSide = side;
        return true;
      }
    }
    return false;
  });
  ASSERT_TRUE(here.has_value());

  // One block mined with the held left button, let go as it gives way; its
  // drop comes to the player.
  const sf::Vector2i aimed(here->cell.x + mineSide, here->cell.y - 1);
  std::cout << "[play] mining " << test::BlockName(here->region.blockAt(aimed.x, aimed.y)) << " about " << aimed.x
            << "," << aimed.y << std::endl;
  // The save tells what was mined; the window only when to let go.
  const bool gaveWay = mineAt(run, view.cellMiddle(aimed), 20s);
  std::cout << "[play] the block " << (gaveWay ? "gave way" : "did not seem to give way") << std::endl;
  // Its drop flies to the player.
  std::this_thread::sleep_for(3s);
  run.shot("05_mined");
  const int minedBefore = here->game.statistic("blocksMined");
  std::optional<Kept> mined = trip(run, entries, "06_mined");
  ASSERT_TRUE(mined.has_value());
  const PlayWorldChange mining = PlayCompare(here->region, mined->region);
  ASSERT_EQ(mining.emptied.size(), 1u) << mining.describe(here->region, mined->region);
  EXPECT_TRUE(mining.filled.empty() && mining.changed.empty()) << mining.describe(here->region, mined->region);
  const sf::Vector2i minedCell(mining.emptied.front().first, mining.emptied.front().second);
  EXPECT_EQ(minedCell, aimed) << mining.describe(here->region, mined->region);
  const std::uint16_t minedBlock = here->region.blockAt(minedCell.x, minedCell.y);
  EXPECT_EQ(minedBefore, 0);
  EXPECT_EQ(mined->game.statistic("blocksMined"), 1);
  int blockSlot = -1;
  std::ostringstream carriedList;
  for (const test::CarriedItem& item : carried(mined->game)) {
    carriedList << " " << item.slot << ":" << (item.block ? test::BlockName(item.blockType) : item.kind) << " x"
                << item.count;
    if (item.block && item.blockType == minedBlock && item.slot >= 0 && item.slot < 8) blockSlot = item.slot;
  }
  // Loot picked up on the way may have filled the hotbar: the block went
  // into the bag, and is swapped with the hotbar's last slot.
  if (blockSlot < 0) {
    for (const test::CarriedItem& item : carried(mined->game)) {
      if (blockSlot < 0 && item.block && item.blockType == minedBlock && item.slot >= 8 && item.slot < 8 + 25) {
        std::cout << "[play] the hotbar is full: the block goes from bag slot " << item.slot << " to slot 7"
                  << std::endl;
        swapSlots(run, item.slot, 7, "06_block_to_hotbar");
        blockSlot = 7;
      }
    }
  }
  ASSERT_GE(blockSlot, 0) << "no " << test::BlockName(minedBlock) << " block carried; carried:" << carriedList.str();

  // The block put back into its cell with the right button; where a
  // creature sits in the hole (slimes like one), on the ground beside the
  // player instead.
  x.tapKey(std::to_string(blockSlot + 1));
  std::vector<sf::Vector2i> places{minedCell};
  for (const int dx : {1, 2, -2, -3, 3}) {
    const sf::Vector2i beside(mined->cell.x + dx, mined->cell.y);
    if (beside != minedCell + sf::Vector2i(0, 1) && kindOf(mined->region, beside.x, beside.y).air &&
        kindOf(mined->region, beside.x, beside.y - 1).solid) {
      places.push_back(beside);
    }
  }
  bool placed = false;
  for (int round = 0; round < 2 && !placed; ++round) {
    // The block chosen again for the second round, as for the tool above.
    if (round > 0) x.tapKey(std::to_string(blockSlot + 1));
    std::this_thread::sleep_for(800ms);
    for (const sf::Vector2i& place : places) {
      placed = placeAt(run, view.cellMiddle(place));
      if (placed) break;
      std::cout << "[play] nothing was placed at " << place.x << "," << place.y << std::endl;
    }
  }
  run.shot("07_placed");
  x.tapKey(std::to_string(toolSlot + 1));
  std::optional<Kept> built = trip(run, entries, "08_placed");
  ASSERT_TRUE(built.has_value());
  const PlayWorldChange building = PlayCompare(mined->region, built->region);
  ASSERT_EQ(building.filled.size(), 1u) << building.describe(mined->region, built->region);
  EXPECT_TRUE(building.emptied.empty() && building.changed.empty()) << building.describe(mined->region, built->region);
  const sf::Vector2i builtCell(building.filled.front().first, building.filled.front().second);
  EXPECT_NE(std::find(places.begin(), places.end(), builtCell), places.end())
      << building.describe(mined->region, built->region);
  EXPECT_EQ(built->region.blockAt(builtCell.x, builtCell.y), minedBlock);
  EXPECT_EQ(built->game.statistic("blocksPlaced"), 1);
  EXPECT_EQ(built->game.statistic("blocksMined"), 1);

  // Raw stone dug out of the ground about the mined block with the held
  // tool: soil and clay give it now and then (the forest's cave about the
  // door the player comes in by is moss, ore and roots). A few blocks at a
  // place, then on along the row to fresh ground; the save of each stop
  // counts the stones, until there are the Minipick's. Only the ground
  // cells just beside the player's feet: a drop two cells off may fall to
  // the bottom of its hole out of the pickup circle and stay there once the
  // player walks on.
  constexpr int kMinipickStones = 3;  // the Minipick's price in raw stone at the toolkit
  constexpr int kMostDug = 16;
  const auto describeCarried = [&](const test::SavedGame& saved) {
    std::ostringstream out;
    for (const test::CarriedItem& item : carried(saved)) {
      out << " " << item.slot << ":" << (item.block ? test::BlockName(item.blockType) : item.kind) << " x"
          << item.count;
    }
    return out.str();
  };
  const auto stoneGround = [&](const Kept& k) {
    const sf::Vector2<double> feet = arrivalFeet(k);
    const int groundRow = static_cast<int>(std::floor(feet.y)) - 1;
    // The block put back gives only itself.
    return blocksInReach(k, [&](sf::Vector2i c) {
      return c.y == groundRow && std::abs(c.x + 0.5 - feet.x) < 1.6 && c != builtCell &&
             kindOf(k.region, c.x, c.y).item == "stone_raw" && minable(k.region, c.x, c.y);
    });
  };
  const auto canDig = [&](const Kept& k) { return certainPlace(k.region, k.cell) && !stoneGround(k).empty(); };
  Kept digging = *built;
  const int stonesBefore = carriedCount(digging.game, "item/stone_raw");
  int stones = stonesBefore;
  int dug = 0;
  // The columns about one that a walk from a stop did not leave the stop
  // for: a pool's edge the runs end in (Continue puts the player back on
  // the last safe ground), a creature sitting there. The next fresh ground
  // is looked for elsewhere.
  std::set<int> unreached;
  // A stop whose walk found no fresh ground digs nothing: the stops are
  // bounded by the blocks dug, with room for such stops besides.
  for (int stop = 0; stop < 12 && stones < kMinipickStones && dug < kMostDug; ++stop) {
    const std::vector<sf::Vector2i> ground = stoneGround(digging);
    int batch = std::min(static_cast<int>(ground.size()), kMostDug - dug);
    Kept assumed = digging;  // the region with those blocks gone
    for (int i = 0; i < batch; ++i) {
      const sf::Vector2i& cell = ground[static_cast<std::size_t>(i)];
      std::cout << "[play] digging " << test::BlockName(digging.region.blockAt(cell.x, cell.y)) << " at " << cell.x
                << "," << cell.y << std::endl;
      mineAt(run, view.cellMiddle(cell), 20s);
      assumed.region.foreground[static_cast<std::size_t>(cell.x - test::SavedRegionState::kFirst) *
                                    test::SavedRegionState::kSide +
                                static_cast<std::size_t>(cell.y - test::SavedRegionState::kFirst)] = 0;
    }
    // The drops fly to the player; then on to the nearest fresh ground
    // (its walk's saves count the stones), or a save here. The wait is in
    // the game's time: at a few frames a second the game runs slow (the
    // learned running speed tells how slow), and a Quit To Menu before the
    // drops arrived leaves them behind, as a despawning drop is not saved.
    std::this_thread::sleep_for(gameSeconds(2.0));
    // A place a jump up or a fall down from this row will do, first on this
    // side of the house doors. The columns no walk got to are tried again
    // once the row has no other ground left; then the ground beyond the
    // doors, as a player would go for it once the near ground is dug (soil
    // gives a stone only now and then).
    std::optional<int> column;
    bool throughDoors = false;
    for (const int farthest : {60, 120}) {
      for (const bool avoiding : {true, false}) {
        for (int d = 3; d < farthest && !column; ++d) {
          for (const int cx : {digging.cell.x - d, digging.cell.x + d}) {
            if (avoiding && unreached.count(cx) != 0) continue;
            const bool beyondDoor = !doorsAhead(assumed, cx > digging.cell.x ? 1 : -1, d + 1).empty();
            if (beyondDoor && farthest == 60) continue;
            for (const int dy : {0, 1, 2, -1, -2}) {
              Kept there = assumed;
              there.cell = {cx, digging.cell.y + dy};
              if (!column && canDig(there)) {
                column = cx;
                throughDoors = beyondDoor;
              }
            }
          }
        }
      }
    }
    // No fresh ground anywhere along the row: the ground under the player's
    // own feet, so that they drop into the trench dug beside them and dig
    // the row below it from there (the cell they stand on most last: they
    // fall once it goes, and its drop with them).
    if (batch == 0 && !column) {
      const sf::Vector2<double> feet = arrivalFeet(digging);
      const int groundRow = static_cast<int>(std::floor(feet.y)) - 1;
      std::vector<sf::Vector2i> below;
      for (int cx = static_cast<int>(std::floor(feet.x)) - 1; cx <= static_cast<int>(std::floor(feet.x)) + 1; ++cx) {
        if (cx + 1 > feet.x - 0.75 && cx < feet.x + 0.75 && !digging.region.lockedAt(cx, groundRow) &&
            minable(digging.region, cx, groundRow)) {
          below.emplace_back(cx, groundRow);
        }
      }
      std::sort(below.begin(), below.end(), [&](sf::Vector2i a, sf::Vector2i b) {
        return std::abs(a.x + 0.5 - feet.x) > std::abs(b.x + 0.5 - feet.x);
      });
      for (const sf::Vector2i& cell : below) {
        std::cout << "[play] digging " << test::BlockName(digging.region.blockAt(cell.x, cell.y))
                  << " under the player at " << cell.x << "," << cell.y << std::endl;
        mineAt(run, view.cellMiddle(cell), 20s);
      }
      batch = static_cast<int>(below.size());
      // The player fell with the ground: the trail is given time to take
      // where they landed, and the drops to reach them.
      walked = batch > 0;
      std::this_thread::sleep_for(gameSeconds(2.0));
    }
    ASSERT_TRUE(batch > 0 || column.has_value()) << "no ground giving stone left along row " << digging.cell.y;
    const std::string name = "08_dug_" + std::to_string(stop);
    // Two legs at most: ground close by will do as well. Through a door the
    // walk stops in front of each to open it.
    std::optional<Kept> after = column ? walkTo(run, entries, assumed, *column, name, canDig, throughDoors ? 8 : 2)
                                       : trip(run, entries, name);
    ASSERT_TRUE(after.has_value());
    if (column && after->cell == digging.cell) {
      for (int cx = *column - 2; cx <= *column + 2; ++cx) unreached.insert(cx);
    }
    const PlayWorldChange change = PlayCompare(digging.region, after->region);
    EXPECT_EQ(change.emptied.empty(), batch == 0) << change.describe(digging.region, after->region);
    // The ground dug counts toward the bound, not a tree that a dug cell
    // under its trunk brought down (its wood and leaves are chopped kinds).
    for (const auto& [cx, cy] : change.emptied) dug += kindOf(digging.region, cx, cy).mining == "CHP" ? 0 : 1;
    stones = carriedCount(after->game, "item/stone_raw");
    std::cout << "[play] stop " << stop << ": " << change.emptied.size() << " dug, " << stones
              << " raw stones; carried:" << describeCarried(after->game) << "; "
              << change.describe(digging.region, after->region) << std::endl;
    digging = *after;
  }
  ASSERT_GE(stones, kMinipickStones) << dug << " blocks dug gave " << stones - stonesBefore << " raw stones";
  std::cout << "[play] " << dug << " blocks dug gave " << stones - stonesBefore << " raw stones; "
            << carriedCount(digging.game, "item/pebbles") << " pebbles carried" << std::endl;

  // To the region's exit door, through the house's own doors on the way.
  const int doorSide = digging.cell.x < exitDoor->x ? -1 : 1;
  std::optional<Kept> atDoor = walkTo(run, entries, digging, exitDoor->x + 2 * doorSide, "09_to_door",
                                      [&](const Kept& k) { return std::abs(k.cell.x - exitDoor->x) <= 3; });
  ASSERT_TRUE(atDoor.has_value());

  bool offered = false;
  bool loading = false;
  useExit(run, *exitDoor, "10_door_offered", "11_loading", offered, loading);
  ASSERT_TRUE(offered) << "the door out of the first region did not offer itself";
  ASSERT_TRUE(run.waitForLog("Exiting via a door", 5s)) << "the door out of the first region was not used";
  EXPECT_TRUE(loading) << "no loading screen showed";

  // The loading screen, then the next region of the game.
  ASSERT_TRUE(run.waitForLogCount("Final setup", ++entries, 180s)) << run.log();
  ASSERT_TRUE(playingRegion(run, "12_next_region", 90s)) << run.log();

  // Quit To Menu where the player came in (the region's creatures are given
  // no time to reach them).
  ASSERT_TRUE(quitToMenu(run, "14")) << run.log();
  std::optional<test::SavedGame> inNext = save(run);
  ASSERT_TRUE(inNext.has_value());
  const int next = inNext->lastRegion();
  EXPECT_NE(next, 0);
  EXPECT_EQ(inNext->lastRegionName(), inNext->regionName(next));
  EXPECT_NE(inNext->lastRegionName(), firstName) << "the next region has the first one's name";
  std::optional<test::SavedRegionState> quitIn = regionOf(*inNext, next);
  ASSERT_TRUE(quitIn.has_value());
  ASSERT_FALSE(quitIn->trail.empty());

  // Continue: the same region, the player where they quit. A quit by the
  // signal saves where they stand then.
  ASSERT_TRUE(continueGame(run, ++entries, "15_next_region_again")) << run.log();
  EXPECT_EQ(run.logCount("Loading region " + std::to_string(next) + "\n"), 2)
      << "Continue did not bring back region " << next << "\n"
      << run.log();

  // Wood of the next region cut with the held tool (any tool cuts a trunk or
  // a root), and its lumber made into platforms in the player's own toolkit,
  // put into the hotbar.
  std::optional<Kept> arrived = trip(run, entries, "16_next_region");
  ASSERT_TRUE(arrived.has_value());
  // The nearest wood the player reaches from where they stand; cut again
  // while there is less lumber than the platforms and the Minipick take (a
  // root may give one).
  const int lumberBefore = carriedCount(arrived->game, "item/lumber");
  std::optional<Kept> chopped = arrived;
  for (int cut = 0; cut < 2 && (cut == 0 || carriedCount(chopped->game, "item/lumber") < 2); ++cut) {
    const Kept at = *chopped;
    const sf::Vector2<double> feet = arrivalFeet(at);
    std::optional<sf::Vector2i> trunk;
    for (int d = 1; d <= 6 && !trunk; ++d) {
      for (int dx = -d; dx <= d && !trunk; ++dx) {
        for (int dy = -d; dy <= d && !trunk; ++dy) {
          const sf::Vector2i cell(static_cast<int>(std::floor(feet.x)) + dx, static_cast<int>(std::floor(feet.y)) + dy);
          if (std::max(std::abs(dx), std::abs(dy)) == d && woodInReach(at.region, feet, cell)) trunk = cell;
        }
      }
    }
    ASSERT_TRUE(trunk.has_value()) << "no wood in reach of the arrival in region " << next
                                   << " (the default seed has a root there)";
    std::cout << "[play] chopping " << test::BlockName(at.region.blockAt(trunk->x, trunk->y)) << " at " << trunk->x
              << "," << trunk->y << std::endl;
    // Wood is not the digging stick's: it takes many more swings than soil,
    // so the button is held longer between looks, and at a few frames a
    // second it takes well over half a minute.
    const bool felled = mineAt(run, view.cellMiddle(*trunk), 90s, 1500ms);
    std::cout << "[play] the trunk " << (felled ? "gave way" : "did not seem to give way") << std::endl;
    std::this_thread::sleep_for(2s);
    run.shot("18_chopped");
    // The lumber falls where the wood was: a few steps that way pick it up,
    // timed by the learned running speed (at a few frames a second a step
    // timed for a fast game stopped cells short, and the Quit To Menu after
    // it left the lumber lying: a despawning drop is not saved).
    step(run, trunk->x > feet.x ? 1 : -1,
         std::chrono::milliseconds(static_cast<int>(
             1000.0 * (1 + std::abs(trunk->x - static_cast<int>(feet.x))) / runSpeed)),
         false);
    std::this_thread::sleep_for(gameSeconds(1.0));
    chopped = trip(run, entries, "19_chopped_" + std::to_string(cut));
    ASSERT_TRUE(chopped.has_value());
  }
  const int lumber = carriedCount(chopped->game, "item/lumber");
  ASSERT_GT(lumber, lumberBefore) << "the wood cut gave no lumber";

  // The inventory screen: the platform recipe of the toolkit hovered (its
  // lumber shown as at hand), taken with a left press and put into a free
  // hotbar slot.
  const auto platformKind =
      std::find_if(kinds.begin(), kinds.end(), [](const test::BlockKind& kind) { return kind.key == "PLATFORM"; });
  ASSERT_NE(platformKind, kinds.end());
  const auto platform = static_cast<std::uint16_t>(platformKind - kinds.begin() + 1);
  const std::vector<std::string> recipes = test::ReadRecipeTargets(VELMORA_CONTENT_DIR, "RL_PLAYER_STANDARD");
  const auto platformRecipe = std::find(recipes.begin(), recipes.end(), "fg:PLATFORM");
  ASSERT_NE(platformRecipe, recipes.end());
  const int recipeIndex = static_cast<int>(platformRecipe - recipes.begin());
  std::set<int> usedSlots;
  int stoneSlot = -1;
  int pebbleSlot = -1;
  const int stonesCarried = carriedCount(chopped->game, "item/stone_raw");
  for (const test::CarriedItem& item : carried(chopped->game)) {
    usedSlots.insert(item.slot);
    if (item.block || item.slot < 0 || item.slot >= 8) continue;
    if (item.kind == "item/stone_raw") stoneSlot = item.slot;
    if (item.kind == "item/pebbles") pebbleSlot = item.slot;
  }
  int freeSlot = 0;
  while (freeSlot < 8 && usedSlots.count(freeSlot)) ++freeSlot;
  if (freeSlot == 8) {
    // A hotbar full of loot picked up on the way: the last slot's that the
    // crafting does not take goes into the bag's first free cell.
    int bagFree = 8;
    while (bagFree < 8 + 25 && usedSlots.count(bagFree)) ++bagFree;
    ASSERT_LT(bagFree, 8 + 25) << "the hotbar and the bag are full; carried:" << describeCarried(chopped->game);
    for (const test::CarriedItem& item : carried(chopped->game)) {
      if (item.slot > 0 && item.slot < 8 && !item.block && item.kind != "item/stone_raw" &&
          item.kind != "item/pebbles" && item.kind != "item/lumber") {
        freeSlot = item.slot;
      }
    }
    ASSERT_LT(freeSlot, 8) << "the hotbar is full of what the crafting takes; carried:"
                           << describeCarried(chopped->game);
    std::cout << "[play] the hotbar is full: slot " << freeSlot << " goes to bag slot " << bagFree << std::endl;
    swapSlots(run, freeSlot, bagFree, "19_hotbar_room");
    usedSlots.erase(freeSlot);
    usedSlots.insert(bagFree);
  }
  // The Minipick goes into the next free slot, or the one its stones leave.
  usedSlots.insert(freeSlot);
  if (stoneSlot >= 0 && stonesCarried == kMinipickStones) usedSlots.erase(stoneSlot);
  int pickSlot = 0;
  while (pickSlot < 8 && usedSlots.count(pickSlot)) ++pickSlot;
  // A full hotbar: the Minipick takes the place of the blocks dug, and they
  // go into the bag's first free cell.
  std::optional<test::CarriedItem> moved;
  int bagCell = 0;
  if (pickSlot == 8) {
    for (const test::CarriedItem& item : carried(chopped->game)) {
      if (!moved && item.block && item.blockType != platform && item.slot >= 0 && item.slot < 8) moved = item;
    }
    ASSERT_TRUE(moved.has_value()) << "the hotbar has no room for the Minipick; carried:"
                                   << describeCarried(chopped->game);
    pickSlot = moved->slot;
    while (usedSlots.count(8 + bagCell)) ++bagCell;
  }
  ASSERT_GE(lumber, 2) << "one lumber for the platforms and one for the Minipick";
  ASSERT_GE(stonesCarried, kMinipickStones) << "the raw stones did not come through the door";
  const auto minipickRecipe = std::find(recipes.begin(), recipes.end(), "minipick");
  ASSERT_NE(minipickRecipe, recipes.end());
  const int minipickIndex = static_cast<int>(minipickRecipe - recipes.begin());
  parkPointer(run);
  x.tapKey("e");
  std::this_thread::sleep_for(2s);
  craftInto(run, recipeIndex, freeSlot, "20_platform_recipe", "21_platforms_in_hotbar");
  // The raw stone and the pebbles (should the digging have given some)
  // hovered in the hotbar: their names, and their icons side by side; then
  // the Minipick made of the stones and a lumber.
  for (const auto& [slot, name] :
       {std::make_pair(stoneSlot, "21_raw_stone_hovered"), std::make_pair(pebbleSlot, "21_pebbles_hovered")}) {
    if (slot < 0) continue;
    pointAt(run, gridCell(run, false, slot, 0));
    std::this_thread::sleep_for(1500ms);
    run.shot(name);
  }
  craftInto(run, minipickIndex, pickSlot, "21_minipick_recipe", "21_minipick_in_hotbar");
  if (moved) {
    clickAt(run, slotCell(run, 8 + bagCell));
    parkPointer(run);
    run.shot("21_blocks_in_bag");
  }
  x.tapKey("e");
  std::this_thread::sleep_for(1500ms);
  run.shot("22_crafted");
  std::optional<Kept> crafted = trip(run, entries, "23_crafted");
  ASSERT_TRUE(crafted.has_value());
  int platformSlot = -1;
  EXPECT_EQ(carriedBlocks(crafted->game, platform, &platformSlot), 4) << "one lumber makes four platforms";
  EXPECT_EQ(platformSlot, freeSlot) << "the platforms are not in the hotbar slot they were put in";
  EXPECT_EQ(carriedCount(crafted->game, "item/lumber"), lumber - 2);
  EXPECT_EQ(carriedCount(crafted->game, "item/stone_raw"), stonesCarried - kMinipickStones);
  bool pickMade = false;
  for (const test::CarriedItem& item : carried(crafted->game)) {
    pickMade = pickMade || (item.kind == "item/minipick" && item.slot == pickSlot);
  }
  ASSERT_TRUE(pickMade) << "no Minipick in hotbar slot " << pickSlot << "; carried:" << describeCarried(crafted->game);
  if (moved) {
    EXPECT_EQ(carriedBlocks(crafted->game, moved->blockType), moved->count)
        << "the " << test::BlockName(moved->blockType) << " blocks did not go into the bag; carried:"
        << describeCarried(crafted->game);
  }

  // Rock that the digging stick cannot break, mined with the Minipick: the
  // block goes and its raw stone comes to the player. The rock of this
  // region when some lies along the player's row, else the first region's,
  // back through the door the player came in by.
  const std::vector<std::pair<std::string, int>> minipick = test::ReadToolMining(VELMORA_CONTENT_DIR, "minipick");
  ASSERT_FALSE(minipick.empty());
  // Its drop comes to the player as a dug block's does: the rock beside
  // them, so that the drops fall inside the pickup circle (one two cells off
  // fell into its hole out of reach).
  const auto minipickRock = [&](const Kept& k) {
    const sf::Vector2<double> feet = arrivalFeet(k);
    const int groundRow = static_cast<int>(std::floor(feet.y)) - 1;
    return blocksInReach(k, [&](sf::Vector2i c) {
      return c.y >= groundRow && std::abs(c.x + 0.5 - feet.x) < 1.6 && kindOf(k.region, c.x, c.y).item == "stone_raw" &&
             minable(k.region, c.x, c.y, &minipick) && !minable(k.region, c.x, c.y);
    });
  };
  // The nearest column of the row within the cells from which the player
  // reaches such rock.
  const auto rockColumn = [&](const Kept& k, int farthest) {
    std::optional<int> column;
    for (int d = 0; d <= farthest && !column; ++d) {
      for (const int cx : {k.cell.x - d, k.cell.x + d}) {
        Kept there = k;
        there.cell.x = cx;
        if (!column && certainPlace(there.region, there.cell) && !minipickRock(there).empty()) column = cx;
      }
    }
    return column;
  };
  constexpr int kRockHereWithin = 12;
  Kept rockFrom = *crafted;
  std::optional<int> column = rockColumn(rockFrom, kRockHereWithin);
  if (!column) {
    std::optional<test::SavedObject> cameBy;
    for (const test::SavedObject& object : crafted->region.objects) {
      if (object.kind.rfind("wo/door_internal", 0) != 0) continue;
      if (!cameBy || std::abs(object.x - crafted->cell.x) < std::abs(cameBy->x - crafted->cell.x)) cameBy = object;
    }
    ASSERT_TRUE(cameBy.has_value()) << "the save keeps no door by the arrival in region " << next;
    bool backOffered = false;
    bool backLoading = false;
    useExit(run, *cameBy, "24_door_back_offered", "24_loading_back", backOffered, backLoading);
    ASSERT_TRUE(backOffered) << "the door the player came in by did not offer itself";
    ASSERT_TRUE(run.waitForLogCount("Final setup", ++entries, 180s)) << run.log();
    ASSERT_TRUE(playingRegion(run, "25_first_region_again", 90s)) << run.log();
    std::optional<Kept> back = trip(run, entries, "25_back");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->game.lastRegion(), 0) << "the door did not lead back to the first region";
    rockFrom = *back;
    column = rockColumn(rockFrom, 60);
  }
  ASSERT_TRUE(column.has_value()) << "no rock the Minipick breaks along row " << rockFrom.cell.y << " of region "
                                  << rockFrom.game.lastRegion();
  const int rockRegion = rockFrom.game.lastRegion();
  std::cout << "[play] rock for the Minipick in region " << rockRegion << " from column " << *column << std::endl;
  Kept atRock = rockFrom;
  if (minipickRock(atRock).empty()) {
    std::optional<Kept> moved = walkTo(run, entries, rockFrom, *column, "26_to_rock",
                                       [&](const Kept& k) { return certainPlace(k.region, k.cell) && !minipickRock(k).empty(); });
    ASSERT_TRUE(moved.has_value());
    atRock = *moved;
  }
  x.tapKey(std::to_string(pickSlot + 1));
  std::this_thread::sleep_for(800ms);
  const sf::Vector2i stoneCell = minipickRock(atRock).front();
  const std::uint16_t stoneBlock = atRock.region.blockAt(stoneCell.x, stoneCell.y);
  const int stonesLeft = carriedCount(atRock.game, "item/stone_raw");
  std::cout << "[play] mining " << test::BlockName(stoneBlock) << " at " << stoneCell.x << "," << stoneCell.y
            << " with the Minipick" << std::endl;
  // Stone takes the Minipick many swings: at a few frames a second on two
  // cores well over half a minute.
  const bool broke = mineAt(run, view.cellMiddle(stoneCell), 120s, 1000ms);
  std::cout << "[play] the rock " << (broke ? "gave way" : "did not seem to give way") << std::endl;
  std::this_thread::sleep_for(2s);
  run.shot("27_rock_mined");
  std::this_thread::sleep_for(2s);
  run.program->signal(SIGTERM);
  ASSERT_EQ(run.program->wait(60s), 0) << run.log();
  std::optional<test::SavedGame> atEnd = save(run);
  ASSERT_TRUE(atEnd.has_value());
  EXPECT_EQ(atEnd->lastRegion(), rockRegion);
  std::optional<test::SavedRegionState> resumed = regionOf(*atEnd, rockRegion);
  ASSERT_TRUE(resumed.has_value());
  ASSERT_FALSE(resumed->trail.empty());
  const auto resumedPlace = resumed->trail.back();
  const auto lastQuit = atRock.region.trail.back();
  const auto where = [&] {
    std::ostringstream out;
    out << "quit at " << lastQuit.first << "," << lastQuit.second << ", resumed at " << resumedPlace.first << ","
        << resumedPlace.second;
    return out.str();
  };
  EXPECT_LE(std::abs(resumedPlace.first - lastQuit.first), 1) << where();
  EXPECT_LE(std::abs(resumedPlace.second - lastQuit.second), 1) << where();
  // The rock gone, and its raw stone carried.
  EXPECT_EQ(resumed->blockAt(stoneCell.x, stoneCell.y), 0) << test::BlockName(stoneBlock) << " at " << stoneCell.x << ","
                                                            << stoneCell.y << " is still there";
  EXPECT_EQ(carriedCount(*atEnd, "item/stone_raw"), stonesLeft + 1) << "carried:" << describeCarried(*atEnd);

  const std::string log = run.log();
  EXPECT_EQ(log.find("!FATAL"), std::string::npos) << log;
  // The game logs a few lines on each visit to a region (the save read or
  // written, the world loaded and set up), and the suite leaves and comes
  // back on every step: those may come twice a visit, any other line twenty
  // times in the whole run.
  const std::vector<std::pair<std::string, int>> repeated = PlayRepeatedLines(log);
  bool tooMany = false;
  for (const auto& [line, count] : repeated) tooMany = tooMany || count > (PlayPerVisitLine(line) ? std::max(20, 2 * entries) : 20);
  if (tooMany) {
    std::ostringstream top;
    for (std::size_t i = 0; i < repeated.size() && i < 5; ++i) {
      top << repeated[i].second << " x " << repeated[i].first << (PlayPerVisitLine(repeated[i].first) ? " (each visit)" : "")
          << "\n";
    }
    ADD_FAILURE() << "a line of the log repeats more than 20 times (" << entries << " visits):\n" << top.str();
  }
}

}  // namespace
}  // namespace tq
