#pragma once
// The one figure a benchmark is judged by, beside its target. Published as
// the counters "figure", "target" and "at_least" plus a label that ends in
// "target: <= 8 ms" (or ">= 500 paths/s"), which scripts/bench.sh gathers
// into one table from every benchmark's JSON report.

#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace tq::bench {

enum class Bound { AtMost, AtLeast };

struct Target {
  double value = 0.0;
  const char* unit = "ms";  // the unit of both the figure and the target
  Bound bound = Bound::AtMost;
};

// "what" describes the case ("100 mobs, one update, median"); the label
// becomes "<what>; target: <= <value> <unit>".
void ReportFigure(benchmark::State& state, const std::string& what, double figure, const Target& target);

// The median of a sample (0 for none).
double Median(std::vector<double> values);

// A benchmark's fixed count of runs: quick when VELMORA_BENCH_QUICK=1 (the
// quick mode of scripts/bench.sh, for counts whose full run takes minutes),
// else full.
int Runs(int full, int quick);

}  // namespace tq::bench
