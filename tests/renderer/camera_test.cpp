#include <gtest/gtest.h>

#include <SFML/Graphics/View.hpp>

#include "tq/renderer/camera.h"
#include "tq/renderer/cameracontroller.h"
#include "tq/renderer/renderhost.h"

namespace {

class CameraTest : public testing::Test {
 protected:
  void SetUp() override { tq::gRenderHost.windowSize = {800, 600}; }
  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }
  tq::Camera camera;
};

TEST_F(CameraTest, CentreGivesViewCentreAndOriginChunk) {
  camera.setCentre(300.25, 600.5);
  EXPECT_EQ(camera.getViewCentre(), sf::Vector2f(44.25f, 88.5f));
  EXPECT_EQ(camera.getSnappedViewCentre(), sf::Vector2f(44.25f, 88.5f));
  EXPECT_EQ(camera.getOriginChunk(), sf::Vector2u(1, 2));
  camera.setSnappedCentre(511.0, 256.0);
  EXPECT_EQ(camera.getViewCentre(), sf::Vector2f(44.25f, 88.5f));
  EXPECT_EQ(camera.getSnappedViewCentre(), sf::Vector2f(255.f, 0.f));
  EXPECT_EQ(camera.getOriginChunk(), sf::Vector2u(1, 1));
}

TEST_F(CameraTest, WorldToViewMirrorsAboutTheSnappedCentre) {
  camera.setCentre(300.25, 400.5);
  // The snapped centre lands on the snapped view centre, lowered by 0.125.
  const sf::Vector2f v = camera.worldToView(camera.getSnappedCentre());
  EXPECT_FLOAT_EQ(v.x, camera.getSnappedViewCentre().x);
  EXPECT_FLOAT_EQ(v.y, camera.getSnappedViewCentre().y - 0.125f);
  // Higher in the world is lower in render coordinates; other chunks are
  // relative to the centre's chunk.
  const sf::Vector2f up = camera.worldToView({300.25, 410.5});
  EXPECT_FLOAT_EQ(up.y, v.y - 10.f);
  EXPECT_FLOAT_EQ(camera.worldToView({200.0, 400.5}).x, -56.f);
  // View to world adds the origin and stays inside the world.
  EXPECT_EQ(camera.viewToWorld({10.f, 20.f}), sf::Vector2<double>(266.0, 276.0));
  EXPECT_EQ(camera.viewToWorld({-400.f, 600.f}), sf::Vector2<double>(0.0, 767.0));
}

TEST_F(CameraTest, ViewsAndScreenConversions) {
  camera.setZoom(2.f);
  camera.setCentre(300.0, 300.0);
  const sf::View view = camera.getCameraView(800.f, 600.f);
  EXPECT_EQ(view.getSize(), sf::Vector2f(50.f, 37.5f));
  EXPECT_EQ(view.getCenter(), camera.getSnappedViewCentre());
  const sf::View world = camera.getWorldView(800.f, 600.f);
  EXPECT_EQ(world.getSize(), sf::Vector2f(50.f, -37.5f));
  EXPECT_EQ(world.getCenter(), sf::Vector2f(300.f, 300.f));

  // The mirror puts world y 299.875 on the middle row; a block is 16 pixels
  // at zoom 2 and pixels are truncated.
  EXPECT_EQ(camera.worldToScreen({300.0, 299.875}), sf::Vector2i(400, 300));
  EXPECT_EQ(camera.worldToScreen({310.03, 299.875}), sf::Vector2i(560, 300));
  EXPECT_EQ(camera.worldToScreen({300.0, 289.875}), sf::Vector2i(400, 460));
  EXPECT_EQ(camera.worldToScreen({300.0, 300.125}), sf::Vector2i(400, 296));
  // A target of half the window whose pixels are two window pixels.
  EXPECT_EQ(camera.worldToScreen({310.03, 299.875}, sf::Vector2u(400, 300), 2), sf::Vector2i(280, 150));
  // The window centre maps back to the render centre plus the origin.
  const sf::Vector2<double> back = camera.screenToWorld({400, 300});
  EXPECT_DOUBLE_EQ(back.x, 300.0);
  EXPECT_DOUBLE_EQ(back.y, 300.0);
  EXPECT_DOUBLE_EQ(camera.screenToWorld({560, 300}).x, 310.0);
}

TEST(CameraTrackMode, TextForms) {
  EXPECT_EQ(tq::StringToCameraTrackMode("CTM_DYNAMIC"), tq::CTM_DYNAMIC);
  EXPECT_EQ(tq::StringToCameraTrackMode("CTM_LOCKED"), tq::CTM_LOCKED);
  EXPECT_EQ(tq::StringToCameraTrackMode("ctm_dynamic"), tq::CTM_UNKNOWN);
  EXPECT_STREQ(tq::CameraTrackModeToString(1), "CTM_DYNAMIC");
  EXPECT_STREQ(tq::CameraTrackModeToString(2), "CTM_LOCKED");
  EXPECT_STREQ(tq::CameraTrackModeToString(7), "CTM_UNKNOWN");
}

}  // namespace
