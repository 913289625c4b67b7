// The regions as the front generates them into a world (the generator, the
// shared passes, the copy and the release), one benchmark per region record
// in tests/generator/regions/. Target: median <= 50 ms per region on one core;
// run with
//   build/bench/bench_generator --benchmark_filter=TemplateRegion --benchmark_report_aggregates_only=true
// and compare the figures (the median generation of a repetition, in ms)
// with the targets. The WorstSeeds lines (--benchmark_filter=WorstSeeds)
// list the slowest seeds of the large dungeons, of one record of each
// cave-built region type and of every forest and seed record, beside the median over all the seeds. Each median
// is also given as regions per second on one core (regions_per_s). The generations populate their regions through the game's own
// item factory into the core's world, as the region scene holds it; the
// Population lines time that stage alone, ten populations a repetition
// (clearing the entity store in between costs more than most populations;
// target: median <= 20 ms per region on one core;
// --benchmark_filter=Population).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/region_loop.h"
#include "support/bench_world.h"
#include "regiongen.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/random/random.h"
#include "tq/game/items/itemglobals.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/region.h"
#include "tq/world/worldobjectinfo.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr tq::bench::Target kTarget{50.0, "ms"};
constexpr tq::bench::Target kPopulationTarget{20.0, "ms"};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The second figure beside a median generation time: the regions one core
// generates in a second at that pace (the counter regions_per_s; the label
// stays the same in every repetition, or the aggregates would lose it).
void ReportRegionsPerSecond(benchmark::State& state, double medianMs) {
  state.counters["regions_per_s"] = medianMs > 0.0 ? 1000.0 / medianMs : 0.0;
}

void BM_TemplateRegion(benchmark::State& state, const char* specName) {
  const std::vector<double> times =
      tq::bench::GenerateEachIteration(state, specName, [](const tq::WorldGenerator&, const tq::Region&) {});
  if (times.empty()) return;  // skipped
  const double median = tq::bench::Median(times);
  ReportRegionsPerSecond(state, median);
  tq::bench::ReportFigure(state, "one region generated into the world, median", median, kTarget);
}

// The population of one generated region alone: its planned objects, plants
// and bridges made into entities through the game's item factory, over the
// region's blocks, from the records the generation handed to it.
void BM_Population(benchmark::State& state, const char* specName) {
  tq::Dictionary spec;
  if (!tq::bench::LoadRegionRecord(state, specName, spec)) return;
  tq::bench::BenchWorld target;
  const velmora::regiongen::ScopedGenerationWorld populated(*target.world);
  tq::Region region;
  region.readSpec(spec);
  region.seed = 1;
  std::vector<std::vector<tq::WorldObjectInfo>> lists;
  tq::SetWorldObjectPopulationHookForTests(
      [&lists](const std::vector<tq::WorldObjectInfo>& objects) { lists.push_back(objects); });
  tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(region);
  const bool generated = front->generate(target.world.get(), &target.fluid, &target.fire, false);
  tq::SetWorldObjectPopulationHookForTests(nullptr);
  front.reset();
  if (!generated) {
    state.SkipWithError("the region did not generate");
    return;
  }
  std::size_t entities = 0;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    velmora::regiongen::ScopedGenerationWorld::clearEntities();
    tq::Random random(region.seed);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    {
      const tq::ScopedWorldGenItems items(&random);
      for (const std::vector<tq::WorldObjectInfo>& list : lists) {
        tq::PopulateWorldWithWorldObjects(random, nullptr, region, *target.world, list);
      }
      entities = static_cast<std::size_t>(tq::gCore->entitySystem->entityCount() - 1);
    }
    times.push_back(MillisecondsSince(start));
  }
  target.world->region = nullptr;
  state.counters["entities"] = static_cast<double>(entities);
  tq::bench::ReportFigure(state, "one region populated, median", tq::bench::Median(times), kPopulationTarget);
}

