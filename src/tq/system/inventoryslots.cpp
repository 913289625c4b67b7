#include "tq/system/inventoryslots.h"

#include "tq/component/inventory.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"

namespace tq {

const InventorySlot& GetInventorySlot(EntityID entity, int index) {
  static const InventorySlot kNoSlot{};
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(entity)) return kNoSlot;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.has<Inventory>()) return kNoSlot;
  Inventory& inventory = e.get<Inventory>();
  if (index == Inventory::kHeldSlot) return inventory.heldSlot;
  if (index < 0 || index >= Inventory::MaxItems) return kNoSlot;
  return inventory.slots[index];
}

}  // namespace tq
