#include "tq/physics/fixturereach.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tq/physics/physicscallbacks.h"

namespace tq {
namespace {

// Cells start two blocks wide and grow until the grid has at most this many.
constexpr float kCellSize = 2.0f;
constexpr float kMaxCells = 65536.0f;
constexpr unsigned kAllLayers = (1u << FixtureReach::kMaxLayers) - 1u;

bool IsFinite(const b2AABB& box) {
  return std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) && std::isfinite(box.upperBound.x) &&
         std::isfinite(box.upperBound.y);
}

bool Inside(const b2AABB& box, const b2AABB& region) {
  return box.lowerBound.x >= region.lowerBound.x && box.lowerBound.y >= region.lowerBound.y &&
         box.upperBound.x <= region.upperBound.x && box.upperBound.y <= region.upperBound.y;
}

// The cell of a coordinate along one side: -1 below the grid, count above
// it. Leaves and questions are placed by the same float steps and the
// mapping never decreases, so a box that overlaps a leaf inside the region
// shares a cell with it.
int CellOf(float v, float origin, float cellsPerUnit, int count) {
  const float at = (v - origin) * cellsPerUnit;
  if (!(at >= 0.0f)) return -1;
  if (at >= static_cast<float>(count)) return count;
  return static_cast<int>(at);
}

}  // namespace

void FixtureReach::span(float lower, float upper, float origin, int count, int& first, int& last) const {
  first = std::max(CellOf(lower, origin, mCellsPerUnit, count), 0);
  last = std::min(CellOf(upper, origin, mCellsPerUnit, count), count - 1);
}

void FixtureReach::mark(const b2AABB& box, unsigned layers) {
  int x0, x1, y0, y1;
  span(box.lowerBound.x, box.upperBound.x, mRegion.lowerBound.x, mWide, x0, x1);
  span(box.lowerBound.y, box.upperBound.y, mRegion.lowerBound.y, mHigh, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* row = &mCells[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWide)];
    for (int x = x0; x <= x1; ++x) row[x] = static_cast<std::uint8_t>(row[x] | layers);
  }
}

void FixtureReach::take(const b2World& world, std::span<const CollidableWorldCallback* const> layers,
                        const b2AABB& region) {
  mTaken = false;
  const b2Vec2 extent = region.upperBound - region.lowerBound;
  if (!IsFinite(region) || !(extent.x >= 0.0f && extent.y >= 0.0f) || !std::isfinite(extent.x * extent.y)) return;
  layers = layers.first(std::min<std::size_t>(layers.size(), kMaxLayers));

  mRegion = region;
  float size = kCellSize;
  while ((extent.x / size + 1.0f) * (extent.y / size + 1.0f) > kMaxCells) size *= 2.0f;
  mCellsPerUnit = 1.0f / size;
  // The region's upper corner maps to the last cell.
  mWide = static_cast<int>(extent.x * mCellsPerUnit) + 1;
  mHigh = static_cast<int>(extent.y * mCellsPerUnit) + 1;
  mCells.assign(static_cast<std::size_t>(mWide) * static_cast<std::size_t>(mHigh), 0);

  // The tree reports every leaf whose fat box overlaps the region (each
  // parent's box holds its children's).
  struct Marker {
    FixtureReach& reach;
    const b2BroadPhase& broadPhase;
    std::span<const CollidableWorldCallback* const> layers;

    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      unsigned mask = 0;
      for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i]->mayAccept(proxy->fixture)) mask |= 1u << i;
      }
      if (mask == 0) return true;
      const b2AABB& box = broadPhase.GetFatAABB(proxyId);
      // A box the grid cannot place may meet anything.
      reach.mark(IsFinite(box) ? box : reach.mRegion, mask);
      return true;
    }
  };
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  Marker marker{*this, broadPhase, layers};
  broadPhase.Query(&marker, region);
  mTaken = true;
}

unsigned FixtureReach::touching(const b2AABB& box) const {
  if (!mTaken || !IsFinite(box) || !Inside(box, mRegion)) return kAllLayers;
  unsigned found = 0;
  int x0, x1, y0, y1;
  span(box.lowerBound.x, box.upperBound.x, mRegion.lowerBound.x, mWide, x0, x1);
  span(box.lowerBound.y, box.upperBound.y, mRegion.lowerBound.y, mHigh, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    const std::uint8_t* row = &mCells[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWide)];
    for (int x = x0; x <= x1; ++x) found |= row[x];
  }
  return found;
}

}  // namespace tq
