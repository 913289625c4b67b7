// The weighted pick and the rectangle overlap test that spawn requests use.

#include "tq/common/crandom.h"
#include "tq/generator/spawnrequests.h"

namespace tq {

int PickWeighted(const std::vector<std::pair<int, float>>& list) {
  if (list.empty()) return 0;
  float sum = 0.0f;
  for (const auto& entry : list) sum += entry.second;
  // 32766, not CRAND_MAX: r may run slightly past the sum, which gives the
  // last entry.
  float r = static_cast<float>(static_cast<double>(CRand()) * (1.0 / 32766.0) * static_cast<double>(sum));
  for (const auto& entry : list) {
    if (entry.second > r) return entry.first;
    r -= entry.second;
  }
  return list.back().first;
}

bool RectsIntersect(const sf::Rect<int>& a, const sf::Rect<int>& b) {
  const sf::Rect<int> down(a.left, a.top, a.width, -a.height);
  return down.intersects(sf::Rect<int>(b.left, b.top, b.width, -b.height));
}

}  // namespace tq
