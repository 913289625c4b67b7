#include "tq/gui/inventoryslotted.h"

#include <algorithm>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/inventory.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::gui {

InventorySlotted::InventorySlotted(int columns, int rows)
    : mColumns(columns),
      mRows(rows),
      mGrid(std::make_unique<ItemGrid>(columns, rows)),
      mKeyGrid(std::make_unique<ItemGrid>(columns, rows)) {
  detail::ConnectSlotSignals(*mGrid, onSlotActivated, onSlotHovered, onSlotUnhovered);
  const float p = 12.0f * mScale + mScale;
  mWidth = static_cast<int>(static_cast<float>(columns) * p);
  mHeight = static_cast<int>(static_cast<float>(rows) * p);
  mBounds = sf::IntRect(mX, mY, mWidth, mHeight);
}

InventorySlotted::~InventorySlotted() = default;

void InventorySlotted::update(double dt) { mGrid->update(dt); }

void InventorySlotted::draw(RenderContext& context, sf::Transform transform) {
  mKeyGrid->draw(context, transform);
  mGrid->draw(context, transform);
}

bool InventorySlotted::handleInput(const sf::Event& event) { return mGrid->handleInput(event); }

void InventorySlotted::setSpriteShader(Shaders::render_sprite* shader) {
  Widget::setSpriteShader(shader);
  mGrid->setSpriteShader(shader);
}

void InventorySlotted::setMaskShader(Shaders::render_mask* shader) {
  Widget::setMaskShader(shader);
  mGrid->setMaskShader(shader);
}

void InventorySlotted::setPosition(int x, int y) {
  mX = x;
  mY = y;
  mBounds = sf::IntRect(x, y, mWidth, mHeight);
  for (ItemGrid* grid : {mGrid.get(), mKeyGrid.get()}) {
    grid->mX = x;
    grid->mY = y;
    grid->mBounds = sf::IntRect(x, y, grid->mWidth, grid->mHeight);
  }
}

void InventorySlotted::setPosition(sf::Vector2i position) {
  setPosition(position.x, position.y);
  mGrid->setPosition(position.x, position.y);
  mKeyGrid->setPosition(position.x, position.y);
}

void InventorySlotted::refresh() {
  // The component here, not the panel of that name.
  using Inventory = tq::Inventory;
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& e = gCore->entitySystem->getEntity(mEntityId);
  if (e.id == InvalidID || e.removing) return;
  TQ_GCHECK(e.has<Inventory>()) << "Entity " << e << " should have an inventory!";
  TQ_GCHECK(e.has<Interactive>()) << "Entity " << e << " should be interactive!";
  SanitiseInventory(mEntityId);

  const Inventory& inventory = e.get<Inventory>();
  const int first = inventory.hotbarSize;
  const int shown = std::min(mColumns * mRows, inventory.size - first);
  for (int k = 0; k < shown; ++k) {
    // The keys say what belongs in a slot; bars would only clutter it.
    detail::FillCellFromSlot(*mGrid, k % mColumns, k / mColumns, mEntityId, first + k, mScale, false);
  }

  const Interactive& interactive = e.get<Interactive>();
  mKeySlots.assign(interactive.keys.begin(), interactive.keys.end());
  const std::size_t invSize = static_cast<std::size_t>(shown);
  TQ_CHECK(mKeySlots.size() == invSize);

  for (int j = 0; j < mRows; ++j) {
    for (int i = 0; i < mColumns; ++i) {
      mKeyGrid->clearCell(i, j);
      mKeyGrid->mCells[static_cast<std::size_t>(i + j * mColumns)].backgroundColour = sf::Color::Transparent;
    }
  }
  static const FourCC icon = FourCCOf("icon");
  // Bounded by the grid as well: after the first fatal check the checks only log.
  const std::size_t cells = mKeyGrid->mCells.size();
  for (std::size_t k = 0; k < mKeySlots.size() && k < cells; ++k) {
    const int i = static_cast<int>(k) % mColumns;
    const int j = static_cast<int>(k) / mColumns;
    mKeyGrid->setCellSprite(i, j, MakeItemSprite(true, mScale, mKeySlots[k], icon));
    mKeyGrid->setCellSilhouette(i, j, true);
  }
}

ResourceID InventorySlotted::getKeySlot(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < mKeySlots.size()) return mKeySlots[static_cast<std::size_t>(index)];
  return ResourceID();
}

}  // namespace tq::gui
