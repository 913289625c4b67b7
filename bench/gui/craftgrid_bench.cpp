// One draw of a full 13 x 5 craft grid (the free-play list: blocks and items,
// every product craftable with its count, drop shadows through the mask
// program, one cell hovered) into a 1920 x 1080 target at the window's GUI
// scale, with a full-target copy and one small rectangle (the floor of any
// draw into the target) as yardsticks: "copies" is the draw in full-target
// copies of the same run. The draw ends with the context's batch drawn
// (what the grid left waiting is part of its cost). Needs a display; run
// alone (its core has a window) with
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" taskset -c 3
//     build/bench/bench_gui --benchmark_filter=CraftGrid
// (one command line). Timed up to glFinish; the figure is the median, and
// cpu_ms the median of the draw's own CPU time (steadier on a busy machine). With
// VELMORA_BENCH_PICTURE set to a file name the last draw is saved there.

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
#include "support/frame_draw.h"
#include "support/targetcopy.h"
#include "tq/common/gametypes.h"
#include "tq/component/inventory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace {

constexpr int kColumns = 13;
constexpr int kRows = 5;
constexpr int kDraws = 400;
constexpr int kQuickDraws = 100;
constexpr int kWarmUpDraws = 10;
constexpr int kDrawCallTarget = 8;

void BM_CraftGridDraw(benchmark::State& state) {
  std::string whyNot;
  if (!tq::bench::FullHdGuiCore(whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  tq::CoreSystem& core = *tq::gCore;

  tq::Entity& player = core.entitySystem->createEntity();
  player.add(tq::Inventory(16, true));
  const tq::EntityID playerId = player.id;

  static tq::Shaders::render_mask mask;
  static bool maskLoaded = false;
  if (!maskLoaded) {
    mask.load();
    maskLoaded = true;
  }

  tq::gui::CraftGrid grid(kColumns, kRows, 0);
  grid.mRecipeList = tq::RL_FREEPLAY_SET_1;
  grid.mEntityId = playerId;
  grid.setMaskShader(&mask);
  grid.setPosition(600, 400);
  grid.refresh();
  int filled = 0;
  for (const tq::gui::CraftGrid::CellRecipe& record : grid.mCellRecipes) filled += record.valid ? 1 : 0;
  if (filled != kColumns * kRows) {
    state.SkipWithError("the free-play list does not fill the grid");
    return;
  }
  // One cell under the pointer, as when the player looks at a recipe.
  const sf::Vector2f hovered = grid.mGrid->getCellCentre(6, 2);
  tq::gui::gMousePosition = {static_cast<int>(hovered.x), static_cast<int>(hovered.y)};
  grid.update(0.016);

  sf::RenderTexture target;
  if (!target.create(1920, 1080)) {
    state.SkipWithError("no 1920 x 1080 render texture");
    return;
  }
  std::vector<double> times;
  std::vector<double> cpu;  // the draws' own CPU time
  int drawCalls = 0;
  double floor = 0.0;
  {
    tq::RenderContext context(&target, "Gui");
    context.clear(sf::Color(20, 30, 40));
    for (int i = 0; i < kWarmUpDraws; ++i) grid.draw(context, sf::Transform());
    context.flushBatch();
    glFinish();

    for (auto _ : state) {
      glFinish();
      const int before = context.mDrawCalls;
      const double cpuStart = tq::bench::ThreadSeconds();
      const auto start = std::chrono::steady_clock::now();
      grid.draw(context, sf::Transform());
      context.flushBatch();
      glFinish();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu.push_back(tq::bench::ThreadSeconds() - cpuStart);
      drawCalls = context.mDrawCalls - before;
      times.push_back(seconds);
      state.SetIterationTime(seconds);
    }
    // The floor of any draw into this target: one small rectangle.
    std::vector<double> floors;
    sf::RectangleShape dot(sf::Vector2f(4, 4));
    for (int i = 0; i < 51; ++i) {
      glFinish();
      const auto start = std::chrono::steady_clock::now();
      context.draw(dot, sf::RenderStates::Default);
      glFinish();
      floors.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    floor = tq::bench::Median(floors);
    // A look at what was measured, when asked for.
    if (const char* path = std::getenv("VELMORA_BENCH_PICTURE")) {
      target.display();
      target.getTexture().copyToImage().saveToFile(path);
    }
  }
  const double median = tq::bench::Median(times) * 1e3;
  state.counters["ms"] = median;
  state.counters["cpu_ms"] = tq::bench::Median(cpu) * 1e3;
  // The yardstick of the drawing benches: one full 1920 x 1080 copy.
  const double copy = tq::bench::FullTargetCopySeconds(&target) * 1e3;
  state.counters["copy_ms"] = copy;
  state.counters["copies"] = copy > 0.0 ? median / copy : 0.0;
  state.counters["one_rect_ms"] = floor * 1e3;
  state.counters["draw_calls"] = drawCalls;
  state.counters["draw_call_target"] = kDrawCallTarget;
  state.counters["cells"] = kColumns * kRows;
  state.counters["batches"] = static_cast<double>(grid.mGrid->mTextureBatches.size());
  state.counters["scale"] = grid.mScale;
  char what[160];
  std::snprintf(what, sizeof what, "13 x 5 craft grid at 1920 x 1080, median draw, %d draw calls (at most %d), %.3f "
                "full-target copies", drawCalls, kDrawCallTarget, copy > 0.0 ? median / copy : 0.0);
  tq::bench::ReportFigure(state, what, median, {0.5, "ms"});
  core.entitySystem->removeEntity(playerId, 0);
}

BENCHMARK(BM_CraftGridDraw)
    ->Iterations(tq::bench::Runs(kDraws, kQuickDraws))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
