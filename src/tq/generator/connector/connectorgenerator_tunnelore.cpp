// Ore in a tunnel's rock: two deposits grown from the lining left and right
// of the middle, with a block of ore by the seed when the lining offers too
// little; a plain tunnel first gets small boulders on its floor and roof.

#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

bool IsAir(const Array2D<BlockData>& blocks, sf::Vector2i cell) { return blocks.at(cell).foreground.type == 0; }

// A deposit's measures: it takes width x height cells, and its fallback
// block is half as wide.
struct DepositSize {
  int width;
  int height;
};

// By ore amount (1 the most), before the scale of one and a half; any other
// amount is the last.
constexpr std::array<DepositSize, 6> kDepositSizes = {
    DepositSize{24, 4}, DepositSize{16, 3}, DepositSize{10, 3}, DepositSize{6, 2}, DepositSize{4, 1}, DepositSize{8, 4}};

DepositSize ScaledDepositSize(int amount) {
  const DepositSize size = kDepositSizes[amount >= 1 && amount <= 5 ? static_cast<std::size_t>(amount - 1) : 5];
  return {static_cast<int>(std::floor(1.5 * size.width)), static_cast<int>(std::floor(1.5 * size.height))};
}

}  // namespace

void ConnectorGenerator::placeTunnelOre(const TunnelLayout& layout, const TunnelDigResult& dig) {
  Random& random = *mRandom;
  const int a = layout.width;
  const int p = layout.floorLeft;
  const int q = layout.floorRight;
  const int midY = layout.midY;

  if (layout.theme == TunnelTheme::Plain) {
    static const TemplateSet boulders{"template/boulders/boulder_small_1", "template/boulders/boulder_small_2",
                                      "template/boulders/boulder_small_3"};
    const std::vector<const Template*> list = boulders.templates();
    ScatterOptions floor;
    floor.offset = 3;
    floor.randomMirror = true;
    ScatterResult placed = ScatterOnSurface(mBlocks, random, {p - 4, midY, q - p + 8, a}, 2.0, 1.0, list, floor);
    for (const WorldObjectInfo& object : placed.objects) insertWorldObject(object.layer, object);
    ScatterOptions roof;
    roof.offset = 2;
    roof.randomMirror = true;
    roof.onCeiling = true;
    placed = ScatterOnSurface(mBlocks, random, {p - 4, midY + a, q - p + 8, a}, 3.0, 1.0, list, roof);
    for (const WorldObjectInfo& object : placed.objects) insertWorldObject(object.layer, object);
    clearTunnelPath(dig, 0);
  }

  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  const std::uint16_t slopedRock = manager != nullptr ? manager->getSlopedVariant(mRockBlock) : mRockBlock;
  const DepositSize size = ScaledDepositSize(mOreAmount);
  const int target = size.width * size.height;

  for (const int dx : {-10, 10}) {
    sf::Vector2i base(layout.centre.x + dx, midY);
    for (int k = -(a / 2); k < a / 2; ++k) {
      const sf::Vector2i cell(base.x, base.y + k);
      if (InsideRect(layout.fill, cell, 0) && IsAir(mBlocks, cell)) {
        base = cell;
        break;
      }
    }
    const int dir = random.pick({-1, 1});
    sf::Vector2i seed = base;
    for (int k = 0; k < 2 * a; ++k) {
      const sf::Vector2i cell(base.x, base.y + k * dir);
      if (!IsAir(mBlocks, cell)) {
        seed = cell;
        break;
      }
    }

    // Only the tunnel's own lining may turn into ore; the mask is taken
    // afresh, so a deposit never grows into the other one.
    Array2D<int> rock(mBlocks.width(), mBlocks.height(), 0);
    for (int x = 0; x < mBlocks.width(); ++x) {
      for (int y = 0; y < mBlocks.height(); ++y) {
        const std::uint16_t type = mBlocks.at(x, y).foreground.type;
        rock.at(x, y) = type == mRockBlock || type == slopedRock ? 1 : 0;
      }
    }

    std::deque<sf::Vector2i> open{seed};
    std::vector<sf::Vector2i> taken;
    while (!open.empty() && static_cast<int>(taken.size()) < target) {
      const sf::Vector2i cell = open.front();
      open.pop_front();
      if (!rock.inBounds(cell.x, cell.y) || rock.at(cell) != 1) continue;
      rock.at(cell) = 0;
      taken.push_back(cell);
      for (const sf::Vector2i step : {sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, -1), sf::Vector2i(0, 1)}) {
        const sf::Vector2i next = cell + step;
        // A long front thins out, so the deposit grows ragged.
        if (open.size() >= 8 && random.uniform() >= 0.75) continue;
        if (rock.inBounds(next.x, next.y)) open.push_back(next);
      }
    }
    for (const sf::Vector2i& cell : taken) mBlocks.at(cell).writeForeground(GetDecoratedOreBlock(mOreType, random));

    if (static_cast<int>(taken.size()) < target / 2) {
      // Too little lining: a block of ore beside the seed, never in the open.
      const int left = seed.x - size.width / 4;
      const int top = dir == 1 ? seed.y + size.height : seed.y + 1;
      for (int x = left; x < left + size.width / 2; ++x) {
        for (int y = top - 1; y >= top - size.height; --y) {
          if (!mBlocks.inBounds(x, y) || IsAir(mBlocks, {x, y})) continue;
          mBlocks.at(x, y).writeForeground(GetDecoratedOreBlock(mOreType, random));
        }
      }
    }
  }
}

}  // namespace tq
