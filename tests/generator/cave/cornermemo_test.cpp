// The cave callbacks' corner memo: one evaluation per corner and slot while
// the corner's column is held, a fresh evaluation (to the same value) once
// it was displaced, and none held for corners it was not sized for.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "tq/generator/cave/cornermemo.h"

namespace tq {
namespace {

// A pure function of the corner and slot, counting its evaluations.
struct CountedCornerValues {
  std::map<std::pair<int, int>, int> evaluations;  // by (x * 1000 + y, slot)

  double operator()(double x, double y, int slot) {
    ++evaluations[{static_cast<int>(x * 1000 + y), slot}];
    return x * 7.25 - y * 0.5 + slot;
  }
  int count(double x, double y, int slot) const {
    const auto found = evaluations.find({static_cast<int>(x * 1000 + y), slot});
    return found == evaluations.end() ? 0 : found->second;
  }
};

double AskCorner(CornerMemo<4>& memo, CountedCornerValues& values, double x, double y, int slot) {
  return memo.at(x, y).get(slot, [&] { return values(x, y, slot); });
}

TEST(CornerMemo, EachCornerAndSlotIsWorkedOutOnceWhileItsColumnIsHeld) {
  CornerMemo<4> memo;
  memo.reset(9);
  CountedCornerValues values;
  // The cave builder's order: cells of column x ask corner columns x and
  // x + 1, from the bottom up, so every inner corner is asked four times.
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 8; ++y) {
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        for (int slot = 0; slot < 4; ++slot) {
          ASSERT_EQ(AskCorner(memo, values, x + dx, y + dy, slot), (x + dx) * 7.25 - (y + dy) * 0.5 + slot);
        }
      }
    }
  }
  for (const auto& [key, n] : values.evaluations) EXPECT_EQ(n, 1) << key.first << " slot " << key.second;
  EXPECT_EQ(values.evaluations.size(), 7u * 9u * 4u);
}

TEST(CornerMemo, DisplacedColumnsAndUnsizedCornersAreWorkedOutAgainToTheSameValue) {
  CornerMemo<4> memo;
  memo.reset(5);
  CountedCornerValues values;
  const double first = AskCorner(memo, values, 3, 2, 1);
  AskCorner(memo, values, 5, 2, 1);  // the column of 3 is displaced
  EXPECT_EQ(AskCorner(memo, values, 3, 2, 1), first);
  EXPECT_EQ(values.count(3, 2, 1), 2);

  // Rows past the size, negative or fractional corners: never held.
  const std::pair<double, double> unsized[] = {{2, 5}, {2, 40}, {-1, 2}, {2, -1}, {2.5, 1}, {1, 0.25}};
  for (const auto& [x, y] : unsized) {
    AskCorner(memo, values, x, y, 0);
    AskCorner(memo, values, x, y, 0);
    EXPECT_EQ(values.count(x, y, 0), 2) << x << "," << y;
  }

  // Released, nothing is held; reset again, values are held once more.
  memo.release();
  AskCorner(memo, values, 1, 1, 3);
  AskCorner(memo, values, 1, 1, 3);
  EXPECT_EQ(values.count(1, 1, 3), 2);
  memo.reset(5);
  AskCorner(memo, values, 1, 1, 3);
  AskCorner(memo, values, 1, 1, 3);
  EXPECT_EQ(values.count(1, 1, 3), 3);
}

}  // namespace
}  // namespace tq
