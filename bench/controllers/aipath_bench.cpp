// The AI's path grid and path search over generated regions: a cave and a
// large cathedral dungeon (doors, platforms, ladders) from the region records
// of tests/generator/regions/, each generated into the core's world as the
// region scene holds it (its world objects registered), then
//   BM_PathGridRebuild: the whole 256 x 256 grid rebuilt;
//     target: at most 100 ms per rebuild.
//   BM_PathSearchPlannerSized: searches between random pairs of cells a
//     creature can stand in (headroom for its 2.8 cells), at most 32 columns
//     and rows apart, with the planner's window;
//     target: at least 500 found paths per second (median of the batches).
//   BM_PathSearchUnreachable: a search from far away for a cell sealed in
//     stone, which covers the whole window before giving up;
//     target: at most 50 ms per search.
// Run with
//   build/bench/bench_controllers --benchmark_filter=PathGrid\|PathSearch

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "regiongen.h"
#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aipath.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/core/core.h"
#include "tq/world/block.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace {

constexpr std::uint32_t kSeed = 3;
constexpr double kBodyHeight = 2.8;  // the planner's humanoid
constexpr const char* kRebuildTarget = "target: at most 100 ms per rebuild";
constexpr const char* kPlannerTarget = "target: at least 500 found paths per second (median)";
constexpr const char* kUnreachableTarget = "target: at most 50 ms per search";

// The region generated into a world of its own that the core reads, its
// objects registered, and the AI controller's grid built over it.
class Scene {
 public:
  // Make it once CoreReady has answered true.
  Scene(benchmark::State& state, const char* name) : mPopulated(*mTarget.world) {
    tq::Dictionary spec;
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + name + ".json";
    if (!tq::JsonTools::Load(&spec, path.c_str())) {
      state.SkipWithError("no region record");
      return;
    }
    auto region = std::make_unique<tq::Region>();
    region->readSpec(spec);
    region->seed = kSeed;
    tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(*region);
    const bool generated = front->generate(mTarget.world.get(), &mTarget.fluid, &mTarget.fire, false);
    front.reset();
    mTarget.world->region = nullptr;
    if (!generated) {
      state.SkipWithError("the region did not generate");
      return;
    }
    // The world-object system takes the objects' cells (doors, platforms).
    if (tq::gCore->worldObjectSystem != nullptr) tq::gCore->worldObjectSystem->update(2, 0.0);
    buildGrid();
    ok = true;
  }
  ~Scene() { mTarget.world->region = nullptr; }

  static void buildGrid() {
    tq::AIController& ai = *tq::gCore->aiController;
    ai.resetPathGrid();
    ai.refreshPathGrid();
  }

  tq::World& world() { return *mTarget.world; }
  bool ok = false;

 private:
  tq::bench::BenchWorld mTarget;
  velmora::regiongen::ScopedGenerationWorld mPopulated;
};

// A benchmark over each region, a fixed number of timed runs.
#define REGION_BENCHMARKS(benchmarkFunction, runs)                                                        \
  BENCHMARK_CAPTURE(benchmarkFunction, cave_custom, "cave_custom")                                      \
      ->Iterations(runs)                                                                                \
      ->UseManualTime()                                                                                 \
      ->Unit(benchmark::kMillisecond);                                                                  \
  BENCHMARK_CAPTURE(benchmarkFunction, dungeon_cathedral_large, "dungeon_cathedral_large")              \
      ->Iterations(runs)                                                                                \
      ->UseManualTime()                                                                                 \
      ->Unit(benchmark::kMillisecond)

bool CoreReady(benchmark::State& state) {
  if (tq::bench::CoreWithBlocks() && tq::gCore->aiController != nullptr) return true;
  state.SkipWithError("no default package or AI controller");
  return false;
}

const tq::PathGrid& Grid() { return tq::gCore->aiController->mPathGrid; }

// A world cell the planner's humanoid can stand in.
bool Roomy(int x, int y) {
  const tq::PathCell& cell = tq::PathCellAt(Grid(), sf::Vector2i(x, y) + tq::gPathGridOrigin);
  return cell.standable && cell.headroom >= kBodyHeight;
}

std::vector<sf::Vector2i> RoomyCells() {
  std::vector<sf::Vector2i> cells;
  for (int x = 256; x < 512; ++x) {
    for (int y = 256; y < 512; ++y) {
      if (Roomy(x, y)) cells.emplace_back(x, y);
    }
  }
  return cells;
}

void BM_PathGridRebuild(benchmark::State& state, const char* region) {
  if (!CoreReady(state)) return;
  Scene scene(state, region);
  if (!scene.ok) return;
  tq::AIController& ai = *tq::gCore->aiController;
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ++ai.mGridVersion;
    ai.rebuildPathGrid();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    times.push_back(s);
    state.SetIterationTime(s);
  }
  const double median = tq::bench::Median(times);
  state.counters["median_ms"] = 1e3 * median;
  state.counters["roomy_cells"] = static_cast<double>(RoomyCells().size());
  tq::bench::ReportFigure(state, "one rebuild, median", 1e3 * median, {100.0, "ms", tq::bench::Bound::AtMost});
  std::printf("path grid rebuild over %s: median %.2f ms (%s)\n", region, 1e3 * median, kRebuildTarget);
}
REGION_BENCHMARKS(BM_PathGridRebuild, 20);

