// Putting the held item down: the placement rules, its return and the hit
// test that names what lies under a point.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::gui {

namespace {

bool IsPointOverRect(sf::Vector2i point, float left, float top, float width, float height, int margin) {
  const float m = static_cast<float>(margin);
  const float x = static_cast<float>(point.x);
  const float y = static_cast<float>(point.y);
  return left - m <= x && x < left - m + std::max(1.0f, width + 2.0f * m) && top - m <= y &&
         y < top - m + std::max(1.0f, height + 2.0f * m);
}


// The cell of a grid under the point, written into the hit.
bool HitCell(ItemGrid* grid, sf::Vector2i p, ItemTarget target, ItemTargetHit& hit) {
  int i = 0;
  int j = 0;
  if (grid == nullptr || !grid->findCellAt(p.x, p.y, i, j)) return false;
  hit.target = target;
  hit.column = i;
  hit.row = j;
  hit.grid = grid;
  return true;
}

}  // namespace

bool IsPointOverSprite(sf::Vector2i point, const sf::Sprite& sprite, int margin) {
  const sf::FloatRect b = sprite.getGlobalBounds();
  return IsPointOverRect(point, b.left, b.top, b.width, b.height, margin);
}

bool IsPointOverLabel(sf::Vector2i point, const RichLabel& label, int margin) {
  const sf::IntRect& b = label.mDrawnBounds;
  return IsPointOverRect(point, static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.width),
                         static_cast<float>(b.height), margin);
}

void InGameGUI::playGuiSound(int sfx) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, 0.0, 0.0, 1.0f);
}

int InGameGUI::searchEnd(const tq::Inventory& inventory) {
  return inventory.limitPickup ? inventory.pickupSlots : inventory.size;
}

namespace {

// Swaps and merges carry the same fields.
template <class Record>
Record SlotMove(EntityID from, EntityID to, int fromIndex, int toIndex, int count) {
  Record ev;
  ev.fromEntity = from;
  ev.toEntity = to;
  ev.fromIndex = fromIndex;
  ev.toIndex = toIndex;
  ev.count = static_cast<std::uint32_t>(count);
  return ev;
}

}  // namespace

void InGameGUI::postSwapItems(EntityID from, EntityID to, int fromIndex, int toIndex, int count) {
  stream(SlotMove<EvSwapItems>(from, to, fromIndex, toIndex, count));
}

void InGameGUI::postMergeItems(EntityID from, EntityID to, int fromIndex, int toIndex, int count) {
  stream(SlotMove<EvMergeItems>(from, to, fromIndex, toIndex, count));
}

bool InGameGUI::offerStackToSlot(EntityID from, int fromIndex, EntityID to, int toIndex, EntityID item, int count) {
  const ItemSlot& slot = GetInventorySlot(to, toIndex);
  if (slot.item == InvalidID) {
    postSwapItems(from, to, fromIndex, toIndex, count);
    return true;
  }
  bool stackable = false;
  const Item* there = LiveItem(slot.item);
  if (there != nullptr && IsSameItemKind(&stackable, slot.item, item) && stackable &&
      there->count + count <= kMaxStackCount) {
    postMergeItems(from, to, fromIndex, toIndex, count);
    return true;
  }
  return false;
}

bool InGameGUI::placeHeldOnSlot(EntityID owner, int index, EntityID held, int amount, bool whole) {
  const ItemSlot& slot = GetInventorySlot(owner, index);
  if (slot.item == InvalidID) {
    postSwapItems(mMainEntityId, owner, -1, index, std::min(amount, kMaxStackCount));
    return true;
  }
  bool stackable = false;
  if (IsSameItemKind(&stackable, slot.item, held) && stackable) {
    const Item* there = LiveItem(slot.item);
    const int count = there != nullptr ? there->count : 0;
    if (count > kMaxStackCount) return false;
    // A full stack still takes a merge of 0: the placement counts as done.
    postMergeItems(mMainEntityId, owner, -1, index, std::min(amount, kMaxStackCount - count));
    return true;
  }
  if (!whole || !canTakeItem(slot.item)) return false;
  postSwapItems(mMainEntityId, owner, -1, index, amount);
  return true;
}

