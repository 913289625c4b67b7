// The menu's selection, scrolling window and input: keys, input actions,
// mouse, wheel and game controller.

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <chrono>
#include <cmath>

#include "tq/common/log.h"
#include "tq/gui/menu.h"
#include "tq/gui/menu_internal.h"
#include "tq/gui/richlabel.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::gui {

using namespace menudetail;

namespace {

// Rows of the scrolling window an item takes.
double RowHeight(const Menu::MenuItem& item) {
  if (item.kind == kSpacer) return 0.25;
  if (item.continuation) return 0.75;
  return 0.99;
}

bool PadPressed(const bool* now, const bool* before, int i) { return now[i] && !before[i]; }

double SteadySeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// When the stick last repeated, on the repeat clock; shared by all menus.
double gLastRepeat = 0.0;

}  // namespace

bool Menu::sClickConsumed = false;

std::function<bool()> Menu::sLeftButtonReader = [] {
  // Without a focused window there is no mouse to ask.
  return gCore != nullptr && gCore->window != nullptr && gCore->windowFocused &&
         sf::Mouse::isButtonPressed(sf::Mouse::Left);
};

std::function<double()> Menu::sRepeatClock = SteadySeconds;

// ---- Selection ----

bool Menu::isSelectable(int index) const {
  if (index < 0 || index >= static_cast<int>(mMenuItems.size())) return false;
  const MenuItem& item = mMenuItems[static_cast<std::size_t>(index)];
  return item.shown && !item.continuation && (kSelectableKinds.count(item.kind) != 0 || item.selectable);
}

void Menu::select(int index) {
  mSelectedIndex = index;
  mSelectionSignal(this, index);
}

void Menu::runAction(int index) {
  if (index < 0 || index >= static_cast<int>(mMenuItems.size())) return;
  // A copy: the action may append items to this menu.
  const Action action = mMenuItems[static_cast<std::size_t>(index)].action;
  if (action) action(this, index);
}

void Menu::playSound(int sfx) const {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, 0.0, 0.0, 1.0f);
}

Menu::Found Menu::findSelectable(int from, int step, int startCount) const {
  const int n = static_cast<int>(mMenuItems.size());
  if (startCount >= n) return {};
  int pos = from + step * startCount;
  for (int i = startCount; i < n; ++i) {
    const int idx = std::clamp(pos, 0, n - 1);
    if (isSelectable(idx)) return {idx, pos < 0 || pos >= n};
    pos += step;
  }
  return {};
}

int Menu::firstVisibleIndex() const {
  const int n = static_cast<int>(mMenuItems.size());
  if (!mScrolling || n == 0) return 0;
  if (mVisibleValid) return mFirstVisible;
  for (int k = std::min(mTopIndex, n - 1); k >= 0; --k) {
    const MenuItem& item = mMenuItems[static_cast<std::size_t>(k)];
    if (item.kind != kSpacer && !item.continuation) return k;
  }
  return 0;
}

int Menu::lastVisibleIndex() const {
  const int n = static_cast<int>(mMenuItems.size());
  if (!mScrolling) return n - 1;
  if (n == 0) return 0;
  if (mVisibleValid) return mLastVisible;
  int j = std::max(mTopIndex, 0);
  double sum = 0.0;
  while (j < n && sum <= mVisibleRows) {
    sum += RowHeight(mMenuItems[static_cast<std::size_t>(j)]);
    ++j;
  }
  j = std::min(j, n - 1);
  for (int k = j; k < n; ++k) {
    if (mMenuItems[static_cast<std::size_t>(k)].kind != kSpacer) return k;
  }
  return n - 1;
}

void Menu::scrollTo(int index) {
  const int n = static_cast<int>(mMenuItems.size());
  const int e = index == -1 ? n - 1 : index;
  int top = std::clamp(e, 0, std::max(n - 2, 0));
  // Fill the window from the bottom.
  while (top > 0) {
    double below = 0.0;
    for (int k = top + 1; k < n; ++k) below += RowHeight(mMenuItems[static_cast<std::size_t>(k)]);
    if (below >= mVisibleRows) break;
    --top;
  }
  mTopIndex = top;
  mVisibleValid = false;
  mFirstVisible = firstVisibleIndex();
  mLastVisible = lastVisibleIndex();
  mVisibleValid = true;
}

