#pragma once
// The profiling debug window: every ninth frame the profiler's events become
// per-scope sample bins with a 64-collection history and a smoothed value,
// drawn as a frame graph and a tree of top-level scopes with their children.
// Main thread only; needs an open debug GUI frame to draw.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tq {

// How a child scope shows under its parent, from the two peaks over the
// history (parent P, child G, in any one unit).
enum class ChildListing {
  Hidden,         // G at 3 % of P or less, or negligible and hidden
  Line,           // G above 3 % of P with "Hide Negligible" off
  LineAndGraph,   // G above 5 % of P: the line and, with histograms on, its graph
};
ChildListing ListChild(double parentPeak, double childPeak, bool hideNegligible);

class FunctionProfileVisualiser {
 public:
  static constexpr int kHistory = 64;
  static constexpr int kRecent = 4;
  // Collections between two updates of the smoothed values.
  static constexpr int kSmoothEvery = 9;

  struct Child {
    std::string name;
  };

  struct SampleBin {
    std::uint64_t history[kHistory] = {};  // microseconds per call, one per collection
    std::uint64_t recent[kRecent] = {};    // means of the last smoothing periods
    int recentIndex = 0;
    std::uint64_t sum = 0;   // since the last smoothing
    int collections = 0;     // since the last smoothing
    std::uint64_t smoothed = 0;
    int calls = 0;           // in the current collection
    std::vector<Child> children;
  };

  FunctionProfileVisualiser();

  // Registers a bin under a top-level parent, or at top level without one. A
  // parent that is missing or not at top level is a FATAL check.
  void registerSampleBin(const std::string& name, const std::string& parent = {});
  // Every ninth frame: turns the profiler's events into the bins' current
  // history slot and empties the profiler's buffer. stamp: the frame loop's
  // clock in microseconds.
  void collect(std::uint64_t stamp);
  // The "Profiling" window, inside an open debug GUI frame.
  void draw();
  // Forgets every bin and the history position.
  void clear();

  const std::map<std::string, SampleBin>& bins() const { return mBuffers; }
  const std::vector<std::string>& topLevel() const { return mTopLevel; }
  int slot() const { return mSlot; }
  std::uint64_t stamp() const { return mStamp; }

 private:
  bool isTopLevel(const std::string& name) const;

  int mSlot = 0;
  std::uint64_t mLastCollection = 0;
  std::uint64_t mStamp = 1000;
  int mSmoothCounter = 0;
  std::map<std::string, SampleBin> mBuffers;
  std::vector<std::string> mTopLevel;
  bool mShowHistograms = false;
  bool mHideNegligible = false;
};

}  // namespace tq
