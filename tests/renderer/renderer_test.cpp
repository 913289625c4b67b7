#include <gtest/gtest.h>

#include "tq/renderer/renderer.h"
#include "tq/world/world.h"

namespace tq {
namespace {

TEST(Renderer, StartsWithItsDefaults) {
  Renderer r;
  EXPECT_FALSE(r.mStarted);
  EXPECT_FALSE(r.mDumpFrame);
  EXPECT_TRUE(r.mLightingEnabled);
  EXPECT_TRUE(r.mFogOfWarEnabled);
  EXPECT_TRUE(r.mDrawBackdrop);
  EXPECT_TRUE(r.mHasColourLevels);
  EXPECT_FLOAT_EQ(r.mAmbientLight, 0.5f);
  EXPECT_FLOAT_EQ(r.mBackgroundDarkness, 0.5f);
  EXPECT_GE(r.mTorchLights.capacity(), 512u);
  EXPECT_GE(r.mProjectileLights.capacity(), 256u);
}

TEST(Renderer, InViewWithinSixBlocksOfTheViewRectangle) {
  Renderer r;
  r.mViewRect = {100, 200, 50, 30};  // columns 100..150, rows 170..200
  struct Case {
    std::uint32_t x, y;
    bool in;
  };
  const Case cases[] = {
      {94, 185, true},  {93, 185, false}, {156, 185, true}, {157, 185, false},
      {120, 164, true}, {120, 163, false}, {120, 206, true}, {120, 207, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.isInView(c.x, c.y), c.in) << c.x << "," << c.y;

  // Near the world's corner the margin reaches below zero without wrapping.
  r.mViewRect = {2, 10, 40, 20};
  EXPECT_TRUE(r.isInView(0, 0));
  WorldPosition p;
  p.x = 1;
  p.y = 3;
  EXPECT_TRUE(r.isInView(p));
}

}  // namespace
}  // namespace tq
