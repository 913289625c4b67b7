// Fluid flood of a whole one-chunk region (256 by 256 cells): a wide open
// basin of stone with leaves and ladders (porous) and stone pillars and
// slopes scattered in it, poured from the top middle, with the default
// package's block table. Target: a median of at most 3 ms on one core; run with
//   build/bench/bench_world --benchmark_filter=Flood --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/world/blockdatabase.h"

namespace {

constexpr int kSide = 256;

// Stone walls and floor around an open basin; inside, one cell in twelve
// holds leaves, a ladder, a stone block or a stone slope.
tq::Array2D<tq::BlockData> Basin() {
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  const std::uint16_t slope = tq::FindForegroundBlockId("STONE_SLOPE");
  const std::uint16_t leaves = tq::FindForegroundBlockId("LEAVES");
  const std::uint16_t ladder = tq::FindForegroundBlockId("LADDER");
  tq::Random random(77);
  tq::Array2D<tq::BlockData> grid(kSide, kSide, tq::BlockData());
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      tq::Block& block = grid.at(x, y).foreground;
      if (x < 4 || x >= kSide - 4 || y < 4) {
        block = tq::Block(stone);
        continue;
      }
      switch (random.uniformInt(0, 47)) {
        case 0:
          block = tq::Block(leaves);
          break;
        case 1:
          block = tq::Block(ladder);
          break;
        case 2:
          block = tq::Block(stone);
          break;
        case 3:
          block = tq::Block(slope);
          block.flipH = random.uniform() < 0.5;
          break;
        default:
          break;
      }
    }
  }
  grid.at(kSide / 2, kSide - 1).foreground = tq::Block();
  return grid;
}

void BM_FloodOpenBasin(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const tq::Array2D<tq::BlockData> dry = Basin();
  tq::Array2D<tq::BlockData> grid = dry;
  unsigned int filled = 0;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    grid = dry;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const tq::FloodResult result = tq::Flood(grid, 0, {0, kSide - 1, kSide, kSide}, kSide / 2, kSide - 1);
    filled = 0;
    for (int x = 0; x < result.counts.width(); ++x) {
      for (int y = 0; y < result.counts.height(); ++y) filled += result.counts.at(x, y);
    }
    benchmark::DoNotOptimize(grid);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["filled"] = static_cast<double>(filled);
  tq::bench::ReportFigure(state, "one flood, median", 1e3 * tq::bench::Median(times),
                          {3.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_FloodOpenBasin)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
