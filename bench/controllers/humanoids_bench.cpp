// One frame of the humanoid controller with 100 humanoids walking over a
// stone floor: every humanoid built on a fourteen-part body of the default
// package's human sprites, each walking one way for two seconds and then the
// other and jumping now and then, while the other systems of the core run
// their frame around it (physics, sprites, rendering). Only the humanoid
// controller's phase-2 update is timed.
// Target: a median of at most 1 ms per frame on one core; run with
//   build/bench/bench_controllers --benchmark_filter=Humanoids

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "support/bench_humanoid.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace {

constexpr const char* kTarget = "target: at most 1 ms per frame median on one core";
constexpr int kHumanoids = 100;
constexpr double kFrame = 1.0 / 60.0;

// Each walks one way for two seconds and then the other, and holds jump for
// a few frames in every three seconds, staggered by its place in the list.
void Drive(const std::vector<tq::EntityID>& humanoids, std::int64_t frame) {
  std::int64_t k = 0;
  for (const tq::EntityID id : humanoids) {
    const std::int64_t t = frame + 11 * k++;
    const bool right = (t / 120) % 2 == 0;
    tq::SetHumanoidLeftPressed(id, !right);
    tq::SetHumanoidRightPressed(id, right);
    tq::SetHumanoidJumpPressed(id, t % 180 < 6, 1.0);
  }
}

// A frame as the region scene steps it; the humanoid controller's phase-2
// update is the part measured, its seconds the result.
double Frame() { return tq::bench::StepBenchFrame(kFrame, {tq::gCore->humanoidController}); }

void BM_HumanoidsWalking(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  if (tq::gCore->humanoidController == nullptr || !tq::bench::RegisterBenchHumanoidTemplate()) {
    state.SkipWithError("no humanoid controller or body template");
    return;
  }
  tq::bench::BenchFloor floor;
  std::vector<tq::EntityID> humanoids;
  for (int i = 0; i < kHumanoids; ++i) humanoids.push_back(tq::bench::AddBenchHumanoid({270.5 + 2.3 * i, 300.0}));
  // Bodies are made, built and set down on the floor.
  std::int64_t n = 0;
  for (; n < 60; ++n) {
    Drive(humanoids, n);
    Frame();
  }
  int built = 0;
  for (const tq::EntityID id : humanoids) built += tq::GetEntity(id).get<tq::Humanoid>().initialised ? 1 : 0;
  if (built != kHumanoids) {
    state.SkipWithError("not every humanoid's body was built");
    return;
  }

  std::vector<double> frames;
  for (auto _ : state) {
    Drive(humanoids, n++);
    const double s = Frame();
    frames.push_back(s);
    state.SetIterationTime(s);
  }
  const double median = tq::bench::Median(frames);
  state.counters["median_us"] = 1e6 * median;
  state.counters["humanoids"] = kHumanoids;
  tq::bench::ReportFigure(state, "100 walking humanoids, humanoid controller per frame, median", 1e3 * median,
                          {1.0, "ms", tq::bench::Bound::AtMost});
  std::printf("humanoid controller with %d walking humanoids: median %.1f us per frame (%s)\n", kHumanoids,
              1e6 * median, kTarget);
}

// One run of a fixed length, so the median is printed once.
BENCHMARK(BM_HumanoidsWalking)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
