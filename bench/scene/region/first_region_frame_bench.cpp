// The first region of a new game as a player without a graphics card sees it
// on the first start: the game's guess for a software renderer (llvmpipe under
// Xvfb, SoftwareRendererPreset), and beside it the presets around it, the
// start region of a new game (the planner's Solomon's house, first_region.json
// beside this file) entered in a 1280 x 720 window. Each iteration is one
// whole frame as the frame loop makes it: the region's update, its two layers
// drawn (into the layer FBOs, or with the simple renderer into its one render
// texture and the window), the composite into the window and the buffer
// swap, up to glFinish.
// Target: at least 30 frames a second at the guess (from the median frame);
// run alone (its core has a window), on two cores as a player would, with
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24 -noreset"
//     build/bench/bench_scene --benchmark_filter=FirstRegion
// (one command line).

#include <benchmark/benchmark.h>

#include <SFML/OpenGL.hpp>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/test_game.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "support/frame_draw.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/random/crandom.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/gputable.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kFirstRegionSeed = 808633566;

// What the first start guesses for llvmpipe.
void GuessedPreset() {
  tq::gCore->graphicsPreset = tq::SoftwareRendererPreset();
  tq::gCore->graphicsSettings = tq::GetPresetGraphicsSettings(tq::SoftwareRendererPreset());
}

const char* PresetShownAs(tq::GraphicsPreset preset) {
  switch (preset) {
    case tq::GraphicsPreset::Legacy: return "Lowest";
    case tq::GraphicsPreset::Lower: return "Low";
    case tq::GraphicsPreset::Low: return "Medium";
    case tq::GraphicsPreset::Medium: return "High";
    case tq::GraphicsPreset::High: return "Highest";
    default: return "Custom";
  }
}

// state.range(0): the preset (tq::GraphicsPreset), put in force as Apply does.
void BM_FirstRegionFrameAtAPreset(benchmark::State& state) {
  const auto preset = static_cast<tq::GraphicsPreset>(state.range(0));
  const bool guessed = preset == tq::SoftwareRendererPreset();
  std::string whyNot;
  if (!tq::bench::CoreWithWindow(&GuessedPreset, whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  tq::gCore->setGraphicsSettings(preset);
  tq::CoreSystem& core = *tq::gCore;
  const bool fbo = core.renderLayerMainFBO != nullptr && core.renderLayerUIFBO != nullptr;
  if (core.window == nullptr || (!fbo && core.renderLayerTexture == nullptr)) {
    state.SkipWithError("the window has no layers");
    return;
  }
  tq::CSrand(7);
  tq::gRenderHost.camera = core.camera;
  // The start region of a new game (seed 12345, planned by velmora_plan and
  // written with --specs), as the planner made it.
  tq::Dictionary spec;
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/bench/scene/region/first_region.json";
  if (!tq::JsonTools::Load(&spec, path.c_str())) {
    state.SkipWithError(("no region record at " + path).c_str());
    return;
  }
  auto game = std::make_unique<tq::test::TestGame>();
  tq::Region& region = game->addRegion(tq::RegionType::SolomonsHouse, kFirstRegionSeed, "Hermit's Rest");
  region.readSpec(spec);
  region.i = 0;
  region.seed = kFirstRegionSeed;
  if (!game->enterRegion(0, {}, &whyNot)) {
    state.SkipWithError(("the region was not entered: " + whyNot).c_str());
    return;
  }

  const auto oneFrame = [&] {
    game->frame(kFrame);
    tq::RegionScene& scene = game->scene();
    scene.updateCamera(kFrame);
    tq::bench::DrawAndShowLayers(scene);
    glFinish();
  };
  // The entry's black second and the first pictures' uploads settle first.
  for (int i = 0; i < 90; ++i) oneFrame();

  std::vector<double> frames;
  // The processor time of every thread (the software renderer draws on
  // several): what a frame costs whatever else the machine runs.
  const auto processSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
  };
  const double processStart = processSeconds();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    oneFrame();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames.push_back(took);
    state.SetIterationTime(took);
  }
  const double processPerFrame = frames.empty() ? 0.0 : (processSeconds() - processStart) / frames.size();
  game.reset();

  const double median = tq::bench::Median(frames);
  const double fps = median > 0.0 ? 1.0 / median : 0.0;
  state.counters["median_ms"] = 1e3 * median;
  state.counters["cpu_ms_all_threads"] = 1e3 * processPerFrame;
  const std::string what = std::string("first region at ") + PresetShownAs(preset) + " (stored \"" +
                           tq::GraphicsPresetToString(preset) + "\")" + (guessed ? ", the guess" : "") +
                           ", 1280 x 720, frames a second (median frame)";
  if (guessed) {
    tq::bench::ReportFigure(state, what, fps, {30.0, "frames/s", tq::bench::Bound::AtLeast});
  } else {
    state.counters["frames_a_second"] = fps;
  }
  std::printf("First region (Solomon's house) at %s (stored \"%s\")%s in a 1280 x 720 window: median frame %.1f ms, "
              "%.1f frames a second, %.1f ms of processor time a frame over all threads%s\n",
              PresetShownAs(preset), tq::GraphicsPresetToString(preset).c_str(), guessed ? ", the guess" : "",
              1e3 * median, fps, 1e3 * processPerFrame, guessed ? " (target: at least 30)" : "");
}

}  // namespace

// Every preset a player picks on the Graphics page, Lowest to High; the
// guess is one of them.
BENCHMARK(BM_FirstRegionFrameAtAPreset)
    ->Arg(static_cast<int>(tq::GraphicsPreset::Legacy))
    ->Arg(static_cast<int>(tq::GraphicsPreset::Lower))
    ->Arg(static_cast<int>(tq::GraphicsPreset::Low))
    ->Arg(static_cast<int>(tq::GraphicsPreset::Medium))
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
