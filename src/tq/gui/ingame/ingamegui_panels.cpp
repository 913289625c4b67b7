// The in-game GUI's item panels in step with the game: the external panels,
// the refresh from the inventories, the hotbar, the held item, flashes.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/keynames.h"

namespace tq::gui {

namespace {

const sf::Color kFrenzyBarColour(0xBA, 0x55, 0x55, 0xFF);

// The durability bar's colour, from fresh to worn along the health bar's
// ramp; only badly worn items leave the first colour.
sf::Color WearColour(float fraction) {
  const float u = std::clamp(1.0f - fraction, 0.0f, 1.0f);
  const float t = u >= 0.75f ? (u - 0.75f) / 0.75f : 0.0f;
  const int entry = std::clamp(static_cast<int>(std::floor(4.0f * t)), 0, 3);
  return kHealthLevelColours[static_cast<std::size_t>(entry)];
}


sf::Sprite BlockPicture(const Item& item, float scale, bool centre) {
  return MakeBlockSprite(!item.isWall, scale, item.blockType, centre);
}

sf::Sprite ItemPicture(const Item& item, float scale, bool centre) {
  static const FourCC icon = FourCCOf("icon");
  return MakeItemSprite(centre, scale, item.itemInfoId, icon);
}

// Opaque black behind a worn item, none otherwise: the cell's background
// outlives clearCell, so a cell whose worn item left must lose it.
void SetWornBackground(ItemGrid& grid, int i, bool worn) {
  grid.mCells[static_cast<std::size_t>(i)].backgroundColour = worn ? sf::Color::Black : sf::Color::Transparent;
}

std::string ImageMarkup(const char* path) {
  RichString text;
  text.appendImage(path);
  return text.toMarkup();
}

// The part's cell in the equipment grid.
int WornCell(int part) { return part == 1 || part == 2 ? part : 0; }

}  // namespace

void RefreshGridSelection(ItemGrid& grid) {
  const int selected = grid.mSelected;
  grid.mSelected = -1;
  if (ControllerActive() && selected >= 0 && grid.mColumns > 0) {
    grid.selectCell(selected % grid.mColumns, selected / grid.mColumns);
  }
}

void SetHudCellItemBars(ItemGrid& grid, int column, const Item& item) {
  if (item.hasDurability && item.durability < 0.9 * item.maxDurability) {
    const float f = static_cast<float>(item.durability / item.maxDurability);
    grid.setCellBar(column, 0, true, f, WearColour(f));
  } else {
    grid.setCellBar(column, 0, false, 1.0f, sf::Color::White);
  }
  if (item.broken) {
    grid.setCellBar(column, 0, false, 1.0f, sf::Color::White);
    grid.setCellBroken(column, 0, true);
  }
  double capacity = item.maxEnergy;
  if (item.hasAspect(ItemAspect::Energised)) capacity *= 2.0;
  if (capacity > 0.0) {
    static const ResourceID frenzy = GetResourceID("item/potion_frenzy");
    grid.setCellBar2(column, 0, true, static_cast<float>(item.energy / capacity),
                     item.itemInfoId == frenzy ? kFrenzyBarColour : ColourBarBlue);
  } else {
    grid.setCellBar2(column, 0, false, 1.0f, sf::Color::White);
  }
}

std::string KeyCapMarkup(const std::string& text) {
  RichString key;
  key.appendKey(text);
  return key.toMarkup();
}

std::string KeyCapMarkup(char c) { return KeyCapMarkup(std::string(1, c)); }

std::string ActionKeyLabel(int action) {
  const int key = KeyForInputAction(action);
  // Letters, digits and a few punctuation keys show the character they type.
  const char c = KeyToChar(key, false);
  if (c != 0) return KeyCapMarkup(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return KeyCapMarkup(ToUpper(KeyToString(key)));
}

// ---- the external panels ----

void InGameGUI::openCrafter(EntityID crafterEntityId, int recipeList) {
  TQ_GCHECK(crafterEntityId != InvalidID);
  mInventoryOpenTime = 0.0;
  mPanelMode = static_cast<int>(PanelMode::Crafter);
  mCrafterEntityId = crafterEntityId;
  mCrafterRecipeList = recipeList;

  int recipes = 0;
  if (gCore->itemManager != nullptr) {
    for (const Recipe& recipe : gCore->itemManager->recipes()) {
      if (static_cast<int>(recipe.recipeList) == recipeList) ++recipes;
    }
  }
  mCrafterLarge = recipes > 32;

  const float s = mScale;
  mCraftGrid = std::make_unique<CraftGrid>(4, mCrafterLarge ? 8 : 4, 4);
  mCraftGrid->mStripOffset = sf::Vector2i(0, static_cast<int>(s * (mCrafterLarge ? 106.0f : 54.0f)));
  mCraftGrid->refreshScale();
  mCraftGrid->mRecipeList = recipeList;
  mCraftGrid->mCrafterItem = ResourceID();

  // Merchants charge a haggling player double; stations never do.
  const bool merchant = GetEntity(crafterEntityId).has<Mob>();
  bool haggling = false;
  if (merchant && mMainEntityId != InvalidID && gCore->entitySystem->has(mMainEntityId)) {
    Entity& player = GetEntity(mMainEntityId);
    haggling = player.has<Effectable>() && player.get<Effectable>().haggling;
  }
  mCrafterHaggle = haggling;
  mCraftGrid->mHaggle = haggling;

  mCraftGrid->setSpriteShader(mSpriteShader);
  mCraftGrid->setMaskShader(mMaskShader);
  connectCraftGrid(*mCraftGrid);
  mCraftGrid->setPosition(mExternalPosition);
  connectNavigateOut(*mCraftGrid->mGrid);

  mCrafterTitle.mMarkup = TitleCase(GetEntity(crafterEntityId).name.str());
  mCrafterTitle.mDirty = true;

  refreshInventories();
  if (!mInventoryOpen) openInventory();
}

void InGameGUI::openContainer(EntityID inventoryEntityId) {
  TQ_GCHECK(inventoryEntityId != InvalidID);
  mContainerEntityId = inventoryEntityId;
  mInventoryOpenTime = 0.0;
  mPanelMode = static_cast<int>(PanelMode::Container);

  mExternalInventory = std::make_unique<Inventory>(4, 4, "external");
  mExternalInventory->setSpriteShader(mSpriteShader);
  mExternalInventory->setMaskShader(mMaskShader);
  detail::MovePanelAndGrid(*mExternalInventory, *mExternalInventory->mGrid, mExternalPosition.x,
                           mExternalPosition.y);
  mExternalInventory->onSlotActivated.connect(
      [this](int i, int j, int count, bool primary, bool drag, bool move) {
        onContainerActivated(i, j, count, primary, drag, move);
      });
  mExternalInventory->onSlotHovered.connect([this](int i, int j) { onContainerHovered(i, j); });
  mExternalInventory->onSlotUnhovered.connect([this](int i, int j) { onInventoryUnhovered(i, j); });
  connectNavigateOut(*mExternalInventory->mGrid);

  mContainerTitle.mMarkup = TitleCase(GetEntity(inventoryEntityId).name.str());
  mContainerTitle.mDirty = true;

  refreshInventories();
  if (!mInventoryOpen) openInventory();
}

void InGameGUI::openSlotted(EntityID inventoryEntityId) {
  TQ_GCHECK(inventoryEntityId != InvalidID);
  Entity& e = GetEntity(inventoryEntityId);
  TQ_GCHECK(e.has<Interactive>());
  const int numItems = static_cast<int>(e.get<Interactive>().keys.size());
  TQ_GCHECK(numItems >= 1 && numItems <= 3);

  mSlottedEntityId = inventoryEntityId;
  mPanelMode = static_cast<int>(PanelMode::Slotted);
  mInventoryOpenTime = 0.0;

  mSlottedInventory = std::make_unique<InventorySlotted>(numItems, 1);
  mSlottedInventory->setSpriteShader(mSpriteShader);
  mSlottedInventory->setMaskShader(mMaskShader);
  mSlottedInventory->setPosition(getSlottedPanelPosition());
  mSlottedInventory->onSlotActivated.connect([this](int i, int j, int count, bool primary, bool drag, bool move) {
    onSlottedActivated(i, j, count, primary, drag, move);
  });
  mSlottedInventory->onSlotHovered.connect([this](int i, int j) { slottedItemHovered(i, j); });
  mSlottedInventory->onSlotUnhovered.connect([this](int i, int j) { onInventoryUnhovered(i, j); });
  connectNavigateOut(*mSlottedInventory->mGrid);

  mSlottedTitle.mMarkup = TitleCase(e.name.str());
  mSlottedTitle.mDirty = true;

  refreshInventories();
  if (!mInventoryOpen) openInventory();
}

void InGameGUI::onEvent(int kind, const void* record) {
  if (mMainEntityId == InvalidID || record == nullptr) return;
  if (kind == static_cast<int>(EV_KILL_ENTITY)) {
    const EntityID e = static_cast<const EvKillEntity*>(record)->entity;
    // A killed object's panel goes only while it is shown; the screen stays.
    if (mInventoryOpen && mPanelMode == static_cast<int>(PanelMode::Crafter) && e == mCrafterEntityId) {
      mPanelMode = static_cast<int>(PanelMode::None);
      mCraftGrid.reset();
      refreshInventories();
    }
    if (mInventoryOpen && mPanelMode == static_cast<int>(PanelMode::Container) && e == mContainerEntityId) {
      mPanelMode = static_cast<int>(PanelMode::None);
      mExternalInventory.reset();
      refreshInventories();
    }
    if (mInventoryOpen && mPanelMode == static_cast<int>(PanelMode::Slotted) && e == mSlottedEntityId) {
      mPanelMode = static_cast<int>(PanelMode::None);
      mSlottedInventory.reset();
      refreshInventories();
    }
  } else if (kind == static_cast<int>(EV_INVENTORY_CHANGED)) {
    const EntityID e = static_cast<const EvInventoryChanged*>(record)->entity;
    if (e == mMainEntityId) {
      refreshInventories();
      return;
    }
    const EntityID shown = getExternalEntityId();
    if (shown != InvalidID && e == shown) refreshInventories();
  }
}

// ---- the refresh ----

void InGameGUI::refreshInventories() {
  mToolkitGrid->mEntityId = mMainEntityId;
  mToolkitGrid->refresh();
  RefreshGridSelection(*mToolkitGrid->mGrid);

  switch (static_cast<PanelMode>(mPanelMode)) {
    case PanelMode::Slotted:
      if (mSlottedInventory) {
        mSlottedInventory->mEntityId = mSlottedEntityId;
        mSlottedInventory->refresh();
        RefreshGridSelection(*mSlottedInventory->mGrid);
      }
      break;
    case PanelMode::Container:
      if (mExternalInventory) {
        mExternalInventory->mEntityId = mContainerEntityId;
        mExternalInventory->refresh();
        RefreshGridSelection(*mExternalInventory->mGrid);
      }
      break;
    case PanelMode::Crafter:
      // The player's items pay for the crafter's recipes.
      if (mCraftGrid) {
        mCraftGrid->mEntityId = mMainEntityId;
        mCraftGrid->refresh();
        RefreshGridSelection(*mCraftGrid->mGrid);
      }
      break;
    default: break;
  }

  mInventory->mEntityId = mMainEntityId;
  mInventory->refresh();
  RefreshGridSelection(*mInventory->mGrid);

  if (mFreeplayShown && mFreeplayInventory) {
    mFreeplayInventory->mEntityId = mMainEntityId;
    mFreeplayInventory->refresh();
    RefreshGridSelection(*mFreeplayInventory->mGrid);
  }

  // The worn items: helmet, armour, off-hand.
  ItemGrid& worn = *mEquipmentGrid;
  RefreshGridSelection(worn);
  Entity& player = GetEntity(mMainEntityId);
  const Humanoid* body = player.has<Humanoid>() ? &player.get<Humanoid>() : nullptr;
  const float s = mScale;
  for (int i = 0; i < 3; ++i) {
    worn.clearCell(i, 0);
    const int w = body != nullptr ? body->wornSlot[i] : -2;
    const Item* item = w == -2 ? nullptr : LiveItem(GetInventorySlot(mMainEntityId, w).item);
    if (item == nullptr) {
      worn.setCellSprite(i, 0, mEmptySlotSprites[static_cast<std::size_t>(i)]);
      worn.setCellGrowWhenSelected(i, 0, false);
      worn.setCellShadow(i, 0, false);
      if (i == 2) {
        worn.setCellFaded(i, 0, false);
        worn.setCellColour(i, 0, mEmptySlotSprites[2].getColor());
      }
      continue;
    }
    if (item->locked || item->cursed) worn.setCellLocked(i, 0);
    if (IsBlockItem(*item)) {
      worn.setCellSprite(i, 0, BlockPicture(*item, s, false));
    } else {
      if (!IsOrdinaryItem(*item)) TQ_LOG(G_FATAL) << "Check failed: (item.itemBaseType == ItemBaseType::Item): ";
      worn.setCellSprite(i, 0, ItemPicture(*item, s, false));
    }
    worn.setCellShadow(i, 0, true);
    worn.setCellGrowWhenSelected(i, 0, true);
    if (!IsBlockItem(*item)) SetHudCellItemBars(worn, i, *item);
    if (i == 2) worn.setCellFaded(i, 0, !mShieldSlotEnabled);
  }

  refreshHotbar();
  refreshHeldItem();

  ItemGrid& hotbar = *mHotbar->mGrid;
  for (int i = 0; i < NumHotbarSlots; ++i) {
    const bool faded = mHotbarDimMode == 2 || (mHotbarDimMode == 1 && i != mSelectedHotbarSlot);
    hotbar.setCellFaded(i, 0, faded);
  }
  mQuickSlot->mGrid->setCellFaded(0, 0, !mQuickSlotEnabled);

  refreshStatusBar();
}

void InGameGUI::refreshHotbar() {
  if (mMainEntityId == InvalidID && !mNoMainEntity) return;
  const float s = mScale;
  const bool controller = ControllerActive();
  ItemGrid& hotbar = *mHotbar->mGrid;
  ItemGrid& quick = *mQuickSlot->mGrid;
  ItemGrid& bag = *mInventoryButton;
  RefreshGridSelection(hotbar);
  RefreshGridSelection(quick);
  RefreshGridSelection(bag);

  sf::Sprite icon = mInventoryButtonIcon;
  icon.setScale(s, s);
  bag.setCellSprite(0, 0, icon);
  bag.setCellCount(0, 0, 1);
  bag.setCellText(0, 0, controller ? ImageMarkup("png/gui/button_back") : ActionKeyLabel(IA_INVENTORY));

  for (int i = 0; i < NumHotbarSlots; ++i) {
    if (controller) {
      hotbar.clearCellText(i, 0);
    } else {
      hotbar.setCellText(i, 0, ActionKeyLabel(IA_HOTBAR_1 + i));
    }
    hotbar.clearCell(i, 0);
    SetWornBackground(hotbar, i, false);
    const ItemSlot& slot = GetInventorySlot(mMainEntityId, i);
    const Item* item = LiveItem(slot.item);
    // A new arrival stays hidden until its pickup shows it.
    if (item == nullptr || slot.marked) continue;
    if (IsBlockItem(*item)) {
      hotbar.setCellSprite(i, 0, BlockPicture(*item, s, false));
      hotbar.setCellCount(i, 0, item->count);
    } else if (IsOrdinaryItem(*item)) {
      hotbar.setCellSprite(i, 0, ItemPicture(*item, s, false));
      hotbar.setCellCount(i, 0, item->count);
      SetHudCellItemBars(hotbar, i, *item);
      SetWornBackground(hotbar, i, item->worn);
    }
  }

  quick.setCellText(0, 0, controller ? ImageMarkup("png/gui/button_lb") : ActionKeyLabel(IA_QUICKBAR_1));
  quick.clearCell(0, 0);
  SetWornBackground(quick, 0, false);
  const int q = playerQuickSlot();
  const Item* item = LiveItem(GetInventorySlot(mMainEntityId, q).item);
  if (item == nullptr) {
    static const ResourceID potionSlot = GetResourceID("sprite/gui/potion_slot");
    sf::Sprite empty = MakeSprite(potionSlot, FourCC(), s);
    empty.setColor(kEmptySlotTint);
    quick.setCellSprite(0, 0, empty);
    quick.setCellCount(0, 0, 1);
    quick.setCellGrowWhenSelected(0, 0, false);
    quick.setCellShadow(0, 0, false);
    return;
  }
  if (item->locked || item->cursed) quick.setCellLocked(0, 0);
  if (IsBlockItem(*item)) {
    quick.setCellSprite(0, 0, BlockPicture(*item, s, false));
  } else if (IsOrdinaryItem(*item)) {
    quick.setCellSprite(0, 0, ItemPicture(*item, s, false));
  } else {
    return;
  }
  quick.setCellCount(0, 0, item->count);
  quick.setCellGrowWhenSelected(0, 0, true);
  quick.setCellShadow(0, 0, true);
  if (IsOrdinaryItem(*item)) {
    SetHudCellItemBars(quick, 0, *item);
    SetWornBackground(quick, 0, item->worn);
  }
}

void InGameGUI::refreshHeldItem() {
  if (mMainEntityId == InvalidID && !mNoMainEntity) return;
  const ItemSlot& held = GetInventorySlot(mMainEntityId, tq::Inventory::kSpareSlot);
  const Item* item = LiveItem(held.item);
  if (item == nullptr) {
    mDragging = false;
    return;
  }
  sf::Sprite sprite;
  if (IsBlockItem(*item)) {
    sprite = BlockPicture(*item, 1.0f, true);
  } else if (IsOrdinaryItem(*item)) {
    sprite = ItemPicture(*item, 1.0f, true);
  } else {
    return;
  }
  mDragWholeStack = mPendingWholeStack;
  mDragging = true;
  mDragTime = 0.0f;
  mDragSlot = held;
  mDragOverWorld = false;
  mDragFits = true;
  const int columns = mInventory->mColumns;
  mDragCell[0] = held.previousIndex % columns;
  mDragCell[1] = held.previousIndex / columns;
  mDragSprite = sprite;
}

// ---- selection and flashes ----

void InGameGUI::selectHotbarSlot(int i) {
  TQ_GCHECK(0 <= i && i < NumHotbarSlots);
  mSelectedHotbarSlot = i;
  if (!mInventoryOpen) mHotbar->mGrid->flashCell(i, 0, sf::Color::Black);
}

void InGameGUI::flashHotbarSlot(int i) {
  TQ_GCHECK(0 <= i && i < NumHotbarSlots);
  mHotbar->mGrid->flashCell(i, 0, sf::Color::Black);
}

void InGameGUI::flashQuickSlot() { mQuickSlot->mGrid->flashCell(0, 0, sf::Color::Black); }

void InGameGUI::flashWornCell(int part) { mEquipmentGrid->flashCell(WornCell(part), 0, sf::Color::Black); }

}  // namespace tq::gui