bool InGameGUI::placeHeldItem(bool single, ItemTarget target, int column, int row, double x, double y, double vx,
                              double vy) {
  const bool wholeStackDrag = mDragWholeStack;
  mDragWholeStack = false;
  mPendingWholeStack = false;

  const EntityID held = mDragSlot.item;
  const Item* heldItem = LiveItem(held);
  Entity* playerEntity = FindLiveEntity(mMainEntityId);
  if (heldItem == nullptr || playerEntity == nullptr || !playerEntity->has<tq::Inventory>()) return false;
  const int heldCount = heldItem->count;
  const int n = (wholeStackDrag || !single) ? heldCount : 1;
  const bool whole = n == heldCount;
  const EntityID player = mMainEntityId;
  const tq::Inventory& inventory = playerEntity->get<tq::Inventory>();

  bool posted = false;
  int sound = SFX_INV_PICKUP_ITEM;
  switch (target) {
    case ItemTarget::Equipment: {
      const int part = column;
      if (part < 0 || part >= 3) return false;
      const bool fits = CanWearItemAt(held, part);
      const int worn = playerEntity->get<Humanoid>().wornSlot[part];
      const int s = inventory.wornSlotsStart + part;
      const EntityID inSlot = GetInventorySlot(player, s).item;
      bool wear = false;
      if (worn == -2 || inSlot == InvalidID) {
        wear = fits;
      } else if (worn == -1) {
        TQ_LOG(WARN) << "Trying to rewear already worn item. This shouldn't be possible in the GUI.";
        return false;
      } else {
        wear = fits && canTakeItem(inSlot);
      }
      if (wear) {
        // Wearing always moves exactly one item.
        postSwapItems(player, player, -1, s, 1);
        EvWearItem ev;
        ev.entity = player;
        ev.itemId = held;
        ev.part = static_cast<Wearable>(part);
        stream(ev);
        posted = true;
      }
      sound = SFX_WEAR_GENERIC;
      break;
    }
    case ItemTarget::Inventory:
    case ItemTarget::Hotbar:
    case ItemTarget::Container: {
      const EntityID owner = target == ItemTarget::Container ? mContainerEntityId : player;
      Entity* ownerEntity = FindLiveEntity(owner);
      if (ownerEntity == nullptr || !ownerEntity->has<tq::Inventory>()) return false;
      int index = column;
      if (target != ItemTarget::Hotbar) {
        const gui::Inventory* panel = target == ItemTarget::Container ? mExternalInventory.get() : mInventory.get();
        if (panel == nullptr) return false;
        index = ownerEntity->get<tq::Inventory>().hotbarSize + row * panel->mColumns + column;
      }
      posted = placeHeldOnSlot(owner, index, held, n, whole);
      break;
    }
    case ItemTarget::Slotted: {
      Entity* ownerEntity = FindLiveEntity(mSlottedEntityId);
      if (mSlottedInventory == nullptr || ownerEntity == nullptr || !ownerEntity->has<tq::Inventory>()) return false;
      const tq::Inventory& toInv = ownerEntity->get<tq::Inventory>();
      TQ_CHECK(toInv.hotbarSize == 0);
      const int index = row * mSlottedInventory->mColumns + column;
      const ResourceID key = index < 0 ? ResourceID() : mSlottedInventory->getKeySlot(index);
      if (!IsOrdinaryItem(*heldItem) || heldItem->itemInfoId == ResourceID() || heldItem->itemInfoId != key) {
        gCore->notify("Item doesn't fit here!");
        return false;
      }
      posted = placeHeldOnSlot(mSlottedEntityId, index, held, n, whole);
      break;
    }
    case ItemTarget::QuickSlot: {
      if (!IsOrdinaryItem(*heldItem)) return false;
      const ItemInfo* info = FindItemInfo(heldItem->itemInfoId);
      if (info == nullptr || info->type != ItemType::Usable) return false;
      const int q = inventory.quickbarSlot;
      const ItemSlot& slot = GetInventorySlot(player, q);
      const Item* there = LiveItem(slot.item);
      if (there != nullptr && IsOrdinaryItem(*there) && there->itemInfoId == heldItem->itemInfoId && slot.stackable) {
        if (there->count >= kMaxStackCount) return false;
        postMergeItems(player, player, -1, q, std::min(n, kMaxStackCount - there->count));
        posted = true;
      } else if (whole) {
        postSwapItems(player, player, -1, q, std::min(n, kMaxStackCount));
        posted = true;
      }
      break;
    }
    case ItemTarget::InventoryButton: {
      // Store: the main inventory first, then the hotbar; never the quick
      // slot or the worn slots.
      const int end = searchEnd(inventory);
      for (const int start : {inventory.hotbarSize, 0}) {
        for (int i = start; i < end && !posted; ++i) {
          if (i == inventory.quickbarSlot) continue;
          posted = offerStackToSlot(player, -1, player, i, held, std::min(n, kMaxStackCount));
        }
        if (posted) break;
      }
      break;
    }
    case ItemTarget::DropSlot: {
      if (IsOrdinaryItem(*heldItem)) {
        const ItemInfo* info = FindItemInfo(heldItem->itemInfoId);
        if (info != nullptr && info->special) return false;
      }
      EvDropItems ev;
      ev.entity = player;
      ev.index = -1;
      ev.count = static_cast<std::uint32_t>(n);
      ev.destroy = true;
      stream(ev);
      posted = true;
      sound = SFX_GENERIC_ITEM_BREAK;
      break;
    }
    case ItemTarget::World: {
      if (x > playerEntity->position.x) {
        ++mDropOrderRight;
      } else {
        ++mDropOrderLeft;
      }
      EvDropItems ev;
      ev.entity = player;
      ev.index = -1;
      ev.count = static_cast<std::uint32_t>(n);
      ev.order = static_cast<std::uint16_t>(vx < 0.0 ? mDropOrderLeft : mDropOrderRight);
      ev.x = x;
      ev.y = y;
      ev.vx = static_cast<float>(vx);
      ev.vy = static_cast<float>(vy);
      ev.destroy = false;
      stream(ev);
      posted = true;
      sound = SFX_DROP_ITEM;
      break;
    }
    default:
      return false;
  }
  if (posted) playGuiSound(sound);
  return posted;
}