void Menu::activate(int index, bool deferAction) {
  mActivatedIndex = index;
  mActivating = true;
  mActionPending = deferAction;
  mActionTimer = 0.0f;
  mActivationTimer = 0.0f;
}

void Menu::resetSelection() {
  select(mDefaultIndex);
  if (ControllerMode()) {
    mKeyboardMode = false;
    mSliderSegment = -1;
    const int n = static_cast<int>(mMenuItems.size());
    for (int i = 0; i < n; ++i) {
      const int idx = mControllerStartIndex == -1 ? i : WrapIndex(n + mControllerStartIndex + i, n);
      const MenuItem& item = mMenuItems[static_cast<std::size_t>(idx)];
      if (item.enabled && !item.continuation && (kSelectableKinds.count(item.kind) != 0 || item.selectable)) {
        select(idx);
        if (item.kind == kSlider) mSliderSegment = item.sliderValue - 1;
        break;
      }
    }
    mMouseAnchor = CurrentMousePosition();
  } else {
    mSliderSegment = -1;
    mKeyboardMode = false;
  }
}

void Menu::setKeyboardMode(bool on) {
  if (on && ControllerMode()) {
    TQ_LOG(WARN) << "Menu:: keyboard and controller mode are both active! Disabling keyboard mode.";
    on = false;
  }
  mKeyboardMode = on;
  if (on) mMouseAnchor = CurrentMousePosition();
}

void Menu::reset(bool keyboardMode) {
  const bool controller = ControllerMode();
  if (keyboardMode && controller) {
    if (gCore != nullptr) gCore->notifyError("Controller mode and keyboard mode are both true?");
    keyboardMode = false;
  }
  mRepeatStarted = false;
  mSkipUpdate = true;
  mTime = 0.0f;
  mActionPending = false;
  mActionTimer = 0.0f;
  mDragSliderIndex = -1;
  mWheelAccumulator = 0.0;
  mWheelCooldown = 0.0;

  const float scale = GetOverlayScale();
  const bool scaleChanged = scale != mScale;
  mLayoutDirty = true;
  mScale = scale;
  mVisibleRows = VisibleRowsFor(getTextScale());

  if (!controller && !keyboardMode) {
    select(mDefaultIndex);
    mKeyboardMode = false;
    scrollTo(mTopIndex);
    return;
  }
  if (controller) {
    mKeyboardMode = false;
  } else {
    setKeyboardMode(true);
  }
  const int old = mSelectedIndex;
  select(mDefaultIndex);
  if (scaleChanged || old == -1) {
    const Found first = findSelectable(firstVisibleIndex(), +1, 0);
    if (first.index != -1) select(first.index);
    scrollTo(0);
  } else {
    select(old);
    scrollTo(mTopIndex);
  }
}

// ---- Events ----

bool Menu::isMouseOver() const { return isOver(CurrentMousePosition()); }

bool Menu::isOver(sf::Vector2i m) const {
  if (mMenuItems.empty()) return false;
  return mBounds.left - 4 <= m.x && m.x < mBounds.left + mBounds.width + 4 && mBounds.top - 4 <= m.y &&
         m.y < mBounds.top + mBounds.height + 4;
}

int Menu::itemUnderMouse() const { return itemAt(CurrentMousePosition()); }

int Menu::itemAt(sf::Vector2i mouse) const {
  const int n = static_cast<int>(mMenuItems.size());
  if (n == 0) return -1;
  const int last = std::min(lastVisibleIndex(), n - 1);
  const int grow = static_cast<int>(3.0f * getTextScale());
  for (int pass = 0; pass < 2; ++pass) {
    const int g = pass == 0 ? 0 : grow;
    for (int i = firstVisibleIndex(); i <= last; ++i) {
      const MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
      if (!item.enabled || !item.shown) continue;
      if (item.kind == kSpacer || item.kind == kText || item.kind == kTitle) continue;
      const sf::IntRect r(item.hitRect.left - g, item.hitRect.top - g, item.hitRect.width + 2 * g,
                          item.hitRect.height + 2 * g);
      if (r.contains(mouse)) return i;
    }
  }
  return -1;
}

float Menu::sliderLeft(const MenuItem& item) const {
  return static_cast<float>(item.textX) + mColumnWidth - mSliderWidth;
}

