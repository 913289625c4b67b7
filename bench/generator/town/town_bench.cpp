// The town as the front generates it into a world (the generator, the
// shared passes, the copy and the release), over the town region records of
// tests/generator/regions/ (a plain town, a tunnel, a flood), one region
// per iteration from the next seed. Target: median <= 50 ms per region on one
// core; run with
//   build/bench/bench_generator --benchmark_filter=Town --benchmark_report_aggregates_only=true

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
#include "tq/world/region.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_Town(benchmark::State& state, const char* recordName) {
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
    front.reset();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    state.PauseTiming();
    target.world->region = nullptr;
    region.reset();
    state.ResumeTiming();
  }
  if (!generated) state.SkipWithError("a region did not generate");
  tq::bench::ReportFigure(state, "one town generated into the world, median", tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK_CAPTURE(BM_Town, Theme37, "town_theme37")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_Town, Tunnel, "town_tunnel")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_Town, Flooded, "town_flooded")->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
