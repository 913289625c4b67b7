#include "tq/controllers/projectilelaunchtable.h"

#include <cstddef>

#include "tq/common/random/crandom.h"

namespace tq {

namespace {

constexpr int kNearDistanceSquared = 2;
constexpr int kFarDistanceSquared = 6;
constexpr std::int64_t kFarAxis = 2;  // the widest offset on one axis within the far reach

sf::Vector2<double> Pick(const LaunchVelocityList& list) {
  if (list.size() == 1) return list.front();
  return list[static_cast<std::size_t>(CRand()) % list.size()];
}

}  // namespace

sf::Vector2<double> LookupLaunchVelocity(std::span<const LaunchRecord> table, int qx, int qy) {
  LaunchVelocityList near;
  LaunchVelocityList far;
  for (const LaunchRecord& record : table) {
    const std::int64_t ex = static_cast<std::int64_t>(record.dx) - qx;
    const std::int64_t ey = static_cast<std::int64_t>(record.dy) - qy;
    // Three blocks off on either axis is beyond the far reach; the early out
    // also keeps the squares of far-off queries from overflowing.
    if (ex < -kFarAxis || ex > kFarAxis || ey < -kFarAxis || ey > kFarAxis) continue;
    const std::int64_t d2 = ex * ex + ey * ey;
    if (d2 <= kNearDistanceSquared) {
      near.emplace_back(record.vx, record.vy);
    } else if (d2 <= kFarDistanceSquared) {
      far.emplace_back(record.vx, record.vy);
    }
  }
  if (!near.empty()) return Pick(near);
  if (!far.empty()) return Pick(far);
  return {0.0, 0.0};
}

std::span<const LaunchRecord> ProjectileLaunchTable::records() {
  static const std::vector<LaunchRecord> table = [] {
    const std::span<const LaunchRecord> data = GeneratedLaunchRecords();
    return std::vector<LaunchRecord>(data.begin(), data.end());
  }();
  return table;
}

sf::Vector2<double> ProjectileLaunchTable::lookup(int qx, int qy) { return LookupLaunchVelocity(records(), qx, qy); }

}  // namespace tq
