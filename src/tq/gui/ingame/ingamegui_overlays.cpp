// The HUD's last layers: the held item, the message or status-effect list,
// the help tooltip, the hover text and the control hints.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>

#include "tq/common/angles.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "vek/inlined_vector.h"

namespace tq::gui {

namespace {

// A new message hops for this long.
constexpr float kMessageHopTime = 0.133f;
// The help tooltip pops from 0.98 to full size in this long.
constexpr float kTooltipPopTime = 0.1f;
// The status-effect list shows each effect type and sign once; this many are
// remembered without a heap allocation.
constexpr std::size_t kEffectFilterInline = 32;


void SetOverlayLabelScale(RichLabel& label, float scale) {
  if (label.mScale == scale) return;
  const float value = scale <= 0.0f ? 0.01f : scale;
  label.mScale = value;
  label.mPixelStep = value;
  label.mDirty = true;
}

float OverlayPad(const RichLabel& label) { return label.mSpacing * label.mScale; }

// One clock for the whole process: a new help keeps it running (held help).
float& TooltipPopClock() {
  static float clock = 0.0f;
  return clock;
}

sf::Sprite CentredOverlaySprite(const char* name, bool tinted, sf::Color tint) {
  sf::Sprite sprite = MakeSprite(GetResourceID(name), FourCCOf("icon"), 1.0f);
  const sf::FloatRect bounds = sprite.getLocalBounds();
  sprite.setOrigin(std::floor(bounds.width / 2.0f), std::floor(bounds.height / 2.0f));
  if (tinted) sprite.setColor(tint);
  return sprite;
}

sf::Sprite& BubbleSprite() {
  static sf::Sprite sprite = CentredOverlaySprite("sprite/effect/item_bubble", true, sf::Color(0x102F58FFu));
  return sprite;
}

sf::Sprite& NoDropSprite() {
  static sf::Sprite sprite = CentredOverlaySprite("sprite/gui/cant_drop", false, sf::Color::White);
  return sprite;
}

int StrengthSign(double strength) { return strength > 0.0 ? 1 : (strength < 0.0 ? -1 : 0); }

}  // namespace

sf::Vector2i InGameGUI::HeldItemOffset(float scale, int count) {
  const int c = static_cast<int>(18.0f * scale);
  return count == 1 ? sf::Vector2i(c / -4, c / -4) : sf::Vector2i(c / -3, c / -2);
}

sf::Vector2<double> InGameGUI::HeldItemLanding(sf::Vector2<double> player, sf::Vector2<double> mouse,
                                               bool& beyond) {
  const sf::Vector2<double> d = mouse - player;
  const sf::Vector2<double> u = NormaliseVector(d, 0.1);
  const double length = VectorLength(d);
  beyond = length > 6.0;
  return player + u * std::min(length, 6.0);
}

void InGameGUI::drawHeldItem(RenderContext& context) {
  if (!mDragging) return;
  const float s = mScale;
  const int c = static_cast<int>(18.0f * s);
  const int n = LiveItemCount(mDragSlot.item);
  const sf::Vector2i mouse = CoreMousePosition();
  const sf::Vector2f cursor =
      ControllerActive() ? mControllerCursor : sf::Vector2f(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
  const sf::Vector2i o = HeldItemOffset(s, n);
  const sf::Vector2f atCursor(cursor.x + static_cast<float>(o.x), cursor.y + static_cast<float>(o.y));

  mDragSprite.setScale(1.5f * s, 1.5f * s);
  mDragSprite.setColor(sf::Color::White);
  const sf::Color faint(255, 255, 255, 64);

  sf::Vector2f at = atCursor;
  if (mDragOverWorld && gCore != nullptr && gCore->camera != nullptr) {
    // The throw aims at the mouse even with a controller in use, as the drop does.
    const sf::Vector2<double> p = GetEntity(mMainEntityId).position;
    const int height = static_cast<int>(gRenderHost.windowSize.y);
    const sf::Vector2<double> m = gCore->camera->screenToWorld({mouse.x, height - mouse.y});
    bool beyond = false;
    const sf::Vector2i b = gCore->camera->worldToScreen(HeldItemLanding(p, m, beyond));
    at = sf::Vector2f(static_cast<float>(b.x), static_cast<float>(b.y));

    sf::Sprite& bubble = BubbleSprite();
    bubble.setPosition(at);
    bubble.setScale(1.5f * s, 1.5f * s);
    context.batchWithShader(bubble, sf::RenderStates::Default);
    if (beyond) {
      mDragSprite.setPosition(atCursor);
      mDragSprite.setColor(faint);
      context.batchWithShader(mDragSprite, sf::RenderStates::Default);
    }
  }

  mDragSprite.setPosition(at);
  mDragSprite.setColor(mDragFits ? sf::Color::White : faint);
  context.batchWithShader(mDragSprite, sf::RenderStates::Default);

  if (!mDragFits) {
    sf::Sprite& mark = NoDropSprite();
    mark.setPosition(at);
    mark.setScale(1.5f * s, 1.5f * s);
    context.batchWithShader(mark, sf::RenderStates::Default);
  } else if (n != 1) {
    const float g = HudGuiScale();
    TextRecord record = CreateText(std::to_string(n), 2, std::ceil(std::max(g - 2.0f, 2.0f)), false);
    sf::Text& text = record.text;
    text.setFillColor(sf::Color::White);
    text.setOutlineColor(sf::Color::White);
    const sf::FloatRect local = text.getLocalBounds();
    text.setOrigin(local.left + local.width, local.top + local.height);
    // Its bottom-right corner 2s inside the cell's.
    const float half = static_cast<float>(c) / 2.0f;
    sf::RenderStates states;
    states.transform.translate(at.x - half + static_cast<float>(c) - 2.0f * s,
                               at.y - half + static_cast<float>(c) - 2.0f * s);
    context.batch(text, states);
  }
}

int InGameGUI::messageListOffset() const {
  // The rows of status icons in use (8 to a row of 12 design pixels), then a gap.
  const float b = mStatusBar ? mStatusBar->mScale : mScale;
  const int rows = mStatusEffectCount / 8 + 1;
  return static_cast<int>(static_cast<float>(rows) * 12.0f * b + std::trunc(std::ceil(8.0f * mScale)));
}

float InGameGUI::MessageHop(float age, float scale) {
  return age <= kMessageHopTime ? std::sin(age / kMessageHopTime * kPi) * scale : 0.0f;
}

void InGameGUI::drawMessageLists(RenderContext& context) {
  ContextCanvas canvas(context);
  const float s = mScale;
  const float t = HudTextScale();
  const float v = static_cast<float>(messageListOffset());
  const sf::Vector2f origin(static_cast<float>(mStatusBarPosition.x), static_cast<float>(mStatusBarPosition.y));

  if (mInventoryOpen && ControllerActive()) {
    const float x = std::min(origin.x, 16.0f * s);
    float y = origin.y + v;
    vek::inlined_vector<std::pair<StatusEffectType, int>, kEffectFilterInline> filter;
    for (HudMessage& entry : mEffectMessages) {
      const std::pair<StatusEffectType, int> key(entry.effectType, StrengthSign(entry.effectStrength));
      if (std::find(filter.begin(), filter.end(), key) != filter.end()) continue;
      if (filter.size() < kEffectFilterInline) filter.push_back(key);
      RichLabel& label = entry.label;
      SetOverlayLabelScale(label, t);
      const float pad = OverlayPad(label);
      label.draw(canvas, {x + 2.0f * t + pad, y}, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
      y = static_cast<float>(label.mDrawnBounds.top + label.mDrawnBounds.height) + 2.0f * pad;
    }
    return;
  }

  const float x = origin.x;
  float y = origin.y + v;
  for (HudMessage& entry : mMessages) {
    const float hop = MessageHop(static_cast<float>(mTime - entry.time), s);
    RichLabel& label = entry.label;
    SetOverlayLabelScale(label, t);
    const float pad = OverlayPad(label);
    const sf::Vector2f at(x + 2.0f * t + pad, y);
    // Lines are spaced by their slots, not by the hop.
    const sf::IntRect slot = label.getClampedBounds(canvas, at, {0.0f, 0.0f});
    label.draw(canvas, {at.x, at.y - hop}, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
    y = static_cast<float>(slot.top + slot.height) + 2.0f * pad + 2.0f * s;
  }
}

float InGameGUI::HelpTooltipPopScale(float clock) {
  if (clock > kTooltipPopTime) return 1.0f;
  const float d = clock / kTooltipPopTime;
  return 0.98f - (d - 2.0f) * d * 0.02f;
}

float InGameGUI::latchHelpTooltip(sf::Vector2f point, bool& layoutFrame) {
  float& clock = TooltipPopClock();
  // A fixed step per drawn frame, whatever the frame time.
  clock += 1.0f / 60.0f;
  layoutFrame = false;
  if (!mTooltipFresh) {
    mTooltipOrigin = point;
    mTooltipFresh = true;
    if (!mTooltipHeld) {
      clock = 0.0f;
      layoutFrame = true;
    }
    mTooltipHeld = false;
  }
  return HelpTooltipPopScale(clock);
}

void InGameGUI::drawHelpTooltip(RenderContext& context) {
  if (!mTooltipVisible || !mTooltipWanted) return;
  ContextCanvas canvas(context);
  const float t = HudTextScale();

  sf::Vector2f anchor = mHelpAnchor;
  if (anchor.x == 0.0f && anchor.y == 0.0f) {
    const sf::Vector2i mouse = CoreMousePosition();
    anchor = sf::Vector2f(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
  }
  const sf::Vector2f pivot = mTooltipFlag ? sf::Vector2f(1.0f, 0.0f) : sf::Vector2f(0.0f, 0.0f);
  const sf::Vector2f point(mTooltipFlag ? anchor.x - 15.0f * t : anchor.x + 15.0f * t, anchor.y);

  bool layoutFrame = false;
  const float k = latchHelpTooltip(point, layoutFrame);

  const sf::IntRect r = mHelpLabel.getClampedBounds(canvas, mTooltipOrigin, pivot);
  const sf::Vector2f centre(static_cast<float>(r.left + r.width / 2), static_cast<float>(r.top + r.height / 2));
  sf::Transform pop;
  pop.translate(centre).scale(k, k).translate(-centre);

  if (!mHelpSubText.empty()) {
    const sf::IntRect b = mHelpLabel.getClampedBounds(canvas, mTooltipOrigin, pivot);
    const float p = std::trunc(OverlayPad(mHelpLabel));
    if (!layoutFrame) {
      // Joins the help box to the second line's box; the help label covers its top.
      sf::RectangleShape band(sf::Vector2f(static_cast<float>(b.width) - 2.0f * p, std::trunc(5.0f * t + 4.0f)));
      band.setFillColor(sf::Color(0x04303CFFu));
      band.setPosition(static_cast<float>(b.left) + p,
                       std::trunc(static_cast<float>(b.top + b.height) - 2.0f * t));
      context.batch(band, sf::RenderStates::Default);
    }
    mHelpSubLabel.setMinSize({b.width, 10});
    const sf::Vector2f q(static_cast<float>(b.left) + 3.0f * t,
                         static_cast<float>(b.top + b.height) + 4.0f * (t + 1.0f));
    if (!layoutFrame) mHelpSubLabel.draw(canvas, q, {0.0f, 0.0f}, 1.0f, pop);
    // The two boxes settle to one width within a frame or two.
    mHelpLabel.setMinSize({mHelpSubLabel.getClampedBounds(canvas, q, {0.0f, 0.0f}).width, 10});
  }

  if (mRecipeLineShown) {
    const sf::IntRect b = mHelpLabel.getClampedBounds(canvas, mTooltipOrigin, pivot);
    mRecipeLabel.setMinSize({b.width, 10});
    const sf::Vector2f q(static_cast<float>(b.left) + 3.0f * t,
                         static_cast<float>(b.top + b.height) + 12.0f * (t + 1.0f));
    if (!layoutFrame) mRecipeLabel.draw(canvas, q, {0.0f, 0.0f}, 1.0f, pop);
    mHelpLabel.setMinSize({mRecipeLabel.getClampedBounds(canvas, q, {0.0f, 0.0f}).width, 10});
  }

  if (!layoutFrame) mHelpLabel.draw(canvas, mTooltipOrigin, pivot, 1.0f, pop);
}

bool InGameGUI::placeHoverText(sf::Vector2f& pivot, bool& mouseRow) {
  if (mTooltipWanted || mHoverText.empty() || mHoverText[0] == ' ' || mQuickTooltipMode == 3) return false;
  const bool controller = ControllerActive();
  float delay = 0.25f;
  mouseRow = false;
  if (!controller) {
    switch (mQuickTooltipMode) {
      case 0: break;
      case 1: delay = 1.5f; mouseRow = true; break;
      case 2: delay = 3.0f; mouseRow = true; break;
      default: return false;
    }
  }
  if (mHoverTime < delay) return false;
  mHoverTime = delay;
  sf::Vector2f point(static_cast<float>(mHoverTextPosition.x), static_cast<float>(mHoverTextPosition.y));
  pivot = sf::Vector2f(0.5f, 1.0f);
  if (mouseRow) {
    const sf::Vector2i mouse = CoreMousePosition();
    if (mouse.x == 0 && mouse.y == 0) return false;
    point = sf::Vector2f(static_cast<float>(mouse.x + 30), static_cast<float>(mouse.y));
    pivot = sf::Vector2f(0.0f, 0.5f);
  }
  if (!mHoverKeep) {
    mHoverTextOrigin = point;
    mHoverKeep = true;
  }
  return true;
}

void InGameGUI::drawHoverText(RenderContext& context) {
  sf::Vector2f pivot;
  bool mouseRow = false;
  if (!placeHoverText(pivot, mouseRow)) return;
  ContextCanvas canvas(context);
  const float t = HudTextScale();
  mHoverLabel.draw(canvas, mHoverTextOrigin, pivot, 1.0f, sf::Transform::Identity);
  if (mHoverSubText.empty()) return;

  const sf::IntRect r = mHoverLabel.mDrawnBounds;
  const float q = OverlayPad(mHoverLabel);
  const sf::Vector2f at(static_cast<float>(r.left + r.width) + q + 2.0f * t, static_cast<float>(r.top) + q);
  if (mouseRow) {
    mHoverSubLabel.draw(canvas, at, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
    return;
  }
  // A taller second box stands on the name's line.
  const sf::IntRect sub = mHoverSubLabel.getClampedBounds(canvas, at, {0.0f, 0.0f});
  if (r.height < sub.height) {
    mHoverSubLabel.draw(canvas, {at.x, static_cast<float>(mHoverTextPosition.y)}, {0.0f, 1.0f}, 1.0f,
                        sf::Transform::Identity);
  } else {
    mHoverSubLabel.draw(canvas, at, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
  }
}

void InGameGUI::addControlHints(HintBar& bar) const {
  const bool controller = ControllerActive();
  if (controller ? !mInventoryOpen : !(mInventoryOpen && mTooltipHintMode)) return;

  const auto focused = [](const CraftGrid* grid) {
    return grid != nullptr && grid->mGrid != nullptr && grid->mGrid->mNavigationEnabled;
  };
  const bool craftFocus =
      (mPanelMode == static_cast<int>(PanelMode::Crafter) && focused(mCraftGrid.get())) || focused(mToolkitGrid.get());
  const bool freeplayFocus = mFreeplayShown && focused(mFreeplayInventory.get());

  // Each adder keeps only the hints of the device in use.
  if (mDragging) {
    bar.addButtonHint(HintButton::R3, "Drop (World)");
    if (craftFocus) {
      bar.addButtonHint(HintButton::A, "Craft");
      bar.addMouseHint("Craft", 0, "");
    } else if (!freeplayFocus) {
      bar.addButtonHint(HintButton::X, "Drop (One)");
      bar.addButtonHint(HintButton::A, "Drop");
      bar.addMouseHint("Drop (One)", 1, "");
      bar.addMouseHint("Drop", 0, "");
    }
  } else {
    if (mPanelMode == static_cast<int>(PanelMode::Container)) {
      bar.addButtonHint(HintButton::LB, "Take All");
      bar.addButtonHint(HintButton::RB, "Stack Into");
    }
    if (craftFocus) {
      bar.addButtonHint(HintButton::A, "Craft");
      bar.addMouseHint("Craft", 0, "");
    } else {
      bar.addButtonHint(HintButton::Y, "Move");
      bar.addButtonHint(HintButton::X, "Pick Up (Some)");
      bar.addButtonHint(HintButton::A, "Pick Up");
      bar.addMouseHint("Move", 0, "Shift");
      bar.addMouseHint("Pick Up (Some)", 1, "");
      bar.addMouseHint("Pick Up", 0, "");
    }
  }
  bar.addButtonHint(HintButton::B, "Close");
  bar.addKeyHint(IA_MENU, "Close");
}

void InGameGUI::drawControlHints(RenderContext& context) {
  HintBar bar;
  addControlHints(bar);
  bar.draw(context);
}

}  // namespace tq::gui
