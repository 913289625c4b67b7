// The castle entrance tower built on rolling ground in a one-chunk region
// (256 by 256 cells) over the default package: one whole build per
// iteration, seeds taking turns so that towers of every size are measured.
// The grid and the object layers are put back outside the timing. Target: a
// median of at most 2 ms on one core; run with
//   build/bench/bench_generator --benchmark_filter=CastleTower --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/rooms/castletower.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"

namespace {

constexpr int kSide = 256;
constexpr int kSeeds = 16;

// A generator whose own generation does nothing: the benchmark calls the
// builder on it.
class IdleGenerator : public tq::WorldGeneratorImpl {
 public:
  using WorldGeneratorImpl::WorldGeneratorImpl;
  void generate() override {}
};

// Soil over stone with walls behind, the surface wandering around row 90.
tq::Array2D<tq::BlockData> Terrain() {
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  const std::uint16_t soil = tq::FindForegroundBlockId("SOIL");
  const std::uint16_t wall = tq::FindWallBlockId("CLAY_WALL");
  tq::Random random(2323);
  tq::Array2D<tq::BlockData> grid(kSide, kSide, tq::BlockData());
  int ground = 90;
  for (int x = 0; x < kSide; ++x) {
    ground = std::clamp(ground + random.uniformInt(-2, 2), 75, 105);
    for (int y = 0; y <= ground; ++y) {
      tq::BlockData& cell = grid.at(x, y);
      cell.foreground = tq::Block(y + 5 > ground ? soil : stone);
      cell.background = tq::Block(wall);
    }
  }
  return grid;
}

// The package's world objects the tower places; empty when all are there.
std::string MissingObject() {
  for (const char* name : {"wo/door_wooden", "wo/flag_stones", "wo/painting", "wo/window_medium_bluestone",
                           "wo/graystone_support_left", "wo/graystone_support_right", "wo/candle_wall",
                           "wo/candlestick_royal", "wo/graystone_obelisk_2", "wo/torch", "wo/torch_wall"}) {
    if (tq::FindWOInfo(tq::GetResourceID(name)) == nullptr) return name;
  }
  return {};
}

void BM_CastleTowerBuild(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  if (const std::string missing = MissingObject(); !missing.empty()) {
    state.SkipWithError(("the default package lacks " + missing).c_str());
    return;
  }
  tq::Region region;
  region.i = 1;
  region.type = tq::RegionType::Test;
  region.seed = 1;
  region.name = "The Bench Mountain";
  tq::WorldGenerator front(region);
  tq::Random random;
  IdleGenerator generator(&front, &random);
  const tq::Array2D<tq::BlockData> terrain = Terrain();

  std::uint32_t seed = 0;
  std::size_t rooms = 0;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    generator.mBlocks = terrain;
    for (int layer = 0; layer < tq::WorldGeneratorImpl::kObjectLayers; ++layer) {
      generator.mObjectGrids[layer].resize(kSide, kSide, -1);
      generator.mObjects[layer].clear();
    }
    random.seed(1 + seed % kSeeds);
    ++seed;
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    const auto built = tq::BuildCastleEntranceTower(generator, random, generator.mBlocks, kSide / 2, 90);
    rooms += built.size();
    benchmark::DoNotOptimize(built.data());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["rooms"] = benchmark::Counter(static_cast<double>(rooms), benchmark::Counter::kAvgIterations);
  tq::bench::ReportFigure(state, "one build, median", 1e3 * tq::bench::Median(times),
                          {2.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_CastleTowerBuild)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace
