// The barrier across a corridor that a natural obstruction feature asks for:
// a wyrmroot curtain over hanging moss, a graystone lattice, or a plug of
// the feature's block with rounded lumps and two crooked cracks.

#include <vector>

#include "tq/common/random.h"
#include "tq/generator/blockpainting.h"
#include "tq/generator/connectorgenerator.h"
#include "tq/generator/maskpaths.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kStoneRailing = 226;
constexpr std::uint16_t kWyrmroot = 266;

constexpr int kHangingMoss = 1;
constexpr int kCrackTries = 500;

bool IsAir(const Array2D<BlockData>& blocks, int x, int y) { return blocks.at(x, y).foreground == Block(); }

// The remainder that stays non-negative for negative rows.
int Mod(int value, int divisor) { return ((value % divisor) + divisor) % divisor; }

}  // namespace

void ConnectorGenerator::placeCorridorObstruction(int x, int y, int h, const sf::IntRect& bounds, int thickness,
                                                  std::uint16_t block) {
  Random& random = *mRandom;

  sf::Vector2i start(x, y);
  for (int dy = -(h / 2); dy <= h / 2 - 1; ++dy) {
    if (InsideRect(bounds, {x, y + dy}, 0) && IsAir(mBlocks, x, y + dy)) {
      start = {x, y + dy};
      break;
    }
  }
  int ceilingY = start.y;
  for (int k = 0; k < 2 * h; ++k) {
    if (!IsAir(mBlocks, start.x, start.y + k)) {
      ceilingY = start.y + k;
      break;
    }
  }

  const int x0 = x - thickness / 2;
  const int bottom = ceilingY - h - 4;
  const int top = ceilingY + 4;

  if (block == kWyrmroot) {
    Array2D<WyrmRoot> mask(mBlocks.width(), mBlocks.height(), WyrmRoot{});
    for (int bx = x0; bx <= x0 + thickness; ++bx) {
      for (int by = bottom; by <= top; ++by) {
        if (mask.inBounds(bx, by) && mBlocks.at(bx, by).foreground.type != kIndestructium) mask.at(bx, by).marked = 1;
      }
    }
    PlaceBoulders(random, mBlocks, mask, false);
    std::vector<sf::Vector2i> hangFrom;
    for (int mx = 0; mx < mask.width(); ++mx) {
      for (int my = 0; my < mask.height(); ++my) {
        const WyrmRoot& cell = mask.at(mx, my);
        if (!cell.filled || isLayerOccupied(3, mx, my)) continue;
        Block root;
        MakeBoulderBlock(kWyrmroot, root, cell, mx, my);
        mBlocks.at(mx, my).writeForeground(root);
        hangFrom.emplace_back(mx, my - 1);
      }
    }
    for (const sf::Vector2i& cell : hangFrom) GrowBlockColumn(*this, mBlocks, random, cell.x, cell.y, kHangingMoss);
    return;
  }

  if (block == kGraystone) {
    for (int by = bottom; by <= top; ++by) {
      const int row = Mod(by, 4);
      for (int bx = x0; bx <= x0 + thickness; ++bx) {
        if (!mBlocks.inBounds(bx, by)) continue;
        BlockData& cell = mBlocks.at(bx, by);
        if (row % 2 == 0) {
          cell.writeForeground(Block(kGraystone));
        } else if (row == 1 && cell.foreground == Block()) {
          Block railing(kStoneRailing);
          railing.variant = bx == x0 ? 0 : (bx == x0 + thickness ? 2 : 1);
          cell.writeForeground(railing);
        }
      }
    }
    return;
  }

  const Block plug(block);
  FillRect(mBlocks, true, x0, top, thickness, h + 8, plug);

  // Lumps grow towards the ends of the barrier and stay small in its middle.
  for (int bx = x0; bx <= x0 + thickness; ++bx) {
    for (int by = top; by >= bottom; --by) {
      const int c = top - by;
      const int d = by - bottom;
      const int m = c < d ? c : d;
      const float f = 1.0f - 2.0f * static_cast<float>(m) / static_cast<float>(h + 8);
      if (random.uniform() <= 0.9) continue;
      const int r = random.uniformInt(static_cast<int>(f + 1.0f), static_cast<int>(4.0f * f + 2.0f));
      for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
          if (i * i + j * j > r * r || !mBlocks.inBounds(bx + i, by + j)) continue;
          BlockData& cell = mBlocks.at(bx + i, by + j);
          if (cell.foreground == Block()) cell.writeForeground(plug);
        }
      }
    }
  }

  const auto holdsPlug = [&](int cx, int cy) {
    return mBlocks.inBounds(cx, cy) && mBlocks.at(cx, cy).foreground.type == block;
  };
  for (int crack = 0; crack < 2; ++crack) {
    const int yc = random.uniformInt(-(h / 4), h / 4) + ceilingY - h / 2;
    int xx = 0;
    int yy = 0;
    bool hit = false;
    for (int tries = 0; tries < kCrackTries && !hit; ++tries) {
      xx = random.uniformInt(x - thickness / 2, x + thickness / 2);
      yy = random.uniformInt(-4, 4) + yc;
      hit = holdsPlug(xx, yy);
    }
    if (!hit) continue;
    mBlocks.at(xx, yy).writeForeground(Block());
    for (const int direction : {-1, 1}) {
      int wx = xx + direction;
      int wy = yy;
      int cleared = 0;
      bool steppedVertically = false;
      // The walk ends where the plug does, so it never cuts the corridor's rock.
      while (holdsPlug(wx, wy) && cleared < thickness) {
        mBlocks.at(wx, wy).writeForeground(Block());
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

}  // namespace tq
