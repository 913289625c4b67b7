#include "tq/gui/itemgrid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guiassets.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::gui {

namespace {

PointerMover& PointerMoverSeam() {
  static PointerMover mover;
  return mover;
}

ItemGridClock& ClockSeam() {
  static ItemGridClock clock;
  return clock;
}

double GridClockSeconds() {
  if (ClockSeam()) return ClockSeam()();
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The stick repeat clock every grid shares: the time of its last restart.
double& StickClockStart() {
  static double start = GridClockSeconds();
  return start;
}

void MovePointer(sf::Vector2i position) {
  if (PointerMoverSeam()) {
    PointerMoverSeam()(position);
    return;
  }
  if (gCore != nullptr && gCore->window != nullptr) {
    sf::Mouse::setPosition(position, *gCore->window);
  }
}

bool ControllerActive() { return gCore != nullptr && gCore->isControllerMode(); }

bool ShiftHeld() {
  if (gCore == nullptr || gCore->inputManager == nullptr) return false;
  return gCore->inputManager->isKeyDown(sf::Keyboard::LShift) ||
         gCore->inputManager->isKeyDown(sf::Keyboard::RShift);
}

std::string Vec2iText(int x, int y) { return "vec2i(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

bool NewlyPressed(bool now, bool before) { return now && !before; }

}  // namespace

void SetItemGridPointerMover(PointerMover mover) { PointerMoverSeam() = std::move(mover); }

void SetItemGridClock(ItemGridClock clock) { ClockSeam() = std::move(clock); }

ItemGrid::ItemGrid(int columns, int rows)
    : mColumns(columns), mRows(rows), mCells(static_cast<std::size_t>(std::max(0, columns * rows))) {
  const GuiAssets* assets = GetGuiAssets();
  const sf::Texture* gui = assets != nullptr ? assets->getTexture(GetResourceID("png/gui")) : nullptr;
  if (gui == nullptr) {
    TQ_LOG(WARN) << "Can't load gui.png";
  } else {
    mCursorSprite = sf::Sprite(*gui, sf::IntRect(154, 122, 14, 14));
    mCursorSprite.setOrigin(7, 7);
    mLargeCursorSprite = sf::Sprite(*gui, sf::IntRect(182, 146, 16, 16));
    mLargeCursorSprite.setOrigin(8, 8);
    mFrameSprite = sf::Sprite(*gui, sf::IntRect(138, 146, 14, 14));
    mFrameSprite.setOrigin(7, 7);
    mBrokenSprite = MakeSprite(GetResourceID("sprite/gui/it_broken"), FourCC(), 1.0f);
    mLockedSprite = MakeSprite(GetResourceID("sprite/gui/it_locked"), FourCC(), 1.0f);
  }
  updateSize();
}

ItemGrid::ItemGrid(int columns, int rows, sf::Vector2i size) : ItemGrid(columns, rows) {
  Widget::setSize(size.x, size.y);
}

ItemGrid::~ItemGrid() = default;

// ---- layout ----

float ItemGrid::getCellPixels() const { return static_cast<float>(mCellSize) * mScale; }

float ItemGrid::getPitch() const { return getCellPixels() + (mCompact ? 0.0f : mScale); }

void ItemGrid::updateSize() {
  const float cell = getCellPixels();
  const float pitch = getPitch();
  const int width = static_cast<int>(std::ceil(static_cast<float>(mColumns - 1) * pitch + cell));
  const int height = static_cast<int>(std::ceil(static_cast<float>(mRows - 1) * pitch + cell));
  Widget::setSize(width, height);
}

void ItemGrid::setScale(float scale) {
  Widget::setScale(scale);
  updateSize();
}

sf::Vector2f ItemGrid::getCellOffsetPosition(int i, int j) const {
  const Cell& cell = mCells[static_cast<std::size_t>(i + j * mColumns)];
  if (cell.customPosition) return cell.position;
  const float pitch = getPitch();
  return {(static_cast<float>(i) + cell.offset.x) * pitch, (static_cast<float>(j) + cell.offset.y) * pitch};
}

sf::Vector2f ItemGrid::getCellWindowPosition(int i, int j) const {
  return getCellOffsetPosition(i, j) + sf::Vector2f(static_cast<float>(mX), static_cast<float>(mY));
}

bool ItemGrid::inBounds(int i, int j) const { return 0 <= i && i < mColumns && 0 <= j && j < mRows; }

sf::Vector2i ItemGrid::getNumberOfItems() const { return {mColumns, mRows}; }

sf::Vector2f ItemGrid::getCellCentre(int i, int j) const {
  if (!inBounds(i, j)) return {0.0f, 0.0f};
  const float half = getCellPixels() / 2.0f;
  return getCellWindowPosition(i, j) + sf::Vector2f(half, half);
}

sf::FloatRect ItemGrid::getCellRect(int i, int j) const {
  if (!inBounds(i, j)) return {};
  const sf::Vector2f p = getCellWindowPosition(i, j);
  const float cell = getCellPixels();
  return {p.x, p.y, cell, cell};
}

bool ItemGrid::findCellAt(int x, int y, int& i, int& j) const {
  const float half = mCompact ? 0.0f : 0.5f * mScale;
  const float cell = getCellPixels();
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  for (const int k : {static_cast<int>(half), static_cast<int>(half + 2.0f * mScale)}) {
    const float slack = static_cast<float>(k);
    for (int c = 0; c < mColumns; ++c) {
      for (int r = 0; r < mRows; ++r) {
        const sf::Vector2f p = getCellWindowPosition(c, r);
        if (p.x - slack <= px && px <= p.x + cell + slack && p.y - slack <= py && py <= p.y + cell + slack) {
          i = c;
          j = r;
          return true;
        }
      }
    }
  }
  return false;
}

// ---- cell setters ----

bool ItemGrid::checkCell(int i, int j) const {
  TQ_GCHECK(inBounds(i, j));
  // Once a FATAL has been logged the check no longer throws; never write
  // outside the cells then.
  return inBounds(i, j);
}

ItemGrid::TextureBatch* ItemGrid::findBatch(const sf::Texture* texture) {
  for (TextureBatch& batch : mTextureBatches) {
    if (batch.texture == texture) return &batch;
  }
  return nullptr;
}

void ItemGrid::registerTexture(const sf::Texture* texture) {
  if (texture == nullptr || findBatch(texture) != nullptr) return;
  TextureBatch batch;
  batch.texture = texture;
  batch.vertices.reserve(static_cast<std::size_t>(std::max(0, mColumns * mRows)));
  mTextureBatches.push_back(std::move(batch));
}

#define TQ_ITEMGRID_CELL(i, j) \
  if (!checkCell(i, j)) return;  \
  Cell& cell = mCells[static_cast<std::size_t>((i) + (j) * mColumns)]

void ItemGrid::setCellSprite(int i, int j, const sf::Sprite& sprite) {
  TQ_ITEMGRID_CELL(i, j);
  cell.empty = false;
  cell.sprite = sprite;
  const sf::FloatRect local = sprite.getLocalBounds();
  cell.sprite.setOrigin(std::floor(local.width / 2.0f), std::floor(local.height / 2.0f));
  cell.scale = sprite.getScale();
  cell.colour = sprite.getColor();
  registerTexture(sprite.getTexture());
}

void ItemGrid::setCellColour(int i, int j, sf::Color colour) {
  TQ_ITEMGRID_CELL(i, j);
  if (cell.empty) return;
  cell.sprite.setColor(colour);
  cell.colour = colour;
}

void ItemGrid::setCellScale(int i, int j, sf::Vector2f scale) {
  TQ_ITEMGRID_CELL(i, j);
  if (cell.empty) return;
  cell.scale = scale;
  cell.sprite.setScale(scale);
}

void ItemGrid::setCellSilhouette(int i, int j, bool silhouette) {
  TQ_ITEMGRID_CELL(i, j);
  if (cell.empty) return;
  cell.silhouette = silhouette;
  if (silhouette) {
    const sf::Uint8 m = std::max({cell.colour.r, cell.colour.g, cell.colour.b});
    cell.sprite.setColor(sf::Color(m, m, m, cell.colour.a));
  } else {
    cell.sprite.setColor(cell.colour);
  }
}

void ItemGrid::setCellFaded(int i, int j, bool faded) {
  TQ_ITEMGRID_CELL(i, j);
  if (cell.empty) return;
  cell.faded = faded;
  sf::Color colour = cell.colour;
  if (faded) colour.a = static_cast<sf::Uint8>(colour.a >> 1);
  cell.sprite.setColor(colour);
}

void ItemGrid::setCellGrowWhenSelected(int i, int j, bool grow) {
  TQ_ITEMGRID_CELL(i, j);
  cell.growWhenSelected = grow;
}

void ItemGrid::setCellCursorColour(int i, int j, sf::Color colour) {
  TQ_ITEMGRID_CELL(i, j);
  cell.cursorColour = colour;
}

void ItemGrid::setCellCount(int i, int j, int count) {
  TQ_ITEMGRID_CELL(i, j);
  cell.count = count;
}

void ItemGrid::setCellText(int i, int j, const std::string& text) {
  TQ_ITEMGRID_CELL(i, j);
  cell.text = text;
  cell.label = RichLabel();
  cell.label.mFont = 2;
  cell.label.mBackgroundColour = sf::Color::Transparent;
  cell.label.mMarkup = text;
  cell.label.mWrapWidth = 0;
  cell.label.mOutline = false;
  cell.label.mClampToTarget = false;
  cell.label.mSpacing = 3.0f;
  cell.label.mDirty = true;
}

void ItemGrid::clearCellText(int i, int j) {
  TQ_ITEMGRID_CELL(i, j);
  cell.text.clear();
  cell.label = RichLabel();
}

void ItemGrid::setCellPosition(int i, int j, sf::Vector2f position) {
  TQ_ITEMGRID_CELL(i, j);
  cell.customPosition = true;
  cell.position = position;
}

void ItemGrid::setCellOffset(int i, int j, sf::Vector2f offset) {
  TQ_ITEMGRID_CELL(i, j);
  cell.offset = offset;
}

void ItemGrid::setCellShadow(int i, int j, bool shadow) {
  TQ_ITEMGRID_CELL(i, j);
  cell.shadow = shadow;
}

void ItemGrid::setCellBar(int i, int j, bool shown, float fraction, sf::Color colour) {
  TQ_ITEMGRID_CELL(i, j);
  cell.barShown = shown;
  cell.barFraction = fraction;
  cell.barColour = colour;
}

void ItemGrid::setCellBar2(int i, int j, bool shown, float fraction, sf::Color colour) {
  TQ_ITEMGRID_CELL(i, j);
  cell.bar2Shown = shown;
  cell.bar2Fraction = fraction;
  cell.bar2Colour = colour;
}

void ItemGrid::setCellBroken(int i, int j, bool broken) {
  TQ_ITEMGRID_CELL(i, j);
  cell.broken = broken;
}

void ItemGrid::setCellLocked(int i, int j) {
  TQ_ITEMGRID_CELL(i, j);
  cell.locked = true;
}

void ItemGrid::setCellMarked(int i, int j) {
  TQ_ITEMGRID_CELL(i, j);
  cell.marked = true;
}

void ItemGrid::setCellMarkColour(int i, int j, sf::Color colour) {
  TQ_ITEMGRID_CELL(i, j);
  cell.markColour = colour;
}

void ItemGrid::flashCell(int i, int j, sf::Color colour) {
  TQ_ITEMGRID_CELL(i, j);
  cell.flashing = true;
  cell.flashTime = 0.0f;
  cell.flashColour = colour;
}

void ItemGrid::pulseCell(int i, int j) {
  TQ_ITEMGRID_CELL(i, j);
  cell.pulsing = true;
  cell.pulseTime = 0.0f;
}

void ItemGrid::clearCell(int i, int j) {
  TQ_ITEMGRID_CELL(i, j);
  cell.empty = true;
  cell.count = 1;
  cell.silhouette = false;
  cell.faded = false;
  cell.highlighted = false;
  cell.highlightable = true;
  cell.marked = false;
  cell.frameColour = sf::Color::Transparent;
  cell.cursorColour = ColourPaleGreen178;
  cell.barShown = false;
  cell.bar2Shown = false;
  cell.broken = false;
  cell.locked = false;
  cell.countText.clear();
  cell.offset = sf::Vector2f(0.0f, 0.0f);
}

#undef TQ_ITEMGRID_CELL

// ---- selection and navigation ----

void ItemGrid::selectCell(int i, int j) {
  mSelected = i + j * mColumns;
  if (mNavigationEnabled && !ControllerActive()) {
    const sf::Vector2f centre = getCellCentre(i, j);
    MovePointer(sf::Vector2i(static_cast<int>(centre.x), static_cast<int>(centre.y)));
  }
}

bool ItemGrid::navigate(int action) {
  const int c = mColumns != 0 ? mSelected % mColumns : 0;
  const int r = mColumns != 0 ? mSelected / mColumns : 0;
  if (action >= IA_MOVE_LEFT && action <= IA_MOVE_DOWN) {
    static constexpr int kDx[] = {-1, 1, 0, 0};
    static constexpr int kDy[] = {0, 0, -1, 1};
    const int dx = kDx[action - 1];
    const int dy = kDy[action - 1];
    int tc = c;
    int tr = r;
    if (mUseNavigationRules) {
      const auto rule = std::find_if(mNavigationRules.begin(), mNavigationRules.end(), [&](const NavigationRule& n) {
        return n.fromColumn == c && n.fromRow == r && n.dx == dx && n.dy == dy;
      });
      if (rule == mNavigationRules.end()) {
        onNavigateOut(c, r, dx, dy);
        return true;
      }
      tc = rule->toColumn;
      tr = rule->toRow;
    } else {
      tc = std::clamp(c + dx, 0, std::max(0, mColumns - 1));
      tr = std::clamp(r + dy, 0, std::max(0, mRows - 1));
    }
    if (tc == c && tr == r) {
      onNavigateOut(c, r, dx, dy);
    } else {
      selectCell(tc, tr);
      onCellHovered(tc, tr);
    }
    return true;
  }
  if (mSelected == -1) return false;
  switch (action) {
    case IA_ITEM_PICKUP_ALL:
      onCellActivated(c, r);
      return true;
    case IA_ITEM_PICKUP_SINGLE:
      onCellAltActivated(c, r);
      return true;
    case IA_ITEM_MOVE:
      onCellMoveActivated(c, r);
      return true;
    default:
      return false;
  }
}

void ItemGrid::addNavigationRule(NavigationRule rule) {
  for (const NavigationRule& n : mNavigationRules) {
    if (n.fromColumn == rule.fromColumn && n.fromRow == rule.fromRow && n.dx == rule.dx && n.dy == rule.dy) {
      TQ_LOG(WARN) << "Duplicate navigation rule for " << Vec2iText(rule.fromColumn, rule.fromRow) << "->"
                   << Vec2iText(rule.dx, rule.dy) << "->" << Vec2iText(rule.toColumn, rule.toRow);
      return;
    }
  }
  mNavigationRules.push_back(rule);
}

void ItemGrid::resetInput() {
  mPressed = false;
  mStickRepeating = false;
  mInputDelayActive = true;
  mInputDelay = 0.0f;
  mSkipNextInput = true;
}

// ---- per frame ----

void ItemGrid::fireDrag() {
  mPressed = false;
  const int n = mPressCell != -1 ? mPressCell : mSelected;
  if (n < 0 || mColumns <= 0) return;
  const int i = n % mColumns;
  const int j = n / mColumns;
  if (mPressButton == sf::Mouse::Left) {
    onCellDragged(i, j);
  } else if (mPressButton == sf::Mouse::Right) {
    onCellAltDragged(i, j);
  }
}

void ItemGrid::update(double dt) {
  mSkipNextInput = false;
  const float step = static_cast<float>(dt);
  for (Cell& cell : mCells) {
    if (cell.flashing) {
      cell.flashTime += step;
      if (cell.flashTime > 0.2f) {
        cell.flashing = false;
        cell.flashTime = 0.0f;
      }
    }
    if (cell.pulsing) {
      cell.pulseTime += step;
      if (cell.pulseTime > 0.1f) {
        cell.pulsing = false;
        cell.pulseTime = 0.0f;
      }
    }
  }

  const bool controller = ControllerActive();
  if (mNavigationEnabled) {
    bool held = false;
    if (mInputDelayActive) {
      held = true;
      mInputDelay += step;
      if (mInputDelay > 0.15f) mInputDelayActive = false;
    }
    if (controller && gCore->inputManager != nullptr) {
      const ControllerState& pad = gCore->inputManager->mControllerState;
      if (!held) {
        const auto [dx, dy] = pad.getStickDirection();
        double& clockStart = StickClockStart();
        const double now = GridClockSeconds();
        if ((dx != 0 || dy != 0) && (!mStickRepeating || now - clockStart > 0.2)) {
          mStickRepeating = true;
          clockStart = now;
          if (dy == -1) {
            navigate(IA_MOVE_DOWN);
          } else if (dy == 1) {
            navigate(IA_MOVE_UP);
          } else if (dx == -1) {
            navigate(IA_MOVE_LEFT);
          } else if (dx == 1) {
            navigate(IA_MOVE_RIGHT);
          }
        }
        static constexpr int kPadActions[] = {IA_MOVE_LEFT, IA_MOVE_RIGHT, IA_MOVE_UP, IA_MOVE_DOWN};
        static constexpr int kPads[] = {CP_LEFT, CP_RIGHT, CP_UP, CP_DOWN};
        for (int k = 0; k < 4; ++k) {
          if (NewlyPressed(pad.dpad[kPads[k]], pad.previousDpad[kPads[k]])) {
            navigate(kPadActions[k]);
            break;
          }
        }
      }
      static constexpr int kButtons[] = {CB_A, CB_X, CB_START, CB_B, CB_BACK, CB_Y};
      static constexpr int kButtonActions[] = {IA_ITEM_PICKUP_ALL, IA_ITEM_PICKUP_SINGLE, IA_MENU,
                                               IA_MENU,            IA_MENU,               IA_ITEM_MOVE};
      for (int k = 0; k < 6; ++k) {
        if (NewlyPressed(pad.buttons[kButtons[k]], pad.previousButtons[kButtons[k]])) {
          navigate(kButtonActions[k]);
          break;
        }
      }
    }
  }

  if (!controller) {
    const int mx = gMousePosition.x;
    const int my = gMousePosition.y;
    int i = 0;
    int j = 0;
    if (HitTestWithMargin(mBounds, mScale, gMousePosition) && findCellAt(mx, my, i, j)) {
      const int n = i + j * mColumns;
      if (n != mSelected) {
        if (mSelected != -1) onCellUnhovered(mSelected % mColumns, mSelected / mColumns);
        mSelected = n;
        onCellHovered(i, j);
      }
    } else {
      if (mSelected != -1) onCellUnhovered(mSelected % mColumns, mSelected / mColumns);
      mSelected = -1;
    }
    if (mPressed && (std::abs(mx - mPressPosition.x) > 10 || std::abs(my - mPressPosition.y) > 10)) {
      fireDrag();
    }
  }
}

bool ItemGrid::handleInput(const sf::Event& event) {
  const bool controller = ControllerActive();
  if (mNavigationEnabled) {
    if (mSkipNextInput) {
      mSkipNextInput = false;
      return false;
    }
    if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) {
      int action = 0;
      if (gCore != nullptr && gCore->inputManager != nullptr) {
        action = gCore->inputManager->actionForKeyEvent(event);
      }
      if (controller) return false;
      if (event.type == sf::Event::KeyPressed) {
        if (action == IA_MENU_CONFIRM) action = ShiftHeld() ? IA_ITEM_PICKUP_SINGLE : IA_ITEM_PICKUP_ALL;
        if (navigate(action)) return true;
      }
    }
  }
  if (controller) return false;
  if (!HitTestWithMargin(mBounds, mScale, gMousePosition)) return false;
  if (event.type == sf::Event::MouseButtonPressed) {
    mPressPosition = gMousePosition;
    mPressed = true;
    mPressButton = static_cast<int>(event.mouseButton.button);
    mPressCell = mSelected;
    return true;
  }
  if (mPressed && event.type == sf::Event::MouseButtonReleased) {
    mPressed = false;
    int i = 0;
    int j = 0;
    if (!findCellAt(gMousePosition.x, gMousePosition.y, i, j)) return false;
    if (event.mouseButton.button == sf::Mouse::Left) {
      if (ShiftHeld()) {
        onCellMoveActivated(i, j);
      } else {
        onCellActivated(i, j);
      }
    } else if (event.mouseButton.button == sf::Mouse::Right) {
      onCellAltActivated(i, j);
    }
    return true;
  }
  return false;
}

}  // namespace tq::gui
