// The AI path search's worst case: a goal that cannot be reached, with a
// window over the whole 256 x 256 path grid, so the search visits every cell
// it can. The grid is a stack of stone floors eight rows apart, each broken by
// a three-cell gap every sixteen columns; the cells around each gap carry the
// jump links the grid builder would give them (up to 64 each) and the edge
// cells fall links down to the floors below, so every expansion weighs many
// jumps whose arcs are swept through the floors' blocks (the full jumps
// hit the floor above and are retried lower). The search starts on the top
// floor and falls and jumps its way through all of them.
// Target: well under 50 ms per search on one core; run with
//   build/bench/bench_controllers --benchmark_filter=PathSearch

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/controllers/aipath.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"

namespace {

constexpr const char* kTarget = "target: well under 50 ms per search";
constexpr int kLeft = 256;
constexpr int kBottom = 256;
constexpr int kSize = tq::kPathGridSize;
constexpr int kTopFloor = kBottom + 249;

bool IsFloorRow(int y) { return (y - kBottom) % 8 == 1 && y < kBottom + kSize - 3; }
bool IsGap(int x) { return (x - kLeft) % 16 >= 13; }

struct Scene {
  tq::bench::BenchWorld world;
  tq::PathGrid grid{kSize, kSize, nullptr};
  std::deque<tq::PathCell> cells;

  tq::PathCell* cellAt(int x, int y) {
    const sf::Vector2i g = sf::Vector2i(x, y) + tq::gPathGridOrigin;
    return grid.inBounds(g.x, g.y) ? grid.at(g) : nullptr;
  }

  Scene() {
    tq::gCore->world = world.world.get();
    const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
    for (int y = kBottom; y < kBottom + kSize; ++y) {
      if (!IsFloorRow(y)) continue;
      for (int x = kLeft; x < kLeft + kSize; ++x) {
        if (IsGap(x)) continue;
        world.world->setBlock(x, y - 1, tq::Block(stone));
        tq::PathCell& cell = cells.emplace_back();
        cell.standable = true;
        cell.headroom = 3;
        cell.openLeft = x > kLeft && IsGap(x - 1);
        cell.openRight = x + 1 < kLeft + kSize && IsGap(x + 1);
        grid.at(sf::Vector2i(x, y) + tq::gPathGridOrigin) = &cell;
      }
    }
    // Links as the grid builder makes them: an edge cell is a jump target of
    // the standable cells around it and falls to the floors below.
    for (int x = kLeft; x < kLeft + kSize; ++x) {
      for (int y = kBottom; y < kBottom + kSize; ++y) {
        tq::PathCell* edge = cellAt(x, y);
        if (edge == nullptr) continue;
        const sf::Vector2i self = sf::Vector2i(x, y) + tq::gPathGridOrigin;
        for (const int side : {-1, 1}) {
          if (!(side < 0 ? edge->openLeft : edge->openRight)) continue;
          for (int dx = 1; dx <= 8; ++dx) {
            for (int dy = 12; dy >= -6; --dy) {
              if (dx == 1 && dy == 0) continue;
              tq::PathCell* from = cellAt(x + side * dx, y + dy);
              if (from == nullptr || from->jumpLinks.size() >= 64) continue;
              from->jumpLinks.push_back(self);
            }
          }
          for (int n = 1; n <= 12; ++n) {
            const int width = n <= 4 ? 1 : n <= 8 ? 2 : 3;
            for (int w = 1; w <= width; ++w) {
              if (edge->fallLinks.size() >= 64) break;
              if (cellAt(x + side * w, y - n) != nullptr) {
                edge->fallLinks.push_back(sf::Vector2i(x + side * w, y - n) + tq::gPathGridOrigin);
              }
            }
          }
        }
      }
    }
  }
  ~Scene() { tq::gCore->world = nullptr; }
};

void BM_PathSearchUnreachableLayeredFloors(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  Scene scene;
  tq::CSrand(3);
  const double body = 2.8;
  // A goal between two floors: no cell there, so the search exhausts the grid.
  const int goalX = kLeft + 200;
  const int goalY = kBottom + 203;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tq::PathResult result;
    tq::PathFindAStar(&body, result, scene.grid, kLeft + 2, kTopFloor, goalX, goalY, kSize, kSize);
    benchmark::DoNotOptimize(result.found);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cells"] = static_cast<double>(scene.cells.size());
  tq::bench::ReportFigure(state, "one search, median", 1e3 * tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
  std::printf("path search over %zu cells to an unreachable goal (%s)\n", scene.cells.size(), kTarget);
}
BENCHMARK(BM_PathSearchUnreachableLayeredFloors)->Unit(benchmark::kMillisecond);

}  // namespace