int Menu::segmentUnderMouse(const MenuItem& item, sf::Vector2i mouse) const {
  const int steps = item.sliderSteps;
  if (steps <= 0) return -2;
  const float sw = mSliderWidth / static_cast<float>(steps);
  const float left = sliderLeft(item);
  for (int j = 0; j < steps; ++j) {
    const sf::FloatRect r(left + static_cast<float>(j) * sw, static_cast<float>(item.textY) + 0.25f * mLineHeight, sw,
                          mLineHeight);
    if (r.contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) return j;
  }
  return -2;
}

// A used option list moves to its next option, wrapping, and shows it.
void Menu::nextOption(MenuItem& item) {
  if (!item.options.empty()) {
    item.selectedOption = WrapIndex(item.selectedOption + 1, static_cast<int>(item.options.size()));
  }
  updateOptionLabel(item);
}

bool Menu::clickItem(int i, sf::Vector2i mouse) {
  MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
  switch (item.kind) {
    case kCheckBox:
      sClickConsumed = true;
      item.checked = !item.checked;
      runAction(i);
      playSound(SFX_MENU_SELECT);
      activate(i, false);
      break;
    case kSlider: {
      mSliderSegment = segmentUnderMouse(item, mouse);
      if (mSliderSegment == -2) {
        mSliderSegment = static_cast<float>(mouse.x) < sliderLeft(item) ? -1 : item.sliderSteps - 1;
      }
      int value = mSliderSegment + 1;
      if (!item.allowZero) value = std::max(value, 1);
      item.sliderValue = value;
      runAction(i);
      playSound(SFX_MENU_SELECT);
      break;
    }
    case kActionButton:
      sClickConsumed = true;
      playSound(SFX_MENU_SELECT);
      runAction(i);
      activate(i, false);
      break;
    case kOptions:
      sClickConsumed = true;
      playSound(SFX_MENU_SELECT);
      nextOption(item);
      runAction(i);
      activate(i, false);
      break;
    case kButton:
      sClickConsumed = true;
      playSound(SFX_MENU_SELECT);
      activate(i, true);
      break;
    default:
      break;
  }
  return true;
}

bool Menu::handleEvent(const sf::Event& event) {
  if (mActionPending) {
    if (event.type == sf::Event::MouseButtonReleased) sClickConsumed = false;
    return false;
  }

  if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) {
    // Asked on release too: single-press keys re-arm then.
    int code =
        gCore != nullptr && gCore->inputManager != nullptr ? gCore->inputManager->actionForKeyEvent(event) : IA_NONE;
    if (event.type == sf::Event::KeyReleased) return false;
    const bool controller = ControllerMode();
    const bool noSelection = mSelectedIndex == -1 && !controller;
    if (code == IA_PLAYER_MOVE_UP) code = IA_MOVE_UP;
    if (code == IA_PLAYER_MOVE_DOWN) code = IA_MOVE_DOWN;
    // Jump confirms too, but only a fresh press: the system's repeat of a key
    // held since before the page came (a player swimming up as they drown)
    // would otherwise pass the page at once, as Return's own repeat cannot.
    if (code == IA_JUMP) {
      if (gCore->inputManager->lastPressRepeats()) return false;
      code = IA_MENU_CONFIRM;
    }
    const bool nav =
        code == IA_MOVE_UP || code == IA_MOVE_DOWN || code == IA_PAGE_UP || code == IA_PAGE_DOWN || code == IA_MENU;
    if (!mKeyboardMode && code != IA_MENU) setKeyboardMode(true);

    if (noSelection && !nav) {
      // The key only wakes the selection up.
      const Found first = findSelectable(firstVisibleIndex(), +1, 0);
      if (first.index != -1) select(first.index);
      code = IA_NONE;
    } else if (mSelectedIndex != -1) {
      // keep the code
    } else if (code == IA_MOVE_UP || code == IA_PAGE_UP) {
      // Pre-select the second row so that the move lands on the first.
      code = IA_MOVE_UP;
      const Found a = findSelectable(firstVisibleIndex(), +1, 0);
      if (a.index != -1) {
        const Found b = findSelectable(a.index, +1, 1);
        if (b.index != -1) select(b.index);
      }
    } else if (code == IA_MOVE_DOWN || code == IA_PAGE_DOWN) {
      code = IA_MOVE_DOWN;
      const Found a = findSelectable(lastVisibleIndex(), -1, 0);
      if (a.index != -1) {
        const Found b = findSelectable(a.index, -1, 1);
        if (b.index != -1) select(b.index);
      }
    } else {
      const Found first = findSelectable(firstVisibleIndex(), +1, 0);
      if (first.index != -1) select(first.index);
    }
    return handleInput(code);
  }

  if (event.type == sf::Event::MouseButtonReleased) {
    mDragSliderIndex = -1;
    sClickConsumed = false;
    return false;
  }

  if (event.type == sf::Event::MouseButtonPressed) {
    // A left press counts even when the button no longer reads as held: a
    // tap or a fast click is released before the frame reads its events,
    // and its release follows in the same batch.
    const bool leftPress = event.mouseButton.button == sf::Mouse::Left;
    const bool held = sLeftButtonReader && sLeftButtonReader();
    // The click acts where the button went down. The pointer the frame read
    // when it began may have moved on since the click: at a few frames a
    // second a player who clicks a row and moves on is over another by then.
    const sf::Vector2i at(event.mouseButton.x, event.mouseButton.y);
    if (!isOver(at) || sClickConsumed || !(held || leftPress)) return false;
    const int hit = itemAt(at);
    return hit != -1 && clickItem(hit, at);
  }

  if (event.type == sf::Event::MouseWheelScrolled && event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel &&
      mWheelCooldown == 0.0) {
    mWheelAccumulator += event.mouseWheelScroll.delta;
    if (mWheelAccumulator <= -1.0) {
      mWheelAccumulator = 0.0;
      mWheelCooldown = 0.05;
      if (mSelectedIndex == -1) {
        select(mHoverIndex);
        if (mSelectedIndex == -1) select(lastVisibleIndex());
      }
      return handleInput(IA_SCROLL_DOWN);
    }
    if (mWheelAccumulator >= 1.0) {
      mWheelAccumulator = 0.0;
      mWheelCooldown = 0.05;
      if (mSelectedIndex == -1) {
        select(mHoverIndex);
        if (mSelectedIndex == -1) select(firstVisibleIndex());
      }
      return handleInput(IA_SCROLL_UP);
    }
  }
  return false;
}

