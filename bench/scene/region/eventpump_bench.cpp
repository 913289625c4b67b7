// One processing pass of the event pump over 1,000 mixed block events: a
// third SetBlock into empty cells, a third ClearBlock of full ones and a
// third MineBlock of stone inside solid stone (drops, the destroy sound and
// the neighbour checks), over a world of the default package's blocks with
// the renderer's light and fog caches, a scene host that does nothing and
// sixteen receivers that do nothing. The follow-up events the pass posts are
// thrown away untimed, and the set and cleared cells swap every pass, so
// every pass does the same work.
// Target: a median of at most 2 ms per pass; run with
//   build/bench/bench_scene --benchmark_filter=EventPump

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

namespace {

constexpr const char* kTarget = "target: at most 2 ms per pass";
constexpr int kEvents = 1000;
constexpr int kPerKind = (kEvents + 2) / 3;

// Cells of the three groups: two rows apart each, in a field of stone.
std::uint32_t CellX(int k) { return 280u + static_cast<std::uint32_t>(k % 100); }
std::uint32_t CellY(int group, int k) { return 300u + static_cast<std::uint32_t>(6 * (k / 100) + 2 * group); }

void BM_EventPumpBlockEvents(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
  if (stone == 0) {
    state.SkipWithError("no stone block");
    return;
  }
  tq::CSrand(3);
  tq::bench::BenchWorld bench;
  tq::World& world = *bench.world;
  for (std::uint32_t y = 280; y < 340; ++y) {
    for (std::uint32_t x = 260; x < 400; ++x) world.setBlock(x, y, tq::Block(stone));
  }
  // Group 0 starts empty: the first pass sets it and clears group 1.
  for (int k = 0; k < kPerKind; ++k) world.setBlock(CellX(k), CellY(0, k), tq::Block());
  tq::bench::ScopedSceneWorld sceneWorld(world);

  tq::bench::NullHost host;
  tq::EventStreamer source;
  tq::EventStreamer scene;
  tq::EventPump pump(scene);
  pump.setHost(&host);
  tq::bench::NullReceiver systems[16];
  std::vector<tq::EventReceiver*> receivers;
  for (tq::bench::NullReceiver& r : systems) receivers.push_back(&r);
  pump.setSystems(receivers);
  const std::vector<tq::EventSource> sources = {{"entitysystem", &source}, {"regionscene", &scene}};

  tq::EvSetBlock set;
  set.type = stone;
  tq::EvClearBlock clear;
  tq::EvMineBlock mine;
  mine.miningType = tq::MiningType::Ore;
  mine.miningLevel = 9;
  std::vector<double> passes;
  std::vector<int> followUps(256, 0);
  int parity = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEvents; ++i) {
      const int k = i / 3;
      switch (i % 3) {
        case 0:
          set.x = CellX(k);
          set.y = CellY(parity, k);
          source.stream(set);
          break;
        case 1:
          clear.x = CellX(k);
          clear.y = CellY(1 - parity, k);
          source.stream(clear);
          break;
        default:
          mine.x = CellX(k);
          mine.y = CellY(2, k);
          source.stream(mine);
          break;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    pump.processEvents(sources);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    passes.push_back(took.count());
    state.SetIterationTime(took.count());
    tq::bench::DiscardEvents(scene, &followUps);
    parity = 1 - parity;
  }

  const double median = tq::bench::Median(passes);
  state.counters["median_us"] = 1e6 * median;
  tq::bench::ReportFigure(state, "one pass of 1,000 block events, median", 1e3 * median,
                          {2.0, "ms", tq::bench::Bound::AtMost});
  // What the last pass asked for next: a sign that the events did their work.
  std::printf("Follow-ups of a pass: %d ClearBlock, %d SpawnItemBlock, %d SetFire, %d MineBlock\n",
              followUps[tq::EV_CLEAR_BLOCK], followUps[tq::EV_SPAWN_ITEM_BLOCK], followUps[tq::EV_SET_FIRE],
              followUps[tq::EV_MINE_BLOCK]);
  std::printf("Event pump, one pass of %d SetBlock, ClearBlock and MineBlock events: median %.1f us per pass (%s)\n",
              kEvents, 1e6 * median, kTarget);
}

// One run of a fixed length, so the median is printed once.
BENCHMARK(BM_EventPumpBlockEvents)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
