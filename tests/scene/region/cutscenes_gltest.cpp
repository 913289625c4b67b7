// The cutscenes on a small target: the letterbox bars by the target's
// height, the iris around the player or the door it closes on, and the
// hint row of a text cutscene.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <memory>
#include <string>
#include <vector>

#include "gui/support/fake_assets.h"
#include "scene/support/scene_drawing.h"
#include "renderer/support/gltest.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

constexpr unsigned kFrameWidth = 200;
constexpr unsigned kFrameHeight = 160;

class CutsceneDrawing : public SceneDrawingTest {
 protected:
  void SetUp() override {
    setUpDrawing(kFrameWidth, kFrameHeight, false);
    if (HasFatalFailure()) return;
    // The core owns and deletes its programs.
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    gCore->defaultUntexturedShader = untextured;
    gCore->camera->setCentre(300.0, 300.0);
    gCore->camera->setZoom(2.0f);
    gCore->renderTextureManager->createRenderTextures(kFrameWidth, kFrameHeight);

    scene = std::make_unique<RegionScene>(nullptr);
    scene->mGameMenu->build();
  }
  void TearDown() override {
    scene.reset();
    SceneDrawingTest::TearDown();
  }

  // The main layer of a white world with the cutscene drawn over it.
  sf::Image mainLayer(sf::RenderTexture& on) {
    {
      RenderContext context(&on, "main layer");
      context.clear(sf::Color::White);
      scene->drawCutscene(context, 0);
    }
    on.display();
    return on.getTexture().copyToImage();
  }
  static sf::Vector2u pixel(sf::Vector2<double> world) {
    const sf::Vector2i at = gCore->camera->worldToScreen(world);
    return {static_cast<unsigned>(at.x), static_cast<unsigned>(at.y)};
  }

  std::unique_ptr<RegionScene> scene;
};

TEST_F(CutsceneDrawing, TheLetterboxBarsAreAnEighthOfTheHeightWithinFiftyAndAHundredPixels) {
  struct Case {
    unsigned h;
    unsigned bar;
  };
  for (const Case& c : {Case{300, 50}, Case{600, 75}, Case{1000, 100}}) {
    SCOPED_TRACE(c.h);
    sf::RenderTexture tall;
    ASSERT_TRUE(tall.create(64, c.h));
    {
      RenderContext context(&tall, "measure");
      context.clear(sf::Color::White);
      EXPECT_EQ(DrawLetterbox(context, true), static_cast<float>(c.bar));
    }
    tall.display();
    EXPECT_EQ(tall.getTexture().copyToImage().getPixel(32, 0), sf::Color::White) << "measuring draws nothing";

    scene->startCutscene(CK_TALK);  // a letterboxed one
    const sf::Image image = mainLayer(tall);
    for (unsigned x : {0u, 63u}) {
      EXPECT_EQ(image.getPixel(x, 0), sf::Color::Black);
      EXPECT_EQ(image.getPixel(x, c.bar - 1), sf::Color::Black);
      EXPECT_EQ(image.getPixel(x, c.bar), sf::Color::White);
      EXPECT_EQ(image.getPixel(x, c.h - c.bar - 1), sf::Color::White);
      EXPECT_EQ(image.getPixel(x, c.h - c.bar), sf::Color::Black);
      EXPECT_EQ(image.getPixel(x, c.h - 1), sf::Color::Black);
    }
  }
  // The bars stay while the game menu is open; the iris kinds have none.
  scene->mGameMenu->setCurrentMenu(scene->mGameMenu->mMainMenu);
  EXPECT_EQ(mainLayer(target).getPixel(kFrameWidth / 2, 0), sf::Color::Black);
  scene->mGameMenu->setCurrentMenu(nullptr);
  scene->startCutscene(CK_DEATH);
  EXPECT_EQ(mainLayer(target).getPixel(kFrameWidth / 2, 0), sf::Color::White);
}

