#pragma once
// Winding passages along a Hilbert curve: the curve visits every cell of a
// square once, stepping between edge-adjacent cells, so following it gives
// one path without crossings. A cell's walls are the sides the curve does
// not pass through.

#include <SFML/System/Vector2.hpp>

namespace tq {

// The cell's position along the curve over a square of side n (a power of
// two).
int HilbertIndex(int n, int x, int y);

// The cell at position t along the curve; the inverse of HilbertIndex for t
// in 0 .. n * n - 1.
sf::Vector2<int> HilbertCell(int n, int t);

struct HilbertWalls {
  bool above = false;
  bool below = false;
  bool right = false;
  bool left = false;

  friend bool operator==(const HilbertWalls&, const HilbertWalls&) = default;
};

// Which sides of (x, y) are closed on the curve over a square of side 2h:
// those towards neither the previous nor the next cell of the curve. The
// ends take the cells at positions -1 and n * n by the same rule.
HilbertWalls HilbertCellWalls(int x, int y, int h);

}  // namespace tq
