#pragma once
// Runs numbered items in forked child processes, a batch per child, so that
// a crash, a FATAL that changes process state or a hang never reaches the
// caller and a hang can be cut off from outside. Each child reports the start
// and end of every item through a pipe; the parent enforces the time bounds,
// notices deaths and starts the next child after the item that ended one.
// Used by the loader fuzzing runner and the region tool's seed sweep.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tq::tools {

// What a child says about one item it ran.
struct ChildItem {
  std::string message;     // the caller's own (empty for nothing to say)
  bool endsChild = false;  // the child's state is spoilt: the next item runs in a fresh child
};

// The body of every child. Runs in the child only; the child leaves with
// _exit, so nothing of the parent's is finished there.
struct ChildWork {
  std::function<void()> setUp;  // before the child's first item
  std::function<ChildItem(std::uint64_t index)> run;
  std::function<void()> tearDown;  // after its last item
};

enum class ChildEnd {
  Done,   // the item ran to its end (its message says how it went)
  Hang,   // a time bound ran out
  Crash,  // the child died (signal or exit code) or ended early
};

// Index of an outcome outside any item: a child's set-up, its tear-down or
// the time between two items.
constexpr std::uint64_t kOutsideItems = ~0ull;

struct ChildOutcome {
  ChildEnd end = ChildEnd::Done;
  std::uint64_t index = 0;
  double ms = 0.0;      // the item's time (up to the kill for a hang)
  std::string message;  // Done: the child's; Hang and Crash: what happened and the end of the child's output
};

struct ChildRunOptions {
  int timeoutMs = 5000;        // per item
  int setUpTimeoutMs = 60000;  // while a child is outside an item
  int batch = 250;             // items per child
  int jobs = 1;                // children at a time
  // Where the children's standard output and error go (one file per job,
  // removed when the run ends); must exist.
  std::string outputFolder;
  // In the parent, after each child was reaped (to remove what it left).
  std::function<void(pid_t)> childEnded;
};

// Runs items first .. first + count - 1 and reports each outcome, in the
// parent, as it comes (in order of indices only with one job). A failure
// outside any item stops the run (no new children; running ones finish):
// returns false then.
bool RunInChildren(std::uint64_t first, std::uint64_t count, const ChildRunOptions& options, const ChildWork& work,
                   const std::function<void(const ChildOutcome&)>& outcome);

}  // namespace tq::tools
