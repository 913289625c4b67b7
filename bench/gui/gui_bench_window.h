#pragma once
// The windowed core the GUI benchmarks draw through: a 1920 x 1080 window (the
// X screen must be at least that large; scripts/bench.sh makes it so) with
// every graphics option on, the window size the screen view reads, and the
// fonts the program loads at start. Both benchmarks of the area share it, so
// whichever runs first makes it the same way.

#include <ctime>
#include <string>

#include <SFML/Graphics/RenderWindow.hpp>

#include "support/default_package_core.h"
#include "support/frame_draw.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/gui.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"

namespace tq::bench {

// The CPU time this thread has run, in seconds. The software renderer
// shades on the drawing thread when it has one core, so a draw's CPU time
// is its cost without the time other processes held the core: the steadier
// figure to compare changes by on a busy machine.
inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline constexpr unsigned kGuiBenchWidth = 1920;
inline constexpr unsigned kGuiBenchHeight = 1080;

inline void FullHdWindowAllOptionsOn() {
  AllOptionsOn();
  gCore->settings->set(settings::kWindowWidth.name, static_cast<int>(kGuiBenchWidth));
  gCore->settings->set(settings::kWindowHeight.name, static_cast<int>(kGuiBenchHeight));
}

// False with the reason when the core or its 1920 x 1080 window is missing.
inline bool FullHdGuiCore(std::string& whyNot) {
  if (!CoreWithWindow(&FullHdWindowAllOptionsOn, whyNot)) return false;
  CoreSystem& core = *gCore;
  const sf::Vector2u size(kGuiBenchWidth, kGuiBenchHeight);
  if (core.window == nullptr || core.window->getSize() != size) {
    whyNot = "the window is not 1920 x 1080: run under a screen at least that large";
    return false;
  }
  gRenderHost.windowSize = size;  // the frame loop's copy, read by the screen view
  if (core.fonts[1] == nullptr) core.loadFonts();
  return gui::GetGuiWindowSize() == size || (whyNot = "the GUI does not see a 1920 x 1080 window", false);
}

}  // namespace tq::bench
