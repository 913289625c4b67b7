// Clicks on the always-visible cells, the container and slotted panels'
// activations, and opening and closing the inventory screen.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::gui {

namespace {

EntityID ItemInSlot(EntityID owner, int slot) { return GetInventorySlot(owner, slot).item; }


}  // namespace

void InGameGUI::postPickup(EntityID from, int slot, int count) {
  postSwapItems(from, mMainEntityId, slot, tq::Inventory::kSpareSlot, std::min(count, kMaxStackCount));
  playGuiSound(SFX_INV_PICKUP_ITEM);
}

void InGameGUI::takeFromHotbarSlot(int slot, bool primary, bool drag, bool move) {
  const EntityID item = ItemInSlot(mMainEntityId, slot);
  if (item == InvalidID) return;
  mPendingWholeStack = drag;
  if (!canTakeItem(item)) return;
  if (move) {
    const EntityID to = quickMoveTarget();
    if (quickMoveItem(mMainEntityId, slot, to, true)) return;
  }
  const int count = LiveItemCount(ItemInSlot(mMainEntityId, slot));
  postPickup(mMainEntityId, slot, count > 1 && !primary ? count / 2 : count);
}

void InGameGUI::onInventoryButtonActivated(int, bool primary) {
  if (playerGone()) return;
  if (mDragging) {
    placeHeldItem(!primary, ItemTarget::InventoryButton, 0, 0, 0, 0, 0, 0);
    return;
  }
  if (!mInventoryAllowed) return;
  if (mInventoryOpen) {
    closeInventory();
  } else {
    openInventory();
  }
}

void InGameGUI::onHotbarActivated(int index, bool, bool primary, bool drag, bool move) {
  if (playerGone()) return;
  const ItemGrid& grid = *mHotbar->mGrid;
  if (grid.inBounds(index, 0) && grid.mCells[index].faded) return;
  if (mDragging) {
    placeHeldItem(!primary, ItemTarget::Hotbar, index, 0, 0, 0, 0, 0);
    return;
  }
  if (!mInventoryOpen) {
    // Wielding an empty slot puts the held tool away.
    EvWieldItem wield;
    wield.entity = mMainEntityId;
    wield.itemIndex = index;
    stream(wield);
    return;
  }
  takeFromHotbarSlot(index, primary, drag, move);
}

void InGameGUI::onQuickSlotActivated(int index, bool, bool primary, bool drag, bool move) {
  if (playerGone() || !mQuickSlotEnabled) return;
  if (mInventoryOpen && mDragging) {
    placeHeldItem(!primary, ItemTarget::QuickSlot, index, 0, 0, 0, 0, 0);
    return;
  }
  const int slot = playerQuickSlot() + index;
  if (ItemInSlot(mMainEntityId, slot) == InvalidID) return;
  if (mInventoryOpen) {
    takeFromHotbarSlot(slot, primary, drag, move);
    return;
  }
  EvTryUseItem use;
  use.entity = mMainEntityId;
  use.index = slot;
  use.x = 0;
  use.y = 0;
  stream(use);
}

void InGameGUI::onDropSlotActivated(bool primary) {
  if (playerGone() || !mDragging) return;
  placeHeldItem(!primary, ItemTarget::DropSlot, 0, 0, 0, 0, 0, 0);
}

void InGameGUI::onEquipmentActivated(int cell, bool drag, bool move) {
  // Tested before the guard.
  if (mDragging) {
    placeHeldItem(true, ItemTarget::Equipment, cell, 0, 0, 0, 0, 0);
    return;
  }
  if (playerGone() || !mInventoryOpen) return;
  mPendingWholeStack = drag;
  Entity* e = FindLiveEntity(mMainEntityId);
  if (e == nullptr || !e->has<Humanoid>() || cell < 0 || cell >= Humanoid::kWornParts) return;
  const int worn = e->get<Humanoid>().wornSlot[cell];
  if (worn == -2 || ItemInSlot(mMainEntityId, worn) == InvalidID) return;
  if (worn == tq::Inventory::kSpareSlot) {
    TQ_LOG(WARN) << "Drag and drop error";
    return;
  }
  if (!canTakeItem(ItemInSlot(mMainEntityId, worn))) return;
  const EntityID to = quickMoveTarget();
  if (!move || !quickMoveItem(mMainEntityId, worn, to, true)) {
    postSwapItems(mMainEntityId, mMainEntityId, worn, tq::Inventory::kSpareSlot, 1);
    playGuiSound(SFX_UNWEAR_GENERIC);
  }
  EvWearItem unwear;
  unwear.entity = mMainEntityId;
  unwear.itemId = InvalidID;
  unwear.part = static_cast<Wearable>(cell);
  stream(unwear);
}

void InGameGUI::openInventory() {
  mInventoryOpen = true;
  mPanelClosing = false;
  mInventoryAnimTime = 0.0;
  mDropOrderLeft = 0;
  mDropOrderRight = 0;
  mInventoryButton->pulseCell(0, 0);
  mInventoryButtonPulse = true;
  mInventoryButtonPulseTime = 0.0;
  mOpenMousePosition = CoreMousePosition();
  clearGridSelections();
  ItemGrid* first = mPanelMode == static_cast<int>(PanelMode::None) ? mHotbar->mGrid.get() : externalPanelGrid();
  if (first == nullptr) return;
  setActiveGrid(first);
  // The press that opened the screen must not act on its first grid.
  first->resetInput();
}

void InGameGUI::closeInventory() {
  if (mDragging) returnHeldItem();
  mInventoryOpen = false;
  mPanelClosing = true;
  mInventoryAnimTime = 0.0;
  mInventoryButton->pulseCell(0, 0);
  mInventoryButtonPulse = true;
  mInventoryButtonPulseTime = 0.0;
}

void InGameGUI::activateObjectCell(ItemTarget target, EntityID owner, int columns, int column, int row, int count,
                                   bool primary, bool drag, bool move) {
  const int slot = row * columns + column;
  if (mDragging) {
    placeHeldItem(!primary, target, column, row, 0, 0, 0, 0);
    return;
  }
  if (count <= 0) return;
  mPendingWholeStack = drag;
  if (!canTakeItem(ItemInSlot(owner, slot))) return;
  if (move && quickMoveItem(owner, slot, mMainEntityId, false)) return;
  postPickup(owner, slot, count);
  EvItemPickedUp picked;
  picked.entity = mMainEntityId;
  picked.index = tq::Inventory::kSpareSlot;
  picked.addedToExisting = false;
  picked.count = static_cast<std::uint32_t>(count);
  stream(picked);
}

void InGameGUI::onContainerActivated(int column, int row, int count, bool primary, bool drag, bool move) {
  if (playerGone() || !mExternalInventory) return;
  activateObjectCell(ItemTarget::Container, mContainerEntityId, mExternalInventory->mColumns, column, row, count,
                     primary, drag, move);
}

void InGameGUI::onSlottedActivated(int column, int row, int count, bool primary, bool drag, bool move) {
  if (playerGone() || !mSlottedInventory) return;
  activateObjectCell(ItemTarget::Slotted, mSlottedEntityId, mSlottedInventory->mColumns, column, row, count, primary,
                     drag, move);
}

}  // namespace tq::gui
