// One world map candidate of a 40-region game on one core: the spring
// layout, snapping and compaction, the door paths and their smoothing, as
// the game makes each of its up to ten candidates. The graph is shaped like
// a planned game's: a main road with side branches, a few cross links and
// one hub with many doors.
//
// Target: at most 25 ms median per candidate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "support/figure.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"

namespace {

constexpr int kRegions = 40;

std::vector<tq::Region> FortyRegions() {
  std::vector<tq::Region> regions(kRegions);
  auto link = [&](int a, int b) {
    regions[static_cast<std::size_t>(a)].doors.emplace_back().toRegion = b;
    regions[static_cast<std::size_t>(b)].doors.emplace_back().toRegion = a;
  };
  for (int i = 0; i < kRegions; ++i) regions[static_cast<std::size_t>(i)].i = i;
  for (int i = 1; i < kRegions; ++i) link(i % 3 == 0 ? i - 3 : i - 1, i);
  for (int i = 5; i < kRegions; i += 6) link(i - 5, i);
  for (int i = 30; i < 36; ++i) link(4, i);
  return regions;
}

void BM_MapCandidate(benchmark::State& state) {
  const std::vector<tq::Region> regions = FortyRegions();
  const int candidates = tq::bench::Runs(200, 30);
  std::vector<double> ms;
  for (auto _ : state) {
    double total = 0.0;
    for (int c = 0; c < candidates; ++c) {
      const auto begin = std::chrono::steady_clock::now();
      const tq::Overworld map(regions, 1 + c * 7919);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
      benchmark::DoNotOptimize(map.mEdges.data());
      total += took.count();
      ms.push_back(took.count());
    }
    state.SetIterationTime(total / 1e3);
  }
  tq::bench::ReportFigure(state, "a map candidate of a 40-region game, median", tq::bench::Median(ms),
                          {25.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_MapCandidate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
