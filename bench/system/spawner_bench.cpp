// The mob spawner's position search in one sub-chunk, over a surface
// connector region generated from the default package: each call takes the
// next of the centre chunk's 256 sub-chunks (sky, surface and underground
// alike), for a walking humanoid and for a medium flyer.
//
// Target: median <= 20 us per search on one core; run with
//   build/bench/bench_system --benchmark_filter=FindSpawnPosition --benchmark_report_aggregates_only=true
// and compare the median lines with the labels.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "tq/common/gametypes.h"
#include "tq/common/random.h"
#include "tq/generator/worldgenerator.h"
#include "tq/system/core.h"
#include "tq/system/mobmanager.h"
#include "tq/system/spawnposition.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace {

constexpr const char* kTarget = "target: median <= 20 us per search (one core)";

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
  for (auto _ : state) {
    // Sub-chunks 16..31 on both axes: the centre chunk.
    const int sx = 16 + next % 16;
    const int sy = 16 + (next / 16) % 16;
    ++next;
    const tq::SpawnSpot spot = tq::FindSpawnPosition(world, random, sx, sy, type, &info);
    found += spot.found ? 1 : 0;
    benchmark::DoNotOptimize(spot);
  }
  state.counters["found"] = next > 0 ? static_cast<double>(found) / next : 0.0;
  state.SetLabel(kTarget);
}

BENCHMARK_CAPTURE(BM_FindSpawnPosition, humanoid, tq::MobType::Humanoid, tq::MobSize::Medium, tq::Mobility::Walk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);
BENCHMARK_CAPTURE(BM_FindSpawnPosition, flyer, tq::MobType::Mob, tq::MobSize::Medium, tq::Mobility::Fly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);

}  // namespace
