#pragma once
// The loop the region benchmarks share: a region record of
// tests/generator/regions/ over the default package's core, generated into
// the world once per iteration from the next seed (1, 2, ...), each
// generation timed from the front's making to its release.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "regiongen.h"
#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace tq::bench {

// The record over the core; false (the benchmark skipped) when either is
// missing.
inline bool LoadRegionRecord(benchmark::State& state, const char* specName, Dictionary& spec) {
  if (!CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return false;
  }
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + specName + ".json";
  if (!JsonTools::Load(&spec, path.c_str())) {
    state.SkipWithError("no region record");
    return false;
  }
  return true;
}

// One generation per iteration; afterEach(front, region) runs untimed once
// the region is generated, before the front is released. Answers the times
// in ms (empty when skipped); the benchmark is skipped when a region did
// not generate.
template <typename AfterEach>
std::vector<double> GenerateEachIteration(benchmark::State& state, const char* specName, AfterEach&& afterEach) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  Dictionary spec;
  if (!LoadRegionRecord(state, specName, spec)) return times;
  BenchWorld target;
  const velmora::regiongen::ScopedGenerationWorld populated(*target.world);
  bool generated = true;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    velmora::regiongen::ScopedGenerationWorld::clearEntities();
    auto region = std::make_unique<Region>();
    region->readSpec(spec);
    region->seed = seed++;
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    WorldGeneratorPtr front = CreateWorldGenerator(*region);
    generated = front->generate(target.world.get(), &target.fluid, &target.fire, false) && generated;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.PauseTiming();
    afterEach(*front, *region);
    state.ResumeTiming();
    start = Clock::now();
    front.reset();
    ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    times.push_back(ms);
    state.PauseTiming();
    target.world->region = nullptr;
    region.reset();
    state.ResumeTiming();
  }
  if (!generated) state.SkipWithError("a region did not generate");
  return times;
}

}  // namespace tq::bench
