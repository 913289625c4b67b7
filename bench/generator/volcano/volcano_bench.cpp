// The volcano as the front generates it into a world (the generator, the
// shared passes, the copy and the release), over the planned region record
// with ore features in tests/generator/regions/, one region per iteration
// from a fresh seed.
// Target: median <= 50 ms per region on one core; run with
//   taskset -c <core> build/bench/bench_generator --benchmark_filter=Volcano --benchmark_report_aggregates_only=true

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

constexpr tq::bench::Target kVolcanoTarget{50.0, "ms"};

double VolcanoMillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool LoadVolcanoRecord(benchmark::State& state, tq::Dictionary& spec) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return false;
  }
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/volcano_ores.json";
  if (!tq::JsonTools::Load(&spec, path.c_str())) {
    state.SkipWithError("no region record");
    return false;
  }
  return true;
}

void BM_VolcanoRegion(benchmark::State& state) {
  tq::Dictionary spec;
  if (!LoadVolcanoRecord(state, spec)) return;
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
    times.push_back(VolcanoMillisecondsSince(start));
    state.PauseTiming();
    target.world->region = nullptr;
    region.reset();
    state.ResumeTiming();
  }
  if (!generated) state.SkipWithError("a region did not generate");
  tq::bench::ReportFigure(state, "one region generated into the world, median", tq::bench::Median(times),
                          kVolcanoTarget);
}
BENCHMARK(BM_VolcanoRegion)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
