// The barrier across a corridor that a natural obstruction feature asks for:
// a wyrmroot curtain over hanging moss, a graystone lattice, or a plug of
// the feature's block with rounded lumps and two crooked cracks.

#include "tq/common/random/random.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/shapes/maskpaths.h"
#include "tq/generator/shapes/obstructionforms.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kStoneRailing = 226;
constexpr std::uint16_t kWyrmroot = 266;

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
    GrowRootTangle(*this, mBlocks, random, mask, 3);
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

  PlugShape plug;
  plug.x = x;
  plug.thickness = thickness;
  plug.top = top;
  plug.span = h + 8;
  plug.passageRow = ceilingY - h / 2;
  plug.passageSpread = h / 4;
  BuildPlug(mBlocks, random, plug, block);
}

}  // namespace tq
