#include "tq/system/core/gputable.h"

#include <algorithm>

#include "tq/common/stringtools.h"

namespace tq {

int FindGpu(const std::string& renderer) {
  const std::span<const GpuInfo> table = GpuTable();
  const int rows = static_cast<int>(table.size());
  int found = -1;

  for (int i = 0; i < rows; ++i) {
    if (renderer == table[i].name) {
      found = i;
      break;
    }
  }
  if (found >= 0 && table[found].performanceClass != 0) return found;

  for (int i = 0; i < rows; ++i) {
    if (FuzzyContains(renderer, table[i].name, false)) {
      found = i;
      break;
    }
  }
  if (found >= 0 && table[found].performanceClass != 0) return found;

  int best = -1;
  int bestScore = -1;
  for (int i = 0; i < rows; ++i) {
    const int score = LongestCommonSubsequence(renderer, table[i].name);
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  if (best >= 0) {
    const double longer = static_cast<double>(std::max(renderer.size(), std::string(table[best].name).size()));
    if (bestScore >= 0.33 * longer) found = best;
  }
  return found;
}

bool IsSoftwareRenderer(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
    if (FuzzyContains(renderer, name, false)) return true;
  }
  return false;
}

GraphicsPreset SoftwareRendererPreset() { return GraphicsPreset::Legacy; }

GraphicsPreset GuessGraphicsPreset(int gpuIndex, bool supportsFBO, bool supportsVBO) {
  const std::span<const GpuInfo> table = GpuTable();
  if (gpuIndex < 0 || gpuIndex >= static_cast<int>(table.size())) {
    return supportsFBO && supportsVBO ? GraphicsPreset::Medium : GraphicsPreset::Legacy;
  }
  const GpuInfo& gpu = table[gpuIndex];
  switch (gpu.performanceClass) {
    case 0:
    case 1: return GraphicsPreset::Legacy;
    case 2: return GraphicsPreset::Low;
    case 3:
    case 4: return GraphicsPreset::Medium;
    default:
      if (gpu.memoryMB <= 128) return GraphicsPreset::Legacy;
      if (gpu.memoryMB <= 512) return GraphicsPreset::Low;
      return GraphicsPreset::Medium;
  }
}

}  // namespace tq
