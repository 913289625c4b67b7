#include "tq/generator/toolkit/placementsearch.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// Ice spikes never carry anything.
constexpr std::uint16_t kIceStalactite = 107;
constexpr std::uint16_t kIceStalagmite = 108;

// Coordinates are summed in 64 bits; a cell beyond the int range is off the
// grid like any other.
const BlockData& CellAt(const Array2D<BlockData>& blocks, std::int64_t x, std::int64_t y) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  if (x < lo || x > hi || y < lo || y > hi) return blocks.at(-1, -1);
  return blocks.at(static_cast<int>(x), static_cast<int>(y));
}

bool InGrid(const Array2D<BlockData>& blocks, std::int64_t x, std::int64_t y) {
  return x >= 0 && x < blocks.width() && y >= 0 && y < blocks.height();
}

bool ClearanceIsFree(const Array2D<BlockData>& blocks, std::int64_t x, std::int64_t y, int cx, int cy, int cw,
                     int ch) {
  for (std::int64_t bx = x + cx; bx < x + cx + cw; ++bx) {
    for (std::int64_t by = y + cy; by > y + cy - ch; --by) {
      if (!InGrid(blocks, bx, by)) return false;
      const Block& block = blocks.at(static_cast<int>(bx), static_cast<int>(by)).foreground;
      if (GetBlockInfo(block.type, true).collision == COLLISION_TYPE_FULL) return false;
    }
  }
  return true;
}

bool IsSupport(const Block& block, bool acceptSlopes, bool acceptNonSolid, int dx, int dy) {
  if (block.type == 0 || block.type == kIceStalactite || block.type == kIceStalagmite) return false;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  if (!acceptNonSolid && (info.collision == COLLISION_TYPE_PLATFORM || info.collision == COLLISION_TYPE_STACKABLE ||
                          info.collision == COLLISION_TYPE_LADDER)) {
    return false;
  }
  if (dx == 0 && dy == -1 && info.isCover) return false;
  const bool below = dx == 0 && dy == -1;
  const bool above = dx == 0 && dy == 1;
  const bool left = dx == -1 && dy == 0;
  const bool right = dx == 1 && dy == 0;
  if (!below && !above && !left && !right) return true;
  if (info.id == 0) return false;
  if (info.geometry == GEOMETRY_TYPE_FULL) return true;
  if (info.geometry != GEOMETRY_TYPE_SLOPED) return false;
  if (acceptSlopes) return true;
  // A slope carries only when its flat side faces the cell.
  if (below) return info.isFlippableVertically && block.flipV;
  if (above) return info.isFlippableVertically && !block.flipV;
  if (left) return !info.isFlippableHorizontally || !block.flipH;
  return info.isFlippableHorizontally && block.flipH;
}

}  // namespace

std::vector<sf::Vector2<int>> FindPlacementPositions(const Array2D<BlockData>& blocks, sf::IntRect rect,
                                                     bool acceptSlopes, int supportLength, bool acceptNonSolid,
                                                     bool floating, int dx, int dy, int cx, int cy, int cw, int ch) {
  std::vector<sf::Vector2<int>> positions;
  // Cells past the int range cannot be reported; the scan stops at its edge.
  const std::int64_t right =
      std::min<std::int64_t>(static_cast<std::int64_t>(rect.left) + rect.width, std::numeric_limits<int>::max() + 1LL);
  const std::int64_t bottom =
      std::max<std::int64_t>(static_cast<std::int64_t>(rect.top) - rect.height, std::numeric_limits<int>::min() - 1LL);
  // Whether the last block type met is a cover: runs of one type are common
  // and the block table does not change during the scan.
  std::uint16_t lastType = 0;
  bool lastCover = true;
  for (std::int64_t x = rect.left; x < right; ++x) {
    for (std::int64_t y = rect.top; y > bottom; --y) {
      const Block& own = CellAt(blocks, x, y).foreground;
      if (own.type != 0) {
        if (own.type != lastType) {
          lastType = own.type;
          lastCover = GetBlockInfo(own.type, true).isCover;
        }
        if (!lastCover) continue;
      }
      bool accepted = true;
      if (dx == 0 && dy == 0) {
        accepted = floating || CellAt(blocks, x, y).background.type != 0;
      } else {
        for (int i = 1; i <= supportLength && accepted; ++i) {
          const Block& support = CellAt(blocks, x + static_cast<std::int64_t>(dx) * i,
                                        y + static_cast<std::int64_t>(dy) * i).foreground;
          accepted = IsSupport(support, acceptSlopes, acceptNonSolid, dx, dy);
        }
      }
      // The tests only read the grid, so their order cannot change the answer:
      // the clearance box, the costliest, goes last.
      if (accepted && ClearanceIsFree(blocks, x, y, cx, cy, cw, ch)) {
        positions.emplace_back(static_cast<int>(x), static_cast<int>(y));
      }
    }
  }
  return positions;
}

std::vector<sf::Vector2<int>> FindFloorPositions(const Array2D<BlockData>& blocks, sf::IntRect rect,
                                                 bool acceptSlopes) {
  return FindPlacementPositions(blocks, rect, acceptSlopes, 1, false, false, 0, -1, 0, 0, 1, 1);
}

}  // namespace tq
