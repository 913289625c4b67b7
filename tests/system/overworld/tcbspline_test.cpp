// The paths' spline: it passes through its keys, continuity -1 makes every
// segment straight, even times and zero parameters give the Catmull-Rom
// curve, times outside are clamped, and keys it cannot use are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tq/system/overworld/tcbspline.h"

namespace tq::test {
namespace {

struct SplineKit {
  static TcbSpline Make(const std::vector<sf::Vector2f>& keys, float tension, float continuity, float bias) {
    std::vector<float> times(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      times[i] = keys.size() > 1 ? static_cast<float>(i) / static_cast<float>(keys.size() - 1) : 0.0f;
    }
    return TcbSpline(keys, times, std::vector<float>(keys.size(), tension), std::vector<float>(keys.size(), continuity),
                     std::vector<float>(keys.size(), bias));
  }
};

const std::vector<sf::Vector2f> kZigzag = {{0, 0}, {2, 0}, {2, 3}, {5, 1}, {6, 6}};

TEST(TcbSpline, PassesThroughItsKeysAtTheirTimes) {
  const TcbSpline spline = SplineKit::Make(kZigzag, 0.0f, -0.8f, 0.0f);
  ASSERT_TRUE(spline.isBuilt());
  for (std::size_t i = 0; i < kZigzag.size(); ++i) {
    const sf::Vector2f p = spline.position(static_cast<float>(i) / 4.0f);
    EXPECT_NEAR(p.x, kZigzag[i].x, 1e-5f);
    EXPECT_NEAR(p.y, kZigzag[i].y, 1e-5f);
  }
  // Outside the key times: the end keys.
  EXPECT_EQ(spline.position(-0.5f), kZigzag.front());
  EXPECT_EQ(spline.position(1.5f), kZigzag.back());
}

TEST(TcbSpline, FullDiscontinuityDrawsTheKeysPolyline) {
  // Each tangent is then its own segment's chord: straight pieces.
  const TcbSpline spline = SplineKit::Make(kZigzag, 0.0f, -1.0f, 0.0f);
  ASSERT_TRUE(spline.isBuilt());
  for (int k = 0; k <= 40; ++k) {
    const float t = static_cast<float>(k) / 40.0f;
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(t * 4.0f), 3);
    const sf::Vector2f a = kZigzag[i];
    const sf::Vector2f b = kZigzag[i + 1];
    const sf::Vector2f p = spline.position(t);
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    EXPECT_NEAR(cross, 0.0f, 1e-4f) << "t " << t;
  }
}

TEST(TcbSpline, ZeroParametersGiveTheCatmullRomCurve) {
  const TcbSpline spline = SplineKit::Make(kZigzag, 0.0f, 0.0f, 0.0f);
  // Midway between keys 1 and 2: (-P0 + 9 P1 + 9 P2 - P3) / 16.
  const sf::Vector2f expected = (kZigzag[0] * -1.0f + kZigzag[1] * 9.0f + kZigzag[2] * 9.0f - kZigzag[3]) / 16.0f;
  const sf::Vector2f p = spline.position(0.375f);
  EXPECT_NEAR(p.x, expected.x, 1e-5f);
  EXPECT_NEAR(p.y, expected.y, 1e-5f);
}

TEST(TcbSpline, RefusesKeysItCannotUse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(SplineKit::Make({{1, 1}}, 0, 0, 0).isBuilt());
  EXPECT_FALSE(SplineKit::Make({{1, 1}, {nan, 2}}, 0, 0, 0).isBuilt());
  EXPECT_FALSE(SplineKit::Make({{1, 1}, {2, 2}}, nan, 0, 0).isBuilt());
  const std::vector<sf::Vector2f> two = {{0, 0}, {1, 1}};
  EXPECT_FALSE(TcbSpline(two, {0.0f, 0.0f}, {0, 0}, {0, 0}, {0, 0}).isBuilt());
  EXPECT_FALSE(TcbSpline(two, {1.0f, 0.0f}, {0, 0}, {0, 0}, {0, 0}).isBuilt());
  EXPECT_FALSE(TcbSpline(two, {0.0f, 1.0f}, {0}, {0, 0}, {0, 0}).isBuilt());
  const TcbSpline refused(two, {0.0f}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_FALSE(refused.isBuilt());
  EXPECT_EQ(refused.position(0.5f), sf::Vector2f());
  EXPECT_TRUE(TcbSpline(two, {0.0f, 1.0f}, {0, 0}, {0, 0}, {0, 0}).isBuilt());
}

}  // namespace
}  // namespace tq::test
