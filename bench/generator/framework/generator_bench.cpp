// The world generator front's fixed costs: making and releasing a region's
// front, and writing and reading a generated region's plan (a test region
// with three NPCs, two features and a plan of its own). Target for each: a
// median of at most 1 ms on one core; run with
//   build/bench/bench_generator --benchmark_filter='Front|Plan' --benchmark_report_aggregates_only=true
// and compare the figure (the median of the repetition's iterations, in us)
// with the target.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/test_region_generator.h"
#include "support/figure.h"
#include "tq/common/log.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr tq::bench::Target kTarget{1000.0, "us"};

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The times of the iterations, with room for all of them before the first.
std::vector<double> IterationTimes(const benchmark::State& state) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  return times;
}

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
  std::vector<double> times = IterationTimes(state);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(region);
      benchmark::DoNotOptimize(front.get());
    }
    times.push_back(MicrosecondsSince(start));
  }
  tq::bench::ReportFigure(state, "a front made and released, median", tq::bench::Median(times), kTarget);
}
BENCHMARK(BM_FrontSetUpAndRelease)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_PlanWrite(benchmark::State& state) {
  QuietLog quiet;
  tq::test::ScopedTestGenerators generators;
  tq::Region region = BenchRegion();
  tq::WorldGenerator front(region);
  front.generate(nullptr, nullptr, nullptr, true);
  std::size_t bytes = 0;
  std::vector<double> times = IterationTimes(state);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      std::ostringstream out(std::ios::binary);
      front.savePlan(out);
      bytes = out.str().size();
      benchmark::DoNotOptimize(bytes);
    }
    times.push_back(MicrosecondsSince(start));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  tq::bench::ReportFigure(state, "a plan written, median", tq::bench::Median(times), kTarget);
}
BENCHMARK(BM_PlanWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_PlanRead(benchmark::State& state) {
  QuietLog quiet;
  tq::test::ScopedTestGenerators generators;
  tq::Region region = BenchRegion();
  const std::string plan = GeneratedPlan(region);
  tq::WorldGenerator front(region);
  std::vector<double> times = IterationTimes(state);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      std::istringstream in(plan, std::ios::binary);
      front.loadPlan(in);
    }
    times.push_back(MicrosecondsSince(start));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plan.size()));
  tq::bench::ReportFigure(state, "a plan read, median", tq::bench::Median(times), kTarget);
}
BENCHMARK(BM_PlanRead)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
