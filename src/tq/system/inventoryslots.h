#pragma once
// Reading an entity's inventory slots by index.

#include "tq/common/strongalias.h"

namespace tq {

struct InventorySlot;

// Slot index of the entity's Inventory: 0 .. Inventory::MaxItems - 1 an
// ordinary slot, Inventory::kHeldSlot the held slot. A shared empty slot for
// a dead or invalid entity, one without an Inventory, or an index outside.
const InventorySlot& GetInventorySlot(EntityID entity, int index);

}  // namespace tq
