// The mob spawner's position search in one sub-chunk, over a surface
// connector region generated from the default package: each call takes the
// next of the centre chunk's 256 sub-chunks (sky, surface and underground
// alike), for a walking humanoid and for a medium flyer.
//
// Target: at most 20 us per search on one core, the median over the
// repetitions of their mean search; run with
//   scripts/bench.sh --filter=FindSpawnPosition
//
// The spawner on the same region typed as a new forest (it then spawns while
// it runs), with animals of the path and bandits: region entry (the NPCs and
// the initial pass) and one periodic pass after it. Targets: medians
// <= 50 ms and <= 2 ms on one core (--benchmark_filter='RegionEntry|PeriodicPass').

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include <utility>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One generated region for the whole run, the core's world while it is read.
class SurfaceRegion {
 public:
  SurfaceRegion() {
    if (!tq::bench::CoreWithBlocks()) return;
    mSaved = std::exchange(tq::gCore->world, bench.world.get());
    tq::Region region;
    region.type = tq::RegionType::ConnectorSurface;
    region.seed = 1;
    tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(region);
    generated = front->generate(bench.world.get(), &bench.fluid, &bench.fire, false);
    front.reset();
    bench.world->region = nullptr;
  }
  ~SurfaceRegion() {
    if (tq::gCore != nullptr && tq::gCore->world == bench.world.get()) tq::gCore->world = mSaved;
  }
  SurfaceRegion(const SurfaceRegion&) = delete;
  SurfaceRegion& operator=(const SurfaceRegion&) = delete;

  tq::bench::BenchWorld bench;
  bool generated = false;

 private:
  tq::World* mSaved = nullptr;
};

SurfaceRegion& Region() {
  static SurfaceRegion region;
  return region;
}

void BM_FindSpawnPosition(benchmark::State& state, tq::MobType type, tq::MobSize size, tq::Mobility mobility) {
  SurfaceRegion& region = Region();
  if (!region.generated) {
    state.SkipWithError("no default package or the region did not generate");
    return;
  }
  tq::MobInfo info;
  info.size = size;
  info.mobility = mobility;
  const tq::World& world = *region.bench.world;
  tq::Random random(1);
  int next = 0;
  int found = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    // Sub-chunks 16..31 on both axes: the centre chunk.
    const int sx = 16 + next % 16;
    const int sy = 16 + (next / 16) % 16;
    ++next;
    const tq::SpawnSpot spot = tq::FindSpawnPosition(world, random, sx, sy, type, &info);
    found += spot.found ? 1 : 0;
    benchmark::DoNotOptimize(spot);
  }
  const double seconds = Seconds(start);
  state.counters["found"] = next > 0 ? static_cast<double>(found) / next : 0.0;
  // Most searches end at once (sky, solid rock), so the median search says
  // nothing of those that look: the figure is a repetition's mean over the
  // rounds of sub-chunks, and the median is that of the repetitions.
  tq::bench::ReportFigure(state, "one search, mean over the centre chunk", 1e6 * seconds / std::max(next, 1),
                          {20.0, "us", tq::bench::Bound::AtMost});
}

// The region kept with its generator, which the spawner asks for requests.
class SpawnerRegion {
 public:
  SpawnerRegion() {
    if (!tq::bench::CoreWithBlocks() || tq::gCore->mobSpawner == nullptr) return;
    mSaved = std::exchange(tq::gCore->world, bench.world.get());
    region.type = tq::RegionType::ConnectorSurface;
    region.seed = 1;
    region.generator = tq::CreateWorldGenerator(region);
    generated = region.generator->generate(bench.world.get(), &bench.fluid, &bench.fire, false);
    region.type = tq::RegionType::ForestNew;
    region.attributes.commonMobSet = tq::MS_CONNECTOR_SURFACE_1;
    region.attributes.primaryMobSet = tq::MS_BANDITS;
    bench.world->region = &region;
  }
  ~SpawnerRegion() {
    if (tq::gCore == nullptr) return;
    if (tq::gCore->mobSpawner != nullptr) tq::gCore->mobSpawner->clear();
    if (tq::gCore->entitySystem != nullptr) tq::gCore->entitySystem->clear();
    bench.world->region = nullptr;
    if (tq::gCore->world == bench.world.get()) tq::gCore->world = mSaved;
  }
  SpawnerRegion(const SpawnerRegion&) = delete;
  SpawnerRegion& operator=(const SpawnerRegion&) = delete;

  // A fresh store and spawner, the player at the region's start.
  tq::MobSpawner& reset(unsigned cosmeticSeed) {
    tq::gCore->entitySystem->clear();
    tq::MobSpawner& spawner = *tq::gCore->mobSpawner;
    spawner.clear();
    tq::CSrand(cosmeticSeed);
    spawner.setupRegion();
    spawner.setPlayerPosition({bench.world->spawnX + 0.5, bench.world->spawnY + 1.0});
    spawner.mActive = true;
    return spawner;
  }

  tq::bench::BenchWorld bench;
  tq::Region region;
  bool generated = false;

 private:
  tq::World* mSaved = nullptr;
};

void BM_RegionEntry(benchmark::State& state) {
  SpawnerRegion region;
  if (!region.generated) {
    state.SkipWithError("no default package or the region did not generate");
    return;
  }
  unsigned seed = 1;
  std::size_t mobs = 0;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    tq::MobSpawner& spawner = region.reset(seed++);
    state.ResumeTiming();
    const auto start = Clock::now();
    spawner.spawnRegionEntities();
    mobs = spawner.mTrackedMobs.size();
    times.push_back(Seconds(start));
  }
  state.counters["mobs"] = static_cast<double>(mobs);
  tq::bench::ReportFigure(state, "one entry, median", 1e3 * tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
}

void BM_PeriodicPass(benchmark::State& state) {
  SpawnerRegion region;
  if (!region.generated) {
    state.SkipWithError("no default package or the region did not generate");
    return;
  }
  unsigned seed = 1;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    tq::MobSpawner& spawner = region.reset(seed++);
    spawner.spawnRegionEntities();
    // Twenty blocks on, so that the pass finds room.
    spawner.setPlayerPosition({region.bench.world->spawnX + 20.5, region.bench.world->spawnY + 1.0});
    state.ResumeTiming();
    const auto start = Clock::now();
    spawner.spawnPass(false);
    times.push_back(Seconds(start));
  }
  tq::bench::ReportFigure(state, "one pass, median", 1e3 * tq::bench::Median(times),
                          {2.0, "ms", tq::bench::Bound::AtMost});
}

BENCHMARK(BM_RegionEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(9);
BENCHMARK(BM_PeriodicPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(9);

BENCHMARK_CAPTURE(BM_FindSpawnPosition, humanoid, tq::MobType::Humanoid, tq::MobSize::Medium, tq::Mobility::Walk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);
BENCHMARK_CAPTURE(BM_FindSpawnPosition, flyer, tq::MobType::Mob, tq::MobSize::Medium, tq::Mobility::Fly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);

}  // namespace
