#include "planitems.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "common/childruns.h"
#include "common/headlesscore.h"
#include "sweep.h"
#include "tq/common/log.h"

namespace velmora::plan {

namespace fs = std::filesystem;

bool RunPlanItems(const ItemRunOptions& options, std::uint64_t count,
                  const std::function<std::string(std::uint64_t)>& body,
                  const std::function<void(std::uint64_t, const std::string&, bool)>& answer, std::string& stoppedBy) {
  using regiongen::ChildFolder;
  std::unique_ptr<regiongen::FatalKeeper> keeper;
  tq::tools::ChildWork work;
  work.setUp = [&] {
    tq::gFatalRaised = false;
    keeper = std::make_unique<regiongen::FatalKeeper>(tq::gLogger);
    tq::gLogger = keeper.get();
    const fs::path folder = ChildFolder(options.scratch, ::getpid());
    fs::create_directories(folder);
    if (!tq::tools::StartHeadlessCore(folder, options.package)) {
      throw std::runtime_error("can't load the package " + options.package);
    }
  };
  work.run = [&](std::uint64_t index) {
    keeper->fatal.clear();
    std::string message;
    std::string threw;
    try {
      message = body(index);
    } catch (const tq::FatalError&) {
    } catch (const std::exception& error) {
      threw = error.what();
    }
    if (!keeper->fatal.empty()) return tq::tools::ChildItem{"!FATAL: " + keeper->fatal, true};
    if (!threw.empty()) return tq::tools::ChildItem{"!threw: " + threw, true};
    return tq::tools::ChildItem{message, false};
  };
  work.tearDown = [&] {
    tq::tools::StopHeadlessCore();
    tq::gLogger = nullptr;
    std::error_code ignored;
    fs::remove_all(ChildFolder(options.scratch, ::getpid()), ignored);
  };
  tq::tools::ChildRunOptions run;
  run.timeoutMs = options.timeoutMs;
  run.jobs = std::max(1, options.jobs);
  const std::uint64_t perJob = (count + run.jobs - 1) / run.jobs;
  run.batch = options.batch > 0 ? options.batch : static_cast<int>(std::clamp<std::uint64_t>(perJob, 1, 50));
  run.outputFolder = options.scratch.string();
  run.childEnded = [&options](pid_t child) {
    std::error_code ignored;
    fs::remove_all(ChildFolder(options.scratch, child), ignored);
  };
  return tq::tools::RunInChildren(0, count, run, work, [&](const tq::tools::ChildOutcome& outcome) {
    if (outcome.index == tq::tools::kOutsideItems) {
      if (stoppedBy.empty()) stoppedBy = outcome.message;
      return;
    }
    if (outcome.end == tq::tools::ChildEnd::Done) {
      answer(outcome.index, outcome.message, outcome.message.rfind('!', 0) != 0);
    } else {
      answer(outcome.index, (outcome.end == tq::tools::ChildEnd::Hang ? "hang: " : "crash: ") + outcome.message,
             false);
    }
  });
}

}  // namespace velmora::plan
