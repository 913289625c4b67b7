#include "tq/generator/toolkit/weightedpick.h"

#include "tq/common/random/crandom.h"

namespace tq {

int PickWeighted(const std::vector<std::pair<int, float>>& list) {
  if (list.empty()) return 0;
  float sum = 0.0f;
  for (const auto& entry : list) sum += entry.second;
  float r = static_cast<float>(static_cast<double>(CRand()) * (1.0 / 32766.0) * static_cast<double>(sum));
  for (const auto& entry : list) {
    if (entry.second > r) return entry.first;
    r -= entry.second;
  }
  return list.back().first;
}

}  // namespace tq
