// One creature's death through the event pump: a KillEntity for a medium
// mob of kind 8 with health, in view, with particles on, so that the pass
// runs the statistics, the death sound, the gib shower, the blood puff and
// the mob drops. The creature is made and removed outside the timing; the
// posted gibs and drops are thrown away untimed.
// Target: a median of at most 100 us per event; run with
//   build/bench/bench_scene --benchmark_filter=KillEntity

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "support/scene_bench.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/mob.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/mobspawnrequest.h"

namespace {

constexpr const char* kTarget = "target: at most 100 us";

void BM_KillEntityCreature(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::CSrand(3);
  tq::MobInfo info;
  info.id = tq::GetResourceID("mob/bench_beast");
  info.size = tq::MobSize::Medium;
  tq::SetMobInfoLookupForTests([&info](tq::ResourceID id) -> const tq::MobInfo* {
    return id == info.id ? &info : nullptr;
  });
  const bool particles = tq::gCore->graphicsSettings.enableParticles;
  tq::gCore->graphicsSettings.enableParticles = true;

  tq::bench::NullHost host;
  tq::EventStreamer source;
  tq::EventStreamer scene;
  tq::EventPump pump(scene);
  pump.setHost(&host);
  const std::vector<tq::EventSource> sources = {{"combat system", &source}};
  tq::EntitySystem& entities = *tq::gCore->entitySystem;

  std::vector<double> times;
  for (auto _ : state) {
    tq::Entity& e = entities.createEntity();
    e.position = {384.0, 384.0};
    tq::Mob mob(static_cast<int>(tq::MobType::Mob));
    mob.info = info.id;
    e.add(mob);
    e.add(tq::Health(10.0f, 0x77212EFFu, true));
    const tq::EntityID id = e.id;
    tq::EvKillEntity kill;
    kill.entity = id;
    source.stream(kill);

    const auto start = std::chrono::steady_clock::now();
    pump.processEvents(sources);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
    state.SetIterationTime(took.count());

    tq::bench::DiscardEvents(scene);
    entities.removeEntity(id, 0);
    entities.update();
  }

  tq::gCore->graphicsSettings.enableParticles = particles;
  tq::SetMobInfoLookupForTests(nullptr);
  const double median = tq::bench::Median(times);
  state.counters["median_us"] = 1e6 * median;
  tq::bench::ReportFigure(state, "one KillEntity pass, median", 1e6 * median,
                          {100.0, "us", tq::bench::Bound::AtMost});
  std::printf("KillEntity of a creature with its drops and gibs: median %.1f us (%s)\n", 1e6 * median, kTarget);
}

BENCHMARK(BM_KillEntityCreature)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