// The slowest seeds of a region record over seeds 1..kSeeds, one
// generation each: the worst time is the counter, the three worst seeds the
// label, and the median over the seeds the figure. Two passes; the second,
// with warm caches, is the one reported.
void BM_WorstSeeds(benchmark::State& state, const char* specName) {
  constexpr std::uint32_t kSeeds = 200;
  tq::Dictionary spec;
  if (!tq::bench::LoadRegionRecord(state, specName, spec)) return;
  tq::bench::BenchWorld target;
  const velmora::regiongen::ScopedGenerationWorld populated(*target.world);
  std::vector<std::pair<double, std::uint32_t>> times;
  for (auto _ : state) {
    times.clear();
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      velmora::regiongen::ScopedGenerationWorld::clearEntities();
      tq::Region region;
      region.readSpec(spec);
      region.seed = seed;
      const Clock::time_point start = Clock::now();
      tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(region);
      front->generate(target.world.get(), &target.fluid, &target.fire, false);
      front.reset();
      times.emplace_back(MillisecondsSince(start), seed);
      target.world->region = nullptr;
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
  const double median = tq::bench::Median(milliseconds);
  ReportRegionsPerSecond(state, median);
  tq::bench::ReportFigure(state, label + "; one region, median over seeds 1-" + std::to_string(kSeeds), median,
                          kTarget);
}

#define WORST_SEEDS_BENCHMARK(name) \
  BENCHMARK_CAPTURE(BM_WorstSeeds, name, #name)->Iterations(2)->Unit(benchmark::kMillisecond)

#define TEMPLATE_REGION_BENCHMARK(name)                          \
  BENCHMARK_CAPTURE(BM_TemplateRegion, name, #name)              \
      ->UseRealTime()                                            \
      ->Unit(benchmark::kMillisecond)                            \
      ->Repetitions(9);                                          \
  BENCHMARK_CAPTURE(BM_Population, name, #name)                  \
      ->UseRealTime()                                            \
      ->Unit(benchmark::kMillisecond)                            \
      ->Iterations(10)                                           \
      ->Repetitions(9)

TEMPLATE_REGION_BENCHMARK(archive);
TEMPLATE_REGION_BENCHMARK(castle);
TEMPLATE_REGION_BENCHMARK(beach);
TEMPLATE_REGION_BENCHMARK(empty);
TEMPLATE_REGION_BENCHMARK(cave_custom);
TEMPLATE_REGION_BENCHMARK(surface_custom);
TEMPLATE_REGION_BENCHMARK(connector_hive);
TEMPLATE_REGION_BENCHMARK(connector_corridor);
TEMPLATE_REGION_BENCHMARK(connector_tunnel);
TEMPLATE_REGION_BENCHMARK(connector_surface);
TEMPLATE_REGION_BENCHMARK(connector_tunnel_surface);
TEMPLATE_REGION_BENCHMARK(dungeon_ruins_small);
TEMPLATE_REGION_BENCHMARK(dungeon_ruins_medium);
TEMPLATE_REGION_BENCHMARK(dungeon_ruins_large);
TEMPLATE_REGION_BENCHMARK(dungeon_castle_small);
TEMPLATE_REGION_BENCHMARK(dungeon_castle_medium);
TEMPLATE_REGION_BENCHMARK(dungeon_castle_large);
TEMPLATE_REGION_BENCHMARK(dungeon_tomb_small);
TEMPLATE_REGION_BENCHMARK(dungeon_tomb_medium);
TEMPLATE_REGION_BENCHMARK(dungeon_tomb_large);
TEMPLATE_REGION_BENCHMARK(dungeon_cathedral_small);
TEMPLATE_REGION_BENCHMARK(dungeon_cathedral_medium);
TEMPLATE_REGION_BENCHMARK(dungeon_cathedral_large);
TEMPLATE_REGION_BENCHMARK(forest_entrances_hives);
TEMPLATE_REGION_BENCHMARK(forest_flooded_theme64);
TEMPLATE_REGION_BENCHMARK(forest_moon13);
TEMPLATE_REGION_BENCHMARK(volcano_doors_left);
TEMPLATE_REGION_BENCHMARK(volcano_doors_right);
TEMPLATE_REGION_BENCHMARK(volcano_ores);
TEMPLATE_REGION_BENCHMARK(hive_green);
TEMPLATE_REGION_BENCHMARK(hive_small_pools);
TEMPLATE_REGION_BENCHMARK(hive_checkpoint);
TEMPLATE_REGION_BENCHMARK(stonecove_entrances);
TEMPLATE_REGION_BENCHMARK(stonecove_ore);
TEMPLATE_REGION_BENCHMARK(stonecove_flooded);
TEMPLATE_REGION_BENCHMARK(seed_beta);
TEMPLATE_REGION_BENCHMARK(seed_test);
TEMPLATE_REGION_BENCHMARK(solomon_house);
TEMPLATE_REGION_BENCHMARK(solomon_crashsite);
TEMPLATE_REGION_BENCHMARK(solomon_den);
TEMPLATE_REGION_BENCHMARK(town_theme37);
TEMPLATE_REGION_BENCHMARK(town_tunnel);
TEMPLATE_REGION_BENCHMARK(town_flooded);
WORST_SEEDS_BENCHMARK(dungeon_ruins_large);
WORST_SEEDS_BENCHMARK(dungeon_castle_large);
WORST_SEEDS_BENCHMARK(dungeon_tomb_large);
WORST_SEEDS_BENCHMARK(dungeon_cathedral_large);
WORST_SEEDS_BENCHMARK(forest_entrances_hives);
WORST_SEEDS_BENCHMARK(forest_flooded_theme64);
WORST_SEEDS_BENCHMARK(forest_moon13);
WORST_SEEDS_BENCHMARK(volcano_doors_left);
WORST_SEEDS_BENCHMARK(hive_green);
WORST_SEEDS_BENCHMARK(stonecove_entrances);
WORST_SEEDS_BENCHMARK(seed_beta);
WORST_SEEDS_BENCHMARK(seed_test);

}  // namespace
