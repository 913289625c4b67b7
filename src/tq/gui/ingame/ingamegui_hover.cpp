// Hovering the HUD's cells: the one active grid, the help for empty cells,
// item tooltips and the status bar's descriptions.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <cmath>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::gui {

bool InGameGUI::playerGone() const { return !mNoMainEntity && mMainEntityId == InvalidID; }

int InGameGUI::playerHotbarSize() const {
  const tq::Inventory* inventory = LiveInventory(mMainEntityId);
  return inventory != nullptr ? inventory->hotbarSize : 0;
}

int InGameGUI::playerQuickSlot() const {
  const tq::Inventory* inventory = LiveInventory(mMainEntityId);
  return inventory != nullptr ? inventory->quickbarSlot : 0;
}

int InGameGUI::mainPanelSlot(int column, int row) const {
  return row * mInventory->mColumns + playerHotbarSize() + column;
}

EntityID InGameGUI::quickMoveTarget() const {
  return mPanelMode == static_cast<int>(PanelMode::Container) ? mContainerEntityId : mMainEntityId;
}

ItemGrid* InGameGUI::externalPanelGrid() const {
  switch (static_cast<PanelMode>(mPanelMode)) {
    case PanelMode::Crafter: return mCraftGrid ? mCraftGrid->mGrid.get() : nullptr;
    case PanelMode::Container: return mExternalInventory ? mExternalInventory->mGrid.get() : nullptr;
    case PanelMode::Slotted: return mSlottedInventory ? mSlottedInventory->mGrid.get() : nullptr;
    case PanelMode::None: break;
  }
  return nullptr;
}

std::vector<ItemGrid*> InGameGUI::activationGrids() const {
  std::vector<ItemGrid*> grids = {mInventoryButton.get(),
                                  mHotbar ? mHotbar->mGrid.get() : nullptr,
                                  mQuickSlot ? mQuickSlot->mGrid.get() : nullptr,
                                  mStatusBar.get(),
                                  mInventory ? mInventory->mGrid.get() : nullptr,
                                  mToolkitGrid ? mToolkitGrid->mGrid.get() : nullptr,
                                  mEquipmentGrid.get(),
                                  mExternalInventory ? mExternalInventory->mGrid.get() : nullptr,
                                  mCraftGrid ? mCraftGrid->mGrid.get() : nullptr,
                                  mSlottedInventory ? mSlottedInventory->mGrid.get() : nullptr};
  if (mFreeplayShown && mFreeplayInventory) grids.push_back(mFreeplayInventory->mGrid.get());
  std::vector<ItemGrid*> existing;
  for (ItemGrid* grid : grids) {
    if (grid != nullptr) existing.push_back(grid);
  }
  return existing;
}

void InGameGUI::setActiveGrid(ItemGrid* grid) {
  if (grid == nullptr) return;
  grid->mNavigationEnabled = true;
  for (ItemGrid* other : activationGrids()) {
    if (other == grid || !other->mNavigationEnabled) continue;
    other->mNavigationEnabled = false;
    other->mSelected = -1;
    other->mMarked = -1;
  }
}

void InGameGUI::clearGridSelections() {
  std::vector<ItemGrid*> grids = {mInventoryButton.get(), mHotbar->mGrid.get(), mQuickSlot->mGrid.get(),
                                  mEquipmentGrid.get()};
  if (mInventoryOpen) {
    grids.push_back(mInventory->mGrid.get());
    grids.push_back(mToolkitGrid->mGrid.get());
    grids.push_back(mDropSlot.get());
    if (mFreeplayShown && mFreeplayInventory) grids.push_back(mFreeplayInventory->mGrid.get());
    switch (static_cast<PanelMode>(mPanelMode)) {
      case PanelMode::Crafter:
        TQ_GCHECK(mCraftGrid != nullptr);
        grids.push_back(mCraftGrid->mGrid.get());
        break;
      case PanelMode::Container:
        TQ_GCHECK(mExternalInventory != nullptr);
        grids.push_back(mExternalInventory->mGrid.get());
        break;
      case PanelMode::Slotted:
        TQ_GCHECK(mSlottedInventory != nullptr);
        grids.push_back(mSlottedInventory->mGrid.get());
        break;
      case PanelMode::None:
        break;
    }
  }
  for (ItemGrid* grid : grids) {
    if (grid != nullptr) grid->mSelected = -1;
  }
}

void InGameGUI::showEmptyCellHelp(const RichString& help) {
  setHelpText(help.toMarkup(false), std::string());
  FitHelpLabel(mHelpLabel);
}

