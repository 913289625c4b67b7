// The region scene's camera decisions: the set-up by region type, the mouse
// look-ahead, the vertical peek bands, what the camera follows, the hold and
// hit-freeze, the screen test and the editor's air-cell search.
#include <gtest/gtest.h>

#include <memory>

#include "physics/support/physics_world.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/view/regioncamera.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

class RegionCameraTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    world->horizon = 400.0;
    region.type = RegionType::SubRuins;
    world->region = &region;
    gRenderHost.windowSize = {800, 600};
    gCore->mousePosition = {400, 300};
    gCore->controllerMode = false;
    gCore->windowFocused = true;

    scene = std::make_unique<RegionScene>(nullptr);
    scene->mCameraBounds = world->bounds;
    player = makeEntityAt({384.0, 300.0});
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
    scene->initCamera();
  }
  void TearDown() override {
    scene.reset();
    world->region = nullptr;
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  EntityID makeEntityAt(sf::Vector2<double> at) {
    Entity& e = gCore->entitySystem->createEntity();
    e.position = at;
    return e.id;
  }

  CameraController& controller() { return scene->mCameraController; }

  Region region;
  std::unique_ptr<RegionScene> scene;
  EntityID player;
};

TEST_F(RegionCameraTest, SurfaceRegionsLookFurtherUp) {
  // Bias 0.5 on the surface, 0.25 underground; both below their limits.
  struct Case {
    RegionType type;
    double bias;
  };
  for (const Case& c : {Case{RegionType::ForestNew, 0.5}, Case{RegionType::Town, 0.5},
                        Case{RegionType::ConnectorSurface, 0.5}, Case{RegionType::SubRuins, 0.25},
                        Case{RegionType::SubHive, 0.25}}) {
    region.type = c.type;
    scene->initCamera();
    EXPECT_DOUBLE_EQ(controller().getLookOffset().y, c.bias * controller().getLookUpFactor())
        << static_cast<int>(c.type);
    EXPECT_EQ(controller().getTargetKind(), 2);
    EXPECT_EQ(controller().getTargetEntity(), player);
  }
}

TEST_F(RegionCameraTest, InitialisingWithoutPlayerTargetsNothingAndClearsThePeek) {
  scene->mPeekActive = true;
  scene->mPeekValue = 1.0;
  scene->mPeekDirection = -1.0;
  scene->mEventState.mPlayerEntity = InvalidID;
  scene->initCamera();
  EXPECT_EQ(controller().getTargetKind(), 0);
  EXPECT_FALSE(scene->mPeekActive);
  EXPECT_EQ(scene->mPeekValue, 0.0);
  EXPECT_EQ(scene->mPeekDirection, 0.0);

  scene->mEditorOn = true;
  scene->mFreeCamera = {300.0, 320.0};
  scene->initCamera();
  EXPECT_EQ(controller().getTargetKind(), 1);
}

TEST_F(RegionCameraTest, MouseLookAheadUsesEdgeFractionsByWindowSize) {
  // Horizontal edge 0.1 + 0.4 s up to 800 pixels wide, 0.2 + 0.3 s beyond;
  // vertical 0.12 + 0.38 s up to 800 tall, 0.25 + 0.25 s beyond.
  struct Case {
    unsigned w, h;
    int mx, my;
    double strength;
    double x, y;
  };
  const Case cases[] = {
      {800, 600, 60, 300, 0.0, 0.075 / 0.1 - 1.0, 0.0},
      {801, 600, 60, 300, 0.0, (60.0 / 801) / 0.2 - 1.0, 0.0},
      {800, 600, 400, 300, 0.0, 0.0, 0.0},
      {800, 600, 760, 300, 0.0, 1.0 - 0.05 / 0.1, 0.0},
      {800, 600, 700, 300, 0.8, 1.0 - 0.125 / 0.42, 0.0},
      {800, 600, 400, 60, 0.0, 0.0, 1.0 - 0.1 / 0.12},
      {800, 801, 400, 100, 0.0, 0.0, 1.0 - (100.0 / 801) / 0.25},
      {800, 600, 400, 100, 0.0, 0.0, 0.0},
      {800, 600, 400, 570, 0.0, 0.0, 0.05 / 0.12 - 1.0},
  };
  for (const Case& c : cases) {
    gRenderHost.windowSize = {c.w, c.h};
    gCore->mousePosition = {c.mx, c.my};
    scene->mLookAheadStrength = c.strength;
    scene->updateCamera(1.0f / 60.0f);
    EXPECT_NEAR(controller().getFocusTarget().x, c.x, 1e-9) << c.w << " " << c.mx << " " << c.strength;
    EXPECT_NEAR(controller().getFocusTarget().y, c.y, 1e-9) << c.h << " " << c.my;
  }
}