void InGameGUI::returnHeldItem() {
  if (!mDragging) return;
  const EntityID held = mDragSlot.item;
  const Item* heldItem = LiveItem(held);
  if (heldItem == nullptr || mInventory == nullptr) return;
  playGuiSound(SFX_INV_PICKUP_ITEM);
  const int n = heldItem->count;
  const EntityID player = mMainEntityId;

  // The scan starts at the origin cell; non-negative remainders keep an
  // origin of -1 (the held slot itself) inside the grid.
  const int columns = std::max(1, mInventory->mColumns);
  const int rows = std::max(1, mInventory->mRows);
  const int x0 = ((mDragCell[0] % columns) + columns) % columns;
  const int y0 = ((mDragCell[1] % rows) + rows) % rows;
  for (int dy = 0; dy < rows; ++dy) {
    for (int dx = 0; dx < columns; ++dx) {
      const int k = ((y0 + dy) % rows) * columns + (x0 + dx) % columns;
      if (offerStackToSlot(player, -1, player, k, held, n)) return;
    }
  }

  // No cell took it: thrown up from the player's feet.
  Entity* playerEntity = FindLiveEntity(player);
  if (playerEntity == nullptr) return;
  const float vx = static_cast<float>(2.0 * RandUnit() - 1.0);
  const float vy = static_cast<float>(4.0 * RandUnit() + 4.0);
  int order = 0;
  if (vx < 0.0f) {
    order = ++mDropOrderLeft;
  } else {
    order = ++mDropOrderRight;
  }
  EvDropItems ev;
  ev.entity = player;
  ev.index = -1;
  ev.count = static_cast<std::uint32_t>(n);
  ev.order = static_cast<std::uint16_t>(order);
  ev.x = playerEntity->position.x;
  ev.y = playerEntity->position.y + 0.5;
  ev.vx = vx;
  ev.vy = vy;
  ev.destroy = false;
  stream(ev);
}

