// A fire blast of radius 5 in a field of stone, with the pass that carries out
// what it asked for: about 80 MineBlock events (drops, the destroy sound, the
// neighbour checks) and the SetFire events of the cells around them. The
// field is refilled and the blast's follow-ups of the second pass dropped
// untimed, so every iteration does the same work.
// Target: a median of at most 1 ms for the two passes; run with
//   build/bench/bench_scene --benchmark_filter=Explosion

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "support/scene_bench.h"
#include "tq/common/random/crandom.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace {

constexpr const char* kTarget = "target: at most 1 ms";
constexpr double kCentre = 384.5;
constexpr int kField = 12;  // half the side of the stone field

void Refill(tq::World& world, std::uint16_t stone) {
  for (int y = -kField; y <= kField; ++y) {
    for (int x = -kField; x <= kField; ++x) {
      world.setBlock(static_cast<std::uint32_t>(384 + x), static_cast<std::uint32_t>(384 + y), tq::Block(stone));
    }
  }
}

void BM_ExplosionFireBlast(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  if (stone == 0) {
    state.SkipWithError("no stone block");
    return;
  }
  // The blast must break the stone whatever the package says of it; the
  // flag is put back at the end.
  auto& stoneInfo = const_cast<tq::BlockInfo&>(tq::GetBlockInfo(stone, true));
  const bool wasBlastable = stoneInfo.blastable;
  stoneInfo.blastable = true;
  tq::CSrand(3);
  tq::bench::BenchWorld bench;
  tq::World& world = *bench.world;
  tq::bench::ScopedSceneWorld sceneWorld(world);

  tq::bench::NullHost host;
  tq::EventStreamer scene;
  tq::EventPump pump(scene);
  pump.setHost(&host);
  tq::bench::NullReceiver systems[16];
  std::vector<tq::EventReceiver*> receivers;
  for (tq::bench::NullReceiver& r : systems) receivers.push_back(&r);
  pump.setSystems(receivers);
  const std::vector<tq::EventSource> sources = {{"regionscene", &scene}};

  tq::EvSpawnExplosion blast;
  blast.damageType = tq::DamageType::Fire;
  blast.x = kCentre;
  blast.y = kCentre;
  blast.radius = 5.0;
  std::vector<double> runs;
  std::vector<int> followUps(256, 0);
  int cleared = 0;
  for (auto _ : state) {
    Refill(world, stone);
    scene.stream(blast);
    const auto start = std::chrono::steady_clock::now();
    pump.processEvents(sources);  // the blast
    pump.processEvents(sources);  // its mining and fires
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    runs.push_back(took.count());
    state.SetIterationTime(took.count());
    tq::bench::DiscardEvents(scene, &followUps);
    cleared = followUps[tq::EV_CLEAR_BLOCK];
  }

  stoneInfo.blastable = wasBlastable;
  const double median = tq::bench::Median(runs);
  state.counters["median_us"] = 1e6 * median;
  tq::bench::ReportFigure(state, "the blast's two passes, median", 1e3 * median,
                          {1.0, "ms", tq::bench::Bound::AtMost});
  // What the blast did: a sign that the stone was blastable and the passes worked.
  std::printf("ClearBlock events of the last blast's mining: %d\n", cleared);
  std::printf("Explosion, a radius-5 fire blast and its follow-up pass: median %.1f us (%s)\n", 1e6 * median,
              kTarget);
}

// One run of a fixed length, so the median is printed once.
BENCHMARK(BM_ExplosionFireBlast)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
