#include "tq/component/inventory.h"

#include <algorithm>

#include "tq/common/log.h"
#include "tq/component/item.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

bool Alive(EntityID id) {
  return gCore != nullptr && gCore->entitySystem != nullptr && gCore->entitySystem->has(id);
}

// The entity's Inventory; the store's shared empty one when it has none.
Inventory& InventoryOf(EntityID entity) { return gCore->entitySystem->getEntity(entity).get<Inventory>(); }

// The Item of a live item entity, else null.
const Item* ItemOf(EntityID item) {
  if (!Alive(item)) return nullptr;
  Entity& e = gCore->entitySystem->getEntity(item);
  return e.has<Item>() ? &e.get<Item>() : nullptr;
}

constexpr int kBlock = static_cast<int>(ItemBaseType::Block);
constexpr int kItemType = static_cast<int>(ItemBaseType::Item);

}  // namespace

Inventory::Inventory(int size, bool flag) {
  if (size > MaxItems) {
    TQ_LOG(FATAL) << "Check failed: (size <= MaxItems): ";
    size = MaxItems;
  }
  this->size = size;
  sizedFlag = flag;
  quickbarSlot = size;
}

ItemSlot& Inventory::getSlot(int index) {
  static ItemSlot noSlot;
  if (index == kSpareSlot) return spare;
  if (index == kInvalidSlot || size <= 0) {
    // Callers may write to what they get; the next caller still finds it empty.
    noSlot = ItemSlot{};
    return noSlot;
  }
  return slots[std::clamp(index, 0, std::min(size, MaxItems) - 1)];
}

ItemSlot& GetInventorySlot(EntityID entity, int index) {
  static ItemSlot deadSlot;
  // Without an inventory too: the store's shared empty component must not
  // pick up writes meant for one entity.
  if (!Alive(entity) || !gCore->entitySystem->getEntity(entity).has<Inventory>()) {
    deadSlot = ItemSlot{};
    return deadSlot;
  }
  return InventoryOf(entity).getSlot(index);
}

bool HasInventoryItem(EntityID entity, int index) { return GetInventorySlot(entity, index).item != InvalidID; }

void ClearInventorySlot(EntityID entity, int index) {
  if (index == Inventory::kInvalidSlot) return;
  GetInventorySlot(entity, index).item = InvalidID;
}

void MarkInventorySlot(EntityID entity, int index) {
  if (index == Inventory::kInvalidSlot) return;
  GetInventorySlot(entity, index).marked = true;
}

void ReserveInventorySlot(EntityID entity, int index) {
  if (index == Inventory::kInvalidSlot) return;
  GetInventorySlot(entity, index).reserved = true;
}

int FindInventoryIndexOfItem(Entity& entity, EntityID item) {
  Inventory& inventory = entity.get<Inventory>();
  if (inventory.spare.item == item) return Inventory::kSpareSlot;
  for (int i = 0; i < std::min(inventory.size, Inventory::MaxItems); ++i) {
    if (inventory.slots[i].item == item) return i;
  }
  return Inventory::kInvalidSlot;
}

int FindInventoryIndexOfItem(EntityID entity, EntityID item) {
  if (!Alive(entity)) return Inventory::kSpareSlot;
  return FindInventoryIndexOfItem(gCore->entitySystem->getEntity(entity), item);
}

namespace {

template <class Matches>
int FindFrom(EntityID entity, int start, int deadResult, Matches matches) {
  if (!Alive(entity)) return deadResult;
  Inventory& inventory = InventoryOf(entity);
  if (start == Inventory::kSpareSlot) {
    if (matches(inventory.spare.item)) return Inventory::kSpareSlot;
    start = 0;
  }
  for (int i = std::max(start, 0); i < std::min(inventory.size, Inventory::MaxItems); ++i) {
    if (matches(inventory.slots[i].item)) return i;
  }
  return Inventory::kInvalidSlot;
}

}  // namespace

int FindInventoryItem(EntityID entity, ResourceID itemInfoId, int start) {
  return FindFrom(entity, start, Inventory::kInvalidSlot,
                  [itemInfoId](EntityID item) { return IsItemOfInfo(item, itemInfoId); });
}

int FindInventoryBlockItem(EntityID entity, std::uint16_t blockType, bool isForeground, int start) {
  return FindFrom(entity, start, Inventory::kSpareSlot,
                  [=](EntityID item) { return IsBlockItemOf(item, blockType, !isForeground); });
}

bool IsItemOfInfo(EntityID item, ResourceID itemInfoId) {
  const Item* i = ItemOf(item);
  return i != nullptr && i->itemBaseType == kItemType && i->itemInfoId == itemInfoId;
}

bool IsBlockItemOf(EntityID item, std::uint16_t blockType, bool isWall) {
  const Item* i = ItemOf(item);
  return i != nullptr && i->itemBaseType == kBlock && i->blockType == blockType && i->isWall == isWall;
}

bool IsSameItemKind(bool* outStackable, EntityID a, EntityID b) {
  if (outStackable != nullptr) *outStackable = false;
  const Item* x = ItemOf(a);
  const Item* y = ItemOf(b);
  if (x == nullptr || y == nullptr || x->itemBaseType != y->itemBaseType) return false;
  if (x->itemBaseType == kBlock) {
    if (x->blockType != y->blockType || x->isWall != y->isWall) return false;
    if (outStackable != nullptr) *outStackable = true;
    return true;
  }
  if (x->itemBaseType != kItemType || x->itemInfoId != y->itemInfoId) return false;
  if (outStackable != nullptr) {
    const ItemInfo* info = FindItemInfo(x->itemInfoId);
    *outStackable = info != nullptr && info->stackable;
  }
  return true;
}

int GetItemBaseType(EntityID item) {
  const Item* i = ItemOf(item);
  return i != nullptr ? i->itemBaseType : 0;
}

bool GetBlockItemData(EntityID item, std::uint16_t& outType, bool& outIsWall, int& outCount) {
  const Item* i = ItemOf(item);
  if (i == nullptr) return false;
  outType = i->blockType;
  outIsWall = i->isWall;
  outCount = i->count;
  return true;
}

bool GetOtherItemData(EntityID item, ResourceID& outItemInfoId, int& outCount) {
  static const Item kNone{};
  const Item* i = ItemOf(item);
  if (i == nullptr) i = &kNone;
  outItemInfoId = i->itemInfoId;
  outCount = i->count;
  return true;
}

void SanitiseInventory(EntityID entity) {
  if (!Alive(entity)) return;
  Inventory& inventory = InventoryOf(entity);
  if (inventory.spare.item != InvalidID && !Alive(inventory.spare.item)) {
    TQ_LOG(WARN) << "SanitiseInventory: spare found to be invalid!";
    inventory.spare.item = InvalidID;
  }
  for (int i = 0; i < std::min(inventory.size, Inventory::MaxItems); ++i) {
    ItemSlot& slot = inventory.slots[i];
    if (slot.item != InvalidID && !Alive(slot.item)) {
      TQ_LOG(WARN) << "SanitiseInventory: item found to be invalid!";
      slot.item = InvalidID;
    }
  }
}

}  // namespace tq