void InGameGUI::finishCellHover(const ItemGrid& grid, int column, int row, bool kept, bool wasVisible) {
  mHelpAnchor = getCellAnchor(grid, column, row);
  if (kept && wasVisible) {
    // Moving on from a shown help swaps the text in place, without a pop.
    mTooltipVisible = true;
    mTooltipHeld = true;
    mTooltipFresh = false;
    return;
  }
  playGuiSound(SFX_INV_HOVER_ITEM);
}

void InGameGUI::onInventoryButtonHovered(int column, int row) {
  if (playerGone()) return;
  ItemGrid& grid = *mInventoryButton;
  if (mInventoryOpen) setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(column, row);
  const bool wasVisible = mTooltipVisible;
  clearHelpText(false);
  RichString help;
  help.appendHint("Store items here.", true);
  showEmptyCellHelp(help);
  finishCellHover(grid, column, row, false, wasVisible);
}

void InGameGUI::onHotbarHovered(int slot, bool) {
  if (playerGone()) return;
  ItemGrid& grid = *mHotbar->mGrid;
  if (mInventoryOpen) setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(slot, 0);
  const bool wasVisible = mTooltipVisible;
  clearHelpText(false);
  const EntityID item = GetInventorySlot(mMainEntityId, slot).item;
  if (item != InvalidID) {
    showItemTooltip(item);
  } else {
    RichString help;
    help.appendHint("Equip items here.", true);
    showEmptyCellHelp(help);
  }
  finishCellHover(grid, slot, 0, true, wasVisible);
}

void InGameGUI::onQuickSlotHovered(int slot, bool) {
  if (playerGone()) return;
  ItemGrid& grid = *mQuickSlot->mGrid;
  if (mInventoryOpen) setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(slot, 0);
  const bool wasVisible = mTooltipVisible;
  clearHelpText(false);
  const EntityID item = GetInventorySlot(mMainEntityId, playerQuickSlot() + slot).item;
  if (item != InvalidID) {
    showItemTooltip(item);
  } else {
    RichString help;
    help.appendSprite("sprite/gui/d_hint", "icon", true, 1);
    help.appendText("Equip quick items ", 5);
    help.appendSprite("sprite/gui/d_potion", "icon", false, 1);
    help.appendText(" here.", 5);
    showEmptyCellHelp(help);
  }
  finishCellHover(grid, slot, 0, true, wasVisible);
}

void InGameGUI::onEquipmentHovered(int column, int row) {
  if (playerGone()) return;
  ItemGrid& grid = *mEquipmentGrid;
  setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(column, row);
  const bool wasVisible = mTooltipVisible;
  clearHelpText(false);
  Entity* e = FindLiveEntity(mMainEntityId);
  const int worn = e != nullptr && e->has<tq::Inventory>() ? e->get<tq::Inventory>().wornSlotsStart : 0;
  const EntityID item = GetInventorySlot(mMainEntityId, worn + column).item;
  if (item != InvalidID) {
    showItemTooltip(item);
  } else {
    static const char* const kTexts[] = {"Equip a helmet ", "Equip armour ", "Equip an off-hand item "};
    static const char* const kSprites[] = {"sprite/gui/d_hat", "sprite/gui/d_armour", "sprite/gui/d_off_hand"};
    const int part = column >= 0 && column < 3 ? column : 0;
    RichString help;
    help.appendSprite("sprite/gui/d_hint", "icon", true, 1);
    help.appendText(kTexts[part], 5);
    help.appendSprite(kSprites[part], "icon", false, 1);
    help.appendText(" here.", 5);
    showEmptyCellHelp(help);
  }
  finishCellHover(grid, column, row, true, wasVisible);
}

void InGameGUI::onDropSlotHovered(int column, int row) {
  if (playerGone()) return;
  ItemGrid& grid = *mDropSlot;
  setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(column, row);
  const bool wasVisible = mTooltipVisible;
  clearHelpText(false);
  RichString help;
  help.appendHint("Drop an item here to destroy it.", false);
  showEmptyCellHelp(help);
  finishCellHover(grid, column, row, false, wasVisible);
}

void InGameGUI::slottedItemHovered(int column, int row) {
  if (playerGone() || !mInventoryOpen || !mSlottedInventory) return;
  ItemGrid& grid = *mSlottedInventory->mGrid;
  setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(column, row);
  clearHelpText(false);
  const int index = row * mSlottedInventory->mColumns + column;
  const EntityID item = GetInventorySlot(mSlottedEntityId, index).item;
  if (item != InvalidID) {
    showItemTooltip(item);
  } else if (const ResourceID key = mSlottedInventory->getKeySlot(index); key != ResourceID()) {
    const ItemInfo* info = FindItemInfo(key);
    if (info == nullptr) {
      TQ_LOG(WARN) << "InGameGUI::slottedItemHovered hovered invalid key item!";
      return;
    }
    RichString help;
    if (info->sprite != ResourceID()) help.appendSpriteWithCount(info->spriteName, "icon", 1);
    help.appendText(TitleCase(info->name), info->special ? 1 : -1);
    setHelpText(help.toMarkup(true), std::string());
    // The object asks for this key: show it at once, under its own title.
    mTooltipDelay = 10.0f;
    mHelpLabel.setMinSize({0, 0});
    mHelpLabel.mBackgroundColour = ColourHudDeepTeal;
    mHelpLabel.mTitleBoxColour = ColourHudDeepTeal;
    mHelpLabel.mTitle = "Required";
    mHelpLabel.mDirty = true;
  }
  finishCellHover(grid, column, row, false, false);
}

