#include <gtest/gtest.h>

#include "tq/main/overlays.h"

namespace tq {
namespace {

TEST(Cursor, SpriteByKind) {
  struct Case {
    int kind;
    bool alternate;
    int sprite;
  };
  const Case cases[] = {
      {0, false, 0},  {1, false, -1}, {1, true, -1}, {2, false, 1},  {3, false, 1},  {4, false, 4},
      {5, false, 3},  {6, false, 9},  {7, false, 10}, {8, false, 5}, {9, false, 7},  {10, false, 8},
      {11, false, 6}, {12, false, 0}, {-3, false, 0}, {5, true, 2},  {0, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorSpriteIndex(c.kind, c.alternate), c.sprite) << c.kind << (c.alternate ? " alternate" : "");
  }
}

TEST(Cursor, ScaleByWindowHeightAndKind) {
  EXPECT_FLOAT_EQ(CursorScale(0, false, 999), 2.0f);
  EXPECT_FLOAT_EQ(CursorScale(2, false, 999), 2.5f);
  EXPECT_FLOAT_EQ(CursorScale(0, false, 1000), 3.0f);
  EXPECT_FLOAT_EQ(CursorScale(3, false, 1000), 3.5f);
  EXPECT_FLOAT_EQ(CursorScale(2, true, 1000), 3.0f);  // the alternate cursor is never enlarged
}

TEST(Notifications, FadeAndSwell) {
  EXPECT_FLOAT_EQ(NotificationFade(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(NotificationFade(7.2f), 1.0f);
  EXPECT_NEAR(NotificationFade(7.6f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(NotificationFade(8.0f), 0.0f);
  EXPECT_FLOAT_EQ(NotificationFade(20.0f), 0.0f);

  EXPECT_FLOAT_EQ(NotificationSizeFactor(0.0f), 1.0f);
  EXPECT_NEAR(NotificationSizeFactor(0.088f), 1.05f, 1e-5f);  // the peak, at p = 0.1
  EXPECT_NEAR(NotificationSizeFactor(0.168f), 1.0f, 1e-5f);   // back by 0.17 s
  EXPECT_FLOAT_EQ(NotificationSizeFactor(1.0f), 1.0f);
}

TEST(FrameRate, RingOfThirtyAndSixtyFrameMean) {
  FrameRateCounter counter;
  EXPECT_EQ(counter.add(0.02f), 50);
  for (int i = 0; i < 29; ++i) counter.add(0.02f);
  // The 31st frame replaces the oldest: 29 x 20 ms + 1 x 10 ms.
  const int fps = counter.add(0.01f);
  EXPECT_EQ(fps, static_cast<int>(1.0f / ((29 * 0.02f + 0.01f) / 30.0f)));
  EXPECT_FLOAT_EQ(counter.shownMilliseconds(), 0.0f);  // 31 frames: no mean shown yet
  for (int i = 0; i < 29; ++i) counter.add(0.01f);
  EXPECT_NEAR(counter.shownMilliseconds(), (30 * 20.0f + 30 * 10.0f) / 60.0f, 1e-3f);
  // Clamped to 999 ms.
  FrameRateCounter slow;
  for (int i = 0; i < 60; ++i) slow.add(5.0f);
  EXPECT_FLOAT_EQ(slow.shownMilliseconds(), 999.0f);
}

TEST(ControllerHints, EachShowsOnceForHalfASecond) {
  double now = 10.0;
  ControllerHints hints([&] { return now; });
  EXPECT_FALSE(hints.update(false, false));
  EXPECT_FALSE(hints.controllerHintShown());

  EXPECT_TRUE(hints.update(true, false));  // comes up (with its sound)
  EXPECT_TRUE(hints.controllerHintShown());
  now += 0.4;
  EXPECT_FALSE(hints.update(true, false));
  EXPECT_TRUE(hints.controllerHintShown());
  now += 0.2;
  hints.update(false, false);
  EXPECT_FALSE(hints.controllerHintShown());
  // Never again in this run.
  EXPECT_FALSE(hints.update(true, false));
  EXPECT_FALSE(hints.controllerHintShown());

  // The key hint, likewise once.
  hints.update(false, true);
  EXPECT_TRUE(hints.keyHintShown());
  EXPECT_TRUE(hints.keyHintUsed());
  EXPECT_DOUBLE_EQ(hints.bounceSeconds(), 0.0);
  now += 0.6;
  hints.update(false, true);
  EXPECT_FALSE(hints.keyHintShown());
}

}  // namespace
}  // namespace tq
