// The run of a family: the inputs run in forked children (common/childruns.h),
// a batch per child; the parent counts what went wrong and saves the inputs
// that caused it.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "common/childruns.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/common/log.h"

namespace tq::fuzz {

namespace {

namespace fs = std::filesystem;
using tq::tools::ChildEnd;
using tq::tools::ChildItem;
using tq::tools::ChildOutcome;
using tq::tools::ChildRunOptions;
using tq::tools::ChildWork;
using tq::tools::kOutsideItems;
using tq::tools::RunInChildren;

// ---- The child's log: the last lines, for messages ----

class RecentLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData* data) override {
    if (data->level == LL_FATAL || data->level == LL_G_FATAL) ++fatals;
    std::string text;
    for (int i = 0; i < cpplog::kLogBufferSize && data->buffer[i] != '\0' && text.size() < 400; ++i) {
      if (!IsLogColourByte(data->buffer[i])) text.push_back(data->buffer[i]);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (lines.size() == 64) lines.pop_front();
    lines.push_back(std::move(text));
    return true;
  }
  std::deque<std::string> lines;
  int fatals = 0;
};

RecentLogger* gRecent = nullptr;

// The process that named the base folder (the harness's parent).
pid_t BaseOwner() {
  static const pid_t owner = ::getpid();
  return owner;
}

std::string ScratchBase() {
  static const std::string base =
      (fs::temp_directory_path() / ("velmora_fuzz_" + std::to_string(BaseOwner()))).string();
  return base;
}

// The body of every child of a run: the driver's set-up, then one input
// per item.
ChildWork DriverWork(Driver& driver, const std::vector<Seed>& seeds, std::string family,
                     const Options& options, std::unique_ptr<RecentLogger>& logger) {
  ChildWork work;
  work.setUp = [&driver, &logger] {
    logger = std::make_unique<RecentLogger>();
    gRecent = logger.get();
    gLogger = logger.get();
    gFatalRaised = false;
    try {
      driver.setUp();
    } catch (const std::exception& e) {
      // Nothing can run without the set-up; the parent reports it.
      std::fprintf(stderr, "set-up threw: %s\n%s\n", e.what(), RecentLog().c_str());
      std::fflush(stderr);
      ::_exit(121);
    }
  };
  work.run = [&driver, &seeds, family, &options, &logger](std::uint64_t index) {
    const Input input = MakeInput(seeds, driver.kind(), family, options.seed, index);
    // Every other input of a loader that may log FATAL runs after a first
    // FATAL, when nothing throws any more and the loader must stop by itself.
    const bool afterFatal = driver.mayBeFatal() && index % 2 == 1;
    gFatalRaised = afterFatal;
    gArchiveErrorsAreFatal = true;
    logger->lines.clear();
    logger->fatals = 0;
    std::string verdict;
    bool threw = false;
    try {
      verdict = driver.run(input);
    } catch (const std::runtime_error& e) {
      // The first FATAL of the process throws after writing its line; any
      // other exception is no documented way out.
      threw = true;
      if (!driver.mayBeFatal() || afterFatal || logger->fatals == 0) verdict = std::string("threw: ") + e.what();
    } catch (const std::exception& e) {
      threw = true;
      verdict = std::string("threw ") + typeid(e).name() + ": " + e.what();
    } catch (...) {
      threw = true;
      verdict = "threw a non-standard exception";
    }
    if (!verdict.empty()) verdict += "\n-- last log lines --\n" + RecentLog();
    return ChildItem{verdict, threw && driver.restartAfterThrow()};
  };
  work.tearDown = [&driver] {
    try {
      driver.tearDown();
    } catch (...) {
    }
    gLogger = nullptr;
  };
  return work;
}

std::string SafeName(const std::string& text) {
  std::string out;
  for (char c : text) out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return out.substr(0, 48);
}

}  // namespace

const char* FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::Crash:
      return "crash";
    case FailureKind::Hang:
      return "hang";
    case FailureKind::WrongResult:
      return "wrong result";
  }
  return "?";
}

std::string RecentLog() {
  if (gRecent == nullptr) return {};
  std::string out;
  for (const std::string& line : gRecent->lines) out += line + "\n";
  return out;
}

