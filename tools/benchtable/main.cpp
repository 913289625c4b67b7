// velmora_benchtable: one table of the benchmarks' figures beside their
// targets, from the benchmark executables' JSON reports (scripts/bench.sh).
//
//   velmora_benchtable [--failed WHAT=WHY]... REPORT.json...
//
// A report is named by its file name without ".json" (bench_world.json:
// "bench_world"); --failed adds a failure the reports cannot show, such as an
// executable's exit status. Exits 1 when anything failed (a missed target is
// not a failure), 2 on a wrong command line.

#include <filesystem>
#include <iostream>
#include <string>

#include "benchtable.h"
#include "common/toolsupport.h"

int main(int argc, char** argv) {
  tq::tools::BenchTable table;
  int reports = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--failed" && i + 1 < argc) {
      const std::string failure = argv[++i];
      const std::size_t split = failure.find('=');
      table.failures.push_back(
          {failure.substr(0, split), split == std::string::npos ? "failed" : failure.substr(split + 1)});
      continue;
    }
    if (arg.rfind("--", 0) == 0) {
      std::cerr << "usage: velmora_benchtable [--failed WHAT=WHY]... REPORT.json...\n";
      return 2;
    }
    ++reports;
    const std::string area = std::filesystem::path(arg).stem().string();
    std::string json;
    if (!tq::tools::ReadWholeFile(arg, json)) {
      table.failures.push_back({area, "no report at " + arg});
      continue;
    }
    tq::tools::AddBenchReport(table, area, json);
  }
  if (reports == 0 && table.failures.empty()) {
    std::cerr << "usage: velmora_benchtable [--failed WHAT=WHY]... REPORT.json...\n";
    return 2;
  }
  std::cout << tq::tools::FormatBenchTable(table);
  return table.failures.empty() ? 0 : 1;
}