void InGameGUI::onStatusBarHovered(int column, int row) {
  if (playerGone()) return;
  ItemGrid& grid = *mStatusBar;
  mControllerCursor = grid.getCellCentre(column, row);
  const bool wasVisible = mTooltipVisible;
  clearHelpText(false);
  if (!grid.inBounds(column, row) || grid.mCells[column + row * grid.mColumns].empty) return;

  // The n-th listed effect, counted as the status bar refresh places them; a
  // cell left from an effect that is gone since shows nothing.
  const int n = row * grid.mColumns + column;
  Entity* e = FindLiveEntity(mMainEntityId);
  if (e == nullptr || !e->has<Effectable>()) return;
  const Status* found = nullptr;
  int listed = 0;
  for (const Status& status : e->get<Effectable>().statuses) {
    if (!IsStatusShown(status)) continue;
    if (listed++ == n) {
      found = &status;
      break;
    }
  }
  if (found == nullptr) return;

  const StatusEffect& effect = found->effect;
  const std::string altName = effect.altName.str();
  RichString help;
  StatusEffectIconMarkup(help, effect.type, effect.value, altName);
  help.appendText(TitleCase(altName.empty() ? StatusEffectTypeName(effect.type, effect.value) : altName), -1);
  if (effect.durationType == EffectDuration::Temporary) {
    help.appendSpace();
    help.appendNumber(static_cast<int>(std::ceil(effect.duration - found->elapsed)));
  }
  help.newLine();
  help.appendRaw(StatusEffectDescription(effect.type, effect.value, false));
  if (found->owner != InvalidID && found->owner != mMainEntityId) {
    if (Entity* source = FindLiveEntity(found->owner)) {
      help.newLine();
      help.appendSprite("sprite/gui/e_general", "icon", true, 1);
      help.styleLast(6, true);
      help.appendSpace();
      help.appendText(TitleCase(source->name.str()), -1);
    }
  }
  setHelpText(help.toMarkup(false), std::string());
  mHelpLabel.setMinSize({0, 0});
  if (mHelpLabel.mTitleBoxColour != ColourTeal) {
    mHelpLabel.mTitleBoxColour = ColourTeal;
    mHelpLabel.mDirty = true;
  }
  finishCellHover(grid, column, row, true, wasVisible);
}

void InGameGUI::onCellUnhovered() {
  if (playerGone()) return;
  clearHelpText(!mInventoryOpen);
}

void InGameGUI::onDropSlotUnhovered() {
  if (playerGone()) return;
  clearHelpText(false);
}

void InGameGUI::onStatusBarUnhovered() { onCellUnhovered(); }

void InGameGUI::onInventoryHovered(int column, int row) {
  if (playerGone() || !mInventoryOpen) return;
  ItemGrid& grid = *mInventory->mGrid;
  setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(column, row);
  clearHelpText(false);
  const int slot = mainPanelSlot(column, row);
  // An empty slot hands the invalid id, which shows nothing.
  showItemTooltip(GetInventorySlot(mMainEntityId, slot).item);
  mHelpAnchor = getCellAnchor(grid, column, row);
  playGuiSound(SFX_INV_HOVER_ITEM);
}

void InGameGUI::onContainerHovered(int column, int row) {
  if (playerGone() || !mInventoryOpen || !mExternalInventory) return;
  ItemGrid& grid = *mExternalInventory->mGrid;
  setActiveGrid(&grid);
  mControllerCursor = grid.getCellCentre(column, row);
  clearHelpText(false);
  const EntityID item = GetInventorySlot(mContainerEntityId, row * mExternalInventory->mColumns + column).item;
  if (item != InvalidID) {
    showItemTooltip(item);
    mHelpAnchor = getCellAnchor(grid, column, row);
  }
  playGuiSound(SFX_INV_HOVER_ITEM);
}

void InGameGUI::onInventoryUnhovered(int, int) {
  if (playerGone() || !mInventoryOpen) return;
  clearHelpText(false);
}

}  // namespace tq::gui
