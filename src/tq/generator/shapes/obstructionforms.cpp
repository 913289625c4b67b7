#include "tq/generator/shapes/obstructionforms.h"

#include <algorithm>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/framework/worldgeneratorimpl.h"

namespace tq {

namespace {

constexpr std::uint16_t kWyrmroot = 266;
constexpr int kHangingMoss = 1;
constexpr int kPassageTries = 500;

}  // namespace

void FillDisc(Array2D<BlockData>& blocks, int x, int y, int radius, std::uint16_t block) {
  const float limit = static_cast<float>(radius) * static_cast<float>(radius);
  for (int dx = -radius; dx <= radius; ++dx) {
    for (int dy = -radius; dy <= radius; ++dy) {
      if (static_cast<float>(dx * dx + dy * dy) > limit || !blocks.inBounds(x + dx, y + dy)) continue;
      BlockData& cell = blocks.at(x + dx, y + dy);
      if (cell.empty()) cell.writeForeground(Block(block));
    }
  }
}

void BuildPlug(Array2D<BlockData>& blocks, Random& random, const PlugShape& shape, std::uint16_t block) {
  const int x0 = shape.x - shape.thickness / 2;
  const int bottom = shape.top - shape.span;
  FillRect(blocks, true, x0, shape.top, shape.thickness, shape.span, Block(block));

  // Lumps grow towards the ends of the plug and stay small in its middle.
  for (int bx = x0; bx <= x0 + shape.thickness; ++bx) {
    for (int by = shape.top; by >= bottom; --by) {
      const int m = std::min(shape.top - by, by - bottom);
      const float f = 1.0f - 2.0f * static_cast<float>(m) / static_cast<float>(shape.span);
      if (random.uniform() <= 0.9) continue;
      const int r = random.uniformInt(static_cast<int>(f + 1.0f), static_cast<int>(4.0f * f + 2.0f));
      FillDisc(blocks, bx, by, r, block);
    }
  }

  const auto holdsPlug = [&](int cx, int cy) {
    return blocks.inBounds(cx, cy) && blocks.at(cx, cy).foreground.type == block;
  };
  const int half = shape.thickness / 2;
  for (int passage = 0; passage < 2; ++passage) {
    const int row = shape.passageRow + random.uniformInt(-shape.passageSpread, shape.passageSpread);
    int px = 0;
    int py = 0;
    bool hit = false;
    for (int tries = 0; tries < kPassageTries && !hit; ++tries) {
      px = random.uniformInt(shape.x - half, shape.x + half);
      py = row + random.uniformInt(-4, 4);
      hit = holdsPlug(px, py);
    }
    if (!hit) continue;
    blocks.at(px, py).writeForeground(Block());
    for (const int direction : {-1, 1}) {
      int wx = px + direction;
      int wy = py;
      int cleared = 0;
      bool steppedVertically = false;
      // The walk ends where the plug does, so it never cuts the passage's rock.
      while (holdsPlug(wx, wy) && cleared < shape.thickness) {
        blocks.at(wx, wy).writeForeground(Block());
        ++cleared;
        if (!steppedVertically && random.uniform() > 0.35) {
          wy += random.uniformInt(0, 1) == 0 ? -1 : 1;
          steppedVertically = true;
        } else {
          wx += direction;
          steppedVertically = false;
        }
      }
    }
  }
}

void GrowRootTangle(const WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random,
                    const Array2D<WyrmRoot>& mask, int occupiedLayer) {
  std::vector<sf::Vector2i> hangFrom;
  for (int mx = 0; mx < mask.width(); ++mx) {
    for (int my = 0; my < mask.height(); ++my) {
      const WyrmRoot& cell = mask.at(mx, my);
      if (!cell.filled) continue;
      const bool occupied =
          occupiedLayer < 0 ? generator.isOccupied(mx, my) : generator.isLayerOccupied(occupiedLayer, mx, my);
      if (occupied) continue;
      Block root;
      MakeBoulderBlock(kWyrmroot, root, cell, mx, my);
      blocks.at(mx, my).writeForeground(root);
      hangFrom.emplace_back(mx, my - 1);
    }
  }
  for (const sf::Vector2i& cell : hangFrom) GrowBlockColumn(generator, blocks, random, cell.x, cell.y, kHangingMoss);
}

}  // namespace tq
