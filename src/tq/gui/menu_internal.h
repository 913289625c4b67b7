#pragma once
// What the menu's source files share: the item kinds as plain ints (the
// items store them so), the input codes and sounds the menu uses, and small
// readers of the core's input state.

#include <SFML/System/Vector2.hpp>
#include <algorithm>
#include <cmath>

#include "tq/gui/gui.h"
#include "tq/gui/menu.h"
#include "tq/system/core/core.h"

namespace tq::gui::menudetail {

constexpr int kSpacer = static_cast<int>(Menu::ItemKind::Spacer);
constexpr int kText = static_cast<int>(Menu::ItemKind::Text);
constexpr int kTitle = static_cast<int>(Menu::ItemKind::Title);
constexpr int kButton = static_cast<int>(Menu::ItemKind::Button);
constexpr int kActionButton = static_cast<int>(Menu::ItemKind::ActionButton);
constexpr int kCheckBox = static_cast<int>(Menu::ItemKind::CheckBox);
constexpr int kSlider = static_cast<int>(Menu::ItemKind::Slider);
constexpr int kOptions = static_cast<int>(Menu::ItemKind::Options);

// A navigation button's action waits this long; the press animation and
// the appear animation last as long.
constexpr float kDeferSeconds = 0.2f;

// index modulo count, never negative (count > 0).
inline int WrapIndex(int index, int count) {
  const int r = index % count;
  return r < 0 ? r + count : r;
}

// The rows of the scrolling window at a text scale: 14 at 1, 10 at 4 or more.
inline int VisibleRowsFor(float textScale) {
  const float t = std::clamp((textScale - 1.0f) / 3.0f, 0.0f, 1.0f);
  return static_cast<int>(14.0f - 4.0f * t);
}

// The core's mouse position in window pixels ((0, 0) without a core).
inline sf::Vector2i CurrentMousePosition() {
  if (gCore == nullptr) return {0, 0};
  return {gCore->mousePosition.first, gCore->mousePosition.second};
}

inline bool ControllerMode() { return gCore != nullptr && gCore->isControllerMode(); }

}  // namespace tq::gui::menudetail
