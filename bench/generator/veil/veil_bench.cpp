// The veil dungeon as the front generates it into a world (the generator,
// the shared passes, the copy and the release), over the veil region records
// of tests/generator/regions/ (one entrance; two entrances; doors by
// features), one region per iteration from the next seed. A region may lay
// its dungeon out up to 1,024 times: the counters give the layouts per
// region (mean and most), the seed that needed the most and the slowest
// seed. Target: median <= 50 ms per region on one core; run with
//   build/bench/bench_generator --benchmark_filter=VeilDungeon --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generator/support/region_loop.h"
#include "support/figure.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/veil/veildungeongenerator.h"
#include "tq/world/region.h"

namespace {

void BM_VeilDungeon(benchmark::State& state, const char* recordName) {
  long layouts = 0;
  int mostLayouts = 0;
  std::uint32_t mostLayoutsSeed = 0;
  double slowest = 0.0;
  std::uint32_t slowestSeed = 0;
  const std::vector<double> times =
      tq::bench::GenerateEachIteration(state, recordName, [&](const tq::WorldGenerator& front, const tq::Region& region) {
        if (const auto* veil = dynamic_cast<const tq::VeilDungeonGenerator*>(front.impl())) {
          layouts += veil->mLayoutAttempts;
          if (veil->mLayoutAttempts > mostLayouts) {
            mostLayouts = veil->mLayoutAttempts;
            mostLayoutsSeed = region.seed;
          }
        }
      });
  if (times.empty()) return;  // skipped
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (times[i] > slowest) {
      slowest = times[i];
      slowestSeed = static_cast<std::uint32_t>(i + 1);  // the seeds run from 1
    }
  }
  const double regions = static_cast<double>(times.size());
  state.counters["layouts"] = regions == 0.0 ? 0.0 : static_cast<double>(layouts) / regions;
  state.counters["most_layouts"] = mostLayouts;
  state.counters["most_layouts_seed"] = static_cast<double>(mostLayoutsSeed);
  state.counters["slowest_ms"] = slowest;
  state.counters["slowest_seed"] = static_cast<double>(slowestSeed);
  tq::bench::ReportFigure(state, "one veil dungeon generated into the world, median", tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK_CAPTURE(BM_VeilDungeon, Entrance, "veil_entrance")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_VeilDungeon, TwoEntrances, "veil_two_entrances")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_VeilDungeon, FeatureDoors, "veil_feature_doors")->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
