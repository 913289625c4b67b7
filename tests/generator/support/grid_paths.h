#pragma once
// Whether two cells of a generated block grid are joined by a walk through
// 4-neighbours that holds no solid block.

#include <deque>

#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq::test {

// Cells reached from `from` through 4-neighbours without solid blocks.
inline bool Connected(const Array2D<BlockData>& blocks, sf::Vector2i from, sf::Vector2i to,
                      bool (*solid)(const BlockData&)) {
  Array2D<char> seen(blocks.width(), blocks.height(), 0);
  std::deque<sf::Vector2i> open{from};
  seen.at(from) = 1;
  while (!open.empty()) {
    const sf::Vector2i p = open.front();
    open.pop_front();
    if (p == to) return true;
    for (const sf::Vector2i d : {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
      const sf::Vector2i q = p + d;
      if (!blocks.inBounds(q.x, q.y) || seen.at(q) || solid(blocks.at(q))) continue;
      seen.at(q) = 1;
      open.push_back(q);
    }
  }
  return false;
}

}  // namespace tq::test