bool Menu::handleInput(int code) {
  if (mActionPending) return false;
  mMouseAnchor = CurrentMousePosition();
  const int n = static_cast<int>(mMenuItems.size());
  const bool validSelection = mSelectedIndex >= 0 && mSelectedIndex < n;

  switch (code) {
    case IA_MOVE_LEFT:
    case IA_MOVE_RIGHT: {
      if (!validSelection) return true;
      MenuItem& item = mMenuItems[static_cast<std::size_t>(mSelectedIndex)];
      if (!item.enabled || !item.shown || item.kind != kSlider) return true;
      // The step starts from the slider's own value: a slider selected by the
      // opening of its page or by the mouse has no segment of its own yet.
      mSliderSegment = item.sliderValue - 1;
      const int s = std::clamp(mSliderSegment + (code == IA_MOVE_LEFT ? -1 : 1), -1, item.sliderSteps - 1);
      if (s != mSliderSegment) {
        mSliderSegment = s;
        int value = s + 1;
        if (!item.allowZero) {
          value = std::max(value, 1);
          mSliderSegment = std::max(s, 0);
        }
        item.sliderValue = value;
        playSound(SFX_MENU_HOVER);
        runAction(mSelectedIndex);
      }
      return true;
    }
    case IA_MOVE_UP:
    case IA_MOVE_DOWN:
    case IA_SCROLL_UP:
    case IA_SCROLL_DOWN:
    case IA_PAGE_UP:
    case IA_PAGE_DOWN: {
      const int dir = code == IA_MOVE_DOWN || code == IA_SCROLL_DOWN || code == IA_PAGE_DOWN ? +1 : -1;
      const bool single = code == IA_MOVE_UP || code == IA_MOVE_DOWN;
      const bool page = code == IA_PAGE_UP || code == IA_PAGE_DOWN;
      Found r;
      if (single) {
        r = findSelectable(mSelectedIndex, dir, 1);
      } else {
        int steps = page ? (mScrolling ? mVisibleRows : n) : 6;
        if (steps < 1) return true;
        r = findSelectable(mSelectedIndex, dir, steps);
        while (r.index == -1 && steps > 1) {
          --steps;
          r = findSelectable(mSelectedIndex, dir, steps);
        }
        if (r.index == -1) return true;
        r.clamped = false;
      }
      if (r.index == -1) return true;
      playSound(SFX_MENU_HOVER);
      const int old = mSelectedIndex;
      select(r.index);

      if (mScrolling && !single) {
        const int top0 = mTopIndex;
        scrollTo(std::clamp(top0 + r.index - old, 0, std::max(n - mVisibleRows - 1, 0)));
        mLayoutDirty = true;
        if (page && mTopIndex != top0) {
          const Found edge = findSelectable(dir > 0 ? firstVisibleIndex() : lastVisibleIndex(), dir, 0);
          if (edge.index != -1) select(edge.index);
        }
        if (dir > 0 && r.index == findSelectable(n - 1, -1, 0).index) scrollTo(-1);
        if (dir < 0 && r.index == findSelectable(0, +1, 0).index) scrollTo(0);
      }
      if (mScrolling && single && (mSelectedIndex < firstVisibleIndex() || mSelectedIndex > lastVisibleIndex())) {
        if (r.clamped) {
          scrollTo(dir > 0 ? -1 : 0);
        } else {
          scrollTo(mTopIndex + r.index - old);
          if (dir < 0 && r.index == findSelectable(0, +1, 0).index) scrollTo(0);
          if (dir > 0 && r.index == findSelectable(n - 1, -1, 0).index) scrollTo(-1);
        }
        mLayoutDirty = true;
      }
      if (mSelectedIndex >= 0 && mSelectedIndex < n) {
        const MenuItem& selected = mMenuItems[static_cast<std::size_t>(mSelectedIndex)];
        if (selected.kind == kSlider) mSliderSegment = selected.sliderValue - 1;
      }
      return true;
    }
    case IA_MENU: {
      for (int i = 0; i < n; ++i) {
        const MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
        if (item.enabled && item.kind == kButton && item.isBackTarget) {
          playSound(SFX_MENU_SELECT);
          activate(i, true);
          break;
        }
      }
      return true;
    }
    case IA_MENU_CONFIRM: {
      if (!validSelection) return true;
      const int i = mSelectedIndex;
      MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
      if (!item.enabled) return true;
      switch (item.kind) {
        case kButton:
          playSound(SFX_MENU_SELECT);
          activate(i, true);
          break;
        case kActionButton:
          playSound(SFX_MENU_SELECT);
          runAction(i);
          activate(i, false);
          break;
        case kCheckBox:
          playSound(SFX_MENU_SELECT);
          item.checked = !item.checked;
          runAction(i);
          activate(i, false);
          break;
        case kOptions:
          playSound(SFX_MENU_SELECT);
          nextOption(item);
          runAction(i);
          activate(i, false);
          break;
        default:
          break;
      }
      return true;
    }
    case IA_MENU_DELETE:
    case IA_MENU_DELETE_ALT:
      if (!validSelection) return false;
      playSound(SFX_MENU_SELECT);
      mDeleteSignal(mSelectedIndex);
      return true;
    default:
      return false;
  }
}

