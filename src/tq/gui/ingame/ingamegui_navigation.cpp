// Moving the keyboard or controller cursor from one grid of the HUD into
// the next, through a table of links that follows the open panels.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <vector>

#include "tq/common/log.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"

namespace tq::gui {

// One directed link: a move out of (fromColumn, fromRow) of from by (dx, dy)
// lands on (toColumn, toRow) of to.
struct GridLink {
  ItemGrid* from = nullptr;
  ItemGrid* to = nullptr;
  int fromColumn = 0;
  int fromRow = 0;
  int dx = 0;
  int dy = 0;
  int toColumn = 0;
  int toRow = 0;
};

namespace {

ItemGrid* CellsOf(const CraftGrid* grid) { return grid != nullptr ? grid->mGrid.get() : nullptr; }

// The grids the links join; null for those not made or not shown. x is the
// container or crafter beside the inventory, s the slotted panel.
struct NavigationGrids {
  ItemGrid* button = nullptr;
  ItemGrid* hotbar = nullptr;
  ItemGrid* quick = nullptr;
  ItemGrid* inventory = nullptr;
  ItemGrid* toolkit = nullptr;
  ItemGrid* drop = nullptr;
  ItemGrid* equipment = nullptr;
  ItemGrid* stockpile = nullptr;
  ItemGrid* x = nullptr;
  ItemGrid* s = nullptr;
  bool noPanel = false;
};

// Links stored in order; the first one that matches a report wins.
struct GridLinks {
  std::vector<GridLink> links;