TEST_F(CutsceneDrawing, TheIrisOpensAroundThePlayerOrClosesOnItsTarget) {
  Entity& body = gCore->entitySystem->createEntity();
  body.position = {303.0, 298.0};
  scene->mEventState.mPlayerEntity = body.id;
  scene->mEventState.mAlive = true;

  scene->startCutscene(CK_IRIS_IN);
  scene->mCutscene.irisRadius = 10.0f;
  sf::Image image = mainLayer(target);
  const sf::Vector2u eye = pixel({303.0, 300.5});  // the player's position + (0, 2.5)
  EXPECT_EQ(image.getPixel(eye.x, eye.y), sf::Color::White);
  EXPECT_EQ(image.getPixel(eye.x + 14, eye.y), sf::Color::Black);
  EXPECT_EQ(image.getPixel(0, 0), sf::Color::Black);

  // Closing towards a door: around the cutscene's own centre.
  scene->startCutscene(CK_IRIS_OUT);
  scene->mCutscene.irisCentre = {296.0, 302.0};
  scene->mCutscene.irisRadius = 10.0f;
  image = mainLayer(target);
  const sf::Vector2u door = pixel({296.0, 302.0});
  EXPECT_EQ(image.getPixel(door.x, door.y), sf::Color::White);
  EXPECT_EQ(image.getPixel(eye.x, eye.y), sf::Color::Black);

  // A suspended renderer draws no iris; the core's screen texture mode
  // blacks the whole layer.
  gCore->renderer->mRenderingDisabled = true;
  EXPECT_EQ(mainLayer(target).getPixel(0, 0), sf::Color::White);
  gCore->renderer->mRenderingDisabled = false;
  sf::RenderTexture screen;
  gCore->renderLayerTexture = &screen;
  image = mainLayer(target);
  gCore->renderLayerTexture = nullptr;
  EXPECT_EQ(image.getPixel(door.x, door.y), sf::Color::Black);
}

TEST_F(CutsceneDrawing, TextCutscenesOfferNextOnceTheirPromptDelayRanOut) {
  using Hints = std::vector<std::string>;
  auto hints = [&] {
    gui::HintBar bar;
    scene->buildCutsceneHints(bar);
    return bar.mHints;
  };
  gCore->inputManager->mActionKeys[IA_MENU_CONFIRM] = sf::Keyboard::Return;
  scene->startCutscene(CK_INTRO);
  EXPECT_EQ(hints(), Hints{});
  scene->mCutscene.promptDelay = 0.0f;
  EXPECT_EQ(hints(), Hints{"Next ^4@<3Enter@>^0"});
  gCore->controllerMode = true;
  EXPECT_EQ(hints(), Hints{"Okay @(png/gui/button_a)"});

  // The button's picture in the bottom-right corner; nothing over the menu.
  FakeGuiAssets assets;
  sf::Image white;
  white.create(8, 8, sf::Color::White);
  ASSERT_TRUE(assets.textures["png/gui/button_a"].loadFromImage(white));
  auto corner = [&] {
    {
      RenderContext context(&target, "ui layer");
      context.clear(sf::Color::Black);
      scene->drawCutsceneHints(context);
    }
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    int lit = 0;
    for (unsigned y = kFrameHeight - 40; y < kFrameHeight; ++y) {
      for (unsigned x = kFrameWidth - 40; x < kFrameWidth; ++x) lit += image.getPixel(x, y).r > 200;
    }
    return lit;
  };
  EXPECT_GT(corner(), 20);
  scene->mGameMenu->setCurrentMenu(scene->mGameMenu->mMainMenu);
  EXPECT_EQ(corner(), 0);
  scene->mGameMenu->setCurrentMenu(nullptr);

  scene->startCutscene(CK_TALK);
  scene->mCutscene.promptDelay = 0.0f;
  EXPECT_EQ(hints(), Hints{});
}

}  // namespace
}  // namespace tq::test
