// One draw of a 30-item scrolling list menu on the UI layer of a 1920 x 1080
// window, over the default package's fonts and GUI sheet. Needs a display;
// run alone (its core has a window) with
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" taskset -c 3
//     build/bench/bench_gui --benchmark_filter=Menu
// (one command line).
//
// The menu mixes buttons, check boxes, sliders and option lists under a
// title, with a value text here and there; the window shows 13 of its rows
// and both scroll arrows, one row is selected, and the appear animation is
// over. It is laid out once before timing (as every frame but the first
// after a change); each timed draw reuses the rows' cached labels and runs
// up to glFinish, the context's batch drawn. The figure is the median; the
// draw calls of one draw are printed beside it, "copies" is the draw in
// full-target copies of the same run, floor_ms is what a single one-pixel
// draw up to glFinish costs on the same target, and cpu_ms the median of
// the draw's own CPU time (steadier on a busy machine).

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui/gui_bench_window.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "support/targetcopy.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/input/inputaction.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIterations = 400;
constexpr int kQuickIterations = 100;
constexpr int kWarmUpDraws = 10;
constexpr int kFloorSamples = 51;
constexpr int kDrawCallTarget = 8;
constexpr unsigned kWidth = tq::bench::kGuiBenchWidth;
constexpr unsigned kHeight = tq::bench::kGuiBenchHeight;


void Fill(tq::gui::Menu& menu) {
  const auto none = [](tq::gui::Menu*, int) {};
  menu.addTitle("Settings");
  for (int i = 1; i < 30; ++i) {
    const std::string name = "Setting " + std::to_string(i);
    switch (i % 5) {
      case 0:
        menu.addCheckBox(name, i % 2 == 0, none);
        break;
      case 1:
        menu.addButton(name, false, none);
        break;
      case 2:
        menu.addSlider(name, 10, i % 10 + 1, 5, none, false);
        break;
      case 3:
        menu.addOptions(name, {"Low", "Medium", "High"}, none);
        break;
      default:
        menu.addText(name, std::to_string(i * 37), true);
        break;
    }
  }
}

void BM_MenuDraw(benchmark::State& state) {
  std::string whyNot;
  if (!tq::bench::FullHdGuiCore(whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  tq::CoreSystem& core = *tq::gCore;
  sf::RenderTexture* layer = core.renderLayerUIFBO;
  if (layer == nullptr) {
    state.SkipWithError("the window has no UI layer");
    return;
  }
  core.graphicsSettings.graphicsLevel = 2;

  tq::gui::Menu menu;
  Fill(menu);
  menu.setPosition(static_cast<int>(kWidth / 2), static_cast<int>(kHeight / 2));
  menu.setAnchor(0.5f, 0.5f);
  menu.reset(true);
  menu.scrollTo(8);
  menu.handleInput(tq::IA_MOVE_DOWN);
  menu.mLayoutDirty = true;
  menu.mTime = 1.0f;

  // One draw of the menu, or of a single pixel (the floor every draw up to
  // glFinish pays on this target).
  int drawCalls = 0;
  double cpuSeconds = 0.0;
  const auto draw = [&](tq::gui::Menu* drawn) {
    tq::RenderContext context(layer, "UI");
    // As a frame of the game: the layer cleared, then the GUI drawn on it.
    // glFinish carries out the clear before the clock starts.
    context.clear(sf::Color::Transparent);
    sf::RectangleShape pixel({1, 1});
    pixel.setFillColor(sf::Color::Transparent);
    glFinish();
    const int before = context.mDrawCalls;
    const double cpuStart = tq::bench::ThreadSeconds();
    const auto start = Clock::now();
    if (drawn != nullptr) {
      drawn->draw(context);
    } else {
      context.draw(pixel, sf::RenderStates::Default);
    }
    context.flush();
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cpuSeconds = tq::bench::ThreadSeconds() - cpuStart;
    drawCalls = context.mDrawCalls - before;
    return seconds;
  };
  for (int i = 0; i < kWarmUpDraws; ++i) draw(&menu);
  std::vector<double> floor;
  for (int i = 0; i < kFloorSamples; ++i) floor.push_back(draw(nullptr));

  std::vector<double> samples;
  std::vector<double> cpu;
  for (auto _ : state) {
    const double seconds = draw(&menu);
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
    cpu.push_back(cpuSeconds);
  }
  // A look at what was measured, when asked for.
  if (const char* path = std::getenv("VELMORA_BENCH_PICTURE")) {
    layer->display();
    layer->getTexture().copyToImage().saveToFile(path);
  }
  const double median = tq::bench::Median(samples) * 1e3;
  const double copy = tq::bench::FullTargetCopySeconds(layer) * 1e3;
  state.counters["draw_calls"] = drawCalls;
  state.counters["draw_call_target"] = kDrawCallTarget;
  state.counters["copy_ms"] = copy;
  state.counters["copies"] = copy > 0.0 ? median / copy : 0.0;
  state.counters["cpu_ms"] = tq::bench::Median(cpu) * 1e3;
  state.counters["floor_ms"] = tq::bench::Median(floor) * 1e3;
  state.counters["rows_shown"] = menu.lastVisibleIndex() - menu.firstVisibleIndex() + 1;
  state.counters["target_w"] = layer->getSize().x;
  state.counters["target_h"] = layer->getSize().y;
  char what[160];
  std::snprintf(what, sizeof what,
                "one draw of a 30-item scrolling menu, median, %d draw calls (at most %d), %.3f full-target copies",
                drawCalls, kDrawCallTarget, copy > 0.0 ? median / copy : 0.0);
  tq::bench::ReportFigure(state, what, median, {0.5, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_MenuDraw)
    ->Iterations(tq::bench::Runs(kIterations, kQuickIterations))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