TEST_F(RegionCameraTest, MousePeeksInBandsAtTheTopAndBottom) {
  // Band 20 pixels up to 800 wide, 40 beyond; 10 pixels of slack outside the
  // window; all comparisons strict.
  struct Case {
    unsigned w;
    int my;
    bool overGui;
    double direction;  // 0: no peek
  };
  const Case cases[] = {
      {800, -5, false, 1.0},  {800, -10, false, 0.0}, {800, 0, false, 1.0},   {800, 19, false, 1.0},
      {800, 20, false, 0.0},  {801, 39, false, 1.0},  {801, 40, false, 0.0},  {800, 300, false, 0.0},
      {800, 581, false, -1.0}, {800, 580, false, 0.0}, {800, 609, false, -1.0}, {800, 611, false, 0.0},
      {801, 561, false, -1.0}, {800, 5, true, 0.0},    {800, 590, true, -1.0},
  };
  scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  for (const Case& c : cases) {
    gRenderHost.windowSize = {c.w, 600};
    gCore->mousePosition = {400, c.my};
    scene->mInGameGUI->mHotbarHovered = c.overGui;
    const bool peeked = scene->updateCamera(1.0f / 60.0f);
    EXPECT_EQ(peeked, c.direction != 0.0) << c.w << " " << c.my;
    EXPECT_EQ(scene->mPeekActive, c.direction != 0.0) << c.w << " " << c.my;
    if (c.direction != 0.0) {
      EXPECT_EQ(scene->mPeekDirection, c.direction) << c.my;
    }
    EXPECT_EQ(controller().getLookInput(), static_cast<int>(c.direction)) << c.w << " " << c.my;
  }
}

TEST_F(RegionCameraTest, PadAndCutscenePeeksAreHandedOnInactive) {
  scene->mPeekValue = -1.0;
  gCore->controllerMode = true;
  EXPECT_FALSE(scene->updateCamera(1.0f / 60.0f));
  EXPECT_FALSE(scene->mPeekActive);
  EXPECT_EQ(controller().getLookInput(), -1);

  gCore->controllerMode = false;
  scene->mInCutscene = true;
  scene->mPeekValue = 1.0;
  gCore->mousePosition = {400, 5};
  EXPECT_FALSE(scene->updateCamera(1.0f / 60.0f));
  EXPECT_EQ(controller().getLookInput(), 1);

  // The editor clears the peek whatever asks for it.
  scene->mInCutscene = false;
  scene->mEditorOn = true;
  EXPECT_FALSE(scene->updateCamera(1.0f / 60.0f));
  EXPECT_EQ(controller().getLookInput(), 0);
}

TEST_F(RegionCameraTest, CameraFollowsTheTalkerThenThePlayerThenTheRemains) {
  const EntityID talker = makeEntityAt({420.0, 310.0});
  scene->mInCutscene = true;
  scene->mCutsceneKind = 7;
  scene->mCutscene.talker = talker;
  scene->updateCamera(1.0f / 60.0f);
  EXPECT_EQ(controller().getTargetEntity(), talker);

  scene->mInCutscene = false;
  scene->updateCamera(1.0f / 60.0f);
  EXPECT_EQ(controller().getTargetKind(), 2);
  EXPECT_EQ(controller().getTargetEntity(), player);

  // Another cutscene keeps the player.
  scene->mInCutscene = true;
  scene->mCutsceneKind = 2;
  scene->updateCamera(1.0f / 60.0f);
  EXPECT_EQ(controller().getTargetEntity(), player);
  scene->mInCutscene = false;

  const EntityID remains = makeEntityAt({390.0, 290.0});
  scene->mPlayerRemains = remains;
  scene->mEventState.mAlive = false;
  scene->updateCamera(1.0f / 60.0f);
  EXPECT_EQ(controller().getTargetEntity(), player);  // the body is still there
  scene->mEventState.mPlayerEntity = InvalidID;
  scene->updateCamera(1.0f / 60.0f);
  EXPECT_EQ(controller().getTargetEntity(), remains);

  scene->mPlayerRemains = InvalidID;
  scene->updateCamera(1.0f / 60.0f);
  EXPECT_EQ(controller().getTargetKind(), 0);
}

