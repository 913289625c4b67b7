// The camera controller, headless: zoom fitting, reset, the fixed step, dead
// zone, locked tracking, manual look, shake, clamping and pixel snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "renderer/support/fatal.h"
#include "tq/common/random/crandom.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/cameracontroller.h"
#include "tq/renderer/renderhost.h"

namespace {

using Vec2d = sf::Vector2<double>;

class ControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::gRenderHost.windowSize = {800, 600};
    controller.setCamera(&camera);
    controller.setLimits(sf::IntRect(0, 767, 768, 768));
    controller.setEntityLookup([this](tq::EntityID, Vec2d& position, bool& moving) {
      position = entityPosition;
      moving = entityMoving;
      return true;
    });
  }
  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }

  void run(double seconds, int frames) {
    for (int i = 0; i < frames; ++i) controller.update(seconds / frames, seconds / frames);
  }

  tq::Camera camera;
  tq::CameraController controller;
  Vec2d entityPosition{100.0, 200.0};
  bool entityMoving = false;
};

TEST_F(ControllerTest, ZoomFitsTheLimits) {
  camera.setZoom(2.f);
  controller.setLimits(sf::IntRect(0, 300, 100, 300));
  EXPECT_EQ(controller.computeZoom(1920.0), 3.0);  // 120 blocks shown > 100
  controller.setLimits(sf::IntRect(0, 300, 30, 300));
  EXPECT_EQ(controller.computeZoom(1920.0), 4.0);  // bounded by 64 blocks
  EXPECT_EQ(controller.computeZoom(800.0), 2.0);   // 50 blocks fit
}

TEST_F(ControllerTest, ResetDerivesLookAndDeadZone) {
  tq::gRenderHost.windowSize = {1920, 1080};
  camera.setZoom(2.f);
  controller.setLimits(sf::IntRect(0, 767, 100, 768));
  controller.setDefaultLook(0.5);
  controller.setMaximumLook(1.0);
  controller.setTargetPosition(50.0, 300.0);
  controller.reset(1920.0, 1080.0);
  EXPECT_EQ(controller.getZoom(), 3.0);
  EXPECT_EQ(camera.getZoom(), 3.f);
  // View 80 x 45 blocks: look-up factor 0.25 * 45 + 2, look offset half of it.
  EXPECT_DOUBLE_EQ(controller.getLookUpFactor(), 13.25);
  EXPECT_DOUBLE_EQ(controller.getLookOffset().y, 6.625);
  EXPECT_DOUBLE_EQ(controller.getDeadZoneSize().x, 80.0 / 4.5);
  EXPECT_DOUBLE_EQ(controller.getDeadZoneSize().y, 15.0);
  EXPECT_EQ(controller.getSmoothedTarget(), Vec2d(50.0, 306.625));
  EXPECT_EQ(camera.getCentre(), Vec2d(50.0, 306.625));
}

TEST_F(ControllerTest, FixedStepsCarryTheRemainder) {
  controller.setTargetPosition(300.0, 300.0);
  controller.reset(800.0, 600.0);
  controller.update(0.2, 0.2);  // 20 steps of 5 ms at most
  EXPECT_NEAR(controller.getAccumulator(), 0.1, 1e-9);
  controller.update(0.0, 0.0);
  EXPECT_NEAR(controller.getAccumulator(), 0.0, 1e-9);
  EXPECT_EQ(camera.getCentre(), Vec2d(300.0, 300.0));
}

TEST_F(ControllerTest, UpdateNeedsACamera) {
  tq::CameraController lonely;
  TQ_EXPECT_FATAL(lonely.update(0.1, 0.1), "Check failed: (mCamera != nullptr): ");
}

TEST_F(ControllerTest, NarrowLimitsCentreTheCamera) {
  controller.setLimits(sf::IntRect(100, 400, 40, 300));
  EXPECT_EQ(controller.clampToLimits(5.0, 500.0), Vec2d(120.0, 362.5));
  EXPECT_EQ(controller.clampToLimits(300.0, 50.0), Vec2d(120.0, 137.5));
  controller.setClampToLimits(true);
  controller.setTargetPosition(700.0, 200.0);
  controller.reset(800.0, 600.0);
  controller.update(0.05, 0.05);
  EXPECT_DOUBLE_EQ(camera.getCentre().x, 120.0);
  EXPECT_DOUBLE_EQ(camera.getCentre().y, 200.0);
}

TEST_F(ControllerTest, LockedTrackingSitsOnTheEntity) {
  controller.setTrackMode(tq::CTM_LOCKED);
  controller.setTargetEntity(tq::EntityID(7), true);
  controller.reset(800.0, 600.0);
  controller.update(0.1, 0.1);
  EXPECT_NEAR(camera.getCentre().x, 100.0, 1e-9);
  EXPECT_NEAR(camera.getCentre().y, 201.5, 1e-9);
  entityPosition = {150.0, 180.0};
  run(0.2, 2);
  EXPECT_NEAR(camera.getCentre().x, 150.0, 1e-9);
  EXPECT_NEAR(camera.getCentre().y, 181.5, 1e-9);

  controller.setTargetEntity(tq::EntityID(0), true);
  EXPECT_EQ(controller.getTargetKind(), 0);
}

