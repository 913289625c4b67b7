// The world generator front's fixed costs: making and releasing a region's
// front, and writing and reading a generated region's plan (a test region
// with three NPCs, two features and a plan of its own). Target for each: a
// median of at most 1 ms on one core; run with
//   build/bench/bench_generator --benchmark_report_aggregates_only=true
// and compare the median line with the label.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "generator/support/test_region_generator.h"
#include "tq/common/log.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace {

constexpr const char* kTarget = "target: median <= 1 ms (one core)";

// Keeps generation's log lines out of the benchmark's output.
class NullLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData*) override { return true; }
};

struct QuietLog {
  QuietLog() : previous(tq::gLogger) { tq::gLogger = &logger; }
  ~QuietLog() { tq::gLogger = previous; }
  NullLogger logger;
  cpplog::BaseLogger* previous;
};

tq::Region BenchRegion() {
  tq::Region region;
  region.i = 1;
  region.type = tq::RegionType::Town;
  region.seed = 8128;
  region.name = "The Bench Fields";
  return region;
}

std::string GeneratedPlan(tq::Region& region) {
  tq::WorldGenerator front(region);
  front.generate(nullptr, nullptr, nullptr, true);
  std::ostringstream out(std::ios::binary);
  front.savePlan(out);
  return out.str();
}

void BM_FrontSetUpAndRelease(benchmark::State& state) {
  QuietLog quiet;
  tq::test::ScopedTestGenerators generators;
  tq::Region region = BenchRegion();
  for (auto _ : state) {
    tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(region);
    benchmark::DoNotOptimize(front.get());
  }
  state.SetLabel(kTarget);
}
BENCHMARK(BM_FrontSetUpAndRelease)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_PlanWrite(benchmark::State& state) {
  QuietLog quiet;
  tq::test::ScopedTestGenerators generators;
  tq::Region region = BenchRegion();
  tq::WorldGenerator front(region);
  front.generate(nullptr, nullptr, nullptr, true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out(std::ios::binary);
    front.savePlan(out);
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetLabel(kTarget);
}
BENCHMARK(BM_PlanWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_PlanRead(benchmark::State& state) {
  QuietLog quiet;
  tq::test::ScopedTestGenerators generators;
  tq::Region region = BenchRegion();
  const std::string plan = GeneratedPlan(region);
  tq::WorldGenerator front(region);
  for (auto _ : state) {
    std::istringstream in(plan, std::ios::binary);
    front.loadPlan(in);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plan.size()));
  state.SetLabel(kTarget);
}
BENCHMARK(BM_PlanRead)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
