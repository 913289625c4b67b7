// The dungeon layout engine over the dungeon generator's small, medium and
// large ruins specs (with a free mask), one layout per iteration from a fresh
// seed. The dungeon generator may run it up to 1,024 times for one region.
// Target: a median of at most 1 ms for the medium spec on one core; run with
//   build/bench/bench_generator --benchmark_filter=DungeonLayout --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "generator/support/dungeon_specs.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/dungeonlayout.h"

namespace {

// Without a target (0 ms) only the label is set.
void RunLayouts(benchmark::State& state, const tq::test::DungeonLayoutCase& layout, const char* label,
                double targetMs = 0.0) {
  const tq::DungeonSpec spec = tq::test::LayoutSpec(layout);
  std::uint32_t seed = 1;
  std::size_t rooms = 0;
  std::size_t layouts = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tq::Random random(seed++);
    tq::Dungeon dungeon = tq::GenerateDungeon(spec, random);
    rooms += dungeon.rooms.size();
    ++layouts;
    benchmark::DoNotOptimize(dungeon);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["rooms"] = layouts == 0 ? 0.0 : static_cast<double>(rooms) / static_cast<double>(layouts);
  if (targetMs > 0.0) {
    tq::bench::ReportFigure(state, label, 1e3 * tq::bench::Median(times), {targetMs, "ms", tq::bench::Bound::AtMost});
  } else {
    state.SetLabel(label);
  }
}

void BM_DungeonLayoutSmall(benchmark::State& state) {
  RunLayouts(state, tq::test::kDungeonLayouts[0], "32 x 20, no target");
}
BENCHMARK(BM_DungeonLayoutSmall)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_DungeonLayoutMedium(benchmark::State& state) {
  RunLayouts(state, tq::test::kDungeonLayouts[2], "48 x 24, one layout, median", 1.0);
}
BENCHMARK(BM_DungeonLayoutMedium)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_DungeonLayoutLarge(benchmark::State& state) {
  RunLayouts(state, tq::test::kDungeonLayouts[4], "96 x 48, no target");
}
BENCHMARK(BM_DungeonLayoutLarge)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
