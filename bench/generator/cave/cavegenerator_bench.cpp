// The cave builder alone over a forest-sized shape list: a 256 by 256
// region of rock under a rolling surface, sixty round caves of radius 4 to
// 14 and twelve clearing tunnels, with a callback that does little beyond
// looking up whether the corner is cave space (the generators' own
// callbacks are theirs to time). Target: a median of at most 50 ms per call
// on one core; run with
//   build/bench/bench_generator --benchmark_filter=CaveBuilder --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/polygonloop.h"
#include "tq/common/random/random.h"
#include "tq/generator/cave/cavegenerator.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/world/blockdatabase.h"

namespace {

constexpr int kSide = 256;

struct CaveUser {
  int depth = 0;
  bool cave = false;
};

tq::RasterisedShape MakeShape(int marker, std::vector<sf::Vector2<double>> points) {
  tq::PolygonLoop loop(std::move(points));
  loop.update();
  tq::RasterisedPolygon raster = tq::RasteriseSmooth(loop);
  return tq::RasterisedShape(marker, std::move(loop), std::move(raster));
}

std::vector<sf::Vector2<double>> Circle(double cx, double cy, double r, int corners) {
  std::vector<sf::Vector2<double>> points;
  for (int i = 0; i < corners; ++i) {
    const double a = 6.283185307179586 * i / corners;
    points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return points;
}

struct Scene {
  std::vector<tq::RasterisedShape> shapes;
  tq::Array2D<std::uint8_t> caveSpace;  // corners inside a cave
};

Scene ForestShapes() {
  Scene scene;
  tq::Random random(9001);
  // The rock: the whole width, up to a rolling surface near row 180.
  std::vector<sf::Vector2<double>> ground = {{0.5, 0.5}, {kSide - 0.5, 0.5}};
  for (int x = kSide; x >= 0; x -= 8) ground.emplace_back(x - 0.5, 180.0 + 12.0 * std::sin(x * 0.05));
  scene.shapes.push_back(MakeShape(0, ground));
  scene.caveSpace.resize(kSide + 1, kSide + 1, 0);
  for (int i = 0; i < 60; ++i) {
    const double cx = random.uniformReal(10.0, kSide - 10.0);
    const double cy = random.uniformReal(10.0, 160.0);
    const double r = random.uniformReal(4.0, 14.0);
    scene.shapes.push_back(MakeShape(0, Circle(cx, cy, r + 3.0, 24)));
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r) + 1; ++x) {
      for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r) + 1; ++y) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) scene.caveSpace.at(x, y) = 1;
      }
    }
  }
  for (int i = 0; i < 12; ++i) {
    const double x = random.uniformReal(20.0, kSide - 40.0);
    const double y = random.uniformReal(20.0, 150.0);
    scene.shapes.push_back(MakeShape(1, {{x, y}, {x + 30.0, y + 4.0}, {x + 30.0, y + 8.0}, {x, y + 4.0}}));
  }
  return scene;
}

void BM_CaveBuilderForestShapes(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const Scene scene = ForestShapes();
  const tq::Block stone(tq::FindForegroundBlockId("STONE"));
  const tq::Block soil(tq::FindForegroundBlockId("SOIL"));
  const tq::Block wall(tq::FindWallBlockId("CLAY_WALL"));
  const auto callback = [&](const tq::CaveSample& sample, const double& maxShapeY, tq::CaveCell& cell,
                            CaveUser& user) {
    const int x = static_cast<int>(sample.position.x);
    const int y = static_cast<int>(sample.position.y);
    user.depth = static_cast<int>(maxShapeY) - y;
    cell.bgDensity = 1.0f;
    cell.bgBlock = wall;
    if (scene.caveSpace.at(x, y) != 0) {
      cell.isCave = true;
      user.cave = true;
      return;
    }
    cell.fgDensity = static_cast<float>(sample.distNegY + sample.distPosY) - 1.0f;
    cell.fgBlock = user.depth < 12 ? soil : stone;
  };
  std::size_t caves = 0;
  std::vector<double> times;
  tq::Random random(17);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const tq::Caves<CaveUser> result = tq::GenerateCaves<CaveUser>(scene.shapes, {kSide, kSide}, callback, random);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    caves = result.caves.size();
    benchmark::DoNotOptimize(result.blocks.at(0, 0));
  }
  state.counters["shapes"] = static_cast<double>(scene.shapes.size());
  state.counters["caves"] = static_cast<double>(caves);
  tq::bench::ReportFigure(state, "256 x 256, 73 shapes, one call, median", 1e3 * tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_CaveBuilderForestShapes)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