int FatalsLogged() { return gRecent != nullptr ? gRecent->fatals : 0; }

const std::string& ScratchFolder() {
  static std::string folder;
  static pid_t owner = 0;
  if (owner != ::getpid()) {
    owner = ::getpid();
    folder = (fs::path(ScratchBase()) / ("p" + std::to_string(owner))).string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The children leave with _exit, so this runs only for the process whose
    // base folder it is: the parent's folders outlive every family's run.
    if (owner == BaseOwner()) std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchBase(), ignored);
    });
  }
  return folder;
}

Report RunFamily(const Family& family, const Options& options) {
  const auto runStart = std::chrono::steady_clock::now();
  Report report;
  report.family = family.name;
  std::unique_ptr<Driver> driver = family.make();
  const std::uint64_t count = options.inputs != 0 ? options.inputs : static_cast<std::uint64_t>(driver->unitInputs());
  const std::vector<Seed> seeds = driver->seeds();
  if (seeds.empty()) {
    report.crashes = 1;
    report.failures.push_back({FailureKind::Crash, ~0ull, "", "the driver has no seed inputs", ""});
    return report;
  }
  const std::string base = ScratchBase();
  std::error_code ec;
  fs::create_directories(base, ec);
  int saved = 0;

  auto record = [&](FailureKind kind, std::uint64_t index, std::string message) {
    if (kind == FailureKind::Crash) ++report.crashes;
    if (kind == FailureKind::Hang) ++report.hangs;
    if (kind == FailureKind::WrongResult) ++report.wrongResults;
    Failure failure;
    failure.kind = kind;
    failure.index = index;
    failure.message = std::move(message);
    if (index != ~0ull) {
      const Input input = MakeInput(seeds, driver->kind(), family.name, options.seed, index);
      failure.seedName = input.seed->name;
      if (!options.failureFolder.empty() && saved < options.maxSavedFailures) {
        ++saved;
        fs::create_directories(options.failureFolder, ec);
        const std::string stem = std::string(family.name) + "-s" + std::to_string(options.seed) + "-i" +
                                 std::to_string(index) + "-" + SafeName(FailureKindName(kind));
        const fs::path path = fs::path(options.failureFolder) / (stem + ".bin");
        std::ofstream(path, std::ios::binary) << input.bytes;
        std::ofstream(fs::path(options.failureFolder) / (stem + ".txt"))
            << "family " << family.name << "\nseed " << options.seed << "\nindex " << index << "\nfrom seed input "
            << input.seed->name << "\n" << FailureKindName(kind) << "\n\n" << failure.message << "\n";
        failure.savedPath = fs::absolute(path, ec).string();
      }
    }
    if (report.failures.size() < 20) report.failures.push_back(std::move(failure));
  };

  ChildRunOptions run;
  run.timeoutMs = options.timeoutMs;
  run.batch = options.batch;
  run.outputFolder = base;
  run.childEnded = [&base](pid_t child) {
    std::error_code ignored;
    fs::remove_all(fs::path(base) / ("p" + std::to_string(child)), ignored);
  };
  std::unique_ptr<RecentLogger> logger;  // the child's
  const ChildWork work = DriverWork(*driver, seeds, family.name, options, logger);
  RunInChildren(options.first, count, run, work, [&](const ChildOutcome& outcome) {
    if (outcome.index != kOutsideItems) {
      ++report.inputs;
      if (outcome.end != ChildEnd::Crash && outcome.ms > report.slowestMs) {
        report.slowestMs = outcome.ms;
        if (outcome.end == ChildEnd::Done) report.slowestIndex = outcome.index;
      }
    }
    switch (outcome.end) {
      case ChildEnd::Done:
        if (!outcome.message.empty()) record(FailureKind::WrongResult, outcome.index, outcome.message);
        break;
      case ChildEnd::Hang:
        record(FailureKind::Hang, outcome.index, outcome.message);
        break;
      case ChildEnd::Crash:
        record(FailureKind::Crash, outcome.index,
               outcome.index == kOutsideItems ? "outside an input, " + outcome.message : outcome.message);
        break;
    }
  });
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
  return report;
}

}  // namespace tq::fuzz