void InGameGUI::findItemTarget(ItemTargetHit& hit, sf::Vector2i p) {
  hit = ItemTargetHit();
  const auto mode = static_cast<PanelMode>(mPanelMode);
  if (mode == PanelMode::Container) TQ_CHECK(mExternalInventory != nullptr);
  if (mode == PanelMode::Crafter) TQ_CHECK(mCraftGrid != nullptr);
  if (mode == PanelMode::Slotted) TQ_CHECK(mSlottedInventory != nullptr);
  if (mFreeplayShown) TQ_CHECK(mFreeplayInventory != nullptr);

  // Cells first.
  if (HitCell(mEquipmentGrid.get(), p, ItemTarget::Equipment, hit) ||
      HitCell(mQuickSlot->mGrid.get(), p, ItemTarget::QuickSlot, hit) ||
      HitCell(mHotbar->mGrid.get(), p, ItemTarget::Hotbar, hit) ||
      HitCell(mToolkitGrid->mGrid.get(), p, ItemTarget::CraftGrid, hit) ||
      HitCell(mInventory->mGrid.get(), p, ItemTarget::Inventory, hit) ||
      HitCell(mDropSlot.get(), p, ItemTarget::DropSlot, hit) ||
      HitCell(mInventoryButton.get(), p, ItemTarget::InventoryButton, hit)) {
    return;
  }
  if ((mode == PanelMode::Container && HitCell(mExternalInventory->mGrid.get(), p, ItemTarget::Container, hit)) ||
      (mode == PanelMode::Slotted && HitCell(mSlottedInventory->mGrid.get(), p, ItemTarget::Slotted, hit)) ||
      (mode == PanelMode::Crafter && HitCell(mCraftGrid->mGrid.get(), p, ItemTarget::CraftGrid, hit))) {
    return;
  }

  // Then the panel under the point, with growing margins: a miss between
  // cells lands on the panel, not on the ground.
  const sf::Sprite& crafterFrame = mCrafterLarge ? mCrafterLargeFrameSprite : mCrafterFrameSprite;
  const sf::Sprite* slottedFrame = nullptr;
  if (mSlottedInventory != nullptr) {
    const int columns = mSlottedInventory->mColumns;
    slottedFrame = &mSlottedFrameSprites[columns == 2 ? 1 : columns == 3 ? 2 : 0];
  }
  auto externalPanel = [&](int m, bool titles) -> ItemGrid* {
    switch (mode) {
      case PanelMode::Container:
        if (IsPointOverSprite(p, mContainerFrameSprite, m) || (titles && IsPointOverLabel(p, mContainerTitle, m)))
          return mExternalInventory->mGrid.get();
        break;
      case PanelMode::Crafter:
        if (IsPointOverSprite(p, crafterFrame, m) || (titles && IsPointOverLabel(p, mCrafterTitle, m)))
          return mCraftGrid->mGrid.get();
        break;
      case PanelMode::Slotted:
        if (IsPointOverSprite(p, *slottedFrame, m) || (titles && IsPointOverLabel(p, mSlottedTitle, m)))
          return mSlottedInventory->mGrid.get();
        break;
      default:
        break;
    }
    return nullptr;
  };
  const float s = mScale;
  ItemGrid* grid = nullptr;
  {
    const int m = static_cast<int>(std::ceil(2.0f * s));
    if (IsPointOverSprite(p, mHotbarFrameSprite, m)) {
      grid = mHotbar->mGrid.get();
    } else if (IsPointOverSprite(p, mInventoryFrameSprite, m) || IsPointOverLabel(p, mInventoryTitle, m)) {
      grid = mInventory->mGrid.get();
    } else if (IsPointOverSprite(p, mToolkitFrameSprite, m) || IsPointOverLabel(p, mToolkitTitle, m)) {
      grid = mToolkitGrid->mGrid.get();
    } else if (IsPointOverSprite(p, mDropSlotFrameSprite, m)) {
      grid = mDropSlot.get();
    } else if (ItemGrid* external = externalPanel(m, true)) {
      grid = external;
    } else if (mFreeplayShown && IsPointOverSprite(p, mFreeplayFrameSprite, m)) {
      grid = mFreeplayInventory->mGrid.get();
    }
  }
  if (grid == nullptr) {
    const int m = static_cast<int>(std::ceil(16.0f * s));
    if (IsPointOverSprite(p, mHotbarFrameSprite, m)) {
      grid = mHotbar->mGrid.get();
    } else if (IsPointOverSprite(p, mInventoryFrameSprite, m)) {
      grid = mInventory->mGrid.get();
    } else if (IsPointOverSprite(p, mToolkitFrameSprite, m)) {
      grid = mToolkitGrid->mGrid.get();
    } else {
      grid = externalPanel(m, false);
    }
  }
  if (grid == nullptr && IsPointOverSprite(p, mHotbarFrameSprite, static_cast<int>(std::ceil(32.0f * s)))) {
    grid = mHotbar->mGrid.get();
  }
  hit.grid = grid;
  if (grid == nullptr) hit.target = ItemTarget::World;
}

}  // namespace tq::gui
