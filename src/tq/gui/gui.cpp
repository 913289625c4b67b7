#include "tq/gui/gui.h"

#include <algorithm>

#include <SFML/Graphics/RenderWindow.hpp>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"

namespace tq::gui {

sf::Vector2i gMousePosition;
double gFrameRealSeconds = 0.0;

void GuiSettings::init() {
  TQ_LOG(INFO) << "Initialising gui settings";
  float value = kDefaultZoom;
  if (gCore != nullptr && gCore->settings != nullptr) {
    value = static_cast<float>(settings::Get(*gCore->settings, settings::kGuiZoom));
  }
  zoom = value < 1.0f ? 1.0f : value;
}

void GuiSettings::setZoom(float value) {
  TQ_LOG(INFO) << "Set gui zoom: " << value;
  zoom = value;
  if (gCore != nullptr && gCore->settings != nullptr) {
    gCore->settings->set(settings::kGuiZoom.name, static_cast<double>(value));
  }
}

float GuiSettings::getScale() const { return ComputeGuiScale(GetGuiWindowSize(), zoom); }

float ComputeGuiScale(sf::Vector2u windowSize, float zoom) {
  const float w = static_cast<float>(windowSize.x) / 1920.0f;
  const float h = static_cast<float>(windowSize.y) / 1080.0f;
  const float s = std::clamp(h < w ? h : w, 0.5f, 1.5f);
  return s * zoom;
}

float ComputeOverlayScale(unsigned windowHeight, float factor) {
  const float h = std::clamp(static_cast<float>(windowHeight) / 1080.0f, 0.5f, 2.0f);
  return std::max(h * factor, 1.0f);
}

float GetOverlayScale() { return ComputeOverlayScale(GetGuiWindowSize().y, 3.0f); }
float GetSmallOverlayScale() { return ComputeOverlayScale(GetGuiWindowSize().y, 1.5f); }
float GetLargeOverlayScale() { return ComputeOverlayScale(GetGuiWindowSize().y, 5.0f); }

sf::Vector2u GetGuiWindowSize() {
  if (gCore != nullptr && gCore->window != nullptr) {
    return gCore->window->getSize();
  }
  const WindowSettings& configured = gCore != nullptr ? gCore->windowSettings : WindowSettings{};
  return sf::Vector2u(static_cast<unsigned>(std::max(configured.width, 0)),
                      static_cast<unsigned>(std::max(configured.height, 0)));
}

int KeyForInputAction(int action) {
  if (gCore == nullptr || gCore->inputManager == nullptr) return kUnknownKey;
  return gCore->inputManager->keyForAction(action);
}

ScreenLayout::ScreenLayout(int width, int height, float scale)
    : screenWidth(width), screenHeight(height), scale(scale), areaWidth(width), areaHeight(height) {
  const int widest = scale <= 3.0f ? kMaxNarrowWidth : width;
  if (width > widest) {
    areaWidth = kMaxNarrowWidth;
    areaLeft = width / 2 - kMaxNarrowWidth / 2;
  }
}

sf::Vector2f ScreenLayout::getPosition(float x, float y, float width, float height, Anchor anchor, float pivotX,
                                       float pivotY) const {
  const float s = scale;
  const float left = static_cast<float>(areaLeft);
  const float top = static_cast<float>(areaTop);
  const float centreX = static_cast<float>(areaWidth / 2 + areaLeft);
  const float right = static_cast<float>(areaWidth + areaLeft);
  const float bottom = static_cast<float>(areaHeight + areaTop);
  sf::Vector2f p;
  switch (anchor) {
    case Anchor::TopCentre: p = {(x - 200) * s + centreX, y * s + top}; break;
    case Anchor::TopLeft: p = {x * s + left, y * s + top}; break;
    case Anchor::TopRight: p = {(x - 400) * s + right, y * s + top}; break;
    case Anchor::BottomCentre: p = {(x - 200) * s + centreX, (y - 300) * s + bottom}; break;
    case Anchor::BottomLeft: p = {x * s + left, (y - 300) * s + bottom}; break;
    case Anchor::BottomRight: p = {(x - 400) * s + right, (y - 300) * s + bottom}; break;
    default: break;
  }
  p.x -= pivotX * width * s;
  p.y -= pivotY * height * s;
  return p;
}

}  // namespace tq::gui