TEST_F(RegionCameraTest, HoldAndHitFreezeLeaveTheCameraAlone) {
  scene->updateCamera(0.5f);
  const sf::Vector2<double> before = gCore->camera->getCentre();
  gCore->entitySystem->getEntity(player).position = {300.0, 280.0};
  const EntityID talker = makeEntityAt({420.0, 310.0});
  scene->mInCutscene = true;
  scene->mCutsceneKind = 7;
  scene->mCutscene.talker = talker;

  scene->mCameraHold = true;
  scene->updateCamera(0.5f);
  EXPECT_EQ(controller().getTargetEntity(), player);
  EXPECT_EQ(gCore->camera->getCentre(), before);

  scene->mCameraHold = false;
  scene->mHitFreeze = true;
  scene->updateCamera(0.5f);
  EXPECT_EQ(controller().getTargetEntity(), player);
  EXPECT_EQ(gCore->camera->getCentre(), before);

  scene->mHitFreeze = false;
  scene->updateCamera(0.5f);
  EXPECT_EQ(controller().getTargetEntity(), talker);
  EXPECT_NE(gCore->camera->getCentre(), before);
}

TEST_F(RegionCameraTest, AnArrivalNearTheRegionsEdgeStopsTheCameraAtTheLimit) {
  // A region 256 blocks wide from x = 256 and a door 11 blocks before its
  // right edge, seen in a 1024 x 720 window at pixel scale 4 (32 x 22.5
  // blocks): the camera stops where the limit meets the window's right edge,
  // which puts the player right of the middle, never at the window's edge.
  gRenderHost.windowSize = {1024, 720};
  gCore->mousePosition = {10, 360};  // the pointer at the far left looks no further
  gCore->camera->setZoom(4.f);
  struct Case {
    RegionType type;
    double limitRight;  // surface regions keep the world's bounds, others 2 blocks more
  };
  for (const Case& c : {Case{RegionType::ForestNew, 512.0}, Case{RegionType::SubRuins, 514.0}}) {
    region.type = c.type;
    scene->mCameraBounds = RegionCameraLimits(world->bounds, static_cast<int>(c.type));
    gCore->entitySystem->getEntity(player).position = {256.0 + 245.0, 300.0};
    scene->initCamera();
    for (int frame = 0; frame < 120; ++frame) scene->updateCamera(1.0f / 60.0f);

    const double centre = c.limitRight - 16.0;
    EXPECT_DOUBLE_EQ(gCore->camera->getCentre().x, centre) << static_cast<int>(c.type);
    const int column = gCore->camera->worldToScreen({256.0 + 245.0, 300.0}).x;
    EXPECT_NEAR(column, 512 + (256.0 + 245.0 - centre) * 32.0, 1.0) << static_cast<int>(c.type);
    EXPECT_LT(column, 1024 - 3 * 32) << static_cast<int>(c.type);
  }
}

TEST_F(RegionCameraTest, OnScreenIsTheVisibleCameraArea) {
  gCore->camera->setZoom(2.f);
  gCore->camera->setCentre(384.0, 300.0);
  // 800 x 600 pixels at zoom 2: 50 x 37.5 blocks.
  EXPECT_TRUE(scene->isOnScreen({384.0, 300.0}));
  EXPECT_TRUE(scene->isOnScreen({384.0 - 24.0, 300.0 + 18.0}));
  EXPECT_FALSE(scene->isOnScreen({384.0 + 26.0, 300.0}));
  EXPECT_FALSE(scene->isOnScreen({384.0, 300.0 - 20.0}));
}

TEST_F(RegionCameraTest, NearestAirCellSkipsSolidCellsAndTheOuterRing) {
  const std::uint16_t stone = blocks.id("stone");
  for (int x = 300; x <= 340; ++x)
    for (int y = 300; y <= 340; ++y) setCell(x, y, stone);
  setCell(324, 320, 0);

  sf::Vector2<double> at{320.5, 320.5};
  EXPECT_TRUE(FindNearbyAirCell(at));
  EXPECT_EQ(at, sf::Vector2<double>(324.0, 320.0));

  // From the outer ring: the first ring that reaches the inner chunk.
  at = {330.0, 250.0};
  EXPECT_TRUE(FindNearbyAirCell(at));
  EXPECT_EQ(at, sf::Vector2<double>(330.0, 256.0));

  // Air at the position itself is the answer.
  at = {350.7, 290.2};
  EXPECT_TRUE(FindNearbyAirCell(at));
  EXPECT_EQ(at, sf::Vector2<double>(350.0, 290.0));

  // Nothing but the outer ring within reach: the position stays.
  at = {100.0, 100.0};
  EXPECT_FALSE(FindNearbyAirCell(at));
  EXPECT_EQ(at, sf::Vector2<double>(100.0, 100.0));
}

}  // namespace
}  // namespace tq::test
