// One frame of the AI and humanoid controllers with 100 awake AI humanoids
// over a stone floor: wandering AIs that notice the player standing among
// them, plan routes over the path grid, close in and fight, while the other
// systems of the core run their frame around them. The AI controller's and
// the humanoid controller's phase-2 updates are timed together.
// Target: a median of at most 1.5 ms per frame on one core; run with
//   build/bench/bench_controllers --benchmark_filter=AIHumanoids

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "support/bench_humanoid.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace {

constexpr const char* kTarget = "target: at most 1.5 ms per frame median on one core";
constexpr int kAIs = 100;
constexpr double kFrame = 1.0 / 60.0;

void BM_AIHumanoidsThinking(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::AIController* ai = tq::gCore->aiController;
  tq::HumanoidController* humanoids = tq::gCore->humanoidController;
  if (ai == nullptr || humanoids == nullptr || !tq::bench::RegisterBenchHumanoidTemplate()) {
    state.SkipWithError("no AI or humanoid controller or body template");
    return;
  }
  tq::CSrand(11);
  tq::ResetAITimersForTests();
  tq::bench::BenchFloor floor;
  // Everyone within the camera's waking box, so that nobody sleeps.
  const sf::Vector2<double> centre{384.0, 300.0};
  tq::gCore->camera->setCentre(centre.x, centre.y);
  const tq::EntityID player = tq::bench::AddBenchHumanoid({centre.x + 0.5, 300.0});
  ai->mPlayer = player;
  humanoids->mPlayerId = player;
  std::vector<tq::EntityID> ais;
  for (int i = 0; i < kAIs; ++i) {
    const double x = 330.5 + 1.1 * i;
    const tq::EntityID id = tq::bench::AddBenchHumanoid({x, 300.0});
    tq::GetEntity(id).add(tq::AIControl());
    ais.push_back(id);
  }
  ai->resetPathGrid();
  auto frame = [&] {
    ai->mPlayerPresent = true;
    ai->mPlayerPosition = tq::GetEntity(player).position;
    return tq::bench::StepBenchFrame(kFrame, {ai, humanoids});
  };
  // Bodies are made and built, the grid is built, the AIs leave idle.
  for (int n = 0; n < 120; ++n) frame();
  int awake = 0;
  for (const tq::EntityID id : ais) awake += tq::GetEntity(id).get<tq::AIControl>().asleep ? 0 : 1;
  if (awake != kAIs) {
    state.SkipWithError("not every AI is awake");
    return;
  }

  std::vector<double> frames;
  for (auto _ : state) {
    const double s = frame();
    frames.push_back(s);
    state.SetIterationTime(s);
  }
  // What the AIs were doing at the end: their behaviour states and how many walk.
  int states[13] = {};
  int walking = 0;
  int built = 0;
  for (const tq::EntityID id : ais) {
    tq::Entity& e = tq::GetEntity(id);
    const int s = e.get<tq::AIControl>().aiState;
    if (s >= 0 && s < 13) ++states[s];
    walking += e.get<tq::Humanoid>().walking ? 1 : 0;
    built += e.get<tq::Humanoid>().initialised ? 1 : 0;
  }
  std::printf("AI states:");
  for (int s = 0; s < 13; ++s) {
    if (states[s] != 0) std::printf(" %d x %d", states[s], s);
  }
  std::printf("; %d walking, %d built\n", walking, built);
  const double median = tq::bench::Median(frames);
  state.counters["median_us"] = 1e6 * median;
  state.counters["ais"] = kAIs;
  tq::bench::ReportFigure(state, "100 awake AI humanoids, both controllers per frame, median", 1e3 * median,
                          {1.5, "ms", tq::bench::Bound::AtMost});
  std::printf("AI and humanoid controllers with %d awake AI humanoids: median %.1f us per frame (%s)\n", kAIs,
              1e6 * median, kTarget);
}

// One run of a fixed length, so the median is printed once.
BENCHMARK(BM_AIHumanoidsThinking)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
