#include <SFML/Graphics/RenderStates.hpp>

#include <algorithm>

#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/commonmenus/settingsmenus.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/world/region.h"

namespace tq {

namespace {

const sf::Color kGroundColour(0, 36, 48, 255);
// The backdrop's moon picture.
constexpr int kBackdropMoon = 2;
// There is no world behind the menu: the backdrop's horizon sits this many
// blocks below the camera's resting centre, so that the moon shows in the
// upper part of the view at any window height.
constexpr double kBackdropHeight = 220.0;
// The backdrop's own time of day: full sky colour, faint stars and the moon
// high up, to the right of the title.
constexpr double kBackdropTimeOfDay = 0.75;

Renderer* BackdropRenderer() { return gCore != nullptr ? gCore->renderer : nullptr; }

}  // namespace

void MenuScene::buildBackdrop() {
  // The seed is drawn with or without a renderer, so that the C generator's
  // sequence does not depend on one.
  Region region;
  region.type = RegionType::ForestNew;
  region.seed = static_cast<std::uint32_t>(CRand() % 2147483647 + 1);
  Renderer* renderer = BackdropRenderer();
  if (renderer == nullptr) return;
  renderer->clearBackground();
  renderer->setUpBackground(region, true);
  renderer->setMoon(kBackdropMoon);
}

void MenuScene::draw(RenderContext& context, int layer) {
  if (mSkipMenus || mDone) return;
  const float scaleRef = std::max(gCore != nullptr && gCore->guiSettings != nullptr
                                      ? gCore->guiSettings->getScale() - 1.5f
                                      : -1.5f,
                                  2.0f);

  if (layer == 0) {
    context.clear(kGroundColour);
    drawBackdrop(context);
    if (mMode == Mode::Menus && mCurrentMenu != nullptr && mCurrentMenu == mMainMenu) drawTitle(context);
  }

  switch (mMode) {
    case Mode::CharacterSelect: mCharacterSelect.draw(context, layer); break;
    case Mode::Credits: mCredits.draw(context, layer); break;
    case Mode::Menus:
      if (layer == 1 && mCurrentMenu != nullptr) {
        if (mCurrentMenu == mControllerPage) {
          drawControllerPage(context);
        } else {
          mCurrentMenu->draw(context);
        }
        if (mCurrentMenu == mDebugMusicMenu) drawDebugMusicPage(context);
      }
      break;
  }

  if (layer != 1) return;
  drawHints(context);
  if (mDescriptionVisible) {
    const sf::Vector2f view = context.getViewSize();
    gui::ContextCanvas canvas(context);
    mDescriptionLabel.draw(canvas, {view.x * 0.5f, view.y - 2.0f * scaleRef}, {0.5f, 1.0f}, 1.0f,
                           sf::Transform::Identity);
  }
}

void MenuScene::drawBackdrop(RenderContext& context) {
  Renderer* renderer = BackdropRenderer();
  if (renderer == nullptr) return;
  renderer->update(mFrameSeconds, context);

  context.pushView(ViewMode::Screen);
  const sf::Vector2f view = context.getViewSize();
  Camera camera;
  camera.setCentre(384.0 + 4.0 * mParallax.x, 1.5 * view.y - 4.0 * mParallax.y);
  camera.setZoom(3.0f);
  const sf::Vector2<double> centre = camera.getCentre();
  const float zoom = camera.getZoom();
  const double horizon = 1.5 * view.y - kBackdropHeight;
  renderer->mTimeOffset = 0.0;
  // The renderer keeps the last region's time of day for the next one.
  const double regionTimeOfDay = renderer->mTimeOfDay;
  renderer->mTimeOfDay = kBackdropTimeOfDay;
  renderer->updateMoonPosition(zoom, horizon, centre);

  const int quality = gCore->graphicsSettings.backgroundQuality;
  renderer->drawSky(context, centre, horizon, zoom, sf::Color::Transparent);
  if (quality > 0) {
    renderer->drawStarsLayer(context, centre, horizon, zoom);
    renderer->drawMoon(context, centre, horizon, zoom, false);
    renderer->drawMenuClouds(context, centre, horizon, zoom);
  }
  if (quality > 1) {
    renderer->drawAsteroids(context, centre, horizon, zoom, false);
    renderer->drawPanLayer(context, centre, horizon, zoom);
    renderer->drawWeatherLayer(context, centre, horizon, zoom);
  }
  renderer->mTimeOfDay = regionTimeOfDay;
  context.popView();
}

void MenuScene::drawTitle(RenderContext& context) {
  if (mTitleSprite.getTexture() == nullptr) return;
  context.pushView(ViewMode::Screen);
  const sf::Vector2f view = context.getViewSize();
  // Small windows have no room for the title above the menu.
  if (view.x >= 800.0f && view.y >= 600.0f) {
    const float scale = view.y * 1.5f / 1080.0f;
    mTitleSprite.setScale(scale, scale);
    mTitleSprite.setPosition(view.x * 0.5f, 100.0f * view.y / 1080.0f + 100.0f);
    context.drawWithShader(mTitleSprite, sf::RenderStates(sf::BlendAdd));
  }
  context.popView();
}

void MenuScene::fillHints(gui::HintBar& bar) const {
  using gui::HintButton;
  switch (mMode) {
    case Mode::CharacterSelect:
      if (mCharacterSelect.mChoosing) return;
      bar.addButtonHint(HintButton::A, "Start Game");
      bar.addButtonHint(HintButton::Y, "Inventory");
      bar.addButtonHint(HintButton::B, "Back");
      bar.addKeyHint(IA_MENU_CONFIRM, "Start Game");
      bar.addKeyHint(IA_INVENTORY, "Inventory");
      bar.addKeyHint(IA_MENU, "Back");
      return;
    case Mode::Credits:
      bar.addButtonHint(HintButton::B, "Back");
      bar.addKeyHint(IA_MENU, "Back");
      return;
    case Mode::Menus: break;
  }

  const gui::Menu* menu = mCurrentMenu;
  if (menu == nullptr) return;
  if (menu == mControllerPage) {
    bar.addButtonHint(HintButton::A, "Okay");
    bar.addKeyHint(IA_MENU_CONFIRM, "Okay");
    return;
  }
  bar.addButtonHint(HintButton::A, menu == mGraveyardMenu ? "Copy Seed" : "Confirm");
  const bool quits = menu == mMainMenu || menu == mKeyboardMenu;
  bar.addButtonHint(HintButton::B, quits ? "Quit" : "Back");
  if (menu == mKeyboardMenu) {
    bar.addButtonHint(HintButton::X, "Clear");
    bar.addKeyHint(IA_MENU_DELETE, "Clear");
  } else if (isSaveList(menu)) {
    bar.addButtonHint(HintButton::X, "Delete Save");
    bar.addKeyHint(IA_MENU_DELETE, "Delete Save");
  }
}

void MenuScene::drawHints(RenderContext& context) {
  gui::HintBar bar;
  fillHints(bar);
  bar.draw(context);
}

void MenuScene::drawControllerPage(RenderContext& context) {
  const float s = gui::GetOverlayScale();
  const float textScale = s * 0.75f;
  const sf::Vector2f view = context.getViewSize();

  mControllerSprite.setScale(s, s);
  mControllerSprite.setPosition(view.x * 0.5f, view.y * 0.5f);
  context.drawWithShader(mControllerSprite, sf::RenderStates::Default);
  const sf::FloatRect bounds = mControllerSprite.getGlobalBounds();
  const float left = bounds.left;
  const float top = bounds.top;

  gui::ContextCanvas canvas(context);
  for (const ControllerPictureLabel& label : kControllerPictureLabels) {
    gui::DrawRichText(canvas, 0, {left + label.x * s, top + label.y * s}, {label.originX, label.originY}, textScale,
                      label.text, sf::Color::Transparent, false, 24);
  }
}

}  // namespace tq
