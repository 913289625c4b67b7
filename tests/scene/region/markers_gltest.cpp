// The region scene's UI layer on a small target: the world markers land on
// their pixels with their alpha, the hint row draws in the bottom-right
// corner, the block cursor draws alone, and the layer insists on the screen view.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/support/fake_assets.h"
#include "scene/support/editor_drawing_size.h"
#include "scene/support/scene_drawing.h"
#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/component/interactive.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

// A GUI that counts its draws.
class MarkersCountingGui : public gui::InGameGUI {
 public:
  void draw(RenderContext& context, sf::Transform transform) override {
    gui::InGameGUI::draw(context, transform);
    ++draws;
  }
  int draws = 0;
};

class RegionMarkersDrawing : public SceneDrawingTest {
 protected:
  void SetUp() override {
    setUpDrawing(kW, kH);
    if (HasFatalFailure()) return;
    gCore->camera->setCentre(300.0, 300.0);
    gCore->camera->setZoom(2.0f);
    gCore->renderer->mViewRect = {250, 350, 100, 100};
    gCore->renderer->mFogOfWarEnabled = false;

    scene = std::make_unique<RegionScene>(nullptr);
    auto counting = std::make_unique<MarkersCountingGui>();
    gui = counting.get();
    scene->mInGameGUI = std::move(counting);
    whitenMarkers(*scene, 256, 128, 4);
    Entity& p = makeEntity("player", {300.0, 300.0});
    {
      // A bare humanoid, without the body the controller builds.
      WithoutSystem bare(gCore->humanoidController);
      p.add(Humanoid());
    }
    player = p.id;
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
  }
  void TearDown() override {
    scene.reset();
    SceneDrawingTest::TearDown();
  }

  // One UI-layer frame; what the target holds afterwards.
  sf::Image frame(float dt, sf::Color background = sf::Color::Black) {
    {
      RenderContext context(&target, "ui layer");
      context.clear(background);
      scene->drawWorldMarkers(dt, context);
    }
    target.display();
    return target.getTexture().copyToImage();
  }
  static sf::Vector2u pixel(sf::Vector2<double> world) {
    const sf::Vector2i at = gCore->camera->worldToScreen(world);
    return {static_cast<unsigned>(at.x), static_cast<unsigned>(at.y)};
  }

  std::unique_ptr<RegionScene> scene;
  EntityID player;
  MarkersCountingGui* gui = nullptr;  // the scene's
};

TEST_F(RegionMarkersDrawing, IconsAndControllerMarkersLandWithTheirAlpha) {
  Entity& chest = makeEntity("chest", {305.0, 301.5});
  Interactive icon;
  icon.hasIcon = true;
  icon.sprite.setTexture(sheet);
  icon.sprite.setTextureRect({0, 0, 4, 4});
  chest.add(icon);
  const EntityID far = makeEntity("far", {297.0, 299.0}).id;

  gCore->controllerMode = true;
  scene->mInteractables = {{far, {297.0, 299.0}, 3.0}};
  const sf::Image image = frame(0.05f);

  // Scale 2: a 4-texel sprite covers 8 pixels from its position (16 pixels
  // a block at zoom 2).
  const sf::Vector2u at = pixel({305.0, 301.5});
  EXPECT_EQ(image.getPixel(at.x + 3, at.y + 3), sf::Color::White);
  EXPECT_EQ(image.getPixel(at.x + 12, at.y + 3), sf::Color::Black);
  // The other interactable's target marker at alpha 64.
  const sf::Vector2u other = pixel({297.0, 299.0});
  EXPECT_NEAR(image.getPixel(other.x + 3, other.y + 3).r, 64, 2);
}

// Lit pixels in the bottom-right corner, where the hint column stands.
int HintCornerPixels(const sf::Image& image) {
  int lit = 0;
  for (unsigned y = kH - 40; y < kH; ++y) {
    for (unsigned x = kW - 40; x < kW; ++x) lit += image.getPixel(x, y).r > 200;
  }
  return lit;
}

TEST_F(RegionMarkersDrawing, HintRowDrawsInTheCornerAndBlockCursorDrawsAtItsCell) {
  FakeGuiAssets assets;
  sf::Image white;
  white.create(8, 8, sf::Color::White);
  ASSERT_TRUE(assets.textures["png/gui/rmb"].loadFromImage(white));
  scene->mTargetCellSet = scene->mTargetInReach = scene->mTargetHasBlock = true;
  scene->mTargetCell = {302, 300};
  scene->mInteractHint = scene->mInteractActs = true;
  const sf::Image image = frame(0.05f);
  EXPECT_EQ(gui->draws, 1);
  // The "Interact" hint's right-button picture.
  EXPECT_GT(HintCornerPixels(image), 20);
  // The block cursor at alpha 128 over the cell's centre; the cursor kind
  // follows the target.
  const sf::Vector2u at = pixel({302.5, 300.5});
  EXPECT_NEAR(image.getPixel(at.x + 3, at.y + 3).r, 128, 2);
  EXPECT_EQ(gCore->cursorKind, CURSOR_BLOCK);

  // The inventory screen keeps the display but drops the hint row and markers.
  scene->mInGameGUI->mInventoryOpen = true;
  const sf::Image hidden = frame(0.05f);
  EXPECT_EQ(hidden.getPixel(at.x + 3, at.y + 3), sf::Color::Black);
  EXPECT_EQ(gui->draws, 2);
  EXPECT_EQ(HintCornerPixels(hidden), 0);
}

TEST_F(RegionMarkersDrawing, ConsoleLabelsStayWhereTheMouseWasWhenItOpened) {
  scene->mDebugMode = scene->mDebugTextEntry = true;
  scene->mConsoleText = "chest";
  scene->mConsoleMouse = {20, 60};
  // The black box behind the labels: its left and right columns on the row
  // above the labels' top (the box stands 2 pixels out).
  auto box = [](const sf::Image& image) {
    int left = -1;
    int right = -1;
    for (unsigned x = 0; x < kW; ++x) {
      if (image.getPixel(x, 59) != sf::Color::Black) continue;
      if (left < 0) left = static_cast<int>(x);
      right = static_cast<int>(x);
    }
    return std::make_pair(left, right);
  };
  gCore->mousePosition = {20, 60};
  const auto opened = box(frame(0.05f, sf::Color::Blue));
  ASSERT_GE(opened.first, 0);
  // The label stands 10 pixels right of the stored point (its box reaches a
  // little further left than its text).
  EXPECT_GT(opened.first, 20);
  EXPECT_LE(opened.first, 30 - 2);
  gCore->mousePosition = {150, 10};
  EXPECT_EQ(box(frame(0.05f, sf::Color::Blue)), opened);

  // Near the right edge the label hangs to the left of the point instead.
  scene->mConsoleMouse = {kW - 40, 60};
  const auto edge = box(frame(0.05f, sf::Color::Blue));
  EXPECT_LT(edge.first, static_cast<int>(kW) - 40);
  EXPECT_LE(edge.second, static_cast<int>(kW) - 40 + 10) << edge.first;
  EXPECT_EQ(edge.second - edge.first, opened.second - opened.first);
}

TEST_F(RegionMarkersDrawing, TheHudNeedsTheScreenView) {
  RenderContext context(&target, "camera view");
  context.pushView(ViewMode::Camera);
  TQ_EXPECT_FATAL(scene->drawHud(context), "Check failed: (context.getViewMode() == ViewMode::Screen): ");
  context.popView();
}

}  // namespace
}  // namespace tq::test