void BM_PathSearchPlannerSized(benchmark::State& state, const char* region) {
  if (!CoreReady(state)) return;
  Scene scene(state, region);
  if (!scene.ok) return;
  const std::vector<sf::Vector2i> cells = RoomyCells();
  if (cells.size() < 2) {
    state.SkipWithError("too few cells to stand in");
    return;
  }
  // Pairs drawn once, the same every run.
  constexpr int kPairs = 2000;
  const sf::Vector2i window = tq::gPlanSearchWindow;
  std::mt19937 random(17);
  std::vector<std::pair<sf::Vector2i, sf::Vector2i>> pairs;
  std::vector<sf::Vector2i> near;
  while (static_cast<int>(pairs.size()) < kPairs) {
    const sf::Vector2i start = cells[random() % cells.size()];
    near.clear();
    for (int x = start.x - window.x; x <= start.x + window.x; ++x) {
      for (int y = start.y - window.y; y <= start.y + window.y; ++y) {
        if ((x != start.x || y != start.y) && Roomy(x, y)) near.emplace_back(x, y);
      }
    }
    if (!near.empty()) pairs.emplace_back(start, near[random() % near.size()]);
  }

  constexpr int kBatch = 50;
  std::vector<double> rates;
  std::size_t next = 0;
  std::int64_t found = 0;
  std::int64_t searched = 0;
  for (auto _ : state) {
    int batchFound = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kBatch; ++k) {
      const auto& [from, to] = pairs[next++ % pairs.size()];
      tq::PathResult result;
      tq::PathFindAStar(&kBodyHeight, result, Grid(), from.x, from.y, to.x, to.y, window.x, window.y);
      batchFound += result.found ? 1 : 0;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    rates.push_back(s > 0.0 ? batchFound / s : 0.0);
    found += batchFound;
    searched += kBatch;
  }
  const double median = tq::bench::Median(rates);
  state.counters["found_per_s"] = median;
  state.counters["found_share"] = searched > 0 ? static_cast<double>(found) / static_cast<double>(searched) : 0.0;
  tq::bench::ReportFigure(state, "found paths per second, median of the batches", median,
                          {500.0, "paths/s", tq::bench::Bound::AtLeast});
  std::printf("planner-sized searches over %s: median %.0f found paths per second, %lld of %lld found (%s)\n",
              region, median, static_cast<long long>(found), static_cast<long long>(searched), kPlannerTarget);
}
REGION_BENCHMARKS(BM_PathSearchPlannerSized, 40);

// Stone from (x - 4, y - 1) to (x + 4, y + 6) but for a pocket three cells
// high at (x, y): a cell to stand in that nothing reaches.
void SealPocket(tq::World& world, int x, int y) {
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  for (int cx = x - 4; cx <= x + 4; ++cx) {
    for (int cy = y - 1; cy <= y + 6; ++cy) {
      const bool pocket = cx == x && cy >= y && cy <= y + 2;
      world.setBlock(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), tq::Block(pocket ? 0 : stone));
    }
  }
}

void BM_PathSearchUnreachable(benchmark::State& state, const char* region) {
  if (!CoreReady(state)) return;
  Scene scene(state, region);
  if (!scene.ok) return;
  const sf::Vector2i goal(384, 384);
  SealPocket(scene.world(), goal.x, goal.y);
  Scene::buildGrid();
  if (!Roomy(goal.x, goal.y)) {
    state.SkipWithError("the sealed pocket is not a cell to stand in");
    return;
  }
  // The farthest cell to stand in within 128 columns and rows of the goal.
  sf::Vector2i start = goal;
  int best = 0;
  for (const sf::Vector2i& cell : RoomyCells()) {
    const int d = std::max(std::abs(cell.x - goal.x), std::abs(cell.y - goal.y));
    if (d <= 128 && d > best) {
      best = d;
      start = cell;
    }
  }
  if (start == goal) {
    state.SkipWithError("no start cell");
    return;
  }
  const sf::Vector2i window = tq::gPlanSearchWindow;
  std::vector<double> times;
  bool found = false;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    tq::PathResult result;
    tq::PathFindAStar(&kBodyHeight, result, Grid(), start.x, start.y, goal.x, goal.y, window.x, window.y);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    found = found || result.found;
    times.push_back(s);
    state.SetIterationTime(s);
  }
  if (found) state.SkipWithError("the sealed cell was reached");
  const double median = tq::bench::Median(times);
  state.counters["median_ms"] = 1e3 * median;
  state.counters["start_distance"] = best;
  tq::bench::ReportFigure(state, "one search, median", 1e3 * median, {50.0, "ms", tq::bench::Bound::AtMost});
  std::printf("unreachable search over %s from %d cells away: median %.2f ms (%s)\n", region, best, 1e3 * median,
              kUnreachableTarget);
}
REGION_BENCHMARKS(BM_PathSearchUnreachable, 10);

}  // namespace
