#include "scene/support/whole_frame.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/component/mob.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {

void ChoosePresetAsApplyDoes(GraphicsPreset preset) {
  gCore->setGraphicsSettings(preset);
  gCore->windowRequests.clear();
  ASSERT_EQ(gCore->graphicsPreset, preset);
}

sf::Image DrawWholeFrame(Scene& scene, bool withUi) {
  gCore->renderSystem->mTime = 100.0;
  gCore->renderer->mTime = 100.0;
  CoreSystem& core = *gCore;
  sf::RenderWindow& window = *core.window;
  if (core.renderLayerTexture != nullptr) {
    {
      RenderContext main(core.renderLayerTexture, "Main");
      scene.draw(main, 0);
      main.flush();
      main.display();
    }
    RenderContext ui(window, "UI");
    ui.clear(sf::Color::Black);
    ui.drawRenderTextureToWindow(*core.renderLayerTexture);
    if (withUi) scene.draw(ui, 1);
    ui.flush();
  } else {
    EXPECT_TRUE(core.renderToFBO());
    {
      RenderContext main(core.renderLayerMainFBO, "Main");
      scene.draw(main, 0);
      main.flush();
      main.display();
    }
    {
      RenderContext ui(core.renderLayerUIFBO, "UI");
      ui.clear(sf::Color(0, 0, 0, 0));
      if (withUi) scene.draw(ui, 1);
      ui.flush();
      ui.display();
    }
    (void)window.setActive(true);
    RenderContext context(window, "window");
    context.clear(sf::Color::Black);
    core.presentFrame(context);
  }
  const sf::Vector2u size = window.getSize();
  sf::Texture grab;
  EXPECT_TRUE(grab.create(size.x, size.y));
  grab.update(window);
  window.display();
  return grab.copyToImage();
}

std::vector<unsigned> DarkFrameColumns(const sf::Image& image, double share) {
  // Rows where a neighbour is nearly black show nothing a line could darken.
  constexpr double kShown = 16.0;
  const sf::Vector2u size = image.getSize();
  auto luma = [&](unsigned x, unsigned y) {
    const sf::Color c = image.getPixel(x, y);
    return (c.r + c.g + c.b) / 3.0;
  };
  std::vector<unsigned> dark;
  for (unsigned x = 1; x + 1 < size.x; ++x) {
    unsigned shown = 0, darker = 0;
    for (unsigned y = 0; y < size.y; ++y) {
      const double beside = std::min(luma(x - 1, y), luma(x + 1, y));
      if (beside < kShown) continue;
      ++shown;
      darker += luma(x, y) < beside;
    }
    if (shown >= size.y / 4 && darker > share * shown) dark.push_back(x);
  }
  return dark;
}

EntityID EnterRegionAtRest(TestGame& game, int index, unsigned cosmeticSeed, float frameSeconds) {
  std::string whyNot;
  EXPECT_TRUE(game.enterRegion(index, {}, &whyNot)) << whyNot;
  if (!game.inRegion()) return InvalidID;
  CSrand(cosmeticSeed);
  for (int i = 0; i < 900 && game.scene().mInCutscene; ++i) game.frame(frameSeconds);
  EXPECT_FALSE(game.scene().mInCutscene);
  const EntityID player = game.scene().mEventState.mPlayerEntity;
  EXPECT_NE(player, InvalidID);
  if (player == InvalidID) return InvalidID;
  sf::Vector2<double> was = gCore->camera->getCentre();
  int still = 0;
  for (int i = 0; i < 3000 && still < 10; ++i) {
    game.frame(frameSeconds);
    const sf::Vector2<double> now = gCore->camera->getCentre();
    still = std::abs(now.x - was.x) + std::abs(now.y - was.y) < 1e-4 ? still + 1 : 0;
    was = now;
  }
  EXPECT_EQ(still, 10) << "the camera never came to rest";
  game.scene().mCameraHold = true;
  std::vector<EntityID> mobs;
  for (Mob& m : gCore->entitySystem->getComponentArray<Mob>()) {
    if (m.getEntity().id != player) mobs.push_back(m.getEntity().id);
  }
  for (const EntityID id : mobs) gCore->entitySystem->removeEntity(id, 0);
  game.frame(frameSeconds);
  return player;
}

}  // namespace tq::test
