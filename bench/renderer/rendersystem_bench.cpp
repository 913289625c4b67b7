// The render system's frame work on a populated region, on one core.
#include <benchmark/benchmark.h>

#include "support/default_package_core.h"
#include "tq/component/renderable.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"

namespace {

// 1,000 top-level renderables in view, every tenth with four children, depths
// spread over a few layers and a share of them animated.
bool PopulateRenderables() {
  tq::bench::CoreWithBlocks();
  if (tq::gCore == nullptr || tq::gCore->entitySystem == nullptr || tq::gCore->renderSystem == nullptr) return false;
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  entities.clear();
  auto add = [&](double x, double y, int depth) -> tq::Entity& {
    tq::Entity& e = entities.createEntity();
    e.position = {x, y};
    tq::Renderable r;
    r.depth = depth;
    e.add(r);
    // Set up already: the links below are made by hand.
    e.get<tq::Renderable>().initialised = true;
    return e;
  };
  for (int i = 0; i < 1000; ++i) {
    tq::Entity& root = add(300.0 + i % 40, 300.0 + i / 40, (i % 8) * 10);
    tq::Renderable& r = root.get<tq::Renderable>();
    r.sway = i % 3 == 0;
    r.breathe = i % 5 == 0;
    r.additive = i % 50 == 0;
    if (i % 10 != 0) continue;
    const tq::EntityID rootId = root.id;
    for (int c = 0; c < 4; ++c) {
      tq::Entity& child = add(0.0, 0.0, 100 + c);
      tq::Renderable& cr = child.get<tq::Renderable>();
      cr.hasParent = true;
      cr.parent = rootId;
      cr.offset = {0.25 * c, 0.5};
      entities.getEntity(rootId).get<tq::Renderable>().children.push_back(child.id);
    }
  }
  tq::gCore->renderSystem->mViewRect = sf::FloatRect(256.0f, 512.0f, 256.0f, 256.0f);
  return true;
}

void BM_RenderUpdate1000(benchmark::State& state) {
  static const bool ready = PopulateRenderables();
  if (!ready) {
    state.SkipWithError("no core");
    return;
  }
  tq::RenderSystem& rs = *tq::gCore->renderSystem;
  for (auto _ : state) {
    rs.update(2, 1.0 / 60.0);
    benchmark::DoNotOptimize(rs.mDrawListCount);
  }
  state.counters["entries"] = rs.mDrawListCount;
  state.SetLabel("1,000 renderables, 100 with four children; target: median <= 2 ms (one core)");
}
BENCHMARK(BM_RenderUpdate1000)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
