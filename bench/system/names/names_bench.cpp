// Naming a region: one generateName over the default package's name groups,
// for every region of a few planned games (group paths, word tables and the
// placeholder alike). The regions are planned once, outside the timing.
// Target: a median of at most 20 us per region name; run with
//   taskset -c 3 build/bench/bench_system --benchmark_filter=RegionName

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/names/namegenerator.h"
#include "tq/system/core/core.h"

namespace {

void BM_RegionName(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks() || tq::gCore->nameGenerator == nullptr || !tq::gCore->nameGenerator->mLoaded) {
    state.SkipWithError("no default package with names");
    return;
  }
  std::vector<tq::Region> regions;
  for (const std::uint32_t number : {11u, 12u, 13u, 1234u}) {
    tq::GameSeed seed;
    seed.number = number;
    seed.mode = number < 100 ? tq::GameMode::Beta : tq::GameMode::Test;
    seed.character = 100;
    for (tq::Region& region : tq::PlanGame(seed).regions) regions.push_back(std::move(region));
  }
  const tq::NameGenerator& names = *tq::gCore->nameGenerator;
  tq::Random random(7);
  std::vector<double> us;
  for (auto _ : state) {
    for (const tq::Region& region : regions) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(names.generateName(region, random));
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      us.push_back(took.count());
    }
  }
  state.counters["regions"] = static_cast<double>(regions.size());
  tq::bench::ReportFigure(state, "one region name of a planned game, median",
                          tq::bench::Median(us), {20.0, "us", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_RegionName)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
