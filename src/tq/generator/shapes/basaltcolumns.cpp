#include "tq/generator/shapes/basaltcolumns.h"

#include <algorithm>
#include <cstdint>

#include "tq/common/random/random.h"
#include "tq/world/blockdatabase.h"

namespace tq {

namespace {

struct BasaltIds {
  std::uint16_t body = FindForegroundBlockId("BASALT_BODY");
  std::uint16_t cap = FindForegroundBlockId("BASALT_CAP");
  std::uint16_t wall = FindWallBlockId("BASALT_WALL");
};

const BasaltIds& Ids() {
  static const BasaltIds ids;
  return ids;
}

void Write(Array2D<BlockData>& blocks, bool foreground, int x, int y, std::uint16_t type, int variant) {
  if (!blocks.inBounds(x, y)) return;
  BlockData& cell = blocks.at(x, y);
  Block block(type);
  block.variant = static_cast<std::uint8_t>(variant);
  if (foreground) {
    cell.foreground = block;
    cell.foregroundExtra = 0;
  } else {
    cell.background = block;
    cell.backgroundExtra = 0;
  }
}

}  // namespace

bool PlaceColumnSegment(Array2D<BlockData>& blocks, Random& random, int length, bool foreground, int x, int y) {
  int cells = 1;
  if (length > 1) {
    while (cells < length && blocks.inBounds(x, y + cells)) {
      const BlockData& cell = blocks.at(x, y + cells);
      if ((foreground ? cell.foreground.type : cell.background.type) != 0) break;
      ++cells;
    }
  }

  // Shading stages counted from the segment's top: 0 at the top third, 4 at
  // the bottom, one-cell bands 1 and 3 between.
  const int g = std::max(length, 3) / 3;
  for (int k = 0; k < cells; ++k) {
    const int j = cells - 1 - k;
    if (foreground && k == cells - 1) {
      Write(blocks, true, x, y + k, Ids().cap, random.uniformInt(0, 3));
      continue;
    }
    int stage = 4;
    if (j < g) {
      stage = 0;
    } else if (j == g) {
      stage = 1;
    } else if (j < 2 * g) {
      stage = 2;
    } else if (j == 2 * g) {
      stage = 3;
    }
    Write(blocks, foreground, x, y + k, foreground ? Ids().body : Ids().wall, stage);
  }
  return true;
}

void PlaceBasaltColumn(Array2D<BlockData>& blocks, Random& random, int x, int y, int height, bool foreground) {
  if (height > 8 && random.uniform() < 0.66) {
    const int third = height / 3;
    const int first = third + random.uniformInt(-2, 2);
    const int secondEnd = height - third + random.uniformInt(-2, 2);
    PlaceColumnSegment(blocks, random, first, foreground, x, y);
    PlaceColumnSegment(blocks, random, secondEnd - first, foreground, x, y + first);
    PlaceColumnSegment(blocks, random, height - secondEnd, foreground, x, y + secondEnd);
  } else if (height > 4 && random.uniform() < 0.66) {
    const int first = random.uniformInt(-2, 2) + height / 2;
    PlaceColumnSegment(blocks, random, first, foreground, x, y);
    PlaceColumnSegment(blocks, random, height - first, foreground, x, y + first);
  } else {
    PlaceColumnSegment(blocks, random, height, foreground, x, y);
  }
}

}  // namespace tq
