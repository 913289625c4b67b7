// velmora_fuzz: runs the loader fuzzing drivers from the command line.
//
//   velmora_fuzz <family|all> [--inputs N] [--seed S] [--first I]
//                [--timeout-ms T] [--batch B] [--out DIR] [--max-saved K]
//   velmora_fuzz --list
//
// Prints per family the inputs run, crashes, hangs, wrong results, the
// slowest input and the rate; each offending input is saved under DIR
// (default "fuzz-failures" in the build folder, the first K = 10 of each
// family) with a note
// beside it. Exit code 1 when any
// family failed.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/harness/fuzz.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: velmora_fuzz <family|all> [--inputs N] [--seed S] [--first I] [--timeout-ms T]\n"
               "                    [--batch B] [--out DIR] [--max-saved K]\n"
               "       velmora_fuzz --list\n");
}

bool Number(const char* text, std::uint64_t& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tq::fuzz;
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args[0] == "--list") {
    for (const Family& family : Families()) std::printf("%-18s %s\n", family.name, family.description);
    return 0;
  }
  Options options;
  options.inputs = 10000;
  options.failureFolder = DefaultFailureFolder();
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::uint64_t value = 0;
    const bool hasValue = i + 1 < args.size();
    const std::string& arg = args[i];
    if (arg == "--out" && hasValue) {
      options.failureFolder = args[++i];
    } else if (hasValue && Number(args[i + 1].c_str(), value) &&
               (arg == "--inputs" || arg == "--seed" || arg == "--first" || arg == "--timeout-ms" || arg == "--batch" ||
                arg == "--max-saved")) {
      ++i;
      if (arg == "--inputs") options.inputs = value;
      if (arg == "--seed") options.seed = value;
      if (arg == "--first") options.first = value;
      if (arg == "--timeout-ms") options.timeoutMs = static_cast<int>(value);
      if (arg == "--batch") options.batch = static_cast<int>(value);
      if (arg == "--max-saved") options.maxSavedFailures = static_cast<int>(value);
    } else {
      Usage();
      return 2;
    }
  }
  if (options.inputs == 0) options.inputs = 1;

  std::vector<const Family*> chosen;
  for (const Family& family : Families()) {
    if (args[0] == "all" || args[0] == family.name) chosen.push_back(&family);
  }
  if (chosen.empty()) {
    std::fprintf(stderr, "unknown family %s (see --list)\n", args[0].c_str());
    return 2;
  }

  bool clean = true;
  std::printf("%-18s %9s %8s %6s %6s %11s %9s\n", "family", "inputs", "crashes", "hangs", "wrong", "slowest ms",
              "inputs/s");
  std::fflush(stdout);
  for (const Family* family : chosen) {
    const Report report = RunFamily(*family, options);
    clean = clean && report.clean();
    std::printf("%-18s %9llu %8llu %6llu %6llu %11.1f %9.0f\n", report.family.c_str(),
                static_cast<unsigned long long>(report.inputs), static_cast<unsigned long long>(report.crashes),
                static_cast<unsigned long long>(report.hangs), static_cast<unsigned long long>(report.wrongResults),
                report.slowestMs, report.seconds > 0 ? static_cast<double>(report.inputs) / report.seconds : 0.0);
    for (const Failure& f : report.failures) {
      std::printf("  %s at input %llu (from %s)%s%s\n", FailureKindName(f.kind),
                  static_cast<unsigned long long>(f.index), f.seedName.c_str(),
                  f.savedPath.empty() ? "" : ", saved to ", f.savedPath.c_str());
      // The first line says what happened; a failure outside any input has
      // no saved file, so its whole output is shown.
      const std::string text = f.index == ~0ull ? f.message : f.message.substr(0, f.message.find('\n'));
      std::printf("    %s\n", text.c_str());
    }
    std::fflush(stdout);
  }
  return clean ? 0 : 1;
}
