#include "sweep.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "common/childruns.h"
#include "tq/common/log.h"

namespace velmora::regiongen {

namespace {

namespace fs = std::filesystem;

// One letter for the end, the attempts, a blank and the text: the child's
// message about one seed.
std::string Encode(SeedEnd end, int attempts, const std::string& text) {
  return std::string(1, static_cast<char>('0' + static_cast<int>(end))) + std::to_string(attempts) + " " + text;
}

void Decode(const std::string& message, SeedResult& result) {
  const std::size_t blank = message.find(' ');
  if (message.size() < 2 || blank == std::string::npos) {
    result.end = SeedEnd::Crash;
    result.text = "the child said nothing about the seed: " + message;
    return;
  }
  result.end = static_cast<SeedEnd>(message[0] - '0');
  result.attempts = std::stoi(message.substr(1, blank - 1));
  result.text = message.substr(blank + 1);
}

}  // namespace

bool FatalKeeper::sendMessage(cpplog::LogData* data) {
  if (data->level == tq::LL_FATAL && fatal.empty()) fatal = LogMessageText(*data);
  return mNext == nullptr || mNext->sendMessage(data);
}

fs::path ChildFolder(const fs::path& scratch, pid_t pid) { return scratch / ("p" + std::to_string(pid)); }

const char* SeedEndName(SeedEnd end) {
  switch (end) {
    case SeedEnd::Generated:
      return "generated";
    case SeedEnd::Failed:
      return "failed";
    case SeedEnd::Fatal:
      return "FATAL";
    case SeedEnd::Hang:
      return "hang";
    case SeedEnd::Crash:
      return "crash";
  }
  return "?";
}

SweepSummary Sweep(const SweepOptions& options) {
  std::unique_ptr<FatalKeeper> keeper;  // the child's

  tq::tools::ChildWork work;
  work.setUp = [&options, &keeper] {
    // A FATAL of the parent's (a test's, say) is not the child's.
    tq::gFatalRaised = false;
    keeper = std::make_unique<FatalKeeper>(tq::gLogger);
    tq::gLogger = keeper.get();
    const fs::path folder = ChildFolder(options.scratch, ::getpid());
    fs::create_directories(folder);
    if (options.setUp) options.setUp(folder);
  };
  work.run = [&options, &keeper](std::uint64_t index) {
    Request request = options.request;
    request.seed = static_cast<std::uint32_t>(index);
    request.html = false;
    request.inspect = nullptr;
    keeper->fatal.clear();
    Report report;
    std::string threw;
    try {
      report = GenerateRegion(request);
    } catch (const tq::FatalError&) {
      // Its line is kept.
    } catch (const std::exception& error) {
      threw = std::string("threw: ") + error.what();
    } catch (...) {
      threw = "threw a non-standard exception";
    }
    // The first FATAL of a process throws, later ones do not: a fresh child
    // takes the next seed, as after anything else thrown.
    if (!keeper->fatal.empty()) return tq::tools::ChildItem{Encode(SeedEnd::Fatal, report.attempts, keeper->fatal), true};
    if (!threw.empty()) return tq::tools::ChildItem{Encode(SeedEnd::Crash, report.attempts, threw), true};
    if (!report.error.empty()) return tq::tools::ChildItem{Encode(SeedEnd::Failed, report.attempts, report.error)};
    if (!report.generated) {
      return tq::tools::ChildItem{
          Encode(SeedEnd::Failed, report.attempts, "no region after " + std::to_string(report.attempts) + " attempts")};
    }
    return tq::tools::ChildItem{Encode(SeedEnd::Generated, report.attempts, "")};
  };
  work.tearDown = [&options, &keeper] {
    if (options.tearDown) options.tearDown();
    tq::gLogger = nullptr;
    std::error_code ignored;
    fs::remove_all(ChildFolder(options.scratch, ::getpid()), ignored);
  };

  tq::tools::ChildRunOptions run;
  run.timeoutMs = options.timeoutMs;
  run.jobs = std::max(1, options.jobs);
  // Enough seeds per child that starting its core does not dominate, and
  // enough children that every job gets some.
  const std::uint64_t perJob = (static_cast<std::uint64_t>(options.count) + run.jobs - 1) / run.jobs;
  run.batch = static_cast<int>(std::clamp<std::uint64_t>(perJob, 1, 100));
  run.outputFolder = options.scratch.string();
  run.childEnded = [&options](pid_t child) {
    std::error_code ignored;
    fs::remove_all(ChildFolder(options.scratch, child), ignored);
  };

  SweepSummary summary;
  tq::tools::RunInChildren(options.first, options.count, run, work, [&](const tq::tools::ChildOutcome& outcome) {
    if (outcome.index == tq::tools::kOutsideItems) {
      if (summary.stoppedBy.empty()) summary.stoppedBy = outcome.message;
      return;
    }
    SeedResult result;
    result.seed = static_cast<std::uint32_t>(outcome.index);
    result.milliseconds = outcome.ms;
    if (outcome.end == tq::tools::ChildEnd::Done) {
      Decode(outcome.message, result);
    } else {
      result.end = outcome.end == tq::tools::ChildEnd::Hang ? SeedEnd::Hang : SeedEnd::Crash;
      result.text = outcome.message;
    }
    summary.seeds.push_back(std::move(result));
  });

  std::sort(summary.seeds.begin(), summary.seeds.end(),
            [](const SeedResult& a, const SeedResult& b) { return a.seed < b.seed; });
  for (const SeedResult& seed : summary.seeds) {
    switch (seed.end) {
      case SeedEnd::Generated:
        ++summary.generated;
        if (seed.attempts > 1) ++summary.retried;
        summary.mostAttempts = std::max(summary.mostAttempts, seed.attempts);
        break;
      case SeedEnd::Failed:
        ++summary.failed;
        break;
      case SeedEnd::Fatal:
        ++summary.fatal;
        break;
      case SeedEnd::Hang:
        ++summary.hangs;
        break;
      case SeedEnd::Crash:
        ++summary.crashes;
        break;
    }
    // A hang's time is the bound's and a crash's says nothing.
    if ((seed.end != SeedEnd::Hang && seed.end != SeedEnd::Crash) && seed.milliseconds > summary.slowestMs) {
      summary.slowestMs = seed.milliseconds;
      summary.slowestSeed = seed.seed;
    }
  }
  return summary;
}

}  // namespace velmora::regiongen
