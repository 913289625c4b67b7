#pragma once
// tq::Inventory: the item slots of an entity (the player, humanoid creatures,
// chests and other containers). Plain bytes: copied and moved as such.
//
// Slot indices: -2 names a shared always-empty slot, -1 the held slot, any
// other index is clamped into 0 .. size - 1.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

struct InventorySlot {
  EntityID item = InvalidID;  // the item entity; InvalidID: empty
  std::int32_t value = 0;
  std::uint32_t word = 0;
};

struct Inventory : Component {
  static constexpr int MaxItems = 64;
  static constexpr int kHeldSlot = -1;
  static constexpr int kInvalidSlot = -2;

  Inventory() = default;
  // An inventory of slotCount usable slots (a FATAL check above MaxItems);
  // the flag is set for the player's inventory.
  Inventory(int slotCount, bool flag);

  InventorySlot slots[MaxItems];
  InventorySlot heldSlot;  // slot index -1
  std::int32_t size = 0;   // usable ordinary slots, at most MaxItems
  std::int32_t placementStart = 0;
  bool sizedFlag = false;  // the sized constructor's flag (the player's inventory)
  bool placementEnds = false;  // placement stops at placementEnd instead of size
  std::int32_t placementEnd = 0;
  std::int32_t firstTry = 0;  // placement from the front tries this slot first
  bool flag = false;
  std::int32_t value = 0;
};

// The slot of a live entity's inventory by index (see above); the shared
// empty slot for an entity that is dead, invalid or has no Inventory.
const InventorySlot& GetInventorySlot(EntityID entity, int index);

}  // namespace tq