TEST_F(ControllerTest, DeadZoneHoldsSmallMovesAndFollowsLargeOnes) {
  controller.setTrackMode(tq::CTM_DYNAMIC);
  controller.setTargetEntity(tq::EntityID(7), false);
  controller.reset(800.0, 600.0);
  // 100 blocks wide at zoom 1: the dead zone is 100 / 4.5 wide, its half
  // (without movement sampling) a quarter of that.
  EXPECT_DOUBLE_EQ(controller.getDeadZoneSize().x, 100.0 / 4.5);
  entityPosition.x = 103.0;
  run(0.3, 6);
  EXPECT_NEAR(camera.getCentre().x, 100.0, 1e-9);

  entityPosition.x = 130.0;
  run(0.3, 6);
  const double x = camera.getCentre().x;
  EXPECT_GT(x, 110.0);
  EXPECT_LE(x, 130.0);
  EXPECT_NEAR(controller.getDeadZoneCentre().x, 130.0 - 100.0 / 4.5 / 4.0, 1e-9);
}

TEST_F(ControllerTest, ManualLookRisesAndReturns) {
  controller.setTargetPosition(300.0, 300.0);
  controller.reset(800.0, 600.0);
  controller.setLookInput(1);
  run(0.1, 5);  // still within the 0.2 s delay
  EXPECT_EQ(controller.getManualLookOffset().y, 0.0);
  run(2.4, 48);  // eased up to its maximum of 10 blocks at zoom 1..3
  EXPECT_NEAR(controller.getManualLookOffset().y, 10.0, 1e-9);
  EXPECT_NEAR(camera.getCentre().y, 310.0, 1e-9);
  EXPECT_EQ(controller.getLookTarget(), 1.0);
  controller.setLookInput(0);
  run(3.0, 60);
  EXPECT_EQ(controller.getManualLookOffset().y, 0.0);
  EXPECT_NEAR(camera.getCentre().y, 300.0, 1e-9);
}

TEST_F(ControllerTest, ShakeKicksShrinkUntilTheNextKick) {
  tq::CSrand(1234);
  controller.setTargetPosition(300.0, 300.0);
  controller.reset(800.0, 600.0);
  controller.shake(1.f, 0.f);
  const float amplitude = controller.getShakeAmplitude();
  EXPECT_GE(amplitude, 0.05f);
  EXPECT_LE(amplitude, 0.13f);

  controller.update(0.01, 0.01);
  const Vec2d first = camera.getCentre() - Vec2d(300.0, 300.0);
  EXPECT_GE(std::fabs(first.x), amplitude / 2 - 1e-6);
  EXPECT_LE(std::fabs(first.x), amplitude + 1e-6);
  EXPECT_GE(std::fabs(first.y), amplitude / 2 - 1e-6);
  controller.update(0.01, 0.01);
  const Vec2d second = camera.getCentre() - Vec2d(300.0, 300.0);
  EXPECT_NEAR(second.x, first.x * 0.9, 1e-6);
  EXPECT_NEAR(second.y, first.y * 0.9, 1e-6);

  // Decay brings the amplitude to zero, which ends the shake.
  controller.shake(1.f, 100.f);
  run(0.1, 5);
  EXPECT_FALSE(controller.isShaking());
}

TEST_F(ControllerTest, PixelSnapping) {
  controller.setTargetPosition(300.3, 300.3);
  controller.reset(800.0, 600.0);
  controller.update(0.05, 0.05);
  EXPECT_EQ(camera.getSnappedCentre(), camera.getCentre());

  // Resolution scale 2: steps of 2 window pixels, a quarter block at zoom 1.
  tq::gRenderHost.resolutionScale = 2;
  controller.update(0.05, 0.05);
  const Vec2d exact = camera.getCentre();
  const Vec2d snapped = camera.getSnappedCentre();
  EXPECT_DOUBLE_EQ(exact.x, 300.3);
  EXPECT_DOUBLE_EQ(snapped.x, 300.25);
  EXPECT_NEAR(snapped.y * 4.0, std::round(snapped.y * 4.0), 1e-3);  // through float views
  EXPECT_LE(std::fabs(snapped.y - exact.y), 0.25 + 0.125);

  tq::gRenderHost.resolutionScale = 1;
  tq::gRenderHost.forcePixelSnap = true;
  controller.setTargetPosition(300.4, 300.4);
  controller.snapToTarget();
  EXPECT_TRUE(controller.isSnapPending());
  controller.update(0.05, 0.05);
  EXPECT_FALSE(controller.isSnapPending());
  EXPECT_DOUBLE_EQ(camera.getSnappedCentre().x, 300.5);
}

}  // namespace
