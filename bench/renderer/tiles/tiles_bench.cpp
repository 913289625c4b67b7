// Tile selection on one core: one sub-chunk layer fill (passes 0 to 3) of a
// full sub-chunk of the game's own blocks into a context that only counts.
// Target: at most 250 us per fill.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/tileselection.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace {

struct CountingContext : tq::TileRenderContext {
  std::int64_t count = 0;
  void addTile(const tq::TileRenderData&) override { ++count; }
};

struct TileScene {
  tq::bench::BenchWorld bench;
  tq::BlockSpriteManager sprites;
  tq::Region region;
  bool ready = false;

  TileScene() {
    if (!tq::bench::CoreWithBlocks() || tq::gCore->blockManager == nullptr) return;
    const tq::BlockManager& blocks = *tq::gCore->blockManager;
    sprites.assign(blocks.blockSprites(), blocks.wallSprites());
    region.seed = 20240601;
    bench.world->region = &region;
    // Every foreground type and wall in turn over the sub-chunk (0, 0) of the
    // centre chunk and its rim, with a spread of offsets and decorators, and
    // a few air holes so that edges show.
    const int fgCount = blocks.blockCount();
    const int wallCount = blocks.wallCount();
    for (int x = 255; x <= 272; ++x) {
      for (int y = 255; y <= 272; ++y) {
        const int i = (x * 31 + y * 17) % 97;
        if (i % 11 == 0) continue;
        tq::Block fg(static_cast<std::uint16_t>(1 + (x * 7 + y * 3) % (fgCount - 1)));
        fg.aux4 = static_cast<std::uint8_t>(i % 16);
        fg.aux1 = static_cast<std::uint8_t>(i % 3);
        fg.variant = static_cast<std::uint8_t>(i % 5);
        bench.world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), fg);
        tq::Block wall(static_cast<std::uint16_t>(1 + (x * 5 + y * 11) % (wallCount - 1)));
        wall.aux1 = static_cast<std::uint8_t>(i % 4);
        bench.world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), wall);
      }
    }
    ready = true;
  }
};

TileScene& Scene() {
  static TileScene scene;
  return scene;
}

void BM_SubChunkLayerFill(benchmark::State& state) {
  TileScene& scene = Scene();
  if (!scene.ready) {
    state.SkipWithError("no default package core");
    return;
  }
  const auto layer = static_cast<tq::TileRenderLayer>(state.range(0));
  const tq::WorldChunk* chunk = scene.bench.world->getChunk(1, 1);
  CountingContext ctx;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const tq::TileSelector selector(scene.bench.world.get(), *tq::gCore->blockManager, scene.sprites);
    for (int pass = 0; pass < 4; ++pass) selector.buildSubChunkLayer(ctx, layer, chunk, 1, 1, 0, 0, pass);
    benchmark::DoNotOptimize(ctx.count);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["tiles_per_fill"] = static_cast<double>(ctx.count) / static_cast<double>(state.iterations());
  tq::bench::ReportFigure(state, "one fill, median", 1e6 * tq::bench::Median(times),
                          {250.0, "us", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_SubChunkLayerFill)
    ->ArgName("layer")
    ->Arg(static_cast<int>(tq::TileRenderLayer::Foreground))
    ->Arg(static_cast<int>(tq::TileRenderLayer::Midground))
    ->Arg(static_cast<int>(tq::TileRenderLayer::Background))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
