#pragma once

// What the region scene's drawing tests share: a stone world under the
// content host's core, seen through its camera with mouse and keys, and a
// render target to draw into.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>
#include "physics/support/physics_world.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"

namespace tq::test {

class SceneDrawingTest : public PhysicsWorldTest {
 protected:
  // Call from SetUp, then check HasFatalFailure().
  void setUpDrawing(unsigned width, unsigned height, bool stoneForeground = true) {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    if (stoneForeground) blocks.fg("stone");
    installWorld();
    UseContentHost({width, height});
    gRenderHost.camera = gCore->camera;
    gCore->controllerMode = false;
    ASSERT_TRUE(target.create(width, height));
  }
  // Every marker sprite becomes a white square of the given size, so what
  // the scene draws shows as plain pixels.
  void whitenMarkers(RegionScene& scene, unsigned sheetWidth, unsigned sheetHeight, int squareSize) {
    sf::Image white;
    white.create(sheetWidth, sheetHeight, sf::Color::White);
    ASSERT_TRUE(sheet.loadFromImage(white));
    for (sf::Sprite& sprite : scene.mMarkerSprites) {
      sprite.setTexture(sheet);
      sprite.setTextureRect({0, 0, squareSize, squareSize});
      sprite.setOrigin(0.0f, 0.0f);
    }
  }
  void TearDown() override {
    gCore->controllerMode = false;
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  sf::RenderTexture target;
  sf::Texture sheet;
};

}  // namespace tq::test
