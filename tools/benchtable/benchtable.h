#pragma once
// The benchmark table of scripts/bench.sh: reads the JSON reports of the
// benchmark executables (--benchmark_out_format=json) and judges the figure
// each benchmark publishes beside its target (bench/support/figure.h: the
// counters "figure", "target" and "at_least" and a label ending in
// "target: <= 8 ms"). A repeated benchmark is judged by its median
// aggregate's counters, a single run by its one row.

#include <string>
#include <vector>

namespace tq::tools {

struct BenchRow {
  std::string area;  // the report's name, e.g. "bench_world"
  std::string name;  // the run name, e.g. "BM_FloodOpenBasin/repeats:9"
  // False when the label names a target but no figure was published.
  bool hasFigure = false;
  double figure = 0.0;
  double target = 0.0;
  bool atLeast = false;  // higher is better
  std::string unit;      // everything after the label's target value
  bool miss = false;
};

struct BenchFailure {
  std::string what;  // "<area> <benchmark>", or the area alone
  std::string why;
};

struct BenchTable {
  std::vector<BenchRow> rows;
  std::vector<BenchFailure> failures;
  int untargeted = 0;  // benchmarks without a target: counted, not listed
};

// Adds the benchmarks of one report (the file's text). A benchmark that
// reported an error is a failure, and so is a report that does not parse.
void AddBenchReport(BenchTable& table, const std::string& area, const std::string& json);

// One line per row (name, figure, target, figure / target and "MISS" on a
// miss), a summary line, then the failures.
std::string FormatBenchTable(const BenchTable& table);

}  // namespace tq::tools
