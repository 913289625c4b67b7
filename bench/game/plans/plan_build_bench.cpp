// One call of a library plan's builder (the plan file read and the plan
// built) for the largest plan file. Target: a median of at most 2 ms on one
// core; run with
//   build/bench/bench_game --benchmark_filter=BuildLibraryPlan --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/figure.h"
#include "tq/game/plans/planfiles.h"
#include "tq/game/plans/plantable.h"

namespace {

void BM_BuildLibraryPlan(benchmark::State& state) {
  const tq::PlanFileText* largest = nullptr;
  for (std::size_t i = 0; i < tq::gPlanFilesCount; ++i) {
    if (largest == nullptr || std::strlen(tq::gPlanFiles[i].text) > std::strlen(largest->text)) {
      largest = &tq::gPlanFiles[i];
    }
  }
  if (largest == nullptr) {
    state.SkipWithError("no plan files");
    return;
  }
  std::string name = largest->name;
  name.resize(name.size() - std::strlen(".json"));
  const tq::PlanBuilder builder = tq::LibraryPlanBuilder(name);
  std::size_t situations = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const tq::GamePlan plan = builder();
    situations = plan.situations.size();
    benchmark::DoNotOptimize(plan.graph.edgeCount);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["situations"] = static_cast<double>(situations);
  state.counters["file_bytes"] = static_cast<double>(std::strlen(largest->text));
  const double median = 1e3 * tq::bench::Median(times);
  std::printf("%s: %.3f ms per builder call (median)\n", name.c_str(), median);
  tq::bench::ReportFigure(state, name + ", one builder call, median", median, {2.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_BuildLibraryPlan)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
