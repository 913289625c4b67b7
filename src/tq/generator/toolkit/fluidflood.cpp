#include "tq/generator/toolkit/fluidflood.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

#include "tq/common/log.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// Fluid passes through a cell that is empty or holds a porous block.
bool IsOpen(const Block& block) { return block.type == 0 || GetBlockInfo(block.type, true).isPorous; }

// A solid slope takes fluid from one side only: the side its flip opens.
bool IsSlopeOpenTo(const Block& block, bool east) {
  if (block.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return info.isSloped() && info.parent != 0 && !info.isPorous && block.flipH == east;
}

bool Inside(const sf::IntRect& r, int x, int y) {
  return x >= r.left && x < r.left + r.width && y > r.top - r.height && y <= r.top;
}

}  // namespace

FloodResult Flood(Array2D<BlockData>& blocks, std::uint8_t fluidKind, const sf::IntRect& bounds, int startX,
                  int startY) {
  static std::atomic<bool> sTodo{true};
  if (sTodo.exchange(false)) TQ_LOG(DEBUG) << "~TODO~ " << "Flood: Handle slopes properly";

  FloodResult result;
  result.counts = Array2D<unsigned int>(blocks.width() / 16, blocks.height() / 16, 0u);
  const auto fill = [&](int x, int y) {
    BlockData& cell = blocks.at(x, y);
    cell.fluidKind = fluidKind;
    cell.fluid = true;
    ++result.counts.at(x / 16, y / 16);
  };

  const int width = blocks.width();
  std::vector<sf::Vector2<int>> queue;
  queue.push_back({startX, startY});
  // The start cell is filled even when it holds fluid already; a start
  // outside the bounds is not, but its neighbours may be.
  if (blocks.inBounds(startX, startY) && Inside(bounds, startX, startY) &&
      IsOpen(blocks.at(startX, startY).foreground)) {
    fill(startX, startY);
  }
  // Every other cell is queued once: its fluid flag is set as it is queued.
  const auto admits = [&](int x, int y) {
    if (!blocks.inBounds(x, y) || !Inside(bounds, x, y)) return false;
    return !blocks.at(x, y).fluid;
  };
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto [x, y] = queue[head];
    if (!IsOpen(blocks.at(x, y).foreground)) continue;
    if (x > 0 && admits(x - 1, y)) {
      const Block& west = blocks.at(x - 1, y).foreground;
      if (IsOpen(west) || IsSlopeOpenTo(west, true)) {
        fill(x - 1, y);
        queue.push_back({x - 1, y});
      }
    }
    if (x < width - 1 && admits(x + 1, y)) {
      const Block& east = blocks.at(x + 1, y).foreground;
      if (IsOpen(east) || IsSlopeOpenTo(east, false)) {
        fill(x + 1, y);
        queue.push_back({x + 1, y});
      }
    }
    if (y > 0 && admits(x, y - 1) && IsOpen(blocks.at(x, y - 1).foreground)) {
      fill(x, y - 1);
      queue.push_back({x, y - 1});
    }
  }
  result.done = true;
  return result;
}

DistanceField MakeRadialField(sf::Vector2<double> centre, double radius, double width) {
  return [centre, radius, width](sf::Vector2<double> p) {
    return (std::hypot(p.x - centre.x, p.y - centre.y) - radius) / width;
  };
}

DistanceField MakeBandField(double centreY, double height, double width) {
  return [centreY, height, width](sf::Vector2<double> p) { return BandDistance(centreY, height, width, p.y); };
}

double BandDistance(double centreY, double height, double width, double y) {
  return (std::abs(y - centreY) - height / 2 + width / 2) / (width / 2);
}

}  // namespace tq