  void add(ItemGrid* from, ItemGrid* to, int fromColumn, int fromRow, int dx, int dy, int toColumn, int toRow) {
    // A panel that is not made has no links.
    if (from == nullptr || to == nullptr) return;
    links.push_back({from, to, fromColumn, fromRow, dx, dy, toColumn, toRow});
  }
  void addReverses() {
    const std::size_t n = links.size();
    for (std::size_t k = 0; k < n; ++k) {
      const GridLink l = links[k];
      links.push_back({l.to, l.from, l.toColumn, l.toRow, -l.dx, -l.dy, l.fromColumn, l.fromRow});
    }
  }
  const GridLink* find(const ItemGrid* grid, int column, int row, int dx, int dy) const {
    for (const GridLink& l : links) {
      if (l.from == grid && l.fromColumn == column && l.fromRow == row && l.dx == dx && l.dy == dy) return &l;
    }
    return nullptr;
  }
};

// Two-way links and their reverses first, then the one-way links.
GridLinks BuildGridLinks(const NavigationGrids& g) {
  ItemGrid* B = g.button;
  ItemGrid* H = g.hotbar;
  ItemGrid* Q = g.quick;
  ItemGrid* I = g.inventory;
  ItemGrid* T = g.toolkit;
  ItemGrid* D = g.drop;
  ItemGrid* E = g.equipment;
  ItemGrid* F = g.stockpile;
  ItemGrid* X = g.x;
  ItemGrid* S = g.s;
  const int R = X != nullptr ? X->mRows : 0;
  const int N = X != nullptr ? X->mColumns : 0;

  GridLinks t;
  t.add(I, B, 0, 0, 0, -1, 0, 0);
  for (int i = 1; i < 5; ++i) t.add(I, H, i, 0, 0, -1, i - 1, 0);
  t.add(I, T, 0, 0, -1, 0, 2, 0);
  t.add(I, T, 0, 1, -1, 0, 2, 1);
  t.add(I, D, 0, 4, -1, 0, 0, 0);
  t.add(T, D, 2, 1, 0, 1, 0, 0);
  t.add(H, B, 0, 0, -1, 0, 0, 0);
  t.add(E, Q, 2, 0, -1, 0, 0, 0);
  t.add(Q, T, 0, 0, 0, 1, 0, 0);
  if (X != nullptr) {
    // Rows past the panel's last lead to its last row.
    const int shared = std::min(R, 5);
    for (int i = 0; i < shared; ++i) t.add(I, X, 4, i, 1, 0, 0, i);
    for (int i = shared; i < 5; ++i) t.add(I, X, 4, i, 1, 0, 0, R - 1);
  }
  t.add(I, S, 4, 1, 1, 0, 0, 0);
  for (int i = 0; i < 5; ++i) t.add(I, F, i, 4, 0, 1, i + 3, 0);
  if (X != nullptr) {
    for (int i = 0; i < 4; ++i) t.add(X, F, i, R - 1, 0, 1, i + 9, 0);
  }
  t.addReverses();

  t.add(B, E, 0, 0, -1, 0, 0, 0);
  t.add(E, B, 0, 0, 1, 0, 0, 0);
  t.add(E, B, 1, 0, 1, 0, 0, 0);
  t.add(E, T, 1, 0, 0, 1, 2, 0);
  t.add(E, T, 2, 0, 0, 1, 1, 0);
  t.add(T, E, 2, 0, 0, -1, 1, 0);
  t.add(T, E, 1, 0, 0, -1, 2, 0);
  t.add(I, T, 0, 2, -1, 0, 2, 1);
  t.add(I, T, 0, 3, -1, 0, 2, 1);
  t.add(T, D, 0, 1, 0, 1, 0, 0);
  t.add(T, D, 1, 1, 0, 1, 0, 0);
  if (X != nullptr) {
    for (int r = 5; r < R; ++r) t.add(X, I, 0, r, -1, 0, 4, 4);
  }
  for (int r = 0; r < 5; ++r) t.add(I, S, 4, r, 1, 0, 0, 0);
  if (X != nullptr) {
    for (int i = 0; i < 4; ++i) t.add(H, X, i + 4, 0, 0, 1, std::min(i, N - 1), 0);
    for (int i = 0; i < 4; ++i) t.add(X, H, std::min(i, N - 1), 0, 0, -1, i + 4, 0);
  }
  if (S != nullptr) {
    const int last = S->mColumns - 1;
    for (int h = 4; h < 8; ++h) t.add(H, S, h, 0, 0, 1, std::min(h - 4, last), 0);
    for (int h = 4; h < 8; ++h) t.add(S, H, std::min(h - 4, last), 0, 0, -1, h, 0);
  }
  if (g.noPanel && I != nullptr) {
    for (int h = 4; h < 8; ++h) t.add(H, I, h, 0, 0, 1, I->mColumns - 1, 0);
  }
  for (int i = 0; i < 3; ++i) t.add(F, I, i, 0, 0, -1, 0, 4);
  t.add(F, I, 8, 0, 0, -1, 4, 4);
  return t;
}

}  // namespace

void InGameGUI::onNavigateOut(ItemGrid* grid, int column, int row, int dx, int dy) {
  if (grid == nullptr) return;
  const PanelMode mode = static_cast<PanelMode>(mPanelMode);
  NavigationGrids grids;
  grids.button = mInventoryButton.get();
  grids.hotbar = mHotbar ? mHotbar->mGrid.get() : nullptr;
  grids.quick = mQuickSlot ? mQuickSlot->mGrid.get() : nullptr;
  grids.inventory = mInventory ? mInventory->mGrid.get() : nullptr;
  grids.toolkit = CellsOf(mToolkitGrid.get());
  grids.drop = mDropSlot.get();
  grids.equipment = mEquipmentGrid.get();
  grids.stockpile = mFreeplayShown ? CellsOf(mFreeplayInventory.get()) : nullptr;
  if (mode == PanelMode::Container && mExternalInventory) grids.x = mExternalInventory->mGrid.get();
  if (mode == PanelMode::Crafter) grids.x = CellsOf(mCraftGrid.get());
  if (mode == PanelMode::Slotted && mSlottedInventory) {
    // The slotted panel's links assume one row.
    TQ_CHECK(mSlottedInventory->numItemsHigh() == 1);
    grids.s = mSlottedInventory->mGrid.get();
  }
  grids.noPanel = mode == PanelMode::None;

  const GridLinks table = BuildGridLinks(grids);
  const GridLink* link = table.find(grid, column, row, dx, dy);
  if (link == nullptr) return;
  ItemGrid* to = link->to;
  const int toColumn = link->toColumn;
  const int toRow = link->toRow;

  grid->mNavigationEnabled = false;
  grid->mSelected = -1;
  grid->mMarked = -1;

  const ItemGrid* externalGrid = mExternalInventory ? mExternalInventory->mGrid.get() : nullptr;
  const ItemGrid* slottedGrid = mSlottedInventory ? mSlottedInventory->mGrid.get() : nullptr;
  CraftGrid* const craftGrids[] = {mToolkitGrid.get(), mCraftGrid.get(),
                                   mFreeplayShown ? mFreeplayInventory.get() : nullptr};
  auto craftGridOf = [&](const ItemGrid* cells) -> CraftGrid* {
    for (CraftGrid* craft : craftGrids) {
      if (craft != nullptr && craft->mGrid.get() == cells) return craft;
    }
    return nullptr;
  };

  if ((mInventory && grid == mInventory->mGrid.get()) || grid == externalGrid || grid == slottedGrid) {
    if (mInventoryOpen) clearHelpText(false);
  } else if (grid == mInventoryButton.get() || (mHotbar && grid == mHotbar->mGrid.get()) ||
             (mQuickSlot && grid == mQuickSlot->mGrid.get()) || grid == mEquipmentGrid.get()) {
    if (!playerGone()) clearHelpText(!mInventoryOpen);
  } else if (CraftGrid* craft = craftGridOf(grid)) {
    craft->onSlotUnhovered();
  }

  to->resetInput();
  to->mNavigationEnabled = true;
  to->selectCell(toColumn, toRow);

  // A craft grid turns the cell hover into its recipe or empty-cell signal.
  to->onCellHovered(toColumn, toRow);
}

}  // namespace tq::gui
