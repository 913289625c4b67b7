// One frame update of an entered region: the test game generates a test
// region of the default package, enters it, puts two dozen creatures of
// several kinds on the ground around the player (a test region spawns none
// of its own) and runs a second of frames to let it settle; each iteration is then one update of
// the region scene at 1/60 s (world step, fluids and fire, timers, ambience,
// screens and the event pump), on this one thread.
// Target: a median of at most 6 ms per update; run with
//   build/bench/bench_scene --benchmark_filter=RegionFrame

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/test_game.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/component/mob.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/world.h"

namespace {

constexpr const char* kTarget = "target: at most 6 ms per update";
constexpr float kFrame = 1.0f / 60.0f;

int LiveMobs() {
  int mobs = 0;
  for (tq::Mob& mob : tq::gCore->entitySystem->getComponentArray<tq::Mob>()) {
    mobs += mob.id != tq::InvalidComponentID && mob.enabled && !mob.marked;
  }
  return mobs;
}

void BM_RegionFrameUpdate(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::CSrand(7);
  // Block pictures are cut from the sheet's texture, which a headless core
  // does not make: block items come without one.
  tq::BlockSpriteManager* const blockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
  auto game = std::make_unique<tq::test::TestGame>();
  game->addRegion(tq::RegionType::Test2, 4242u, "The Pools");
  std::string whyNot;
  if (!game->enterRegion(0, {}, &whyNot)) {
    game.reset();
    tq::gCore->blockSprites = blockSprites;
    state.SkipWithError(("the region was not entered: " + whyNot).c_str());
    return;
  }
  // Walkers, jumpers, fliers and a brute, on free ground along the region.
  static const char* const kKinds[] = {"mob/brute", "mob/blep", "mob/bat", "mob/bee"};
  const tq::World& world = *tq::gCore->world;
  for (int k = 0; k < 24; ++k) {
    const sf::Vector2<double> origin(world.spawnX + 6.0 * (k - 12), world.spawnY);
    sf::Vector2i cell;
    if (!tq::FindSpawnLocation(origin, 64, tq::SpawnRect(), cell, true)) continue;
    tq::gCore->mobSpawner->spawnMob(tq::GetResourceID(kKinds[k % 4]), {cell.x + 0.5, static_cast<double>(cell.y)},
                                    {0.0, 0.0});
  }
  game->runFrames(60, kFrame);
  const int mobs = LiveMobs();

  std::vector<double> updates;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game->frame(kFrame);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    updates.push_back(took.count());
    state.SetIterationTime(took.count());
  }
  const int errors = game->gameErrors();
  game.reset();
  tq::gCore->blockSprites = blockSprites;

  const double median = tq::bench::Median(updates);
  state.counters["median_ms"] = 1e3 * median;
  state.counters["mobs"] = mobs;
  tq::bench::ReportFigure(state, "entered test region, " + std::to_string(mobs) + " mobs; one update, median",
                          1e3 * median, {6.0, "ms", tq::bench::Bound::AtMost});
  if (errors > 0) std::printf("Region frame: %d game errors restarted the region while timing\n", errors);
  std::printf("Region frame, one update of an entered test region with %d mobs: median %.2f ms per update (%s)\n",
              mobs, 1e3 * median, kTarget);
}

}  // namespace

BENCHMARK(BM_RegionFrameUpdate)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
