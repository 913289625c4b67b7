#pragma once
// Where the physics world's tree holds fixtures that a callback may accept,
// within a region, as marks on a coarse grid made from the tree's own fat
// boxes. A query or ray whose box lies in the region and touches no marked
// cell of its callback would walk the tree and be shown nothing it takes, so
// callers that ask many small questions of a tree that stays as it is (the
// bullets' sub-steps) skip those walks.
//
// A taken reach is only right until the tree changes: a step, or a body or
// fixture made, moved, enabled, disabled, refiltered or destroyed.

#include <cstdint>
#include <span>
#include <vector>

#include <box2d/b2_collision.h>

class b2World;

namespace tq {

class CollidableWorldCallback;

class FixtureReach {
 public:
  static constexpr int kMaxLayers = 8;

  // Layer i (up to kMaxLayers of them) marks the cells of every leaf in the
  // region that passes layers[i]'s mayAccept.
  void take(const b2World& world, std::span<const CollidableWorldCallback* const> layers, const b2AABB& region);
  void drop() { mTaken = false; }
  bool taken() const { return mTaken; }

  // The layers (bit i: layer i) with a leaf that may touch the box, touching
  // counting as in the tree; every layer when nothing is taken or the box
  // leaves the region.
  unsigned touching(const b2AABB& box) const;

 private:
  // The cells of a box's side, clamped to the grid; first > last when the
  // side misses it.
  void span(float lower, float upper, float origin, int count, int& first, int& last) const;
  void mark(const b2AABB& box, unsigned layers);

  bool mTaken = false;
  b2AABB mRegion{};
  float mCellsPerUnit = 1.0f;
  int mWide = 0;
  int mHigh = 0;
  std::vector<std::uint8_t> mCells;  // row-major; bit i: layer i
};

}  // namespace tq
