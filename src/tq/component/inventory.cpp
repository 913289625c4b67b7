#include "tq/component/inventory.h"

#include <algorithm>

#include "tq/common/log.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"

namespace tq {

Inventory::Inventory(int slotCount, bool flag) {
  TQ_CHECK(slotCount <= MaxItems);
  if (slotCount > MaxItems) slotCount = MaxItems;
  size = slotCount;
  sizedFlag = flag;
  firstTry = slotCount;
}

const InventorySlot& GetInventorySlot(EntityID entity, int index) {
  static const InventorySlot kNoSlot{};
  if (index == Inventory::kInvalidSlot || gCore == nullptr || gCore->entitySystem == nullptr ||
      !gCore->entitySystem->has(entity)) {
    return kNoSlot;
  }
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.has<Inventory>()) return kNoSlot;
  Inventory& inventory = e.get<Inventory>();
  if (index == Inventory::kHeldSlot) return inventory.heldSlot;
  if (inventory.size <= 0) return kNoSlot;
  return inventory.slots[std::clamp(index, 0, std::min(inventory.size, Inventory::MaxItems) - 1)];
}

}  // namespace tq
