#include "support/figure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tq::bench {

void ReportFigure(benchmark::State& state, const std::string& what, double figure, const Target& target) {
  state.counters["figure"] = figure;
  state.counters["target"] = target.value;
  state.counters["at_least"] = target.bound == Bound::AtLeast ? 1.0 : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "target: %s %g %s", target.bound == Bound::AtLeast ? ">=" : "<=", target.value,
                target.unit);
  state.SetLabel(what.empty() ? std::string(text) : what + "; " + text);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<long>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

int Runs(int full, int quick) {
  const char* mode = std::getenv("VELMORA_BENCH_QUICK");
  return mode != nullptr && std::strcmp(mode, "1") == 0 ? quick : full;
}

}  // namespace tq::bench
