// The seed region as the front generates it into a world (the generator,
// the shared passes, the copy and the release) over its region record in
// tests/generator/regions/, one region per iteration from a fresh seed, and
// the slowest of seeds 1..100. Target: a median of at most 50 ms per region
// on one core; run with
//   build/bench/bench_generator --benchmark_filter=SeedRegion --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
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

constexpr tq::bench::Target kSeedTarget{50.0, "ms"};

double SeedMillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool LoadSeedRecord(benchmark::State& state, tq::Dictionary& spec) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return false;
  }
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/seed_beta.json";
  if (!tq::JsonTools::Load(&spec, path.c_str())) {
    state.SkipWithError("no region record");
    return false;
  }
  return true;
}

// One generation of the record with the seed into the bench world.
double GenerateSeedRegion(tq::bench::BenchWorld& target, const tq::Dictionary& spec, std::uint32_t seed,
                          bool& generated) {
  velmora::regiongen::ScopedGenerationWorld::clearEntities();
  auto region = std::make_unique<tq::Region>();
  region->readSpec(spec);
  region->seed = seed;
  const Clock::time_point start = Clock::now();
  tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(*region);
  generated = front->generate(target.world.get(), &target.fluid, &target.fire, false) && generated;
  front.reset();
  const double time = SeedMillisecondsSince(start);
  target.world->region = nullptr;
  return time;
}

void BM_SeedRegion(benchmark::State& state) {
  tq::Dictionary spec;
  if (!LoadSeedRecord(state, spec)) return;
  tq::bench::BenchWorld target;
  const velmora::regiongen::ScopedGenerationWorld populated(*target.world);
  bool generated = true;
  std::uint32_t seed = 1;
  std::vector<double> times;
  for (auto _ : state) times.push_back(GenerateSeedRegion(target, spec, seed++, generated));
  if (!generated) state.SkipWithError("a region did not generate");
  tq::bench::ReportFigure(state, "one region generated into the world, median", tq::bench::Median(times),
                          kSeedTarget);
}
BENCHMARK(BM_SeedRegion)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_SeedRegionWorstSeeds(benchmark::State& state) {
  constexpr std::uint32_t kSeeds = 100;
  tq::Dictionary spec;
  if (!LoadSeedRecord(state, spec)) return;
  tq::bench::BenchWorld target;
  const velmora::regiongen::ScopedGenerationWorld populated(*target.world);
  bool generated = true;
  std::vector<std::pair<double, std::uint32_t>> times;
  for (auto _ : state) {
    times.clear();
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      times.emplace_back(GenerateSeedRegion(target, spec, seed, generated), seed);
    }
  }
  std::sort(times.rbegin(), times.rend());
  std::string label = "worst seeds:";
  for (std::size_t i = 0; i < 3 && i < times.size(); ++i) {
    char part[48];
    std::snprintf(part, sizeof part, " %u (%.1f ms)", times[i].second, times[i].first);
    label += part;
  }
  state.counters["worst_ms"] = times.empty() ? 0.0 : times.front().first;
  std::vector<double> milliseconds;
  for (const auto& [time, seed] : times) milliseconds.push_back(time);
  tq::bench::ReportFigure(state, label + "; one region, median over seeds 1-" + std::to_string(kSeeds),
                          tq::bench::Median(milliseconds), kSeedTarget);
}
BENCHMARK(BM_SeedRegionWorstSeeds)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
