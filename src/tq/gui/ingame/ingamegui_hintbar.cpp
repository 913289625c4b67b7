// The control hint bar: one rich-text markup per hint, drawn as a column of
// labels standing on each other in the bottom-right corner.

#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Transform.hpp>

#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"
#include "tq/system/input/keynames.h"

namespace tq::gui {

namespace {

const char* ButtonImage(HintButton button) {
  switch (button) {
    case HintButton::B: return "png/gui/button_b";
    case HintButton::X: return "png/gui/button_x";
    case HintButton::Y: return "png/gui/button_y";
    case HintButton::LB: return "png/gui/button_lb";
    case HintButton::RB: return "png/gui/button_rb";
    case HintButton::R3: return "png/gui/button_r3";
    default: return "png/gui/button_a";
  }
}

}  // namespace

std::string MouseButtonImage(int mouseButton) {
  switch (mouseButton) {
    case 0: return "png/gui/lmb";
    case 1: return "png/gui/rmb";
    default: return std::string();
  }
}

// Most owners show a handful of hints at most.
HintBar::HintBar() { mHints.reserve(6); }

void HintBar::addButtonHint(HintButton button, std::string text) {
  if (!ControllerActive()) return;
  // The bumper images are wide: they get a blank on either side.
  const bool bumper = button == HintButton::LB || button == HintButton::RB;
  RichString hint;
  hint.appendText(text, -1);
  hint.appendSpace();
  if (bumper) hint.appendSpace();
  hint.appendImage(ButtonImage(button));
  if (bumper) hint.appendSpace();
  mHints.push_back(hint.toMarkup());
}

void HintBar::addKeyHint(int action, std::string text) {
  if (ControllerActive()) return;
  const int key = KeyForInputAction(action);
  RichString hint;
  hint.appendText(text, -1);
  hint.appendSpace();
  hint.appendKey(KeyCapName(key));
  mHints.push_back(hint.toMarkup());
}

void HintBar::addMouseHint(std::string text, int mouseButton, std::string modifierKey) {
  if (ControllerActive()) return;
  const std::string image = MouseButtonImage(mouseButton);
  if (image.empty()) return;
  RichString hint;
  hint.appendText(text, -1);
  hint.appendSpace();
  hint.appendImage(image);
  if (!modifierKey.empty()) {
    hint.appendText(" + ", -1);
    hint.appendKey(modifierKey);
  }
  mHints.push_back(hint.toMarkup());
}

void HintBar::draw(RenderContext& context) {
  if (mHints.empty()) return;
  // Sized by the window height only: 1.5 to 6, 3 at 1080 pixels.
  const float s = GetOverlayScale();
  const float margin = 2.0f * s;
  ContextCanvas canvas(context);
  const sf::Vector2f view = context.getViewSize();
  sf::Vector2f p(view.x - margin, view.y - margin);
  // From the last added up: each label's bottom-right corner at p.
  for (auto it = mHints.rbegin(); it != mHints.rend(); ++it) {
    RichLabel label;
    label.mBackgroundColour = sf::Color::Transparent;
    label.mMarkup = *it;
    label.mScale = s <= 0.0f ? 0.01f : s;
    label.mDirty = true;
    label.draw(canvas, p, {1.0f, 1.0f}, 1.0f, sf::Transform::Identity);
    p.y = static_cast<float>(label.mDrawnBounds.top);
  }
}

}  // namespace tq::gui
