// Hilbert-curve positions and the walls of each cell along the curve.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "tq/generator/shapes/hilbertcells.h"

namespace tq {
namespace {

int ClosedSides(const HilbertWalls& w) { return int{w.above} + int{w.below} + int{w.right} + int{w.left}; }

// Index and cell undo each other, every cell is visited once, and each step
// moves to an edge-adjacent cell.
TEST(HilbertCurve, IndexAndCellAreInversesAlongOneUnbrokenPath) {
  for (int n = 2; n <= 16; n *= 2) {
    SCOPED_TRACE(n);
    std::set<std::pair<int, int>> seen;
    sf::Vector2<int> previous = HilbertCell(n, 0);
    EXPECT_EQ(previous, sf::Vector2<int>(0, 0));
    for (int t = 0; t < n * n; ++t) {
      const sf::Vector2<int> cell = HilbertCell(n, t);
      ASSERT_TRUE(cell.x >= 0 && cell.x < n && cell.y >= 0 && cell.y < n) << t;
      EXPECT_EQ(HilbertIndex(n, cell.x, cell.y), t);
      EXPECT_TRUE(seen.emplace(cell.x, cell.y).second) << t;
      if (t > 0) {
        EXPECT_EQ(std::abs(cell.x - previous.x) + std::abs(cell.y - previous.y), 1) << t;
      }
      previous = cell;
    }
  }
}

// Off both ends the same rule gives cells of its own: for n = 4 the one
// before the first is (1, 0) and the one after the last is (0, 0).
TEST(HilbertCurve, CellsBeyondTheEndsFollowTheSameRule) {
  EXPECT_EQ(HilbertCell(4, -1), sf::Vector2<int>(1, 0));
  EXPECT_EQ(HilbertCell(4, 16), sf::Vector2<int>(0, 0));
  EXPECT_EQ(HilbertCell(4, 1), sf::Vector2<int>(1, 0));
  EXPECT_EQ(HilbertCell(4, 15), sf::Vector2<int>(3, 0));
}

TEST(HilbertCurve, WallsCloseEverySideTheCurveDoesNotCross) {
  // Along the curve each inner cell opens towards its two neighbours.
  for (int h = 1; h <= 8; h *= 2) {
    const int n = 2 * h;
    SCOPED_TRACE(n);
    for (int t = 1; t < n * n - 1; ++t) {
      const sf::Vector2<int> cell = HilbertCell(n, t);
      const HilbertWalls walls = HilbertCellWalls(cell.x, cell.y, h);
      EXPECT_EQ(ClosedSides(walls), 2) << t;
      for (const sf::Vector2<int> other : {HilbertCell(n, t - 1), HilbertCell(n, t + 1)}) {
        const sf::Vector2<int> step = other - cell;
        if (step.y == 1) {
          EXPECT_FALSE(walls.above) << t;
        }
        if (step.y == -1) {
          EXPECT_FALSE(walls.below) << t;
        }
        if (step.x == 1) {
          EXPECT_FALSE(walls.right) << t;
        }
        if (step.x == -1) {
          EXPECT_FALSE(walls.left) << t;
        }
      }
    }
  }

  // The ends take their missing neighbour from the same rule, so their walls
  // need not make a passage: for n = 4 the curve runs (0, 0), (1, 0), ...,
  // (2, 0), (3, 0); before the first cell lies (1, 0), the same as after it,
  // and after the last lies (0, 0), to the left like the one before it.
  // For n = 2 ((0, 0), (0, 1), (1, 1), (1, 0)) the last cell wraps left.
  struct Case {
    int x, y, h;
    HilbertWalls walls;  // above, below, right, left
  };
  const Case ends[] = {
      {0, 0, 2, {true, true, false, true}},
      {3, 0, 2, {true, true, true, false}},
      {0, 0, 1, {false, true, true, true}},
      {1, 0, 1, {false, true, true, false}},
  };
  for (const Case& c : ends) {
    EXPECT_EQ(HilbertCellWalls(c.x, c.y, c.h), c.walls) << c.x << "," << c.y << " h " << c.h;
  }
}

}  // namespace
}  // namespace tq
