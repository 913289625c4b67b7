// The upward rectangle helpers: union, overlap test and intersection.

#include <gtest/gtest.h>

#include <limits>

#include "tq/generator/shapes/rectangles.h"

namespace tq {
namespace {

using Rect = sf::Rect<int>;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

TEST(RectanglesTest, UnionTreatsWidthZeroAsEmpty) {
  struct Case {
    Rect a, b, expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 5}, {3, 10, 2, 2}, {3, 10, 2, 2}},
      {{3, 10, 2, 2}, {0, 0, 0, 5}, {3, 10, 2, 2}},
      {{0, 10, 2, 3}, {5, 4, 2, 2}, {0, 10, 7, 8}},
      {{5, 4, 2, 2}, {0, 10, 2, 3}, {0, 10, 7, 8}},
      // Width 0 wins over a height: the other rectangle is taken whole.
      {{-4, 50, 0, 40}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {{0, 10, 4, 4}, {1, 9, 2, 2}, {0, 10, 4, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnionRect(c.a, c.b), c.expected) << c.a.left << "," << c.a.top << " | " << c.b.left << "," << c.b.top;
  }
}

TEST(RectanglesTest, IntersectsOnlyWhenACellIsShared) {
  struct Case {
    Rect a, b;
    bool expected;
  };
  const Case cases[] = {
      {{0, 10, 2, 2}, {2, 10, 2, 2}, false},  // side by side
      {{0, 10, 2, 2}, {1, 9, 2, 2}, true},
      {{0, 10, 2, 2}, {0, 8, 2, 2}, false},   // one above the other: rows 9..10 and 7..8
      {{0, 10, 2, 2}, {0, 9, 2, 2}, true},    // row 9 shared
      {{0, 10, 5, 5}, {2, 8, 1, 1}, true},    // inside
      {{0, 10, 2, 2}, {5, 10, 2, 2}, false},
      // Sizes no int sum could hold: a height of the smallest int reaches
      // up past the other, a width of the largest int starts past it.
      {{0, 10, 2, kIntMin}, {0, 20, 2, 2}, true},
      {{0, 10, 2, kIntMin}, {0, 5, 2, 2}, false},
      {{kIntMax, 10, kIntMax, 2}, {0, 10, 2, 2}, false},
      {{kIntMin, kIntMax, kIntMax, kIntMax}, {-5, 10, 2, 2}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectsIntersect(c.a, c.b), c.expected) << c.b.left << "," << c.b.top;
    EXPECT_EQ(RectsIntersect(c.b, c.a), c.expected) << "swapped " << c.b.left << "," << c.b.top;
  }
}

TEST(RectanglesTest, IntersectionIsNotClamped) {
  struct Case {
    Rect a, b, expected;
  };
  const Case cases[] = {
      {{0, 10, 5, 5}, {3, 8, 5, 5}, {3, 8, 2, 3}},
      {{0, 10, 2, 2}, {5, 10, 2, 2}, {5, 10, -3, 2}},
      {{0, 10, 2, 2}, {0, 4, 2, 2}, {0, 4, 2, -4}},
      {{0, 10, 2, 2}, {2, 10, 2, 2}, {2, 10, 0, 2}},  // touching: width 0
  };
  for (const Case& c : cases) EXPECT_EQ(IntersectRect(c.a, c.b), c.expected) << c.b.left << "," << c.b.top;
}

}  // namespace
}  // namespace tq
