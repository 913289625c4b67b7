// The block across the middle of a tunnel that a natural obstruction feature
// asks for: a wyrmroot tangle under hanging moss, a pile of boulders between
// two stone plugs, or a plug of the feature's block with lumps and two
// narrow passages.

#include <algorithm>
#include <climits>
#include <cstddef>

#include "tq/common/random/random.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/shapes/maskpaths.h"
#include "tq/generator/shapes/obstructionforms.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kWyrmroot = 266;

bool IsAir(const Array2D<BlockData>& blocks, int x, int y) { return blocks.at(x, y).foreground.type == 0; }

bool IsSolid(const Array2D<BlockData>& blocks, int x, int y) {
  return !IsPassableCollision(GetBlockInfo(blocks.at(x, y).foreground.type, true).collision);
}

}  // namespace

void ConnectorGenerator::fillCircleWithBlock(int x, int y, int radius, std::uint16_t block) {
  FillDisc(mBlocks, x, y, radius, block);
}

void ConnectorGenerator::placeObstruction(int x, int y, int width, const sf::IntRect& fill, std::uint16_t block) {
  Random& random = *mRandom;
  const int a = width;

  int floorY = y;
  for (int k = -(a / 2); k <= a / 2 - 1; ++k) {
    if (InsideRect(fill, {x, y + k}, 0) && IsAir(mBlocks, x, y + k)) {
      floorY = y + k;
      break;
    }
  }
  int roofY = floorY;
  for (int k = 0; k < 2 * a; ++k) {
    if (!IsAir(mBlocks, x, floorY + k)) {
      roofY = floorY + k;
      break;
    }
  }

  if (block == kWyrmroot) {
    Array2D<WyrmRoot> mask(mBlocks.width(), mBlocks.height(), WyrmRoot{});
    for (int mx = x - 2; mx <= x + 2; ++mx) {
      for (int my = roofY + 12; my >= roofY - a - 12; --my) {
        if (!mBlocks.inBounds(mx, my) || !mBlocks.at(mx, my).empty()) continue;
        mask.at(mx, my).marked = random.uniform() < 0.2 ? 1 : 0;
      }
    }
    PlaceBoulders(random, mBlocks, mask, true);
    GrowRootTangle(*this, mBlocks, random, mask, -1);
    return;
  }

  if (block == kStone) {
    // The rock closest above and below the floor, within the fill.
    int top = INT_MIN + 1;
    int bottom = INT_MAX;
    for (int k = 0; k < 8 * a; ++k) {
      if (InsideRect(fill, {x, floorY + k}, 0) && IsSolid(mBlocks, x, floorY + k)) {
        top = floorY + k;
        break;
      }
    }
    for (int k = 0; k < 8 * a; ++k) {
      if (InsideRect(fill, {x, floorY - k}, 0) && IsSolid(mBlocks, x, floorY - k)) {
        bottom = floorY - k;
        break;
      }
    }
    // Stone above the roof and below the floor, so the pile cannot be dug around.
    FillRect(mBlocks, true, x - 2, top + 12, 4, 12, Block(kStone));
    FillRect(mBlocks, true, x - 2, bottom, 4, 12, Block(kStone));

    static const TemplateSet large{"template/boulders/boulder_large_1", "template/boulders/boulder_large_2",
                                   "template/boulders/boulder_large_3"};
    static const TemplateSet small{"template/boulders/boulder_small_1", "template/boulders/boulder_small_2",
                                   "template/boulders/boulder_small_3"};
    // Large boulders near the floor and the roof, small ones in the middle.
    int py = bottom;
    while (py < top) {
      const int m = std::min(py - bottom, top - py);
      const float t = 1.0f - 2.0f * static_cast<float>(m) / static_cast<float>(top - bottom);
      const int rest = top - py;
      const int n = random.uniform() < 0.5 ? 2 : 1;
      for (int i = 0; i < n; ++i) {
        const int bx = random.uniformInt(x - 2, x + 2);
        const int by = py + random.uniformInt(-2, 2);
        StampOptions options;
        options.flip = random.uniform() < 0.5;
        const bool big = t > 0.5f && rest > 3;
        const Template* boulder = (big ? large : small).at(static_cast<std::size_t>(random.uniformInt(0, 2)));
        StampResult stamped = StampTemplate(mBlocks, random, boulder, bx, by, StampMode::Normal, options);
        if (stamped.success) {
          py += big ? 5 : 3;
          for (const WorldObjectInfo& object : stamped.objects) insertWorldObject(object.layer, object);
        } else {
          py += 2;
        }
      }
    }
    return;
  }

  PlugShape plug;
  plug.x = x;
  plug.thickness = 4;
  plug.top = roofY + 12;
  plug.span = a + 24;
  plug.passageRow = roofY - a / 2;
  plug.passageSpread = a / 4;
  BuildPlug(mBlocks, random, plug, block);
}

}  // namespace tq
