// What a profiler scope costs on the hot path: with profiling off (one pointer
// test on entry, one flag test on exit) and on (an append to the preallocated
// buffer, no allocation).
#include <benchmark/benchmark.h>

#include "tq/common/profiler.h"

namespace {

void BM_ProfileScopeOff(benchmark::State& state) {
  tq::Profiler& profiler = tq::Profiler::instance();
  profiler.events.reset();
  for (auto _ : state) {
    tq::ProfileScope scope("off");
    benchmark::DoNotOptimize(&scope);
  }
}
BENCHMARK(BM_ProfileScopeOff);

void BM_ProfileScopeOnNested(benchmark::State& state) {
  tq::Profiler& profiler = tq::Profiler::instance();
  profiler.enableEvents();
  for (auto _ : state) {
    tq::ProfileScope outer("outer");
    tq::ProfileScope inner("inner");
    benchmark::DoNotOptimize(&inner);
    if (profiler.events->size() >= static_cast<std::size_t>(tq::Profiler::kMaxEvents) - 2) {
      state.PauseTiming();
      profiler.events->clear();
      state.ResumeTiming();
    }
  }
  profiler.events.reset();
}
BENCHMARK(BM_ProfileScopeOnNested);

}  // namespace
