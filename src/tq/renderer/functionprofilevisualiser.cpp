#include "tq/renderer/functionprofilevisualiser.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "tq/common/log.h"
#include "tq/common/profiler.h"

namespace tq {

ChildListing ListChild(double parentPeak, double childPeak, bool hideNegligible) {
  // Without a parent peak there is no share to show (and none to divide by).
  if (!(parentPeak > 0.0)) return ChildListing::Hidden;
  if (childPeak > 0.05 * parentPeak) return ChildListing::LineAndGraph;
  if (!hideNegligible && childPeak > 0.03 * parentPeak) return ChildListing::Line;
  return ChildListing::Hidden;
}

FunctionProfileVisualiser::FunctionProfileVisualiser() { mTopLevel.reserve(kHistory); }

bool FunctionProfileVisualiser::isTopLevel(const std::string& name) const {
  return std::find(mTopLevel.begin(), mTopLevel.end(), name) != mTopLevel.end();
}

void FunctionProfileVisualiser::registerSampleBin(const std::string& name, const std::string& parent) {
  if (!parent.empty()) {
    TQ_LOG(DEBUG) << "Registering: " << parent << ", " << name;
    const bool found = isTopLevel(parent);
    TQ_CHECK(found) << "registerSampleBin(name=" << name << ",parent=" << parent
                    << ") called before parent was registered OR parent not at top level\n";
    if (!found) return;
    mBuffers[parent].children.push_back({name});
  } else {
    TQ_LOG(DEBUG) << "Registering: " << name;
    mTopLevel.push_back(name);
  }
  mBuffers[name] = SampleBin{};
}

void FunctionProfileVisualiser::collect(std::uint64_t stamp) {
  Profiler& profiler = Profiler::instance();
  profiler.enableEvents();
  if (profiler.frame <= mLastCollection + 8) return;
  mStamp = stamp;
  mLastCollection = profiler.frame;

  for (auto& [name, bin] : mBuffers) {
    bin.history[mSlot] = 0;
    bin.calls = 0;
  }

  for (const Profiler::Event& event : *profiler.events) {
    const std::string name = event.name != nullptr ? event.name : "";
    auto it = mBuffers.find(name);
    if (it == mBuffers.end()) {
      const std::string parent = event.parent != nullptr ? event.parent : "";
      if (parent.empty()) {
        registerSampleBin(name);
      } else if (mBuffers.count(parent) == 0) {
        registerSampleBin(parent);
        registerSampleBin(name, parent);
      } else if (isTopLevel(parent)) {
        registerSampleBin(name, parent);
      } else {
        // The tree is two levels deep: a scope nested further is shown on its own.
        TQ_LOG(WARN) << "Profiling: " << name << " is nested in " << parent
                     << ", which is not at top level; shown at top level";
        registerSampleBin(name);
      }
      it = mBuffers.find(name);
    }
    SampleBin& bin = it->second;
    bin.history[mSlot] += static_cast<std::uint64_t>(std::max<std::int64_t>(event.duration, 0));
    ++bin.calls;
  }

  const int previous = (mSlot + kHistory - 1) % kHistory;
  for (auto& [name, bin] : mBuffers) {
    if (bin.calls == 0) {
      bin.history[mSlot] = bin.history[previous];
    } else {
      bin.history[mSlot] /= static_cast<std::uint64_t>(bin.calls);
    }
    bin.sum += bin.history[mSlot];
    ++bin.collections;
  }
  mSlot = (mSlot + 1) % kHistory;

  mSmoothCounter = (mSmoothCounter + 1) % kSmoothEvery;
  if (mSmoothCounter == 0) {
    for (auto& [name, bin] : mBuffers) {
      bin.recent[bin.recentIndex] = bin.sum / static_cast<std::uint64_t>(std::max(bin.collections, 1));
      bin.recentIndex = (bin.recentIndex + 1) % kRecent;
      bin.sum = 0;
      bin.collections = 0;
      std::uint64_t newest = 0;
      for (int back = 1; back <= 3; ++back) newest += bin.recent[(bin.recentIndex + kRecent - back) % kRecent];
      bin.smoothed = newest / 3;
    }
  }

  profiler.events->clear();
  profiler.overflow = false;
}

void FunctionProfileVisualiser::draw() {
  constexpr float kGraphWidth = 300.0f;
  constexpr float kGraphHeight = 40.0f;
  if (ImGui::Begin("Profiling")) {
    ImGui::Checkbox("Histograms", &mShowHistograms);
    ImGui::Checkbox("Hide Negligible", &mHideNegligible);

    // Oldest first: the slot about to be written holds the oldest value.
    float frame[kHistory] = {};
    double average = 0.0;
    for (const std::string& top : mTopLevel) {
      const SampleBin& bin = mBuffers.at(top);
      for (int i = 0; i < kHistory; ++i) frame[i] += static_cast<float>(bin.history[i] / 1000.0);
      average += bin.smoothed / 1000.0;
    }
    char overlay[64];
    std::snprintf(overlay, sizeof overlay, "Average: %.2f ms", average);
    ImGui::PlotLines("##frame", frame, kHistory, mSlot, overlay, 0.0f, FLT_MAX, ImVec2(kGraphWidth, kGraphHeight));

    for (const std::string& top : mTopLevel) {
      const SampleBin& bin = mBuffers.at(top);
      if (!ImGui::TreeNode(top.c_str(), "%s %.2f ms", top.c_str(), bin.smoothed / 1000.0)) continue;
      float values[kHistory];
      double parentPeak = 0.0;
      for (int i = 0; i < kHistory; ++i) {
        values[i] = static_cast<float>(bin.history[i] / 1000.0);
        parentPeak = std::max(parentPeak, bin.history[i] / 1000.0);
      }
      if (mShowHistograms) {
        ImGui::PlotLines("##values", values, kHistory, mSlot, nullptr, 0.0f, FLT_MAX, ImVec2(kGraphWidth, kGraphHeight));
      }
      for (std::size_t child = 0; child < bin.children.size(); ++child) {
        TQ_CHECK(mBuffers.count(bin.children[child].name) > 0);
        const auto it = mBuffers.find(bin.children[child].name);
        if (it == mBuffers.end()) continue;
        const SampleBin& sub = it->second;
        double peak = 0.0;
        double total = 0.0;
        for (int i = 0; i < kHistory; ++i) {
          peak = std::max(peak, sub.history[i] / 1000.0);
          total += static_cast<double>(sub.history[i]);
        }
        const double mean = total / kHistory / 1000.0;
        const ChildListing listing = ListChild(parentPeak, peak, mHideNegligible);
        if (listing == ChildListing::Hidden) continue;
        const std::string& name = bin.children[child].name;
        ImGui::Text("%s %.2f ms %d%%", name.c_str(), mean, static_cast<int>(mean * 100.0 / parentPeak));
        if (listing == ChildListing::LineAndGraph && mShowHistograms) {
          float percentages[kHistory];
          for (int i = 0; i < kHistory; ++i) {
            percentages[i] = static_cast<float>(sub.history[i] / 1000.0 * 100.0 / parentPeak);
          }
          ImGui::PushID(name.c_str());
          ImGui::PlotHistogram("##share", percentages, kHistory, mSlot, nullptr, 0.0f, 100.0f,
                               ImVec2(kGraphWidth, kGraphHeight));
          ImGui::PopID();
        }
      }
      ImGui::TreePop();
    }
  }
  ImGui::End();
}

void FunctionProfileVisualiser::clear() {
  mSlot = 0;
  mLastCollection = 0;
  mStamp = 1000;
  mSmoothCounter = 0;
  mBuffers.clear();
  mTopLevel.clear();
  mTopLevel.reserve(kHistory);
}

}  // namespace tq
