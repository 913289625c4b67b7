#pragma once
// A seed sweep of one region type: every seed generated as GenerateRegion
// does, in forked children under a time bound (common/childruns.h), so that
// a FATAL, a crash or a hang of one seed ends only that seed. Says per seed
// how many of the front's attempts it took and how it ended.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "regiongen.h"
#include "tq/common/loggers.h"

namespace velmora::regiongen {

enum class SeedEnd {
  Generated,
  Failed,  // no region (after all attempts, or none could start)
  Fatal,   // a FATAL line was logged
  Hang,    // the time bound ran out
  Crash,   // the child died, or generation threw something else
};
const char* SeedEndName(SeedEnd end);

struct SeedResult {
  std::uint32_t seed = 0;
  SeedEnd end = SeedEnd::Generated;
  int attempts = 0;  // the front's attempts used; 0 when unknown (hang, crash)
  double milliseconds = 0.0;
  // Failed: why; Fatal: the FATAL line; Hang: how long it ran; Crash: the
  // signal or exception, then the end of the child's output.
  std::string text;
};

struct SweepOptions {
  Request request;  // type, region spec and name; the seed is each of the sweep's
  std::uint32_t first = 0;
  std::uint32_t count = 0;  // first + count must not pass 2^32
  int timeoutMs = 20000;    // per seed
  int jobs = 1;             // children at a time
  // For the children's outputs and core folders; must exist.
  std::filesystem::path scratch;
  // In each child before its first seed, with a fresh folder of its own
  // (starts the core over the package); throws when the child can't run.
  std::function<void(const std::filesystem::path& folder)> setUp;
  std::function<void()> tearDown;  // in each child after its last seed
};

struct SweepSummary {
  std::vector<SeedResult> seeds;  // every seed that ended, by seed
  std::uint32_t generated = 0;
  std::uint32_t retried = 0;  // generated after more than one attempt
  int mostAttempts = 0;       // of a seed that generated
  std::uint32_t failed = 0;
  std::uint32_t fatal = 0;
  std::uint32_t hangs = 0;
  std::uint32_t crashes = 0;
  // Of the seeds that ended in their child (not hangs or crashes).
  std::uint32_t slowestSeed = 0;
  double slowestMs = 0.0;
  // A child that failed outside any seed (its set-up, say), which stopped
  // the sweep.
  std::string stoppedBy;
  bool clean() const {
    return failed == 0 && fatal == 0 && hangs == 0 && crashes == 0 && stoppedBy.empty();
  }
};

SweepSummary Sweep(const SweepOptions& options);

// In a child: keeps the first FATAL line of each item (clear it between
// items) and passes every line on to the logger it stands in front of.
class FatalKeeper : public cpplog::BaseLogger {
 public:
  explicit FatalKeeper(cpplog::BaseLogger* next) : mNext(next) {}
  bool sendMessage(cpplog::LogData* data) override;
  std::string fatal;

 private:
  cpplog::BaseLogger* mNext;
};

// The folder of one child under the scratch folder.
std::filesystem::path ChildFolder(const std::filesystem::path& scratch, pid_t pid);

}  // namespace velmora::regiongen
