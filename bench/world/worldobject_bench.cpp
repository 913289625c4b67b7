// The world object system's frame update over 2,000 world objects of a
// region's usual mix (creatures, timed sensors, corpses, dropped items and
// plain furniture), and the cell queries other systems ask every frame, which
// must not allocate. Run with
//   build/bench/bench_world --benchmark_filter=WorldObject --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/component/effectable.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/worldobjectsystem.h"

// Every allocation of the process is counted, so that a benchmark can tell
// whether its loop allocated. GCC cannot see that these replacements pair
// up and warns where a delete is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kObjects = 2000;
constexpr double kFrame = 1.0 / 60.0;

// kObjects registered objects around the centre chunk, none of which ends
// during a run.
void Populate(tq::EntitySystem& entities) {
  for (int i = 0; i < kObjects; ++i) {
    tq::Entity& e = entities.createEntity();
    const tq::EntityID id = e.id;
    e.position = {260.0 + (i % 240), 260.0 + (i / 240) * 4.0};
    tq::WorldObject object;
    object.registered = true;
    object.updateCount = 3;
    switch (i % 8) {
      case 0:
      case 1: {  // a creature: fire, rain and fluid checks
        tq::Entity& mob = entities.getEntity(id);
        mob.add(tq::Mob(8));
        mob.add(tq::Effectable());
        mob.add(tq::Physics());
        mob.get<tq::Physics>().init = true;  // after the physics system's reset
        break;
      }
      case 2:  // a timed sensor
        object.hasLifetime = true;
        object.lifetime = 1.0e9f;
        object.sensorCausesDamage = true;
        break;
      case 3:  // a corpse
        object.isCorpse = true;
        object.decayTime = 1.0e12;
        object.corpseSize = 2;
        break;
      case 4: {  // a kept dropped item
        object.isDroppedItem = true;
        entities.getEntity(id).add(tq::Item());
        break;
      }
      default:  // furniture
        break;
    }
    entities.getEntity(id).add(object);
  }
}

void BM_WorldObjectUpdate2000(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks() || tq::gCore->entitySystem == nullptr) {
    state.SkipWithError("no core");
    return;
  }
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  Populate(entities);
  // The layers are large: the system lives on the heap, as the core's does.
  auto system = std::make_unique<tq::WorldObjectSystem>();
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    system->update(2, kFrame);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  entities.clear();
  tq::bench::ReportFigure(state, "2,000 objects, one frame, median", 1e3 * tq::bench::Median(times),
                          {1.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_WorldObjectUpdate2000)->Unit(benchmark::kMillisecond)->Repetitions(9);

// The cell queries of lighting, fog, fluids and the AI over every centre
// chunk cell; the allocations counter must stay 0.
void BM_WorldObjectCellQueries(benchmark::State& state) {
  auto owned = std::make_unique<tq::WorldObjectSystem>();
  tq::WorldObjectSystem& system = *owned;
  long allocations = 0;
  int answers = 0;
  for (auto _ : state) {
    const long before = gAllocations.load(std::memory_order_relaxed);
    for (unsigned y = 256; y < 512; ++y) {
      for (unsigned x = 256; x < 512; ++x) {
        answers += system.hasDoorAt(x, y) + system.hasSolidAt(x, y) + system.hasLightAt(x, y) +
                   system.hasWindowAt(x, y) + system.blocksFogAt(x, y) + system.blocksFluidAt(x, y) +
                   system.hasClosedDoorAt(x, y);
        benchmark::DoNotOptimize(&system.getAtMap(system.mObjectCells, x, y));
      }
    }
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  benchmark::DoNotOptimize(answers);
  state.counters["allocations"] = static_cast<double>(allocations);
  std::printf("cell queries: %ld allocations (target: 0)\n", allocations);
  tq::bench::ReportFigure(state, "65,536 cells x 8 queries", static_cast<double>(allocations),
                          {0.0, "allocations", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_WorldObjectCellQueries)->Unit(benchmark::kMillisecond);

}  // namespace
