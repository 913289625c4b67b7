#include "tq/generator/shapes/hilbertcells.h"

#include <utility>

namespace tq {

int HilbertIndex(int n, int x, int y) {
  int d = 0;
  for (int s = n / 2; s > 0; s /= 2) {
    const int rx = (x & s) != 0 ? 1 : 0;
    const int ry = (y & s) != 0 ? 1 : 0;
    d += s * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        x = s - 1 - x;
        y = s - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

sf::Vector2<int> HilbertCell(int n, int t) {
  int x = 0;
  int y = 0;
  for (int s = 1; s < n; s *= 2) {
    const int rx = (t / 2) & 1;
    const int ry = (t ^ rx) & 1;
    if (ry == 0) {
      if (rx == 1) {
        x = s - 1 - x;
        y = s - 1 - y;
      }
      std::swap(x, y);
    }
    x += s * rx;
    y += s * ry;
    t /= 4;
  }
  return {x, y};
}

HilbertWalls HilbertCellWalls(int x, int y, int h) {
  const int n = 2 * h;
  const int d = HilbertIndex(n, x, y);
  const sf::Vector2<int> next = HilbertCell(n, d + 1);
  const sf::Vector2<int> previous = HilbertCell(n, d - 1);
  HilbertWalls walls;
  walls.above = next.y <= y && previous.y <= y;
  walls.below = next.y >= y && previous.y >= y;
  walls.right = next.x <= x && previous.x <= x;
  walls.left = next.x >= x && previous.x >= x;
  return walls;
}

}  // namespace tq
