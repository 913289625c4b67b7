// The dungeon layout engine over the dungeon generator's small, medium and
// large ruins specs (with a free mask), one layout per iteration from a fresh
// seed. The dungeon generator may run it up to 1,024 times for one region.
// Target: a median of at most 1 ms for the medium spec on one core; run with
//   build/bench/bench_generator --benchmark_filter=DungeonLayout --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>

#include "generator/support/dungeon_specs.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/dungeonlayout.h"

namespace {

void RunLayouts(benchmark::State& state, const tq::test::DungeonLayoutCase& layout, const char* label) {
  const tq::DungeonSpec spec = tq::test::LayoutSpec(layout);
  std::uint32_t seed = 1;
  std::size_t rooms = 0;
  std::size_t layouts = 0;
  for (auto _ : state) {
    tq::Random random(seed++);
    tq::Dungeon dungeon = tq::GenerateDungeon(spec, random);
    rooms += dungeon.rooms.size();
    ++layouts;
    benchmark::DoNotOptimize(dungeon);
  }
  state.counters["rooms"] = layouts == 0 ? 0.0 : static_cast<double>(rooms) / static_cast<double>(layouts);
  state.SetLabel(label);
}

void BM_DungeonLayoutSmall(benchmark::State& state) {
  RunLayouts(state, tq::test::kDungeonLayouts[0], "32 x 20, no target");
}
BENCHMARK(BM_DungeonLayoutSmall)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_DungeonLayoutMedium(benchmark::State& state) {
  RunLayouts(state, tq::test::kDungeonLayouts[2], "48 x 24, target: median <= 1 ms (one core)");
}
BENCHMARK(BM_DungeonLayoutMedium)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_DungeonLayoutLarge(benchmark::State& state) {
  RunLayouts(state, tq::test::kDungeonLayouts[4], "96 x 48, no target");
}
BENCHMARK(BM_DungeonLayoutLarge)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
