// Entity and component lookup, add and remove at page scale (4,096 entities,
// one page of the entity store and of the Health and Renderable stores).

#include <benchmark/benchmark.h>

#include <vector>

#include "tq/component/health.h"
#include "tq/component/renderable.h"
#include "tq/system/entity/entity.h"

namespace {

constexpr int kPage = 4000;  // a page's worth, below the growth point of every store used

// A system with kPage entities, each with a Health unless asked otherwise.
struct Populated {
  tq::EntitySystem es;
  std::vector<tq::EntityID> ids;

  explicit Populated(bool withHealth = true) {
    for (int i = 0; i < kPage; ++i) {
      tq::Entity& e = es.createEntity();
      if (withHealth) e.add(tq::Health(static_cast<float>(i), 0, true));
      ids.push_back(e.id);
    }
  }
};

// Visits the ids in a scrambled order so that lookups do not walk memory in order.
std::vector<tq::EntityID> Scrambled(const std::vector<tq::EntityID>& ids) {
  std::vector<tq::EntityID> out = ids;
  std::uint32_t state = 12345;
  for (std::size_t i = out.size() - 1; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    std::swap(out[i], out[state % (i + 1)]);
  }
  return out;
}

void BM_GetEntity(benchmark::State& state) {
  Populated world;
  const std::vector<tq::EntityID> order = Scrambled(world.ids);
  for (auto _ : state) {
    for (tq::EntityID id : order) benchmark::DoNotOptimize(&world.es.getEntity(id));
  }
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_GetEntity);

// Entity::get with the cache stamped in this frame.
void BM_GetComponentCached(benchmark::State& state) {
  Populated world;
  const std::vector<tq::EntityID> order = Scrambled(world.ids);
  float sum = 0.0f;
  for (auto _ : state) {
    for (tq::EntityID id : order) sum += world.es.getEntity(id).get<tq::Health>().health;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_GetComponentCached);

// Entity::get right after the change count moved: every lookup refills.
void BM_GetComponentAfterUpdate(benchmark::State& state) {
  Populated world;
  const std::vector<tq::EntityID> order = Scrambled(world.ids);
  float sum = 0.0f;
  for (auto _ : state) {
    world.es.update();
    for (tq::EntityID id : order) sum += world.es.getEntity(id).get<tq::Health>().health;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_GetComponentAfterUpdate);

// Walking the active range of a full page.
void BM_IterateActive(benchmark::State& state) {
  Populated world;
  float sum = 0.0f;
  for (auto _ : state) {
    for (tq::Health& h : world.es.getComponentArray<tq::Health>()) sum += h.health;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_IterateActive);

// Adding then removing a page of components: a plain record and one with lists.
template <class C>
void BM_AddRemoveComponents(benchmark::State& state) {
  Populated world(false);
  const std::vector<tq::EntityID> order = Scrambled(world.ids);
  const C record{};
  for (auto _ : state) {
    for (tq::EntityID id : world.ids) world.es.getEntity(id).add(record);
    for (tq::EntityID id : order) world.es.getEntity(id).template remove<C>();
  }
  state.SetItemsProcessed(state.iterations() * kPage * 2);
}
BENCHMARK(BM_AddRemoveComponents<tq::Health>);
BENCHMARK(BM_AddRemoveComponents<tq::Renderable>);

// Creating a page of entities with a component and removing them through the
// deferred path (mark, update, relocate, event).
void BM_CreateAndRemoveEntities(benchmark::State& state) {
  tq::EntitySystem es;
  std::vector<tq::EntityID> ids;
  ids.reserve(kPage);
  for (auto _ : state) {
    ids.clear();
    for (int i = 0; i < kPage; ++i) {
      tq::Entity& e = es.createEntity();
      e.add(tq::Health());
      ids.push_back(e.id);
    }
    for (tq::EntityID id : Scrambled(ids)) es.removeEntity(id, 0);
    es.update();
    es.toggleWriteBuffer();  // drop the RemovedEntity events of this round
    tq::EventInput& in = es.readInput();
    while (in.get() != tq::EventInput::kEnd) {
    }
    in.clear();
    in.releaseConsumed();
  }
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_CreateAndRemoveEntities);

}  // namespace
