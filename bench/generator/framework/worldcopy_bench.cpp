// The copy of a generated region into the world, the fluid and fire managers
// and the ambient grid (the test region: terrain, walls, water, objects in
// all four layers), without a block table. Target: a median of at most 5 ms
// per region on one core; run with
//   build/bench/bench_generator --benchmark_filter=WorldCopy --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "generator/support/test_region_generator.h"
#include "support/figure.h"
#include "tq/common/log.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace {

class SilentLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData*) override { return true; }
};

void BM_WorldCopy(benchmark::State& state) {
  SilentLogger silent;
  cpplog::BaseLogger* previous = tq::gLogger;
  tq::gLogger = &silent;
  tq::test::ScopedTestGenerators generators;
  tq::Region region;
  region.i = 1;
  region.type = tq::RegionType::Town;
  region.seed = 8128;
  region.name = "The Bench Fields";
  tq::WorldGenerator front(region);
  tq::WorldGeneratorImpl& impl = *front.impl();
  // The state the front gives a generator before it generates.
  impl.mSpawnPosition = sf::Vector2<double>(128.0, 16.0);
  impl.mHorizon = 64;
  impl.mBlocks.resize(256, 256, tq::BlockData());
  for (int layer = 0; layer < tq::WorldGeneratorImpl::kObjectLayers; ++layer) {
    impl.mObjectGrids[layer].resize(256, 256, -1);
  }
  impl.generate();

  tq::AllocateWorldChunks();
  tq::World world(3, 3);
  world.region = &region;
  tq::FluidManager fluid;
  tq::FireManager fire;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    impl.populateWorld(&world, &fluid, &fire);
    benchmark::DoNotOptimize(world.getChunk(1, 1));
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  world.region = nullptr;
  tq::FreeWorldChunks();
  tq::gLogger = previous;
  tq::bench::ReportFigure(state, "one region, median", 1e3 * tq::bench::Median(times),
                          {5.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_WorldCopy)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace
