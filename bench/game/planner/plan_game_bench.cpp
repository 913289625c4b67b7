// Planning a new game: the planner from the seed to the game's regions (the
// plan chosen from the table, every pass, the plan written into the region
// records), over the default package, for Test seeds of a few characters.
// Target: a median of at most 20 ms per planned game on one core; run with
//   build/bench/bench_game --benchmark_filter=PlanGame --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/game/planner/gameplanner.h"

namespace {

void BM_PlanGame(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  static constexpr int kCharacters[] = {32, 41, 100, 300};
  tq::GameSeed seed;
  seed.mode = tq::GameMode::Test;
  std::uint32_t number = 1;
  std::size_t regions = 0;
  std::vector<double> times;
  for (auto _ : state) {
    seed.number = number;
    seed.character = static_cast<std::uint16_t>(kCharacters[number % 4]);
    ++number;
    const auto start = std::chrono::steady_clock::now();
    tq::PlannedGame game = tq::PlanGame(seed);
    benchmark::DoNotOptimize(game.regions.data());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    regions = game.regions.size();
  }
  state.counters["regions"] = static_cast<double>(regions);
  tq::bench::ReportFigure(state, "one planned game, median", 1e3 * tq::bench::Median(times),
                          {20.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_PlanGame)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
