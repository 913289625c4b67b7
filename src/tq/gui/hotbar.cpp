#include "tq/gui/hotbar.h"

#include "tq/gui/inventory.h"

namespace tq::gui {

Hotbar::Hotbar(int slots) : mGrid(std::make_unique<ItemGrid>(slots, 1)), mSlotCount(slots) {
  ItemGrid& grid = *mGrid;
  grid.onCellActivated.connect([this](int i, int) { onSlotActivated(i, slotEmpty(i), true, false, false); });
  grid.onCellMoveActivated.connect([this](int i, int) { onSlotActivated(i, slotEmpty(i), true, false, true); });
  grid.onCellAltActivated.connect([this](int i, int) { onSlotActivated(i, slotEmpty(i), false, false, false); });
  grid.onCellDragged.connect([this](int i, int) { onSlotActivated(i, slotEmpty(i), true, true, false); });
  grid.onCellAltDragged.connect([this](int i, int) { onSlotActivated(i, slotEmpty(i), false, true, false); });
  grid.onCellHovered.connect([this](int i, int) { onSlotHovered(i, slotEmpty(i)); });
  grid.onCellUnhovered.connect([this](int i, int) { onSlotUnhovered(i); });
  // The bars hang below the slots.
  grid.mBarsInside = false;
  mBounds = grid.mBounds;
}

Hotbar::~Hotbar() = default;

void Hotbar::update(double dt) { mGrid->update(dt); }

void Hotbar::draw(RenderContext& context, sf::Transform transform) { mGrid->draw(context, transform); }

bool Hotbar::handleInput(const sf::Event& event) { return mGrid->handleInput(event); }

void Hotbar::setPosition(int x, int y) {
  detail::MovePanelAndGrid(*this, *mGrid, x, y);
}

void Hotbar::setPosition(sf::Vector2i position) {
  setPosition(position.x, position.y);
  mGrid->setPosition(position.x, position.y);
}

bool Hotbar::findSlotAt(int x, int y, int& slot) const {
  const float s = mScale;
  const int e = static_cast<int>(0.5f * s);
  const int cell = static_cast<int>(12.0f * s);
  const int pitch = static_cast<int>(static_cast<float>(2 * e) + 12.0f * s);
  for (const int k : {e, e + static_cast<int>(2.0f * s)}) {
    for (int n = 0; n < mSlotCount; ++n) {
      const int left = mX + n * pitch;
      const int top = mY;
      if (left - k <= x && x <= left + cell + k && top - k <= y && y <= top + cell + k) {
        slot = n;
        return true;
      }
    }
  }
  return false;
}

bool Hotbar::slotEmpty(int slot) const {
  // A slot the grid does not have shows nothing.
  return !mGrid->inBounds(slot, 0) || mGrid->mCells[static_cast<std::size_t>(slot)].empty;
}

}  // namespace tq::gui
