// The render system's frame work on one core: the phase-2 update of a
// populated region, and the particle quads of a full fire set (4,096 live
// particles, of which a call draws 1,025), built into the frame's vertex array
// and its cache, and re-tinted by the second pass of a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/VertexArray.hpp>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/component/renderable.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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
  tq::gCore->renderSystem->mViewRect = sf::Rect<double>(256.0, 512.0, 256.0, 256.0);
  return true;
}

void BM_RenderUpdate1000(benchmark::State& state) {
  static const bool ready = PopulateRenderables();
  if (!ready) {
    state.SkipWithError("no core");
    return;
  }
  tq::RenderSystem& rs = *tq::gCore->renderSystem;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = Clock::now();
    rs.update(2, 1.0 / 60.0);
    benchmark::DoNotOptimize(rs.mDrawListCount);
    times.push_back(Seconds(start));
  }
  state.counters["entries"] = rs.mDrawListCount;
  tq::bench::ReportFigure(state, "1,000 renderables, 100 with four children, one update, median",
                          1e3 * tq::bench::Median(times), {2.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_RenderUpdate1000)->Unit(benchmark::kMicrosecond)->Repetitions(9);


struct FireScene {
  tq::RenderSystem* rs = nullptr;
  std::unique_ptr<tq::ParticleEmitterState<4096>> fire;
};

// The render system with the package's plain and fire sprites, and a fire set
// of live particles of both kinds spread over a screen.
FireScene& Scene() {
  static FireScene scene = [] {
    FireScene s;
    if (!tq::bench::CoreWithBlocks()) return s;
    s.rs = tq::gCore->renderSystem;
    for (int i = 0; i < 6; ++i) s.rs->mParticleSprites[i] = s.rs->loadParticleSprite("p" + std::to_string(i + 1), "");
    s.rs->mParticleSprites[44] = s.rs->loadParticleSprite("fx", "fire");
    s.rs->mTexelSize = {0.15625f, 0.15625f};
    s.fire = std::make_unique<tq::ParticleEmitterState<4096>>();
    tq::ParticleEmitterState<4096>& fire = *s.fire;
    fire.particleRenderType = 1;
    tq::CSrand(7);
    for (int i = 0; i < 4096; ++i) {
      tq::Particle& p = fire.particles[i];
      p.lifeTotal = 2.0f;
      p.life = 1.0f;
      p.variant = i % 2 == 0 ? 0 : 24;
      p.size = static_cast<float>(tq::CRand() % 8) / 8.0f;
      p.colour = {1.0f, 0.6f, 0.2f, 0.8f};
      p.position = {300.0 + tq::CRand() % 120, 300.0 + tq::CRand() % 70};
    }
    fire.particleCount = 4096;
    return s;
  }();
  return scene;
}

void BM_FireSetQuads(benchmark::State& state) {
  FireScene& s = Scene();
  if (s.rs == nullptr) {
    state.SkipWithError("the default package did not load");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = Clock::now();
    ++s.rs->mFrameCounter;  // a new frame: the cache is rebuilt
    s.rs->mVertices.clear();
    s.rs->buildParticleQuads(tq::RenderLayer::Fire, s.rs->mVertices, *s.fire, &s.rs->mFireCache);
    benchmark::DoNotOptimize(s.rs->mVertices.getVertexCount());
    times.push_back(Seconds(start));
  }
  tq::bench::ReportFigure(state, "one build, median", 1e3 * tq::bench::Median(times),
                          {0.5, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_FireSetQuads)
    ->Name("fire set quads, 4096 live")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_FireSetRetint(benchmark::State& state) {
  FireScene& s = Scene();
  if (s.rs == nullptr) {
    state.SkipWithError("the default package did not load");
    return;
  }
  ++s.rs->mFrameCounter;
  s.rs->mVertices.clear();
  s.rs->buildParticleQuads(tq::RenderLayer::FireEmit, s.rs->mVertices, *s.fire, &s.rs->mFireCache);
  for (auto _ : state) {
    s.rs->mVertices.clear();
    s.rs->buildParticleQuads(tq::RenderLayer::Fire, s.rs->mVertices, *s.fire, &s.rs->mFireCache);
    benchmark::DoNotOptimize(s.rs->mVertices.getVertexCount());
  }
}
BENCHMARK(BM_FireSetRetint)
    ->Name("fire set re-tint of cached quads, same frame")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
