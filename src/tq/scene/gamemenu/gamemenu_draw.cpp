// The game menu on screen: the dimmed world, the sky behind the statistics
// and map pages, the pages with their hint bars, the controller picture and
// the description panel.

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>

#include "tq/common/log.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/commonmenus/settingsmenus.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/gamemenu/gamemenu_internal.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using gui::HintButton;

const sf::Color kDimColour(0, 0, 0, 128);
const sf::Color kBackdropSkyColour(0, 50, 98, 255);
const sf::Color kGameOverShadow(0, 0, 0, 64);

// Each hint shows as a button with a controller and as a key without one.
struct Hint {
  const char* text;
  HintButton button;
  int action;
};

void DrawHints(RenderContext& context, std::initializer_list<Hint> hints) {
  gui::HintBar bar;
  for (const Hint& hint : hints) {
    bar.addButtonHint(hint.button, hint.text);
    bar.addKeyHint(hint.action, hint.text);
  }
  bar.draw(context);
}

void DrawCentred(RenderContext& context, gui::Menu& menu) {
  const sf::Vector2f view = context.getViewSize();
  menu.setPosition(static_cast<int>(view.x * 0.5f), static_cast<int>(view.y * 0.5f));
  menu.draw(context);
}

// The statistics page's one hint, by where it was opened from.
const char* StatisticsHint(QuestMenuSource source) {
  switch (source) {
    case QuestMenuSource::PauseMenu:
    case QuestMenuSource::MoonMachine: return "Back";
    case QuestMenuSource::GameOver:
    case QuestMenuSource::GameComplete: return "Quit To Menu";
  }
  return nullptr;
}

// The sky of the statistics and map pages: the region's sky in a deep blue
// and its background layers, moving a little with the pointer and animating
// at the backdrop's own step.
void DrawSkyBackdrop(RenderContext& context, double timeStep) {
  Renderer* renderer = gCore != nullptr ? gCore->renderer : nullptr;
  if (renderer == nullptr) return;
  const std::pair<unsigned, unsigned> window = gCore->getWindowSize();
  const sf::Vector2f view = context.getViewSize();
  const double width = window.first > 0 ? window.first : std::max(view.x, 1.0f);
  const double height = window.second > 0 ? window.second : std::max(view.y, 1.0f);
  const double mx = std::clamp(2.0 * gCore->mousePosition.first / width - 1.0, -1.0, 1.0);
  const double my = std::clamp(2.0 * gCore->mousePosition.second / height - 1.0, -1.0, 1.0);

  Camera camera;
  camera.setCentre(384.0 + 4.0 * mx, 1.5 * view.y - 4.0 * my);
  camera.setZoom(3.0f);
  const sf::Vector2<double> centre = camera.getCentre();
  const float zoom = camera.getZoom();
  const double horizon = gCore->world != nullptr ? gCore->world->horizon : 0.0;

  renderer->update(timeStep, context);
  context.flush();
  renderer->drawSky(context, centre, horizon, zoom, kBackdropSkyColour);
  for (int i = 0; i < renderer->backgroundLayerCount(); ++i) {
    renderer->drawBackgroundLayer(context, centre.x, centre.y, horizon, zoom, i, false);
  }
  context.flush();
}

}  // namespace

void GameMenu::draw(RenderContext& context, int layer) {
  if (layer == 0) {
    if (mCurrentMenu == mRespawnLocationMenu || mCurrentMenu == mGameOverMenu) return;
    context.pushView(sf::View(sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f)));
    sf::RectangleShape dim(sf::Vector2f(1.0f, 1.0f));
    dim.setFillColor(kDimColour);
    context.draw(dim, sf::RenderStates::Default);
    context.popView();
    return;
  }
  if (layer != 1) return;

  if (showsBackdropPage()) DrawSkyBackdrop(context, mBackdropTimeStep);
  TQ_CHECK(mCurrentMenu != nullptr);
  if (mCurrentMenu == nullptr) return;

  const sf::Vector2f view = context.getViewSize();
  Overworld* map = CoreWorldMap();
  gui::Menu& page = *mCurrentMenu;
  if (&page == mQuickTravelMenu) {
    if (map != nullptr) map->draw(context);
    DrawCentred(context, page);
  } else if (&page == mWorldMapMenu) {
    if (map != nullptr) {
      map->draw(context);
      if (mQuickTravelEnabled && map->mTooltipVisible) {
        DrawHints(context, {{"Quick Travel", HintButton::A, IA_MENU_CONFIRM}, {"Close Map", HintButton::B, IA_MENU}});
      } else {
        DrawHints(context, {{"Close Map", HintButton::B, IA_MENU}});
      }
    }
  } else if (&page == mControlsMenu) {
    drawControlsPage(context);
    DrawHints(context, {{"Okay", HintButton::A, IA_MENU_CONFIRM}});
  } else if (&page == mStatisticsMenu) {
    DrawCentred(context, page);
    if (const char* hint = StatisticsHint(mStatisticsSource)) DrawHints(context, {{hint, HintButton::B, IA_MENU}});
  } else if (&page == mRespawnLocationMenu) {
    DrawCentred(context, page);
    DrawHints(context, {{"Respawn", HintButton::A, IA_MENU_CONFIRM}});
  } else if (&page == mGameOverMenu) {
    gui::RichLabel title;
    title.mFont = 4;
    title.mMarkup = "Game Over";
    const float large = gui::GetLargeOverlayScale();
    title.mScale = large > 0.0f ? 3.0f * large : 0.01f;
    title.setShadowColour(kGameOverShadow);
    title.mClampToTarget = false;
    title.mWrapWidth = 0;
    gui::ContextCanvas canvas(context);
    title.draw(canvas, {view.x * 0.5f, view.y * 0.5f}, {0.5f, 0.5f}, 1.0f, sf::Transform::Identity);
    page.setAnchor(0.5f, 0.0f);
    DrawCentred(context, page);
    DrawHints(context, {{"View Statistics", HintButton::B, IA_MENU}});
  } else {
    DrawCentred(context, page);
  }

  if (mDescriptionVisible) {
    const float s = AtLeastOne(gui::GetOverlayScale());
    gui::ContextCanvas canvas(context);
    mDescriptionLabel.draw(canvas, {view.x * 0.5f, view.y - 2.0f * s}, {0.5f, 1.0f}, 1.0f, sf::Transform::Identity);
  }
}

void GameMenu::drawControlsPage(RenderContext& context) {
  const float overlay = AtLeastOne(gui::GetOverlayScale());
  const auto s = static_cast<float>(static_cast<int>(overlay));
  const sf::Vector2f view = context.getViewSize();
  mControlsPicture.setScale(s, s);
  mControlsPicture.setPosition(view.x * 0.5f, view.y * 0.5f);
  context.drawWithShader(mControlsPicture, sf::RenderStates::Default);
  const sf::FloatRect bounds = mControlsPicture.getGlobalBounds();

  gui::ContextCanvas canvas(context);
  for (const ControllerPictureLabel& label : kControllerPictureLabels) {
    gui::DrawRichText(canvas, 1, {bounds.left + label.x * s, bounds.top + label.y * s}, {label.originX, label.originY},
                      0.75f * overlay, label.text, sf::Color::Transparent, true, 24);
  }
}

}  // namespace tq
