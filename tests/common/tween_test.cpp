#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tq/common/tween.h"

namespace {

tq::Tween MakeTween(int easing, bool pingPong) {
  tq::Tween t;
  t.to.position = {4.0, 8.0};
  t.to.rotation = 100.0;
  t.to.offset = {2.0f, -2.0f};
  t.to.scale = {3.0f, 5.0f};
  t.duration = 1.0f;
  t.easing = easing;
  t.pingPong = pingPong;
  return t;
}

// The pose at eased fraction e of the tween above (from the neutral pose).
void ExpectPoseAt(const tq::TweenState& s, double e) {
  EXPECT_DOUBLE_EQ(s.position.x, 4.0 * e);
  EXPECT_DOUBLE_EQ(s.position.y, 8.0 * e);
  EXPECT_DOUBLE_EQ(s.rotation, 100.0 * e);
  EXPECT_FLOAT_EQ(s.offset.x, 2.0f * static_cast<float>(e));
  EXPECT_FLOAT_EQ(s.offset.y, -2.0f * static_cast<float>(e));
  EXPECT_FLOAT_EQ(s.scale.x, 1.0f + 2.0f * static_cast<float>(e));
  EXPECT_FLOAT_EQ(s.scale.y, 1.0f + 4.0f * static_cast<float>(e));
}

void ExpectNeutral(const tq::TweenState& s) {
  EXPECT_EQ(s.position, (sf::Vector2<double>(0.0, 0.0)));
  EXPECT_EQ(s.rotation, 0.0);
  EXPECT_EQ(s.offset, (sf::Vector2f(0.0f, 0.0f)));
  EXPECT_EQ(s.scale, (sf::Vector2f(1.0f, 1.0f)));
}

TEST(Tween, DefaultsAreNeutralAndIdle) {
  const tq::Tween t;
  ExpectNeutral(t.from);
  ExpectNeutral(t.to);
  EXPECT_EQ(t.progress, 0.0f);
  EXPECT_EQ(t.duration, 0.0f);
  EXPECT_EQ(t.easing, 0);
  EXPECT_FALSE(t.pingPong || t.finished || t.active);
}

TEST(Tween, RunsOnceThenContributesNothing) {
  struct Case {
    int easing;
    double firstEase;
  };
  for (const Case c : {Case{1, 0.75}, Case{0, 0.5}, Case{7, 0.5}}) {
    SCOPED_TRACE(c.easing);
    tq::Tween t = MakeTween(c.easing, false);
    ExpectPoseAt(t.step(0.5), c.firstEase);
    EXPECT_FALSE(t.finished);
    ExpectPoseAt(t.step(0.5), 1.0);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(t.progress, 1.0f);
    ExpectNeutral(t.step(0.5));
  }
}

TEST(Tween, OvershootClampsToTheEnd) {
  tq::Tween t = MakeTween(1, false);
  t.duration = 0.2f;
  ExpectPoseAt(t.step(5.0), 1.0);
  EXPECT_EQ(t.progress, 1.0f);
  EXPECT_TRUE(t.finished);
}

TEST(Tween, PingPongGoesThereAndBack) {
  struct Case {
    int easing;
    double p;
    double e;
  };
  const Case cases[] = {
      {0, 0.25, 0.5},   {0, 0.5, 1.0},  {0, 0.75, 0.5},  {0, 1.0, 0.0},
      {1, 0.25, 0.125}, {1, 0.5, 0.5},  {1, 0.75, 0.875}, {1, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(tq::TweenEasing(c.p, c.easing, true), c.e) << c.easing << " at " << c.p;
  }
  tq::Tween t = MakeTween(0, true);
  ExpectPoseAt(t.step(0.25), 0.5);
  ExpectPoseAt(t.step(0.25), 1.0);
  ExpectPoseAt(t.step(0.25), 0.5);
  ExpectPoseAt(t.step(0.25), 0.0);
  EXPECT_TRUE(t.finished);
}

TEST(Tween, ZeroDurationJumpsToTheEndWithoutNaN) {
  for (double dt : {0.0, 0.016}) {
    tq::Tween t = MakeTween(1, false);
    t.duration = 0.0f;
    const tq::TweenState s = t.step(dt);
    EXPECT_TRUE(t.finished) << dt;
    EXPECT_EQ(t.progress, 1.0f);
    ExpectPoseAt(s, 1.0);
  }
}

TEST(TweenHelpers, LerpVector) {
  const sf::Vector2<double> a(1.0, -2.0);
  const sf::Vector2<double> b(3.0, 6.0);
  EXPECT_EQ(tq::LerpVector(a, 0.0, b), a);
  EXPECT_EQ(tq::LerpVector(a, 1.0, b), b);
  EXPECT_EQ(tq::LerpVector(a, 0.5, b), (sf::Vector2<double>(2.0, 2.0)));
  EXPECT_EQ(tq::LerpVector(a, -1.0, b), (sf::Vector2<double>(-1.0, -10.0)));
}

TEST(TweenHelpers, ClampTestsTheUpperBoundFirst) {
  struct Case {
    float v, lo, hi, expected;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 1.0f, 0.5f}, {-1.0f, 0.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 1.0f, 1.0f},
      // lo above hi: hi for values above hi, lo otherwise
      {5.0f, 3.0f, 1.0f, 1.0f}, {2.0f, 3.0f, 1.0f, 1.0f},  {0.0f, 3.0f, 1.0f, 3.0f}, {1.0f, 3.0f, 1.0f, 3.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(tq::Clamp(c.v, c.lo, c.hi), c.expected) << c.v << " " << c.lo << " " << c.hi;
}

TEST(TweenHelpers, VectorPrinters) {
  std::ostringstream out;
  using tq::operator<<;
  out << sf::Vector2f(1.5f, -2.0f) << ' ' << sf::Vector2<double>(0.25, 3.0) << ' ' << sf::Vector2i(1, -7);
  EXPECT_EQ(out.str(), "vec2f(1.5, -2) vec2d(0.25, 3) vec2i(1, -7)");
}

TEST(EaseOutBounce, MeetsItsBouncesAtOne) {
  struct Case {
    double t;
    double value;
  };
  // 0 and 1 at the ends, 1 where the pieces meet, 0.7 at the first dip.
  for (const Case c : {Case{0.0, 0.0}, Case{4.0 / 11.0, 1.0}, Case{6.0 / 11.0, 0.7}, Case{8.0 / 11.0, 1.0},
                       Case{0.9, 1.0}, Case{1.0, 1.0}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(tq::EaseOutBounce(c.t), c.value, 1e-9);
  }
  // Just before each joint the curve reaches the same height.
  for (const double joint : {4.0 / 11.0, 8.0 / 11.0, 0.9}) EXPECT_NEAR(tq::EaseOutBounce(joint - 1e-12), 1.0, 1e-9);
}

}  // namespace
