// The menu's metrics, layout, animations and drawing.

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>

#include "tq/common/colour.h"
#include "tq/common/screenrect.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/menu.h"
#include "tq/gui/menu_internal.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/textcreation.h"

namespace tq::gui {

using namespace menudetail;

namespace {

const sf::Color kRowColour{0x06, 0x40, 0x50, 0xF0};
const sf::Color kRowStrongColour{0x06, 0x40, 0x50, 0xFF};
const sf::Color kTitleRowColour{0x06, 0x52, 0x49, 0xF0};
const sf::Color kBackdropColour{255, 255, 255, 12};
const sf::Color kBoxColour{0xFF, 0xFF, 0xFF, 0x0F};
const sf::Color kSelectedText{0xC0, 0xEC, 0x9E, 0xFF};
const sf::Color kTextItemText{0xAF, 0xAF, 0xAF, 0xFF};
const sf::Color kTitleText{0xFF, 0xFF, 0xFF, 0xAF};
const sf::Color kArrowText{0xC3, 0xD5, 0xBF, 0x3F};
const sf::Color kSliderDark{0x10, 0x4A, 0x5A, 0xFF};

bool Empty(const sf::IntRect& r) { return r.width == 0 || r.height == 0; }

sf::IntRect Moved(sf::IntRect r, int dx, int dy) {
  r.left += dx;
  r.top += dy;
  return r;
}

// Widens a rectangle about its centre to at least the width.
void WidenAboutCentre(sf::IntRect& r, int minimum) {
  if (r.width <= 0 || r.width >= minimum) return;
  const int half = (minimum - r.width) / 2;
  r.left -= half;
  r.width = std::max(r.width + 2 * half, 1);
}

sf::Color Faint(sf::Color c, bool faint) {
  if (faint) c.a = static_cast<sf::Uint8>(std::min(c.a / 4, 64));
  return c;
}

float PlainTextWidth(const std::string& text, float size) {
  return CreateText(text, 0, size, false).text.getGlobalBounds().width;
}

}  // namespace

// ---- Metrics ----

float Menu::getTextScale() const {
  if (mLarge) return GetLargeOverlayScale();
  if (mSmall) return GetSmallOverlayScale();
  return GetOverlayScale();
}

float Menu::getLabelScale() const { return mLarge ? GetLargeOverlayScale() : GetOverlayScale(); }

// A row is one line high, so a menu's labels never wrap: longer texts are
// split into rows by their builders (addTextLines).
constexpr int kNoWrap = 0;

sf::Vector2i Menu::measureText(const std::string& markup) const {
  RichLabel label;
  label.mMarkup = markup;
  const float size = getLabelScale();
  label.mScale = size <= 0.0f ? 0.01f : size;
  label.mFont = mFont;
  label.mWrapWidth = kNoWrap;
  label.layout();
  return {static_cast<int>(label.mSize.x), static_cast<int>(label.mSize.y)};
}

void Menu::refreshScale(int, int) {
  mLayoutDirty = true;
  mScale = GetOverlayScale();
  mVisibleRows = VisibleRowsFor(getTextScale());
  if (mScrolling) scrollTo(mTopIndex);
}

// ---- Layout ----

void Menu::layout() {
  mLayoutDirty = false;
  deleteLabels();
  const int n = static_cast<int>(mMenuItems.size());
  if (n == 0) {
    mBounds = sf::IntRect(mPosition.x, mPosition.y, 0, 0);
    return;
  }

  const float s = getTextScale();
  const int pad = static_cast<int>(std::ceil(0.5f * s));
  const int gap = static_cast<int>(2.0f * s + 3.0f * s);
  const int continuationGap = static_cast<int>(2.0f * s);
  const int spacerGap = static_cast<int>(4.0f * s);
  const int bleed = static_cast<int>(s);
  const int minimumWidth = static_cast<int>(50.0f * s);

  mColumnWidth = 1.0f;
  mLineHeight = 1.0f;
  mSliderWidth = 6.0f * static_cast<float>(measureText("M").x);
  mLineHeight = static_cast<float>(measureText("VELMORA").y);

  // Widths.
  for (const MenuItem& item : mMenuItems) {
    if (!item.shown) continue;
    sf::Vector2i size;
    if (!item.label.empty() && item.kind != kSpacer) size = measureText(item.label + "XXX");
    if (!item.valueText.empty() && item.kind != kSpacer) size.x += measureText(item.valueText + "  ").x;
    if (item.kind == kOptions) {
      for (const std::string& option : item.options) {
        const sf::Vector2i o = measureText(item.optionName + "  " + option);
        size = {std::max(size.x, o.x), std::max(size.y, o.y)};
      }
    }
    if (item.kind == kButton) size.x += measureText(" >").x;
    if (item.kind == kCheckBox) {
      const sf::Vector2i c = measureText(item.label + "  Yes");
      size = {std::max(size.x, c.x), std::max(size.y, c.y)};
    }
    if (item.kind == kSlider) size.x += measureText("  ").x + static_cast<int>(mSliderWidth);
    mColumnWidth = std::max(mColumnWidth, static_cast<float>(size.x));
  }

  // Rows.
  const int first = firstVisibleIndex();
  const int last = lastVisibleIndex();
  const auto inWindow = [first, last](int k) { return first <= k && k <= last; };
  int y = pad;
  bool inGroup = false;
  for (int k = 0; k < n; ++k) {
    MenuItem& item = mMenuItems[static_cast<std::size_t>(k)];
    if (!item.shown) continue;
    const bool inWin = inWindow(k);
    const int next = std::min(k + 1, n - 1);
    if (item.kind == kSpacer) {
      item.rowRect = item.hitRect = item.altRect = sf::IntRect();
      if (inWin && k != last) y += spacerGap;
      continue;
    }
    int topBleed = bleed;
    int bottomBleed = 2 * bleed;
    if (inWin) {
      if (item.continuation && inGroup) {
        y += continuationGap - gap;
        inGroup = true;
        if (mMenuItems[static_cast<std::size_t>(next)].continuation && inWindow(next)) {
          topBleed = bottomBleed = 0;
        } else {
          topBleed = 0;
          bottomBleed = bleed;
        }
      } else {
        inGroup = !(item.groupFirst >= item.groupLast && !item.continuation);
      }
    } else {
      inGroup = false;
    }

    // Items without a label still take their place in the row, so that a
    // later layout does not move them again.
    item.textX = pad;
    item.textY = y;
    sf::IntRect text;
    if (!item.label.empty()) {
      const sf::Vector2i size = measureText(item.label);
      text = sf::IntRect(0, 0, size.x, size.y);
    }
    if (item.kind == kOptions) {
      for (const std::string& option : item.options) {
        const sf::Vector2i size = measureText(option);
        text = UnionScreenRect(text, sf::IntRect(0, 0, size.x, size.y));
      }
    }
    if (item.kind == kCheckBox) {
      const sf::Vector2i size = measureText("x");
      text = UnionScreenRect(text, sf::IntRect(0, 0, size.x, size.y));
    }

    item.rowRect = sf::IntRect(pad - bleed, y - topBleed, static_cast<int>(2.0f * bleed + mColumnWidth),
                               static_cast<int>(mLineHeight + static_cast<float>(bottomBleed)));
    item.altRect = item.rowRect;
    item.hitRect = item.rowRect;
    if (item.isBack) {
      // A back button hugs its text at the right end of the column.
      item.hitRect =
          sf::IntRect(static_cast<int>(mColumnWidth - static_cast<float>(text.width) + static_cast<float>(pad - bleed)),
                      y - topBleed, text.width + 2 * bleed, item.rowRect.height);
      item.textX = item.hitRect.left + bleed;
      item.textY = y;
    }
    if (inWin) {
      y = static_cast<int>(static_cast<float>(y) + mLineHeight);
      if (k != last) y += gap;
    }
  }

  // Groups are hit and highlighted as one rectangle, held by their head.
  std::vector<bool> merged(static_cast<std::size_t>(n), false);
  for (int k = first; k <= std::min(last, n - 1); ++k) {
    MenuItem& head = mMenuItems[static_cast<std::size_t>(k)];
    if (!head.shown || head.groupFirst >= head.groupLast) continue;
    for (int j = head.groupFirst; j <= head.groupLast; ++j) {
      if (j == 0 || !inWindow(k + j) || k + j >= n) continue;
      const MenuItem& member = mMenuItems[static_cast<std::size_t>(k + j)];
      head.rowRect = UnionScreenRect(head.rowRect, member.rowRect);
      head.hitRect = UnionScreenRect(head.hitRect, member.hitRect);
      merged[static_cast<std::size_t>(k + j)] = true;
    }
  }
  for (int k = 0; k < n; ++k) {
    MenuItem& item = mMenuItems[static_cast<std::size_t>(k)];
    if (item.shown && item.continuation && merged[static_cast<std::size_t>(k)]) {
      item.rowRect = item.hitRect = sf::IntRect();
    }
  }

  // Minimum widths.
  for (MenuItem& item : mMenuItems) {
    if (!item.shown) continue;
    WidenAboutCentre(item.rowRect, minimumWidth);
    if (item.hitRect.width > 0 && item.hitRect.width < minimumWidth) {
      if (item.isBack) {
        // Keeps its right edge.
        const int grow = minimumWidth - item.hitRect.width;
        item.hitRect.left -= grow;
        item.textX -= grow;
        item.hitRect.width = minimumWidth;
      } else {
        WidenAboutCentre(item.hitRect, minimumWidth);
      }
    }
  }

  // Placement: the anchor point of the padded bounds on the position.
  const auto place = [&](sf::IntRect MenuItem::*rect, bool moveRows) {
    sf::IntRect u;
    for (int k = first; k <= std::min(last, n - 1); ++k) {
      const MenuItem& item = mMenuItems[static_cast<std::size_t>(k)];
      if (item.shown) u = UnionScreenRect(u, item.*rect);
    }
    const sf::IntRect b(u.left - pad, u.top - pad, std::max(u.width + 2 * pad, 1), std::max(u.height + 2 * pad, 1));
    const int dx = static_cast<int>(static_cast<float>(mPosition.x) - static_cast<float>(b.width) * mAnchor.x -
                                    static_cast<float>(b.left));
    const int dy = static_cast<int>(static_cast<float>(mPosition.y) - static_cast<float>(b.height) * mAnchor.y -
                                    static_cast<float>(b.top));
    for (MenuItem& item : mMenuItems) {
      if (!item.shown) continue;
      if (moveRows) {
        item.textX += dx;
        item.textY += dy;
        item.rowRect = Moved(item.rowRect, dx, dy);
        item.hitRect = Moved(item.hitRect, dx, dy);
      } else {
        item.altRect = Moved(item.altRect, dx, dy);
      }
    }
    return Moved(b, dx, dy);
  };
  mBounds = place(&MenuItem::rowRect, true);
  place(&MenuItem::altRect, false);

  // The value and check boxes share one width per kind.
  const float labelScale = getLabelScale();
  mMaxValueWidth = 0.0f;
  for (const MenuItem& item : mMenuItems) {
    if (item.shown && item.kind == kOptions && !Empty(item.rowRect) && !item.valueText.empty()) {
      mMaxValueWidth = std::max(mMaxValueWidth, PlainTextWidth(item.valueText, labelScale));
    }
  }
  mMarkWidth = PlainTextWidth("x", labelScale);
}

// ---- Animations ----

sf::Transform Menu::computeTransform() const {
  const float cx = static_cast<float>(mBounds.left + mBounds.width / 2);
  const float cy = static_cast<float>(mBounds.top + mBounds.height / 2);
  sf::Transform t;
  if (mLarge) {
    float f = 1.0f;
    if (mActionPending) {
      const float p = std::clamp(mActionTimer / 0.1f, 0.0f, 1.0f);
      f = 1.0f - 0.025f * p * p;
    } else if (mTime < kDeferSeconds) {
      const float u = mTime / kDeferSeconds;
      f = 0.975f + 0.025f * u * (2.0f - u);
    } else {
      return t;
    }
    t.scale(f, 2.0f - f, cx, cy);
    return t;
  }
  if (mActionPending) {
    const float p = std::clamp(mActionTimer / 0.1f, 0.0f, 1.0f);
    t.translate(0.0f, p * p * 3.0f * mScale);
  } else if (mTime < kDeferSeconds) {
    const float u = mTime / kDeferSeconds;
    t.translate(0.0f, (1.0f - u) * (1.0f - u) * 3.0f * mScale);
  }
  return t;
}

// ---- Drawing ----

void Menu::draw(RenderContext& context) {
  ContextCanvas canvas(context);
  drawOn(canvas);
}

void Menu::drawOn(GuiCanvas& canvas) {
  if (mLayoutDirty) layout();
  mTransform = computeTransform();
  drawBody(canvas);
}

bool Menu::inSelectedGroup(int a) const {
  if (a == mSelectedIndex && a != -1) return true;
  const int n = static_cast<int>(mMenuItems.size());
  const int i = mSelectedIndex;
  if (a < 0 || a >= n || i < 0 || i >= n || !mMenuItems[static_cast<std::size_t>(a)].continuation) return false;
  const MenuItem& head = mMenuItems[static_cast<std::size_t>(i)];
  return i >= firstVisibleIndex() && i < a && head.groupFirst < head.groupLast && i + head.groupFirst <= a &&
         a <= i + head.groupLast;
}

void Menu::drawPanel(GuiCanvas& canvas, const sf::IntRect& rect, float factor, sf::Color colour,
                     const sf::Transform& transform, bool outline) const {
  if (mLarge) return;
  const float s = getTextScale();
  const float a = factor * s;
  const sf::FloatRect r(static_cast<float>(rect.left) - a, static_cast<float>(rect.top) - a / 2.0f,
                        std::max(static_cast<float>(rect.width) + 2.0f * a, 1.0f),
                        std::max(static_cast<float>(rect.height) + a, 1.0f));
  DrawPanel(canvas, r, s, colour, transform, PanelAll);
  if (outline && colour != sf::Color::White) DrawPanelOutline(canvas, r, s, ShiftColor(colour, 15), transform);
}

sf::IntRect Menu::drawText(RichLabel*& cache, GuiCanvas& canvas, const std::string& markup, sf::Color colour,
                           bool outline, sf::Color outlineColour, const sf::Transform& transform, float x, float y,
                           float pivotX, float pivotY) {
  if (cache == nullptr) {
    cache = new RichLabel();
    cache->mWrapWidth = kNoWrap;
  }
  RichLabel& label = *cache;
  const float scale = getLabelScale();
  const float size = scale <= 0.0f ? 0.01f : scale;
  const sf::Color shadow = outline && outlineColour.a != 0 ? outlineColour : sf::Color::Transparent;
  const bool shadowChanges = label.mShadow != (shadow.a != 0) || (label.mShadow && label.mShadowColour != shadow);
  // Only a change lays the cached label out again.
  if (label.mMarkup != markup || label.mScale != size || label.mFont != mFont || label.mTextColour != colour ||
      shadowChanges) {
    label.mMarkup = markup;
    label.mScale = size;
    label.mFont = mFont;
    label.mTextColour = colour;
    label.setShadowColour(shadow);
    label.mDirty = true;
  }
  label.draw(canvas, {x, y}, {pivotX, pivotY}, 1.0f, transform);
  return label.mDrawnBounds;
}

sf::IntRect Menu::drawItemText(MenuItem* item, GuiCanvas& canvas, const std::string& markup, sf::Color colour,
                               bool outline, sf::Color outlineColour, const sf::Transform& transform, float x, float y,
                               float pivotX, float pivotY) {
  if (item != nullptr) {
    return drawText(item->labelCache, canvas, markup, colour, outline, outlineColour, transform, x, y, pivotX, pivotY);
  }
  RichLabel* temporary = nullptr;
  const sf::IntRect drawn =
      drawText(temporary, canvas, markup, colour, outline, outlineColour, transform, x, y, pivotX, pivotY);
  delete temporary;
  return drawn;
}

void Menu::drawSlider(GuiCanvas& canvas, const MenuItem& item) const {
  const float s = getTextScale();
  const float l = mLineHeight;
  const float left = sliderLeft(item);
  const float right = left + mSliderWidth;
  const float centreY = static_cast<float>(item.textY) + l / 2.0f;
  const int n = item.sliderSteps;
  // Under two steps there is no travel: handle and marker rest at its start.
  const auto pos = [&](int q) {
    if (n < 2) return left + l / 2.0f;
    return left + l / 2.0f +
           (right - l / 2.0f - (left + l / 2.0f)) * static_cast<float>(q - 1) / static_cast<float>(n - 1);
  };
  const sf::RenderStates states(item.transform);

  sf::RectangleShape track(sf::Vector2f(std::floor(right - left), l / 3.0f));
  track.setOrigin(0.0f, l / 6.0f);
  track.setPosition(left, centreY);
  track.setFillColor(kSliderDark);
  canvas.draw(track, states);

  if (item.sliderMarker >= 0) {
    sf::RectangleShape marker(sf::Vector2f(2.0f * s, l));
    marker.setOrigin(s, l / 2.0f);
    marker.setPosition(pos(item.sliderMarker), centreY);
    marker.setFillColor(kSliderDark);
    canvas.draw(marker, states);
  }

  sf::CircleShape handle(l / 3.0f, 12);
  handle.setOrigin(l / 3.0f, l / 3.0f);
  handle.setPosition(pos(item.sliderValue), centreY);
  handle.setOutlineThickness(0.0f);
  handle.setFillColor(item.enabled ? sf::Color::White : kSliderDark);
  canvas.draw(handle, states);
}

void Menu::drawBody(GuiCanvas& canvas) {
  const int n = static_cast<int>(mMenuItems.size());
  if (n == 0) return;
  const float s = getTextScale();
  const int bleed = static_cast<int>(s);
  const int first = firstVisibleIndex();
  const int last = std::min(lastVisibleIndex(), n - 1);

  if (mBackdrop) drawPanel(canvas, mBounds, 6.0f, kBackdropColour, mTransform, false);

  for (int i = first; i <= last; ++i) {
    MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
    const sf::IntRect& about = item.continuation ? item.altRect : item.hitRect;
    float f = 1.0f;
    if (inSelectedGroup(i)) f *= 1.025f;
    if (mActivating && i == mActivatedIndex) f *= 0.95f;
    item.transform = mTransform;
    if (f != 1.0f) {
      item.transform.scale(f, f, static_cast<float>(about.left) + static_cast<float>(about.width) / 2.0f,
                           static_cast<float>(about.top) + static_cast<float>(about.height) / 2.0f);
    }
  }

  for (int i = first; i <= last; ++i) {
    const MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
    if (!item.shown || Empty(item.rowRect)) continue;
    const bool active = kSelectableKinds.count(item.kind) != 0 && item.enabled && !item.continuation;
    if (mBackdrop) {
      drawPanel(canvas, item.hitRect, 2.0f, kBackdropColour, item.transform, false);
    } else if (!active && !item.selectable) {
      drawPanel(canvas, item.hitRect, 2.0f, item.kind == kTitle ? kTitleRowColour : kRowColour, item.transform, false);
    } else if (item.kind != kSpacer) {
      const bool selected = inSelectedGroup(i);
      drawPanel(canvas, item.hitRect, 2.0f, item.highlighted || selected ? kRowStrongColour : kRowColour,
                item.transform, selected);
    }
  }

  if (!mLarge) {
    for (int i = first; i <= last; ++i) {
      const MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
      if (!item.shown || Empty(item.rowRect)) continue;
      float w = 0.0f;
      if (item.kind == kOptions && !item.valueText.empty()) {
        w = 4.0f * s + mMaxValueWidth + 4.0f * s;
      } else if (item.kind == kCheckBox) {
        w = 4.0f * s + mMarkWidth + 4.0f * s;
      } else {
        continue;
      }
      const float right = static_cast<float>(item.rowRect.left + item.rowRect.width);
      const sf::FloatRect box(right - w - 2.0f * s, static_cast<float>(item.rowRect.top) - s,
                              std::max(w + 4.0f * s, 1.0f),
                              std::max(static_cast<float>(item.rowRect.height) + 2.0f * s, 1.0f));
      DrawPanel(canvas, box, s, kBoxColour, item.transform, PanelAll);
    }
  }

  for (int i = first; i <= last; ++i) {
    MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
    if (!item.shown) continue;
    SideLabels& side = mSideLabels[static_cast<std::size_t>(i)];
    const bool faint = !item.enabled || item.dimmed;
    const float x = static_cast<float>(item.textX);
    const float y = static_cast<float>(item.textY);
    const float valueX = x + mColumnWidth;
    if (!item.valueText.empty()) {
      drawText(side.value, canvas, item.valueText, Faint(sf::Color::White, faint), false, sf::Color::Transparent,
               item.transform, valueX, y, 1.0f, 0.0f);
    }
    if (item.kind == kCheckBox && item.checked) {
      drawText(side.mark, canvas, "x", Faint(sf::Color::White, faint), false, sf::Color::Transparent, item.transform,
               valueX, y, 1.0f, 0.0f);
    }
    if (item.kind == kButton && !mLarge) {
      const float arrowX = item.isBack ? x + static_cast<float>(item.hitRect.width - 2 * bleed) : valueX;
      drawText(side.mark, canvas, item.isBackTarget ? "<" : ">", Faint(kArrowText, faint), false,
               sf::Color::Transparent, item.transform, arrowX, y, 1.0f, 0.0f);
    }
    if (!item.label.empty() && item.kind != kSpacer) {
      sf::Color colour = sf::Color::White;
      if (inSelectedGroup(i) && item.kind != kSlider) {
        colour = kSelectedText;
      } else if (item.kind == kText) {
        colour = kTextItemText;
      } else if (item.kind == kTitle) {
        colour = kTitleText;
      }
      if (mLarge) {
        drawText(item.labelCache, canvas, item.label, Faint(colour, faint), false, sf::Color::Transparent,
                 item.transform, x + 0.5f * mColumnWidth, y, 0.5f, 0.0f);
      } else {
        drawText(item.labelCache, canvas, item.label, Faint(colour, faint), false, sf::Color::Transparent,
                 item.transform, x, y, 0.0f, 0.0f);
      }
    }
    if (item.kind == kSlider) drawSlider(canvas, item);
  }

  if (mScrolling) {
    const float t = mTime;
    const float cx = static_cast<float>(mBounds.left + mBounds.width / 2);
    // An arrow without the GUI sheet draws nothing.
    if (first > 0 && mUpArrow.getTexture() != nullptr) {
      mUpArrow.setPosition(cx, static_cast<float>(mBounds.top) - 15.0f * s + s * std::sin(3.0f * t));
      mUpArrow.setScale(s, s);
      canvas.drawWithShader(mUpArrow, sf::RenderStates::Default);
    }
    if (lastVisibleIndex() < n - 1 && mDownArrow.getTexture() != nullptr) {
      mDownArrow.setPosition(cx, static_cast<float>(mBounds.top + mBounds.height) + 15.0f * s - s * std::sin(3.0f * t));
      mDownArrow.setScale(s, s);
      canvas.drawWithShader(mDownArrow, sf::RenderStates::Default);
    }
  }
}

}  // namespace tq::gui
