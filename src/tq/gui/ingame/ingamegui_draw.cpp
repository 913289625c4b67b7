// Drawing the HUD: the order of its parts, the inventory screen with its
// opening and closing animation, the hotbar row, the "Inventory Full" notice
// and the health and breath bars.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/System/Clock.hpp>

#include "tq/common/colour.h"
#include "tq/common/log.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"

namespace tq::gui {

namespace {

constexpr float kGroupWindow = 0.06f;  // seconds each panel group takes to grow or shrink
const sf::Color kBarBackground(0x4B1447A0);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A scale about a point.
sf::Transform ScaleAbout(sf::Vector2f centre, sf::Vector2f scale) {
  sf::Transform t;
  t.translate(centre).scale(scale).translate(-centre);
  return t;
}

sf::Vector2f BoundsCentre(const sf::FloatRect& r) { return {r.left + r.width / 2.0f, r.top + r.height / 2.0f}; }

}  // namespace

HudGroupAnim InventoryGroupAnim(float t, int group, bool closing) {
  // The two factors are what 1 - 0.95 and 1 - 0.9 give in float.
  constexpr float kA = 1.0f - 0.95f;
  constexpr float kB = 1.0f - 0.9f;
  const int k = closing ? 2 - group : group;
  const float lo = static_cast<float>(k) * kGroupWindow;
  const float hi = static_cast<float>(k + 1) * kGroupWindow;
  const float c = std::clamp(t, lo, hi);
  const float u = (c - lo) / kGroupWindow;
  float a = 0.0f;
  float b = 0.0f;
  if (closing) {
    a = 1.0f - u * u * kA;
    b = 1.0f - u * u * kB;
  } else {
    const float q = (u - 2.0f) * u;
    a = 0.95f - q * kA;
    b = 0.9f - q * kB;
  }
  HudGroupAnim anim;
  anim.scale = {a * b, (2.0f - a) * b};
  anim.visible = closing ? c != hi : c != lo;
  anim.settled = c == hi;
  return anim;
}

int HealthFillIndex(float fraction) {
  const float m = Clamp01(1.0f - fraction);
  const float v = m < 0.75f ? 0.0f : (m - 0.75f) / 0.75f;
  return std::clamp(static_cast<int>(std::floor(4.0f * v)), 0, 3);
}

sf::Vector2f HealthBarScale(const InGameGUI& gui) {
  sf::Vector2f scale(1.0f, 1.0f);
  if (gui.mHurtPulse) {
    const float w = std::sin(kPi * Clamp01(static_cast<float>(gui.mHurtPulseTime) / 0.1f));
    scale = {1.0f + 0.02f * w, 1.0f + 0.05f * w};
  }
  if (gui.mLowHealth) {
    const float k = 1.0f + 0.01f * std::sin(8.0f * static_cast<float>(gui.mTime));
    scale = {k, k};
  }
  if (gui.mHealthHovered) scale = {1.05f, 1.05f};
  return scale;
}

sf::Vector2f HudBarSpan(float x, float width, float xScale, float scale) {
  width = std::max(width, 4.0f * scale);
  if (xScale != 1.0f) {
    // Widening the drawn pixels rather than transforming keeps the caps sharp.
    // A hair of tolerance keeps a product that is whole (200 x 1.05) from
    // losing a pixel to float rounding.
    auto whole = [](float v) { return static_cast<float>(static_cast<int>(std::floor(v + 1e-3f))); };
    x = whole((1.0f - xScale) * width * 0.5f + x);
    width = whole(width * xScale);
  }
  return {x, width};
}

void DrawHudBar(InGameGUI& gui, RenderContext& context, float x, float y, float width, float height,
                sf::Color colour, float xScale, float yScale) {
  const float s = gui.mScale;
  const sf::Vector2f span = HudBarSpan(x, width, xScale, s);
  x = span.x;
  width = span.y;
  sf::RenderStates states;
  states.transform = ScaleAbout({x + width / 2.0f, y + height / 2.0f}, {1.0f, yScale});

  auto piece = [&](sf::Sprite& sprite, float px, float sx) {
    sprite.setPosition(px, y);
    sprite.setScale(sx, s);
    sprite.setColor(colour);
    context.batchWithShader(sprite, states);
  };
  piece(gui.mBarLeftSprite, x, s);
  piece(gui.mBarRightSprite, x + width - 2.0f * s, s);
  piece(gui.mBarMiddleSprite, x + 2.0f * s, width - 4.0f * s);
}

void InGameGUI::draw(RenderContext& context, sf::Transform /*transform*/) {
  TQ_CHECK(context.getViewMode() == ViewMode::Screen);
  if (mMainEntityId == InvalidID) return;
  if (mInventoryOpen || mPanelClosing) drawInventoryScreen(context);
  drawHotbarRow(context);
  drawInventoryFullNotice(context);
  drawBars(context);
  drawHeldItem(context);
  drawGadgetColumn(context);
  drawMessageLists(context);
  drawHelpTooltip(context);
  drawHoverText(context);
  drawControlHints(context);
}

sf::Transform InGameGUI::drawGroupFrame(RenderContext& context, sf::Sprite& frame, sf::Vector2i position,
                                        sf::Vector2f groupScale) {
  frame.setPosition(static_cast<float>(position.x), static_cast<float>(position.y));
  frame.setScale(mScale, mScale);
  sf::RenderStates states;
  states.transform = ScaleAbout(BoundsCentre(frame.getGlobalBounds()), groupScale);
  context.batchWithShader(frame, states);
  return states.transform;
}

void InGameGUI::drawGroupTitle(RenderContext& context, RichLabel& title, sf::Vector2i framePosition,
                               const sf::Transform& transform) {
  ContextCanvas canvas(context);
  const sf::Vector2f at = transform.transformPoint(static_cast<float>(framePosition.x) + 2.0f * mScale,
                                                   static_cast<float>(framePosition.y) - mScale);
  title.draw(canvas, at, {0.0f, 1.0f}, 1.0f, sf::Transform::Identity);
}

void InGameGUI::drawInventoryScreen(RenderContext& context) {
  const float t = static_cast<float>(mInventoryAnimTime);
  const float s = mScale;

  const HudGroupAnim toolkit = InventoryGroupAnim(t, 2, mPanelClosing);
  if (toolkit.visible) {
    const sf::Transform frame = drawGroupFrame(context, mToolkitFrameSprite, mToolkitFramePosition, toolkit.scale);
    if (toolkit.settled) drawGroupTitle(context, mToolkitTitle, mToolkitFramePosition, frame);
    if (mToolkitGrid != nullptr) mToolkitGrid->mGrid->draw(context, frame);
    const sf::Transform drop =
        drawGroupFrame(context, mDropSlotFrameSprite, mDropSlotFramePosition, toolkit.scale);
    if (mDropSlot != nullptr) mDropSlot->draw(context, drop);
  }

  const HudGroupAnim inventory = InventoryGroupAnim(t, 1, mPanelClosing);
  if (inventory.visible) {
    const sf::Transform frame =
        drawGroupFrame(context, mInventoryFrameSprite, mInventoryFramePosition, inventory.scale);
    if (inventory.settled) drawGroupTitle(context, mInventoryTitle, mInventoryFramePosition, frame);
    if (mInventory != nullptr) mInventory->mGrid->draw(context, frame);
    if (mFreeplayShown) {
      const sf::Transform free =
          drawGroupFrame(context, mFreeplayFrameSprite, mFreeplayFramePosition, inventory.scale);
      if (inventory.settled) drawGroupTitle(context, mStockpileTitle, mFreeplayFramePosition, free);
      if (mFreeplayInventory != nullptr) mFreeplayInventory->mGrid->draw(context, free);
    }
  }

  const HudGroupAnim external = InventoryGroupAnim(t, 0, mPanelClosing);
  if (!external.visible) return;
  switch (static_cast<PanelMode>(mPanelMode)) {
    case PanelMode::Crafter: {
      sf::Sprite& sprite = mCrafterLarge ? mCrafterLargeFrameSprite : mCrafterFrameSprite;
      const sf::Transform frame = drawGroupFrame(context, sprite, mExternalFramePosition, external.scale);
      if (external.settled) drawGroupTitle(context, mCrafterTitle, mExternalFramePosition, frame);
      if (mCraftGrid != nullptr) mCraftGrid->mGrid->draw(context, frame);
      break;
    }
    case PanelMode::Container: {
      const sf::Transform frame =
          drawGroupFrame(context, mContainerFrameSprite, mExternalFramePosition, external.scale);
      if (external.settled) {
        drawGroupTitle(context, mContainerTitle, mExternalFramePosition, frame);
        // The two buttons are mouse gestures; a controller has its own hints.
        if (!ControllerActive()) {
          ContextCanvas canvas(context);
          const float h = mContainerFrameSprite.getGlobalBounds().height;
          const sf::Vector2f at = frame.transformPoint(static_cast<float>(mExternalFramePosition.x) + 2.0f * s,
                                                       static_cast<float>(mExternalFramePosition.y) + 2.0f * s + h);
          mTakeAllButton.draw(canvas, at, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
          const sf::IntRect taken = mTakeAllButton.mDrawnBounds;
          const sf::Vector2f below(at.x, static_cast<float>(taken.top + taken.height) + 2.0f * s);
          mStackIntoButton.draw(canvas, below, {0.0f, 0.0f}, 1.0f, sf::Transform::Identity);
        }
      }
      if (mExternalInventory != nullptr) mExternalInventory->mGrid->draw(context, frame);
      break;
    }
    case PanelMode::Slotted: {
      const int columns = mSlottedInventory != nullptr ? mSlottedInventory->mColumns : 0;
      const int index = columns == 2 ? 1 : columns == 3 ? 2 : 0;
      const sf::Transform frame =
          drawGroupFrame(context, mSlottedFrameSprites[index], mExternalFramePosition, external.scale);
      if (external.settled) drawGroupTitle(context, mSlottedTitle, mExternalFramePosition, frame);
      if (mSlottedInventory != nullptr) mSlottedInventory->draw(context, frame);
      break;
    }
    case PanelMode::None:
      break;
  }
}

void InGameGUI::drawHotbarRow(RenderContext& context) {
  if (mHotbar != nullptr && mHotbar->mGrid->mMarked != mSelectedHotbarSlot) {
    mHotbar->mGrid->mMarked = mSelectedHotbarSlot;
  }

  mHotbarFrameSprite.setPosition(static_cast<float>(mHotbarFramePosition.x),
                                 static_cast<float>(mHotbarFramePosition.y));
  mHotbarFrameSprite.setScale(mScale, mScale);
  sf::RenderStates states;
  if (mInventoryButtonPulse) {
    const float p = Clamp01(static_cast<float>(mInventoryButtonPulseTime) / 0.15f);
    const float k = 1.0f + 0.025f * std::sin(kPi * p);
    states.transform = ScaleAbout(BoundsCentre(mHotbarFrameSprite.getGlobalBounds()), {k, k});
  }
  context.batchWithShader(mHotbarFrameSprite, states);

  // Key labels show only on the inventory screen.
  ItemGrid* grids[] = {mInventoryButton.get(), mHotbar != nullptr ? mHotbar->mGrid.get() : nullptr,
                       mQuickSlot != nullptr ? mQuickSlot->mGrid.get() : nullptr, mEquipmentGrid.get()};
  for (ItemGrid* grid : grids) {
    if (grid == nullptr) continue;
    grid->mShowLabels = mInventoryOpen;
    grid->draw(context, states.transform);
  }
  if (mStatusBar != nullptr) mStatusBar->draw(context, sf::Transform::Identity);
}

void InGameGUI::drawInventoryFullNotice(RenderContext& context) {
  if (!mInventoryFullShown || mInventoryOpen || mInventoryButton == nullptr) return;
  const sf::IntRect& bag = mInventoryButton->mBounds;
  const float p = Clamp01(static_cast<float>(mInventoryFullTime) / 0.2f);
  ContextCanvas canvas(context);
  mInventoryFullLabel.draw(canvas,
                           {static_cast<float>(bag.left), static_cast<float>(bag.top + bag.height) + 6.0f * mScale},
                           {0.0f, 0.0f}, 1.0f + 0.06f * std::sin(kPi * p), sf::Transform::Identity);
}

void InGameGUI::drawBars(RenderContext& context) {
  if (mFreeplayShown) return;
  const float s = mScale;
  const float now = static_cast<float>(mTime);

  {
    const auto x = static_cast<float>(mHealthBarRect.left);
    const auto y = static_cast<float>(mHealthBarRect.top);
    const auto w = static_cast<float>(mHealthBarRect.width);
    const auto h = static_cast<float>(mHealthBarRect.height);
    const sf::Vector2f scale = HealthBarScale(*this);
    const float d = Clamp01(static_cast<float>(mHealthChangeTime) / 0.2f);
    const float f = mPreviousHealthFraction + (mHealthFraction - mPreviousHealthFraction) * d;

    sf::Color background = kBarBackground;
    if (mHurtPulse) background = BrightenColor(background, 0.2f);
    if (mLowHealth) background = BrightenColor(background, 0.1f * std::sin(16.0f * now));
    DrawHudBar(*this, context, x + s, y, w - 2.0f * s, h, background, scale.x, scale.y);

    if (f > 0.0f) {
      sf::Color fill = mHealthLevelColours[static_cast<std::size_t>(HealthFillIndex(f))];
      if (mHurtPulse) fill = BrightenColor(fill, 0.3f);
      if (mLowHealth) fill = BrightenColor(fill, 0.1f * std::sin(16.0f * now));
      DrawHudBar(*this, context, x + s, y, (w - 2.0f * s) * f, h, fill, scale.x, scale.y);
    }
    if (mHealthSecondFraction > 0.0f) {
      // The part of the maximum lost sits at the bar's right end.
      const float lost = (w - 2.0f * s) * mHealthSecondFraction;
      DrawHudBar(*this, context, x + w - static_cast<float>(static_cast<int>(lost)) - s, y, lost, h,
                 mHealthLevelColours[3], scale.x, scale.y);
    }
  }

  if (mBreathFraction < 1.0f || mBreathFullTime < 2.0f) {
    const auto x = static_cast<float>(mBreathBarRect.left);
    const auto y = static_cast<float>(mBreathBarRect.top);
    const auto w = static_cast<float>(mBreathBarRect.width);
    const auto h = static_cast<float>(mBreathBarRect.height);
    const float k = mBreathHovered ? 1.05f : 1.0f;
    DrawHudBar(*this, context, x + s, y, w - 2.0f * s, h, kBarBackground, k, k);
    if (mBreathFraction > 0.0f) {
      DrawHudBar(*this, context, x + s, y, (w - 2.0f * s) * mBreathFraction, h, ColourBarBlue, k, k);
    } else {
      // Out of breath: the empty bar blinks a sliver, one clock for the process.
      static const sf::Clock blink;
      if (std::sin(32.0f * blink.getElapsedTime().asSeconds()) > 0.0f) {
        DrawHudBar(*this, context, x + s, y, (w - 2.0f * s) * 0.001f, h, ColourBarBlue, k, k);
      }
    }
  }

}

}  // namespace tq::gui