// ---- Frame update ----

void Menu::pollController() {
  if (gCore == nullptr || gCore->inputManager == nullptr) return;
  const ControllerState& pad = gCore->inputManager->mControllerState;

  const auto [x, y] = pad.getStickDirection();
  if (x != 0 || y != 0) {
    const double interval = y != 0 ? 0.15 : 0.1;
    const double now = sRepeatClock ? sRepeatClock() : 0.0;
    if (!(mRepeatStarted && now - gLastRepeat <= interval)) {
      mRepeatStarted = true;
      gLastRepeat = now;
      handleInput(y < 0 ? IA_MOVE_DOWN : y > 0 ? IA_MOVE_UP : x < 0 ? IA_MOVE_LEFT : IA_MOVE_RIGHT);
    }
  }

  static constexpr int kPadCodes[4] = {IA_MOVE_LEFT, IA_MOVE_RIGHT, IA_MOVE_UP, IA_MOVE_DOWN};
  for (int i = 0; i < 4; ++i) {
    if (PadPressed(pad.dpad, pad.previousDpad, i)) {
      handleInput(kPadCodes[i]);
      break;
    }
  }

  struct ButtonCode {
    int button;
    int code;
  };
  static constexpr ButtonCode kButtons[] = {{CB_A, IA_MENU_CONFIRM}, {CB_B, IA_MENU},    {CB_X, IA_MENU_DELETE},
                                            {CB_START, IA_MENU},     {CB_BACK, IA_MENU}, {CB_Y, IA_MENU}};
  for (const ButtonCode& b : kButtons) {
    if (b.button == CB_Y && !mYButtonBack) continue;
    if (PadPressed(pad.buttons, pad.previousButtons, b.button)) {
      handleInput(b.code);
      break;
    }
  }
}

