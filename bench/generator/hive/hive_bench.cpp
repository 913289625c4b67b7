// Hive regions as the front generates them into a world (the generator, the
// shared passes, the copy and the release), over the hive records in
// tests/generator/regions/: the full-size green hive and the small one with
// pools. Each iteration a fresh seed. Target: a median of at most 50 ms per
// region on one core; run with
//   build/bench/bench_generator --benchmark_filter=HiveRegion --benchmark_report_aggregates_only=true
// The HiveGenerate lines time the generator's generate() alone on a fresh
// front, for comparison.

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
#include "tq/generator/hive/hivegenerator.h"
#include "tq/world/region.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr tq::bench::Target kTarget{50.0, "ms"};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool LoadHiveRecord(benchmark::State& state, const char* record, tq::Dictionary& spec) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return false;
  }
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + record + ".json";
  if (!tq::JsonTools::Load(&spec, path.c_str())) {
    state.SkipWithError("no region record");
    return false;
  }
  return true;
}

void BM_HiveRegion(benchmark::State& state, const char* record) {
  tq::Dictionary spec;
  if (!LoadHiveRecord(state, record, spec)) return;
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
    times.push_back(MillisecondsSince(start));
    state.PauseTiming();
    target.world->region = nullptr;
    region.reset();
    state.ResumeTiming();
  }
  if (!generated) state.SkipWithError("a region did not generate");
  tq::bench::ReportFigure(state, "one hive generated into the world, median", tq::bench::Median(times), kTarget);
}

void BM_HiveGenerate(benchmark::State& state, const char* record) {
  tq::Dictionary spec;
  if (!LoadHiveRecord(state, record, spec)) return;
  std::uint32_t seed = 1;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    auto region = std::make_unique<tq::Region>();
    region->readSpec(spec);
    region->seed = seed++;
    tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(*region);
    auto* hive = dynamic_cast<tq::HiveGenerator*>(front->impl());
    if (hive == nullptr) {
      state.SkipWithError("not a hive");
      return;
    }
    hive->resetForAttempt();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    try {
      hive->generate();
    } catch (const tq::WorldGeneratorError&) {
      // An attempt that found too few entrances costs as much as one that did.
    }
    times.push_back(MillisecondsSince(start));
    state.PauseTiming();
    front.reset();
    region.reset();
    state.ResumeTiming();
  }
  state.SetLabel("generate() alone, median " + std::to_string(tq::bench::Median(times)) + " ms");
}

#define HIVE_REGION_BENCHMARK(name)                                                                            \
  BENCHMARK_CAPTURE(BM_HiveRegion, name, #name)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(9); \
  BENCHMARK_CAPTURE(BM_HiveGenerate, name, #name)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)

HIVE_REGION_BENCHMARK(hive_green);
HIVE_REGION_BENCHMARK(hive_small_pools);

}  // namespace
