// One frame of the animal controller with 100 awake animals of the default
// package over a stone floor: walkers, slugs, leapers, spiders, flyers,
// darters, hoverers, swimmers out of water and immobile ones, made by the
// mob spawner as in play, with the player standing among them, while the
// other systems of the core run their frame around them. Only the animal
// controller's phase-2 update is timed.
// Target: a median of at most 0.5 ms per frame on one core; run with
//   build/bench/bench_controllers --benchmark_filter=Animals

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "support/bench_humanoid.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/mobspawnrequest.h"

namespace {

constexpr const char* kTarget = "target: at most 0.5 ms per frame median on one core";
constexpr int kAnimals = 100;
constexpr double kFrame = 1.0 / 60.0;

// A mix weighted toward the ground movers, as regions have them.
constexpr const char* kMobs[] = {
    "mob/grot",        "mob/horse",      "mob/slug_pebble", "mob/slug_fan",     "mob/blep",
    "mob/frog",        "mob/spider",     "mob/bat",         "mob/skullfly",     "mob/flying_mouth",
    "mob/flying_eye",  "mob/lantern",    "mob/blowfish",    "mob/singing_stone", "mob/rabbit",
    "mob/grot_sewer",  "mob/slug_sun",   "mob/spider_tick", "mob/flying_skull", "mob/ice_shard",
};

void BM_AnimalsFrame(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::AnimalController* animals = tq::gCore->animalController;
  if (animals == nullptr || tq::gCore->mobSpawner == nullptr || !tq::bench::RegisterBenchHumanoidTemplate()) {
    state.SkipWithError("no animal controller or mob spawner");
    return;
  }
  tq::CSrand(13);
  tq::ResetAnimalTimersForTests();
  tq::bench::BenchFloor floor;
  // Everyone well within the waking box, so that nobody goes dormant.
  const sf::Vector2<double> centre{384.0, 300.0};
  tq::gCore->camera->setCentre(centre.x, centre.y);
  const tq::EntityID player = tq::bench::AddBenchHumanoid({centre.x + 0.5, 300.0});

  std::vector<tq::EntityID> made;
  constexpr int kinds = static_cast<int>(sizeof(kMobs) / sizeof(kMobs[0]));
  for (int i = 0; i < kAnimals; ++i) {
    tq::MobSpawnRequest request;
    request.mob = tq::GetResourceID(kMobs[i % kinds]);
    request.seed = 100 + i;
    request.autoPosition = false;
    request.untracked = true;
    request.x = 330.5 + 1.1 * i;
    request.y = 301.0 + (i % 3);
    const tq::EntityID id = tq::gCore->mobSpawner->createMob(request);
    if (id != tq::InvalidID && tq::GetEntity(id).has<tq::Animal>()) made.push_back(id);
  }
  if (static_cast<int>(made.size()) != kAnimals) {
    state.SkipWithError("the spawner did not make every animal");
    return;
  }
  auto frame = [&] {
    animals->mHasPlayer = true;
    animals->mPlayerId = player;
    animals->mPlayerPosition = tq::GetEntity(player).position;
    return tq::bench::StepBenchFrame(kFrame, {animals});
  };
  // Bodies are made, the animals set up and under way.
  for (int n = 0; n < 120; ++n) frame();

  std::vector<double> frames;
  for (auto _ : state) {
    const double s = frame();
    frames.push_back(s);
    state.SetIterationTime(s);
  }
  // What the animals were doing at the end: awake and set up, by action.
  int actions[10] = {};
  int awake = 0;
  for (const tq::EntityID id : made) {
    tq::Entity& e = tq::GetEntity(id);
    if (!e.valid() || !e.has<tq::Animal>()) continue;
    const tq::Animal& a = e.get<tq::Animal>();
    awake += a.mSetUp && !a.mDormant ? 1 : 0;
    const int action = static_cast<int>(a.mAction);
    if (action >= 0 && action < 10) ++actions[action];
  }
  std::printf("animal actions:");
  for (int s = 0; s < 10; ++s) {
    if (actions[s] != 0) std::printf(" %d x %d", actions[s], s);
  }
  std::printf("; %d of %d awake and set up\n", awake, kAnimals);
  const double median = tq::bench::Median(frames);
  state.counters["median_us"] = 1e6 * median;
  state.counters["animals"] = kAnimals;
  tq::bench::ReportFigure(state, "100 awake animals, animal controller per frame, median", 1e3 * median,
                          {0.5, "ms", tq::bench::Bound::AtMost});
  std::printf("animal controller with %d awake animals: median %.1f us per frame (%s)\n", kAnimals, 1e6 * median,
              kTarget);
}

// One run of a fixed length, so the median is printed once.
BENCHMARK(BM_AnimalsFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
