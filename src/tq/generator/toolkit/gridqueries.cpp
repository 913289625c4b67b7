#include "tq/generator/toolkit/gridqueries.h"

#include <cmath>

#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

bool Colliding(const Array2D<BlockData>& blocks, int x, int y) {
  const std::uint16_t type = blocks.at(x, y).foreground.type;
  return type != 0 && GetBlockInfo(type, true).collision != COLLISION_TYPE_NONE;
}

}  // namespace

double DistanceToSolid(const Array2D<BlockData>& blocks, int x, int y) {
  if (Colliding(blocks, x, y)) return 0.0;
  // Growing passes: pass r can only find squared distance r, since every
  // nearer cell was looked at by an earlier pass.
  for (int r = 1; r <= 5; ++r) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        const int squared = dx * dx + dy * dy;
        if (squared <= r && Colliding(blocks, x + dx, y + dy)) return std::sqrt(static_cast<double>(squared));
      }
    }
  }
  return -1.0;
}

bool IsSolidSquare(const Array2D<BlockData>& blocks, int x, int y) {
  if (!Colliding(blocks, x, y)) return false;
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      if (!Colliding(blocks, x + i, y + j)) return false;
    }
  }
  return true;
}

}  // namespace tq
