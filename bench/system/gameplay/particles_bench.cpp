// The particle simulation on one core, over the default package's blocks.
//
// Plain: full 256-particle emitters stepped without wind. Wind: the same
// emitters stepped frame by frame beside as many wind-affected ones at
// graphics level 2 (a local wind sample per particle), the clock moving on
// each frame as in play; judged by the cost of a wind-affected particle
// over a plain one's in the same run. Busy scene: one update of the particle
// system with 64 full component emitters in view, fire and smoke over 128
// burning cells and snow falling, at graphics level 2 with particles on.
//
// Targets (median, one core): >= 20,000 particles per ms plain; a
// wind-affected particle at most 2.5 times a plain one; the busy scene's
// update <= 3 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlesystem.h"

namespace {

constexpr int kEmitters = 64;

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

// Sixteen full emitters on one entity.
struct EmitterSet {
  std::vector<std::unique_ptr<tq::ParticleEmitter>> emitters;

  EmitterSet(tq::Entity& e, bool windy) {
    for (int i = 0; i < 16; ++i) {
      emitters.push_back(std::make_unique<tq::ParticleEmitter>(FullEmitter(windy)));
      tq::gCore->particleSystem->emitParticles(e, *emitters.back());
    }
  }
  // One step of every emitter: the milliseconds it took and per particle.
  struct Step {
    double ms = 0.0;
    double msPerParticle = 0.0;
  };
  Step step(double dt) const {
    int particles = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (const auto& pe : emitters) {
      particles += pe->particleCount;
      tq::gCore->particleSystem->updateParticles(*pe, dt);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    return {took.count(), took.count() / particles};
  }
};

// Plain particles per millisecond of the simulation step alone (wind:0), or
// the cost of a wind-affected particle over a plain one's, both stepped in
// every frame of the same run (wind:1).
void BM_ParticleStep(benchmark::State& state) {
  const bool windy = state.range(0) != 0;
  if (!tq::bench::CoreWithBlocks() || tq::gCore->particleSystem == nullptr) {
    state.SkipWithError("no default package core");
    return;
  }
  tq::gCore->graphicsSettings.graphicsLevel = windy ? 2 : 0;
  tq::ParticleSystem& ps = *tq::gCore->particleSystem;
  tq::CSrand(1);
  tq::Entity& e = tq::gCore->entitySystem->createEntity();
  e.add(tq::Renderable());
  const EmitterSet plain(e, false);
  std::unique_ptr<EmitterSet> wind;
  if (windy) wind = std::make_unique<EmitterSet>(e, true);
  ps.update(2, 0.0);  // takes the graphics level
  const double dt = 1.0 / 60.0;
  std::vector<double> plainMs;
  std::vector<double> windMs;
  for (auto _ : state) {
    ps.mTime += dt;  // the wind's clock, as each update moves it
    // The two sets take turns at going first.
    const bool windFirst = wind != nullptr && windMs.size() % 2 == 1;
    const EmitterSet::Step w0 = windFirst ? wind->step(dt) : EmitterSet::Step();
    const EmitterSet::Step p = plain.step(dt);
    const EmitterSet::Step w = wind == nullptr ? EmitterSet::Step() : windFirst ? w0 : wind->step(dt);
    plainMs.push_back(p.msPerParticle);
    if (wind) windMs.push_back(w.msPerParticle);
    state.SetIterationTime((p.ms + w.ms) / 1000.0);
  }
  tq::gCore->entitySystem->removeEntity(e.id, 0);
  tq::gCore->entitySystem->update();
  const double plainRate = 1.0 / tq::bench::Median(plainMs);
  state.counters["particles_per_ms"] = plainRate;
  if (!wind) {
    tq::bench::ReportFigure(state, "plain particles per ms, median", plainRate,
                            {20000.0, "particles/ms", tq::bench::Bound::AtLeast});
    return;
  }
  const double windRate = 1.0 / tq::bench::Median(windMs);
  state.counters["wind_particles_per_ms"] = windRate;
  tq::bench::ReportFigure(state, "cost of a wind-affected particle at level 2 over a plain one, medians",
                          plainRate / windRate, {2.5, "x", tq::bench::Bound::AtMost});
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
  const double median = tq::bench::Median(updateMs);
  state.counters["median_ms"] = median;
  state.counters["fire"] = ps.mFireEmitter.particleCount;
  state.counters["smoke"] = ps.mSmokeEmitter.particleCount;
  state.counters["snow"] = ps.mWeatherEmitter.particleCount;
  tq::bench::ReportFigure(state, "64 full emitters, fire and smoke over 128 points, snow; one update, median", median,
                          {3.0, "ms", tq::bench::Bound::AtMost});
  for (tq::EntityID id : made) entities.removeEntity(id, 0);
  entities.update();
  ps.mWeather = 0;
  ps.setWeather();
  ps.clearFrameState();
  tq::gCore->world = savedWorld;
}
BENCHMARK(BM_BusyScene)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
