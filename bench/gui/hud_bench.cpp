// One HUD frame of a running region: the in-game GUI's update and draw with
// the inventory screen and a chest open beside it, a full hotbar, ten status
// effects, five messages and a map gadget, into a 1920 x 1080 target at the
// window's GUI scale. The test game enters a test region of the default
// package; the region's own frames are stepped outside the timing, and so is
// the display. Timed up to glFinish, the context's batch drawn; the figure is
// the median, "copies" the same in full-target copies of this run, cpu_ms
// the median of the frame's own CPU time (steadier on a busy machine). Needs a
// display; run alone (its core has a window) with
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" taskset -c 3
//     build/bench/bench_gui --benchmark_filter=HudFrame
// (one command line). With VELMORA_BENCH_PICTURE set to a file name the
// last frame is saved there.

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/gui_bench_window.h"
#include "scene/support/test_game.h"
#include "support/figure.h"
#include "support/targetcopy.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/region.h"

namespace {

constexpr float kHudFrame = 1.0f / 60.0f;
constexpr int kHudFrames = 400;
constexpr int kHudQuickFrames = 100;
constexpr int kHudMessages = 5;
constexpr int kHudDrawCallTarget = 20;

void PutHudItem(tq::EntityID owner, int slot, const char* type) {
  tq::EntityID item;
  tq::CreateItem(item, tq::GetResourceID(type));
  tq::Item& record = tq::gCore->entitySystem->getEntity(item).get<tq::Item>();
  record.inInventory = true;
  record.owner = owner;
  tq::gCore->entitySystem->getEntity(owner).get<tq::Inventory>().getSlot(slot).item = item;
}

void TopUpHudMessages(tq::gui::InGameGUI& gui) {
  for (int i = static_cast<int>(gui.mMessages.size()); i < kHudMessages; ++i) {
    gui.addMessage("Found a silver ingot in the old chest " + std::to_string(i));
  }
}

void BM_HudFrame(benchmark::State& state) {
  std::string whyNot;
  if (!tq::bench::FullHdGuiCore(whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  tq::CSrand(23);
  auto game = std::make_unique<tq::test::TestGame>();
  game->addRegion(tq::RegionType::Test, 1301u, "The Flat");
  if (!game->enterRegion(0, {}, &whyNot)) {
    state.SkipWithError(("the region was not entered: " + whyNot).c_str());
    return;
  }
  for (int i = 0; i < 900 && game->scene().mInCutscene; ++i) game->frame(kHudFrame);
  tq::gui::InGameGUI& gui = *game->scene().inGameGui();
  const tq::EntityID player = game->scene().mEventState.mPlayerEntity;

  // A full hotbar, a map among it.
  const char* const kinds[] = {"item/pickaxe", "item/torch", "item/pebbles", "item/map",
                               "item/compass", "item/clock", "item/rope", "item/bucket"};
  for (int slot = 0; slot < 8; ++slot) PutHudItem(player, slot, kinds[slot]);
  auto& statuses = tq::gCore->entitySystem->getEntity(player).get<tq::Effectable>().statuses;
  const tq::StatusEffectType effects[] = {tq::StatusEffectType::Heal, tq::StatusEffectType::Damage};
  for (int k = 0; k < 10; ++k) {
    tq::Status status;
    status.effect.type = effects[k % 2];
    status.effect.value = 2 + k;
    status.effect.visible = true;
    status.effect.durationType = tq::EffectDuration::Temporary;
    status.effect.duration = 600.0;
    status.applied = true;
    statuses.push_back(status);
  }
  game->scene().refreshMapItems();
  gui.refreshHotbar();
  gui.refreshStatusBar();
  if (gui.findMapGadget(tq::InvalidID).type != tq::gui::GadgetType::Map) {
    gui.addGadget(tq::gui::GadgetType::Map, tq::InvalidID).mapFlags = 64;
  }

  tq::Entity& chest = tq::gCore->entitySystem->createEntity();
  chest.name = "oak chest";
  chest.position = tq::gCore->entitySystem->getEntity(player).position;
  chest.add(tq::Inventory(16, false));
  gui.openContainer(chest.id);
  game->runFrames(30, kHudFrame);  // the screen has settled
  TopUpHudMessages(gui);

  sf::RenderTexture target;
  if (!target.create(tq::bench::kGuiBenchWidth, tq::bench::kGuiBenchHeight)) {
    state.SkipWithError("no 1920 x 1080 render texture");
    return;
  }
  std::vector<double> times;
  std::vector<double> updates;  // the update's share, for the report
  std::vector<double> cpu;      // the frames' own CPU time
  int drawCalls = 0;
  {
    tq::RenderContext context(&target, "Hud");
    for (auto _ : state) {
      // The region runs on between frames, untimed.
      game->frame(kHudFrame);
      TopUpHudMessages(gui);
      context.clear(sf::Color(20, 30, 40));
      glFinish();
      const int before = context.mDrawCalls;
      const double cpuStart = tq::bench::ThreadSeconds();
      const auto start = std::chrono::steady_clock::now();
      gui.update(kHudFrame);
      updates.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      gui.draw(context);
      context.flushBatch();
      glFinish();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu.push_back(tq::bench::ThreadSeconds() - cpuStart);
      drawCalls = context.mDrawCalls - before;
      times.push_back(seconds);
      state.SetIterationTime(seconds);
      target.display();
    }
    if (const char* path = std::getenv("VELMORA_BENCH_PICTURE")) {
      target.getTexture().copyToImage().saveToFile(path);
    }
  }
  const double copy = tq::bench::FullTargetCopySeconds(&target) * 1e3;
  const bool open = gui.mInventoryOpen;
  const int shownEffects = gui.mStatusEffectCount;
  const int gadgets = static_cast<int>(gui.mGadgets.size());
  game.reset();

  const double median = tq::bench::Median(times) * 1e3;
  state.counters["ms"] = median;
  state.counters["cpu_ms"] = tq::bench::Median(cpu) * 1e3;
  state.counters["update_ms"] = tq::bench::Median(updates) * 1e3;
  state.counters["draw_calls"] = drawCalls;
  state.counters["draw_call_target"] = kHudDrawCallTarget;
  state.counters["copy_ms"] = copy;
  state.counters["copies"] = copy > 0.0 ? median / copy : 0.0;
  state.counters["status_icons"] = shownEffects;
  state.counters["gadgets"] = gadgets;
  char what[200];
  std::snprintf(what, sizeof what,
                "region HUD, inventory screen and chest open, update + draw, median, %d draw calls (at most %d), "
                "%.3f full-target copies",
                drawCalls, kHudDrawCallTarget, copy > 0.0 ? median / copy : 0.0);
  tq::bench::ReportFigure(state, what, median, {1.5, "ms", tq::bench::Bound::AtMost});
  std::printf("HUD frame: median %.3f ms (target: at most 1.5 ms median; update %.3f ms of it), %d draw calls "
              "(at most %d), %.3f full-target copies of %.3f ms, screen %s, %d status icons, %d gadgets\n",
              median, tq::bench::Median(updates) * 1e3, drawCalls, kHudDrawCallTarget,
              copy > 0.0 ? median / copy : 0.0, copy, open ? "open" : "closed", shownEffects, gadgets);
}

BENCHMARK(BM_HudFrame)
    ->Iterations(tq::bench::Runs(kHudFrames, kHudQuickFrames))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
