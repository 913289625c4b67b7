// The mountain as the front generates it into a world (the generator, the
// shared passes, the copy and the release), over the mountain region records
// of tests/generator/regions/ (room features and ores; a flood without a
// band; ironoaks), one region per iteration from the next seed. The shape
// pass may lay up to 1,024 dungeons per attempt: the layouts are counted per
// region, with the seeds that took the most. Target: median <= 50 ms per
// region on one core; run with
//   build/bench/bench_generator --benchmark_filter=Mountain --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/region_loop.h"
#include "support/figure.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/world/region.h"

namespace {

// Counts the dungeons the shape pass lays, over every attempt of a region.
int gLayouts = 0;

class CountingMountain : public tq::MountainGenerator {
 public:
  using tq::MountainGenerator::MountainGenerator;
  tq::Dungeon layDungeon(const tq::DungeonSpec& spec, tq::Random& random) override {
    ++gLayouts;
    return tq::MountainGenerator::layDungeon(spec, random);
  }
};

void BM_Mountain(benchmark::State& state, const char* recordName) {
  tq::SetWorldGeneratorFactoryForTests([](tq::WorldGenerator& front, tq::Random* random, tq::RegionType) {
    return std::unique_ptr<tq::WorldGeneratorImpl>(new CountingMountain(&front, random));
  });
  std::vector<double> layouts;
  std::vector<std::pair<int, std::uint32_t>> worst;
  gLayouts = 0;
  const std::vector<double> times = tq::bench::GenerateEachIteration(
      state, recordName, [&](const tq::WorldGenerator&, const tq::Region& region) {
        layouts.push_back(gLayouts);
        worst.emplace_back(gLayouts, region.seed);
        gLayouts = 0;
      });
  tq::SetWorldGeneratorFactoryForTests(nullptr);
  if (times.empty()) return;  // skipped
  std::sort(worst.begin(), worst.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  state.counters["layouts"] = tq::bench::Median(layouts);
  state.counters["most_layouts"] = worst.empty() ? 0.0 : worst.front().first;
  std::string seeds;
  for (std::size_t i = 0; i < worst.size() && i < 3; ++i) {
    seeds += " seed " + std::to_string(worst[i].second) + ": " + std::to_string(worst[i].first);
  }
  std::fprintf(stderr, "%s layouts per region, most:%s\n", recordName, seeds.c_str());
  tq::bench::ReportFigure(state, "one mountain generated into the world, median", tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK_CAPTURE(BM_Mountain, Features, "mountain_features")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_Mountain, Flooded, "mountain_flooded")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_Mountain, Ironoak, "mountain_ironoak")->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
