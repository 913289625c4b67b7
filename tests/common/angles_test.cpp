// The angle helpers: turning a vector, unit vectors, the heading of an
// offset, and blending two headings the short way round.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tq/common/angles.h"

namespace tq {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Angles, RotateTurnsCounterClockwiseWithYUp) {
  struct Case {
    sf::Vector2f v;
    double angle;
    sf::Vector2f expected;
  };
  const Case cases[] = {
      {{1, 0}, kPi / 2, {0, 1}},
      {{1, 0}, kPi, {-1, 0}},
      {{0, 1}, kPi / 2, {-1, 0}},
      {{3, 4}, -kPi / 2, {4, -3}},
      {{2, 0}, kPi / 4, {static_cast<float>(std::sqrt(2.0)), static_cast<float>(std::sqrt(2.0))}},
  };
  for (const Case& c : cases) {
    const sf::Vector2f r = Rotate(c.v, c.angle);
    EXPECT_NEAR(r.x, c.expected.x, 1e-6) << c.angle;
    EXPECT_NEAR(r.y, c.expected.y, 1e-6) << c.angle;
  }
}

TEST(Angles, NormaliseVectorGivesZeroBelowEpsilon) {
  struct Case {
    sf::Vector2<double> v;
    sf::Vector2<double> expected;
  };
  const Case cases[] = {
      {{3, -4}, {0.6, -0.8}},
      {{0.01, 0}, {1, 0}},
      {{0.0099, 0}, {0, 0}},
      {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const sf::Vector2<double> n = NormaliseVector(c.v, 0.01);
    EXPECT_NEAR(n.x, c.expected.x, 1e-12) << c.v.x << ", " << c.v.y;
    EXPECT_NEAR(n.y, c.expected.y, 1e-12) << c.v.x << ", " << c.v.y;
  }
}

TEST(Angles, CellOffsetLengthsAreExactAndTruncateDown) {
  EXPECT_EQ(VectorLengthI({3, -4}), 5.0);
  EXPECT_EQ(VectorLengthI({0, 0}), 0.0);
  EXPECT_EQ(static_cast<int>(VectorLengthI({1, 1})), 1);  // 1.414...
  EXPECT_EQ(VectorLengthI({-2147483647, 0}), 2147483647.0);
}

TEST(Angles, AngleOfTakesDyFirst) {
  EXPECT_DOUBLE_EQ(AngleOf(0, 1), 0.0);
  EXPECT_DOUBLE_EQ(AngleOf(1, 0), kPi / 2);
  EXPECT_DOUBLE_EQ(AngleOf(0, -1), kPi);
  EXPECT_DOUBLE_EQ(AngleOf(-1, -1), -3 * kPi / 4);
}

TEST(Angles, LerpAngleGoesTheShortWayAndKeepsTheStartAtZero) {
  struct Case {
    const char* what;
    double a, b, t, expected;
  };
  const Case cases[] = {
      {"plain blend", 0.0, 1.0, 0.25, 0.25},
      {"swapped ends blend from the first", 1.0, 0.0, 0.25, 0.75},
      {"across zero: a quarter of the way from 350 to 10 degrees", 350 * kPi / 180, 10 * kPi / 180, 0.25,
       -5 * kPi / 180},
      {"across zero the other way", 10 * kPi / 180, 350 * kPi / 180, 0.25, 5 * kPi / 180},
      {"turns are reduced first", 2 * kPi + 0.5, 1.5, 0.5, 1.0},
      {"negative angles keep their sign", -0.5, 0.5, 0.5, 0.0},
      {"t 0 is the start, t 1 the end", 0.3, 2.0, 0.0, 0.3},
      {"t 1", 0.3, 2.0, 1.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double r = LerpAngle(c.a, c.b, c.t);
    // The result is not reduced again: compare it as it stands.
    EXPECT_NEAR(r, c.expected, 1e-9);
  }
  // Halfway between 350 and 10 degrees the heading points along +x.
  const double mid = LerpAngle(350 * kPi / 180, 10 * kPi / 180, 0.5);
  EXPECT_NEAR(std::cos(mid), 1.0, 1e-12);
}

}  // namespace
}  // namespace tq