void Menu::update(float seconds) {
  if (mActivating) {
    mActivationTimer += seconds;
    if (mActivationTimer > kDeferSeconds) mActivating = false;
  }
  if (mActionPending) {
    mActionTimer += seconds;
    if (mActionTimer > kDeferSeconds) {
      mActivating = false;
      mActivationTimer = 0.0f;
      mActionPending = false;
      // Last: the action may leave the menu behind.
      runAction(mActivatedIndex);
      return;
    }
  }
  mTime += seconds;
  mArrowTimer += seconds;
  if (mSkipUpdate) {
    mSkipUpdate = false;
    return;
  }
  for (MenuItem& item : mMenuItems) {
    if (item.labelCache != nullptr) item.labelCache->mClock += seconds;
  }

  const bool controller = ControllerMode();
  if (controller) {
    pollController();
    return;
  }

  const sf::Vector2i mouse = CurrentMousePosition();
  if (mKeyboardMode) {
    const double dx = mouse.x - mMouseAnchor.x;
    const double dy = mouse.y - mMouseAnchor.y;
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) > 20) {
      mMouseAnchor = mouse;
      select(mDefaultIndex);
      mSliderSegment = -1;
      mKeyboardMode = false;
    }
  }
  if (mKeyboardMode) return;

  if (mWheelCooldown > 0.0) {
    mWheelCooldown = std::max(mWheelCooldown - seconds, 0.0);
  } else if (mWheelAccumulator > 0.0) {
    mWheelAccumulator = std::max(mWheelAccumulator - 2.0 * seconds, 0.0);
  } else if (mWheelAccumulator < 0.0) {
    mWheelAccumulator = std::min(mWheelAccumulator + 2.0 * seconds, 0.0);
  }

  if (isMouseOver()) {
    const int i = itemUnderMouse();
    if (i != -1) {
      if (mSelectedIndex != i) {
        select(i);
        playSound(SFX_MENU_HOVER);
      }
      MenuItem& item = mMenuItems[static_cast<std::size_t>(i)];
      if (item.kind == kSlider) {
        const float left = sliderLeft(item);
        int h = segmentUnderMouse(item, mouse);
        if (static_cast<float>(mouse.x) < left) h = -1;
        if (static_cast<float>(mouse.x) > left + mSliderWidth) h = item.sliderSteps - 1;
        const bool held = sLeftButtonReader && sLeftButtonReader();
        if (held && !sClickConsumed && h != -2 && (mDragSliderIndex == -1 || mDragSliderIndex == i)) {
          const bool changed = mDragSliderIndex == -1 || h != mSliderSegment;
          mSliderSegment = h;
          mDragSliderIndex = i;
          int value = h + 1;
          if (!item.allowZero) value = std::max(value, 1);
          item.sliderValue = value;
          if (changed) runAction(i);
        }
      }
      return;
    }
  }

  if (mScrolling && mArrowTimer > 0.05) {
    const int n = static_cast<int>(mMenuItems.size());
    const auto onArrow = [&mouse](const Sprite& arrow) {
      if (arrow.getTexture() == nullptr) return false;
      sf::FloatRect b = arrow.getGlobalBounds();
      b.left -= 2;
      b.top -= 2;
      b.width += 4;
      b.height += 4;
      return b.contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    };
    if (firstVisibleIndex() >= 1 && onArrow(mUpArrow)) {
      mArrowTimer = 0.0;
      select(firstVisibleIndex());
      handleInput(IA_SCROLL_UP);
    }
    if (n > 0 && lastVisibleIndex() != n - 1 && onArrow(mDownArrow)) {
      mArrowTimer = 0.0;
      select(lastVisibleIndex());
      handleInput(IA_SCROLL_DOWN);
    }
  }

  if (mSelectedIndex != -1) mHoverIndex = mSelectedIndex;
  select(mDefaultIndex);
}

}  // namespace tq::gui
