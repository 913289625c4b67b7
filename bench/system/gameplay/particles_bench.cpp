// The particle simulation on one core, over the default package's blocks.
//
// Plain: full 256-particle emitters stepped without wind. Wind: the same
// with wind-affected particles at graphics level 2 (a local wind sample per
// particle). Busy scene: one update of the particle system with 64 full
// component emitters in view, fire and smoke over 128 burning cells and
// snow falling, at graphics level 2 with particles on.
//
// Targets (median, one core): >= 20,000 particles per ms plain, >= 8,000
// wind-affected at level 2; the busy scene's update <= 3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "tq/common/random/crandom.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlesystem.h"

namespace {

constexpr int kEmitters = 64;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// A full emitter of long-lived, moving particles.
tq::ParticleEmitter FullEmitter(bool windy) {
  tq::ParticleEmitter pe;
  pe.lifeMean = 1000.0f;
  pe.sizeStartMean = 0.25f;
  pe.sizeEndMean = 0.1f;
  pe.speedMean = 1.0f;
  pe.angleSigma = 180.0f;
  pe.boxWidth = 4.0f;
  pe.boxHeight = 4.0f;
  pe.windAffected = windy;
  pe.setColours({sf::Color::White, sf::Color::Red, sf::Color::Transparent}, 4);
  pe.rateMode = 2;
  pe.minParticles = tq::ParticleEmitter::kCapacity;
  return pe;
}

// Particles per millisecond of the simulation step alone.
void BM_ParticleStep(benchmark::State& state) {
  const bool windy = state.range(0) != 0;
  if (!tq::bench::CoreWithBlocks() || tq::gCore->particleSystem == nullptr) {
    state.SkipWithError("no default package core");
    return;
  }
  tq::gCore->graphicsSettings.graphicsLevel = windy ? 2 : 0;
  tq::ParticleSystem& ps = *tq::gCore->particleSystem;
  std::vector<std::unique_ptr<tq::ParticleEmitter>> emitters;
  tq::CSrand(1);
  tq::Entity& e = tq::gCore->entitySystem->createEntity();
  e.add(tq::Renderable());
  for (int i = 0; i < 16; ++i) {
    emitters.push_back(std::make_unique<tq::ParticleEmitter>(FullEmitter(windy)));
    ps.emitParticles(e, *emitters.back());
  }
  ps.update(2, 0.0);  // takes the graphics level
  std::vector<double> rates;
  for (auto _ : state) {
    int particles = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto& pe : emitters) {
      particles += pe->particleCount;
      ps.updateParticles(*pe, 1.0 / 60.0);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count() / 1000.0);
    rates.push_back(particles / took.count());
  }
  tq::gCore->entitySystem->removeEntity(e.id, 0);
  tq::gCore->entitySystem->update();
  state.counters["particles_per_ms"] = Median(rates);
  state.SetLabel(windy ? "wind-affected at level 2, target: >= 8,000 particles per ms"
                       : "plain, target: >= 20,000 particles per ms");
}
BENCHMARK(BM_ParticleStep)->ArgName("wind")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One update of a busy scene.
void BM_BusyScene(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks() || tq::gCore->particleSystem == nullptr) {
    state.SkipWithError("no default package core");
    return;
  }
  tq::bench::BenchWorld bench;
  tq::World* savedWorld = std::exchange(tq::gCore->world, bench.world.get());
  tq::gCore->graphicsSettings.graphicsLevel = 2;
  tq::gCore->graphicsSettings.enableParticles = true;
  tq::CSrand(1);
  tq::ParticleSystem& ps = *tq::gCore->particleSystem;
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  std::vector<tq::EntityID> made;
  for (int i = 0; i < kEmitters; ++i) {
    tq::Entity& e = entities.createEntity();
    tq::Renderable r;
    r.renderPosition = {300.0 + i % 8 * 6.0, 300.0 + i / 8 * 6.0};
    r._visible = true;
    e.add(r);
    tq::ParticleEmitter pe = FullEmitter(i % 2 == 0);
    pe.lifeMean = 2.0f;
    pe.lifeSigma = 0.5f;
    e.add(pe);
    made.push_back(e.id);
  }
  ps.mWeather = 1;
  ps.setWeather();
  std::vector<double> updateMs;
  const double dt = 1.0 / 60.0;
  int frame = 0;
  for (auto _ : state) {
    // As the renderer hands over its view and burning cells each frame.
    ps.beginFrame(sf::IntRect(272, 360, 80, 64));
    for (unsigned i = 0; i < tq::ParticleSystem::kMaxFireEmitPoints; ++i) {
      tq::ParticleSystem::FireEmitPoint point;
      point.x = 280 + i % 64;
      point.y = 300 + i / 64 * 4;
      point.top = true;
      point.bottom = i % 3 == 0;
      ps.mFires.push_back(point);
    }
    const auto begin = std::chrono::steady_clock::now();
    ps.update(2, dt);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count() / 1000.0);
    if (++frame > 60) updateMs.push_back(took.count());  // after the first second
  }
  state.counters["median_ms"] = Median(updateMs);
  state.counters["fire"] = ps.mFireEmitter.particleCount;
  state.counters["smoke"] = ps.mSmokeEmitter.particleCount;
  state.counters["snow"] = ps.mWeatherEmitter.particleCount;
  state.SetLabel("64 full emitters, fire and smoke over 128 points, snow; target: <= 3 ms median");
  for (tq::EntityID id : made) entities.removeEntity(id, 0);
  entities.update();
  ps.mWeather = 0;
  ps.setWeather();
  ps.clearFrameState();
  tq::gCore->world = savedWorld;
}
BENCHMARK(BM_BusyScene)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
