// Light of the whole centre chunk (every sub-chunk visible) from a fresh
// reset: hills under open sky with leaves and snow, rock below with caves,
// and lamps in the caves. "Fresh" times the first compute; "Converge" times
// every compute until none has work left and reports the time per call.
// Target: median <= 8 ms per compute (one core), each.
// Run with
//   build/bench/bench_renderer --benchmark_filter=Light --benchmark_report_aggregates_only=true --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"

namespace {

constexpr tq::bench::Target kTarget{8.0, "ms", tq::bench::Bound::AtMost};

const char* KindName(int kind) { return kind == tq::LightingManager::kObjectLight ? "object light" : "block light"; }

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Lamps, by chunk-local cell.
std::vector<std::uint8_t> gLamps(256 * 256, 0);

bool LampAt(unsigned x, unsigned y) {
  if (x < 256 || x >= 512 || y < 256 || y >= 512) return false;
  return gLamps[(y - 256) * 256 + (x - 256)] != 0;
}
bool Nothing(unsigned, unsigned) { return false; }

void BuildScene(tq::World& world) {
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  const std::uint16_t leaves = tq::FindForegroundBlockId("LEAVES");
  const std::uint16_t snow = tq::FindForegroundBlockId("SNOW");
  const std::uint16_t stoneWall = tq::FindWallBlockId("STONE_WALL");
  tq::WorldChunk* chunk = world.getChunk(1, 1);
  tq::Random random(29);
  // Cave rooms: random blobs of air with walls behind.
  std::vector<std::uint8_t> cave(256 * 256, 0);
  for (int n = 0; n < 90; ++n) {
    const int cx = random.uniformInt(4, 251);
    const int cy = random.uniformInt(4, 170);
    const int r = random.uniformInt(3, 9);
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - 2 * r; x <= cx + 2 * r; ++x) {
        if (x < 0 || x > 255 || y < 0 || y > 255) continue;
        const int dx = (x - cx) / 2;
        const int dy = y - cy;
        if (dx * dx + dy * dy <= r * r) cave[y * 256 + x] = 1;
      }
    }
  }
  std::fill(gLamps.begin(), gLamps.end(), 0);
  for (int x = 0; x < 256; ++x) {
    const int ground = 190 + static_cast<int>(12.0 * std::sin(x * 0.07) + 5.0 * std::sin(x * 0.31));
    for (int y = 0; y < 256; ++y) {
      const int i = y * 256 + x;
      tq::Block fg;
      tq::Block bg;
      if (y > ground) {
        if (y <= ground + 6 && random.uniformInt(0, 9) == 0) fg = tq::Block(leaves);
      } else if (y == ground && random.uniformInt(0, 2) == 0) {
        fg = tq::Block(snow);
      } else if (cave[i]) {
        bg = tq::Block(stoneWall);
        if (random.uniformInt(0, 199) == 0) gLamps[i] = 1;
      } else {
        fg = tq::Block(stone);
        bg = tq::Block(stoneWall);
      }
      chunk->foreground[i] = fg;
      chunk->background[i] = bg;
    }
  }
}

struct Scene {
  tq::bench::BenchWorld world;
  Scene() {
    BuildScene(*world.world);
    tq::gCore->world = world.world.get();
  }
  ~Scene() { tq::gCore->world = nullptr; }
};

// kind 0: the block-light manager with object lighting off (lamps light the
// block layer); kind 1: the object-light manager with object lighting on.
std::unique_ptr<tq::LightingManager> MakeManager(int kind) {
  tq::gCore->graphicsSettings.graphicsLevel = 1;
  tq::gCore->graphicsSettings.lighting = kind == tq::LightingManager::kObjectLight;
  auto manager = std::make_unique<tq::LightingManager>(kind);
  manager->setObjectQueries(tq::LightObjectQueries{LampAt, Nothing, Nothing});
  manager->init();
  return manager;
}

void BM_LightComputeFresh(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  Scene scene;
  const int kind = static_cast<int>(state.range(0));
  auto manager = MakeManager(kind);
  std::vector<double> took;
  for (auto _ : state) {
    state.PauseTiming();
    manager->reset();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(manager->compute(0, 0, 15, 15));
    took.push_back(MillisecondsSince(start));
  }
  tq::bench::ReportFigure(state, std::string(KindName(kind)) + ", first compute, median", tq::bench::Median(took),
                          kTarget);
}
BENCHMARK(BM_LightComputeFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LightComputeConverge(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  Scene scene;
  const int kind = static_cast<int>(state.range(0));
  auto manager = MakeManager(kind);
  int calls = 0;
  std::vector<double> perCall;
  for (auto _ : state) {
    manager->reset();
    calls = 0;
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    while (more && calls < 200) {
      more = manager->compute(0, 0, 15, 15);
      ++calls;
    }
    perCall.push_back(MillisecondsSince(start) / calls);
    state.SetIterationTime(perCall.back() / 1000.0);
  }
  state.counters["calls"] = calls;
  tq::bench::ReportFigure(state, std::string(KindName(kind)) + ", compute until settled, median per call",
                          tq::bench::Median(perCall), kTarget);
}
BENCHMARK(BM_LightComputeConverge)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
