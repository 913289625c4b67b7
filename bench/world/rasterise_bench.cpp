// Rasterising one cave outline: a wobbly 256-point loop spanning about
// 150 x 150 cells. Target: a median of at most 20 ms on one core; run with
//   build/bench/bench_world --benchmark_filter=Rasterise --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "support/figure.h"
#include "tq/common/polygonloop.h"
#include "tq/generator/shapes/smoothpolygon.h"

namespace {

tq::PolygonLoop WobblyLoop() {
  constexpr int kPoints = 256;
  constexpr double kTwoPi = 6.283185307179586;
  std::vector<sf::Vector2<double>> points;
  for (int i = 0; i < kPoints; ++i) {
    const double a = kTwoPi * i / kPoints;
    const double r = 68.0 + 5.0 * std::sin(5.0 * a) + 2.0 * std::cos(13.0 * a);
    points.emplace_back(80.0 + r * std::cos(a), 80.0 + r * std::sin(a));
  }
  tq::PolygonLoop loop(std::move(points));
  loop.update();
  return loop;
}

void BM_RasteriseSmoothLoop(benchmark::State& state) {
  const tq::PolygonLoop loop = WobblyLoop();
  int full = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const tq::RasterisedPolygon raster = tq::RasteriseSmooth(loop);
    full = 0;
    for (int i = 0; i < raster.width; ++i) {
      for (int j = 0; j < raster.height; ++j) full += raster.blocks.at(i, j).shape == tq::BlockShape::Full;
    }
    benchmark::DoNotOptimize(full);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const tq::RasterisedPolygon raster = tq::RasteriseSmooth(loop);
  state.counters["cells"] = static_cast<double>(raster.width * raster.height);
  state.counters["full"] = static_cast<double>(full);
  tq::bench::ReportFigure(state, "one loop, median", 1e3 * tq::bench::Median(times),
                          {20.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_RasteriseSmoothLoop)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace
