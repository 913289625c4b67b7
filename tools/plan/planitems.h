#pragma once
// The sweeps' items, each run in a forked child with the core started over
// the package in a scratch folder of the child's own (common/childruns.h): a
// FATAL, a throw, a crash or a hang spoils one item, never the sweep.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace velmora::plan {

struct ItemRunOptions {
  std::filesystem::path scratch;  // must exist
  std::string package;
  int timeoutMs = 120000;  // per item
  int jobs = 1;
  // Items per child; 0 shares them out among the jobs (at most 50 a child).
  // 1 runs every item in a fresh process.
  int batch = 0;
};

// Runs the body for items 0 .. count - 1, children at a time. Each answer
// comes in the parent with the body's message and whether it is good: a
// message starting with '!' is the body's own failure, and a FATAL, a throw,
// a hang or a crash fails the item with what happened. A failure outside any
// item stops the run and names itself in stoppedBy.
bool RunPlanItems(const ItemRunOptions& options, std::uint64_t count,
                  const std::function<std::string(std::uint64_t)>& body,
                  const std::function<void(std::uint64_t, const std::string&, bool)>& answer, std::string& stoppedBy);

}  // namespace velmora::plan
