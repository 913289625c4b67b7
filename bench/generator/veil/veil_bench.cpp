// The veil dungeon as the front generates it into a world (the generator,
// the shared passes, the copy and the release), over the veil region records
// of tests/generator/regions/ (one entrance; two entrances; doors by
// features), one region per iteration from the next seed. A region may lay
// its dungeon out up to 1,024 times: the counters give the layouts per
// region (mean and most), the seed that needed the most and the slowest
// seed. Target: median <= 50 ms per region on one core; run with
//   build/bench/bench_generator --benchmark_filter=VeilDungeon --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "regiongen.h"
#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/veil/veildungeongenerator.h"
#include "tq/world/region.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_VeilDungeon(benchmark::State& state, const char* recordName) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::Dictionary spec;
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + recordName + ".json";
  if (!tq::JsonTools::Load(&spec, path.c_str())) {
    state.SkipWithError("no region record");
    return;
  }
  tq::bench::BenchWorld target;
  const velmora::regiongen::ScopedGenerationWorld populated(*target.world);
  bool generated = true;
  std::uint32_t seed = 1;
  std::vector<double> times;
  long layouts = 0;
  int mostLayouts = 0;
  std::uint32_t mostLayoutsSeed = 0;
  double slowest = 0.0;
  std::uint32_t slowestSeed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    velmora::regiongen::ScopedGenerationWorld::clearEntities();
    auto region = std::make_unique<tq::Region>();
    region->readSpec(spec);
    region->seed = seed++;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(*region);
    generated = front->generate(target.world.get(), &target.fluid, &target.fire, false) && generated;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.PauseTiming();
    if (const auto* veil = dynamic_cast<const tq::VeilDungeonGenerator*>(front->impl())) {
      layouts += veil->mLayoutAttempts;
      if (veil->mLayoutAttempts > mostLayouts) {
        mostLayouts = veil->mLayoutAttempts;
        mostLayoutsSeed = region->seed;
      }
    }
    state.ResumeTiming();
    front.reset();
    times.push_back(ms);
    state.PauseTiming();
    if (ms > slowest) {
      slowest = ms;
      slowestSeed = region->seed;
    }
    target.world->region = nullptr;
    region.reset();
    state.ResumeTiming();
  }
  if (!generated) state.SkipWithError("a region did not generate");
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
