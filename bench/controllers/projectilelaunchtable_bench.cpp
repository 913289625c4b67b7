// One launch-table lookup as a spitting spider makes it: a whole-block offset
// to the player, the whole table scanned and one candidate picked.
//   BM_LaunchTableLookup: offsets spread over the spit's reach (near, far
//     and out of reach); target: at most 20 us per lookup.
// Run with
//   build/bench/bench_controllers --benchmark_filter=LaunchTable

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "support/figure.h"
#include "tq/controllers/projectilelaunchtable.h"

namespace {

constexpr const char* kTarget = "target: at most 20 us per lookup";

void BM_LaunchTableLookup(benchmark::State& state) {
  // The table is built on first use; that is not a lookup.
  benchmark::DoNotOptimize(tq::ProjectileLaunchTable::records().size());
  std::vector<sf::Vector2i> offsets;
  for (int y = -12; y <= 16; y += 4) {
    for (int x = -44; x <= 44; x += 4) offsets.emplace_back(x, y);
  }
  std::vector<double> times;
  std::size_t i = 0;
  for (auto _ : state) {
    const sf::Vector2i q = offsets[i++ % offsets.size()];
    const auto start = std::chrono::steady_clock::now();
    const sf::Vector2<double> v = tq::ProjectileLaunchTable::lookup(q.x, q.y);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(v);
    times.push_back(s);
    state.SetIterationTime(s);
  }
  const double median = tq::bench::Median(times);
  std::sort(times.begin(), times.end());
  const double p99 = times.empty() ? 0.0 : times[times.size() * 99 / 100];
  state.counters["median_us"] = 1e6 * median;
  state.counters["records"] = static_cast<double>(tq::ProjectileLaunchTable::records().size());
  tq::bench::ReportFigure(state, "one lookup, median", 1e6 * median, {20.0, "us", tq::bench::Bound::AtMost});
  std::printf("launch table lookup over %zu records: median %.2f us, 99th percentile %.2f us (%s)\n",
              tq::ProjectileLaunchTable::records().size(), 1e6 * median, 1e6 * p99, kTarget);
}
BENCHMARK(BM_LaunchTableLookup)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
