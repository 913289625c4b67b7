#include "tq/gui/inventory.h"

#include <algorithm>
#include <utility>

#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/guicolours.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::gui {

namespace {

// Whether a cell shows an item (a cell the grid does not have shows none).
bool ShowsItem(const ItemGrid& grid, int i, int j) {
  return grid.inBounds(i, j) && !grid.mCells[static_cast<std::size_t>(i + j * grid.mColumns)].empty;
}

// The stack count a cell shows, 0 for an empty cell.
int ShownCount(const ItemGrid& grid, int i, int j) {
  return ShowsItem(grid, i, j) ? grid.mCells[static_cast<std::size_t>(i + j * grid.mColumns)].count : 0;
}

}  // namespace

namespace detail {

void MovePanelAndGrid(Widget& panel, ItemGrid& grid, int x, int y) {
  panel.mX = x;
  panel.mY = y;
  panel.mBounds = sf::IntRect(x, y, panel.mWidth, panel.mHeight);
  grid.mX = x;
  grid.mY = y;
  grid.mBounds = sf::IntRect(x, y, grid.mWidth, grid.mHeight);
}

void ConnectSlotSignals(ItemGrid& grid,
                        boost::signals2::signal<void(int, int, int, bool, bool, bool)>& activated,
                        boost::signals2::signal<void(int, int)>& hovered,
                        boost::signals2::signal<void(int, int)>& unhovered) {
  ItemGrid* g = &grid;
  auto* out = &activated;
  grid.onCellActivated.connect([g, out](int i, int j) { (*out)(i, j, ShownCount(*g, i, j), true, false, false); });
  grid.onCellMoveActivated.connect([g, out](int i, int j) {
    // Nothing to move out of an empty cell: a plain activation.
    (*out)(i, j, ShownCount(*g, i, j), true, false, ShowsItem(*g, i, j));
  });
  grid.onCellDragged.connect([g, out](int i, int j) { (*out)(i, j, ShownCount(*g, i, j), true, true, false); });
  grid.onCellAltActivated.connect([g, out](int i, int j) {
    const int count = ShownCount(*g, i, j);
    (*out)(i, j, count > 1 ? count / 2 : count, false, false, false);
  });
  grid.onCellAltDragged.connect([g, out](int i, int j) {
    // A single item cannot be halved: dragging it is a right click.
    const int count = ShownCount(*g, i, j);
    if (count == 1) {
      (*out)(i, j, 1, false, false, false);
    } else {
      (*out)(i, j, count / 2, false, true, false);
    }
  });
  auto* over = &hovered;
  auto* off = &unhovered;
  grid.onCellHovered.connect([over](int i, int j) { (*over)(i, j); });
  grid.onCellUnhovered.connect([off](int i, int j) { (*off)(i, j); });
}

void FillCellFromSlot(ItemGrid& grid, int i, int j, EntityID owner, int slot, float scale, bool bars) {
  grid.clearCell(i, j);
  grid.mCells[static_cast<std::size_t>(i + j * grid.mColumns)].backgroundColour = sf::Color::Transparent;

  const EntityID itemId = GetInventorySlot(owner, slot).item;
  if (itemId == InvalidID) return;
  Entity& entity = gCore->entitySystem->getEntity(itemId);
  if (!entity.has<Item>()) return;
  const Item& item = entity.get<Item>();
  if (item.locked || item.cursed) grid.setCellLocked(i, j);

  if (item.itemBaseType == static_cast<int>(ItemBaseType::Block)) {
    grid.setCellSprite(i, j, MakeBlockSprite(!item.isWall, scale, item.blockType, true));
    grid.setCellCount(i, j, item.count);
  } else if (item.itemBaseType == static_cast<int>(ItemBaseType::Item)) {
    static const FourCC icon = FourCCOf("icon");
    grid.setCellSprite(i, j, MakeItemSprite(true, scale, item.itemInfoId, icon));
    grid.setCellCount(i, j, item.count);
    if (bars) SetCellItemBars(grid, i, j, item);
    if (item.worn) grid.mCells[static_cast<std::size_t>(i + j * grid.mColumns)].backgroundColour = sf::Color::Black;
  }
}

}  // namespace detail

void SetCellItemBars(ItemGrid& grid, int i, int j, const tq::Item& item) {
  if (item.hasDurability && item.durability < 0.8 * item.maxDurability) {
    grid.setCellBar(i, j, true, static_cast<float>(item.durability / item.maxDurability), ColourBarGreen);
  } else {
    grid.setCellBar(i, j, false, 1.0f, sf::Color::White);
  }
  grid.setCellBroken(i, j, item.broken);
  double capacity = item.maxEnergy;
  if (item.hasAspect(ItemAspect::Energised)) capacity *= 2.0;
  if (capacity > 0.0) {
    grid.setCellBar2(i, j, true, static_cast<float>(item.energy / capacity), ColourBarBlue);
  } else {
    grid.setCellBar2(i, j, false, 1.0f, sf::Color::White);
  }
}

Inventory::Inventory(int columns, int rows, std::string name)
    : mName(std::move(name)), mColumns(columns), mRows(rows), mGrid(std::make_unique<ItemGrid>(columns, rows)) {
  detail::ConnectSlotSignals(*mGrid, onSlotActivated, onSlotHovered, onSlotUnhovered);
  const float p = 12.0f * mScale + mScale;
  mWidth = static_cast<int>(static_cast<float>(columns) * p);
  mHeight = static_cast<int>(static_cast<float>(rows) * p);
  mBounds = sf::IntRect(mX, mY, mWidth, mHeight);
}

Inventory::~Inventory() = default;

void Inventory::update(double dt) { mGrid->update(dt); }

void Inventory::draw(RenderContext& context, sf::Transform transform) { mGrid->draw(context, transform); }

bool Inventory::handleInput(const sf::Event& event) { return mGrid->handleInput(event); }

void Inventory::setSpriteShader(Shaders::render_sprite* shader) {
  Widget::setSpriteShader(shader);
  mGrid->setSpriteShader(shader);
}

void Inventory::setMaskShader(Shaders::render_mask* shader) {
  Widget::setMaskShader(shader);
  mGrid->setMaskShader(shader);
}

void Inventory::setPosition(int x, int y) {
  detail::MovePanelAndGrid(*this, *mGrid, x, y);
}

void Inventory::setPosition(sf::Vector2i position) {
  setPosition(position.x, position.y);
  mGrid->setPosition(position.x, position.y);
}

void Inventory::refresh() {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& entity = gCore->entitySystem->getEntity(mEntityId);
  if (entity.id == InvalidID || entity.removing || !entity.has<tq::Inventory>()) return;
  SanitiseInventory(mEntityId);

  const tq::Inventory& inventory = entity.get<tq::Inventory>();
  const int first = inventory.hotbarSize;
  const int shown = std::min(mColumns * mRows, inventory.size - first);
  for (int k = 0; k < shown; ++k) {
    detail::FillCellFromSlot(*mGrid, k % mColumns, k / mColumns, mEntityId, first + k, mScale, true);
  }
}

}  // namespace tq::gui
