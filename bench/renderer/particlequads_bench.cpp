// Particle quads of a full fire set (4,096 live particles, of which a call
// draws 1,025): building them into the frame's vertex array and its cache,
// and the second pass of a frame that only re-tints the cached quads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <SFML/Graphics/VertexArray.hpp>

#include "support/default_package_core.h"
#include "tq/common/crandom.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core.h"

namespace {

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
  for (auto _ : state) {
    ++s.rs->mFrameCounter;  // a new frame: the cache is rebuilt
    s.rs->mVertices.clear();
    s.rs->buildParticleQuads(tq::RenderLayer::Fire, s.rs->mVertices, *s.fire, &s.rs->mFireCache);
    benchmark::DoNotOptimize(s.rs->mVertices.getVertexCount());
  }
}
BENCHMARK(BM_FireSetQuads)
    ->Name("fire set quads, 4096 live (target <= 0.5 ms median)")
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
