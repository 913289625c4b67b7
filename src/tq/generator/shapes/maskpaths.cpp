#include "tq/generator/shapes/maskpaths.h"

#include <algorithm>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/world/blockdatabase.h"

namespace tq {

namespace {

// Directions: 0 up, 1 down, 2 right, 3 left; d ^ 1 is the opposite.
const sf::Vector2<int> kSteps[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

std::uint8_t& LinkFlag(WyrmRoot& cell, int direction) {
  switch (direction) {
    case 0:
      return cell.linkUp;
    case 1:
      return cell.linkDown;
    case 2:
      return cell.linkRight;
    default:
      return cell.linkLeft;
  }
}

// One growing end of a path.
struct PathEnd {
  sf::Vector2<int> at;
  int direction;
};

class PathGrower {
 public:
  PathGrower(Random& random, const Array2D<BlockData>& blocks, Array2D<WyrmRoot>& mask, bool airOnly, double keep)
      : mRandom(random), mBlocks(blocks), mMask(mask), mAirOnly(airOnly), mKeep(keep) {}

  // Fills the end's cell, maybe turns it, and steps it on; false when no
  // neighbour is open.
  bool advance(PathEnd& end) {
    mMask.at(end.at.x, end.at.y).filled = 1;
    if (mRandom.uniform() > mKeep) {
      end.direction = end.direction < 2 ? mRandom.uniformInt(2, 3) : mRandom.uniformInt(0, 1);
    }
    for (int k = 0; k < 4; ++k) {
      const int direction = (end.direction + k) % 4;
      const sf::Vector2<int> next = end.at + kSteps[direction];
      if (!open(next)) continue;
      LinkFlag(mMask.at(end.at.x, end.at.y), direction) = 1;
      LinkFlag(mMask.at(next.x, next.y), direction ^ 1) = 1;
      end.at = next;
      return true;
    }
    return false;
  }

 private:
  bool open(sf::Vector2<int> cell) const {
    static const std::uint16_t indestructium = FindForegroundBlockId("INDESTRUCTIUM");
    if (!mBlocks.inBounds(cell.x, cell.y) || !mMask.inBounds(cell.x, cell.y)) return false;
    const Block& foreground = mBlocks.at(cell.x, cell.y).foreground;
    if (foreground.type == indestructium) return false;
    if (mAirOnly && !(foreground == Block())) return false;
    return mMask.at(cell.x, cell.y).filled == 0;
  }

  Random& mRandom;
  const Array2D<BlockData>& mBlocks;
  Array2D<WyrmRoot>& mMask;
  bool mAirOnly;
  double mKeep;
};

}  // namespace

void PlaceBoulders(Random& random, const Array2D<BlockData>& blocks, Array2D<WyrmRoot>& mask, bool airOnly) {
  std::vector<sf::Vector2<int>> seeds;
  for (int x = 0; x < mask.width(); ++x) {
    for (int y = 0; y < mask.height(); ++y) {
      if (mask.at(x, y).marked != 0) seeds.emplace_back(x, y);
    }
  }

  for (const sf::Vector2<int>& seed : seeds) {
    if (mask.at(seed.x, seed.y).filled != 0) continue;
    const int direction = random.uniformInt(0, 3);
    int budget = std::max(2, static_cast<int>(random.normal(10.0, 2.0)));
    const double keep = random.uniformReal(0.2, 0.5);

    PathGrower grower(random, blocks, mask, airOnly, keep);
    PathEnd forward{seed, direction};
    PathEnd backward{seed, direction ^ 1};
    bool forwardAlive = true;
    for (; budget > 0; --budget) {
      if (forwardAlive) forwardAlive = grower.advance(forward);
      if (!grower.advance(backward) || !forwardAlive) break;
    }
  }
}

void MakeBoulderBlock(std::uint16_t id, Block& block, const WyrmRoot& cell, int column, int row) {
  const int d = ((row % 4) + 4) % 4;
  const int s = (((column + row) % 4) + 4) % 4;
  int variant = d;
  if (cell.linkUp && cell.linkDown) {
    variant = 3 - d;
  } else if (cell.linkLeft && cell.linkRight) {
    variant = 4 + s;
  } else if (cell.linkDown && cell.linkRight) {
    variant = 8;
  } else if (cell.linkDown && cell.linkLeft) {
    variant = 9;
  } else if (cell.linkUp && cell.linkRight) {
    variant = 10;
  } else if (cell.linkUp && cell.linkLeft) {
    variant = 11;
  }
  block = Block(id);
  block.variant = static_cast<std::uint8_t>(variant);
}

}  // namespace tq
