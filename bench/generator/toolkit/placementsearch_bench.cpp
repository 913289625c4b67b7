// Position search over a whole one-chunk region (256 by 256 cells) of
// rolling ground with caves, slopes and ladders, with the default package's
// block table: the floor search, and an object search with a 3 by 4
// clearance box and two cells of support. Target: a median of at most 1 ms
// on one core; run with
//   build/bench/bench_generator --benchmark_filter=PositionSearch --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/world/blockdatabase.h"

namespace {

constexpr int kSide = 256;

// Rolling ground between rows 80 and 170 (soil over stone, walls behind),
// slopes at the steps, round caves below and a ladder now and then.
tq::Array2D<tq::BlockData> Terrain() {
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  const std::uint16_t soil = tq::FindForegroundBlockId("SOIL");
  const std::uint16_t slope = tq::FindForegroundBlockId("SOIL_SLOPE");
  const std::uint16_t ladder = tq::FindForegroundBlockId("LADDER");
  const std::uint16_t wall = tq::FindWallBlockId("CLAY_WALL");
  tq::Random random(4242);
  tq::Array2D<tq::BlockData> grid(kSide, kSide, tq::BlockData());
  int ground = 120;
  for (int x = 0; x < kSide; ++x) {
    const int step = random.uniformInt(-2, 2);
    ground = std::clamp(ground + step, 80, 170);
    for (int y = 0; y <= ground; ++y) {
      tq::BlockData& cell = grid.at(x, y);
      cell.foreground = tq::Block(y + 6 > ground ? soil : stone);
      cell.background = tq::Block(wall);
    }
    if (step != 0) {
      tq::Block& top = grid.at(x, ground).foreground;
      top = tq::Block(slope);
      top.flipH = step < 0;
    }
  }
  for (int i = 0; i < 40; ++i) {
    const int cx = random.uniformInt(0, kSide - 1);
    const int cy = random.uniformInt(10, 70);
    const int r = random.uniformInt(3, 9);
    for (int x = cx - r; x <= cx + r; ++x) {
      for (int y = cy - r; y <= cy + r; ++y) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) grid.at(x, y).foreground = tq::Block();
      }
    }
    if (i % 4 == 0) {
      for (int y = cy - r; y < cy; ++y) grid.at(cx, y).foreground = tq::Block(ladder);
    }
  }
  return grid;
}

void BM_PositionSearchFloorWholeGrid(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const tq::Array2D<tq::BlockData> grid = Terrain();
  std::size_t found = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto positions = tq::FindFloorPositions(grid, {0, kSide - 1, kSide, kSide}, false);
    found = positions.size();
    benchmark::DoNotOptimize(positions.data());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["positions"] = static_cast<double>(found);
  tq::bench::ReportFigure(state, "one search, median", 1e3 * tq::bench::Median(times),
                          {1.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_PositionSearchFloorWholeGrid)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_PositionSearchObjectWholeGrid(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const tq::Array2D<tq::BlockData> grid = Terrain();
  std::size_t found = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto positions =
        tq::FindPlacementPositions(grid, {0, kSide - 1, kSide, kSide}, true, 2, false, false, 0, -1, -1, 3, 3, 4);
    found = positions.size();
    benchmark::DoNotOptimize(positions.data());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["positions"] = static_cast<double>(found);
  tq::bench::ReportFigure(state, "one search, median", 1e3 * tq::bench::Median(times),
                          {1.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_PositionSearchObjectWholeGrid)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
