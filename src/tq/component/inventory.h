#pragma once
// tq::Inventory: the item slots of an entity (the player, humanoid creatures,
// chests and other containers). Plain bytes: copied and moved as such. The
// rules for putting items in, moving and taking them out are the inventory
// system's (system/gameplay/inventorysystem.h).
//
// Slot indices, everywhere: 0 .. size - 1 the ordinary slots, -1 the spare
// slot, -2 no slot (as a result: not found; as an argument: a shared empty
// slot). Any other index given to a lookup is clamped into 0 .. size - 1.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

class Entity;

// A stack never grows past this many items.
inline constexpr int kMaxStackCount = 999;

struct ItemSlot {
  EntityID item = InvalidID;  // the item entity; InvalidID: empty
  std::int32_t previousIndex = 0;  // where the held item came from in its last move
  bool reserved = false;  // kept for a given item: pickups never fill it while empty
  bool stackable = false;  // the held item's kind stacks
  bool pumpFlag = false;   // the event pump's own mark
  bool marked = false;
};

struct Inventory : Component {
  static constexpr int MaxItems = 64;
  static constexpr int kSpareSlot = -1;
  static constexpr int kInvalidSlot = -2;

  Inventory() = default;
  // An inventory of size usable slots (a FATAL check above MaxItems); the
  // flag is set for the player's inventory.
  Inventory(int size, bool flag);

  // The slot at index (see above); -2 gives the shared empty slot, emptied
  // again on every such call.
  ItemSlot& getSlot(int index);

  ItemSlot slots[MaxItems];
  ItemSlot spare;         // slot index -1
  std::int32_t size = 0;  // usable ordinary slots, at most MaxItems
  std::int32_t hotbarSize = 0;
  bool sizedFlag = false;    // the sized constructor's flag (the player's inventory)
  bool limitPickup = false;  // pickups fill only slots below pickupSlots
  std::int32_t pickupSlots = 0;
  // An item-type pickup without the hotbar preference first tries to stack
  // onto this slot; no pickup ever starts a new stack there.
  std::int32_t quickbarSlot = 0;
  bool flag = false;
  // The first of the three worn slots: the hat is worn from it, the armour
  // from the next slot and the shield from the one after.
  std::int32_t wornSlotsStart = 0;
  // A stash the player's death left; it lasts while the game's death count
  // stays at or below the expiry.
  bool isDeathStash = false;
  std::int32_t deathStashExpiry = 0;
};

// ---- slot access by entity ("dead": the invalid id, an id no entity holds,
// or an entity being removed) ----

// The entity's Inventory::getSlot; a shared empty slot for a dead entity.
ItemSlot& GetInventorySlot(EntityID entity, int index);
bool HasInventoryItem(EntityID entity, int index);
// Empties the slot without removing its item entity; -2 and dead entities:
// nothing.
void ClearInventorySlot(EntityID entity, int index);
void MarkInventorySlot(EntityID entity, int index);
// Keeps the slot (the held slot for -1) for an item on its way: pickups never
// fill it while it is empty, and the item's arrival clears it; -2 and dead
// entities: nothing.
void ReserveInventorySlot(EntityID entity, int index);

// -1 when the entity is dead or the item is in the spare slot; the first
// ordinary slot holding the item; else -2.
int FindInventoryIndexOfItem(EntityID entity, EntityID item);
int FindInventoryIndexOfItem(Entity& entity, EntityID item);
// The first slot from start on holding an item of the type (start -1 tries
// the spare slot first, then scans from 0); -2 when none or the entity is
// dead.
int FindInventoryItem(EntityID entity, ResourceID itemInfoId, int start);
// The same for block items of the block type on the given layer; -1 for a
// dead entity.
int FindInventoryBlockItem(EntityID entity, std::uint16_t blockType, bool isForeground, int start);

// ---- item entity queries ----

bool IsItemOfInfo(EntityID item, ResourceID itemInfoId);
bool IsBlockItemOf(EntityID item, std::uint16_t blockType, bool isWall);
// Whether both items are of one kind; outStackable (may be null) tells
// whether that kind stacks (false for an unknown item type).
bool IsSameItemKind(bool* outStackable, EntityID a, EntityID b);
// 0 for the invalid id.
int GetItemBaseType(EntityID item);
bool GetBlockItemData(EntityID item, std::uint16_t& outType, bool& outIsWall, int& outCount);
bool GetOtherItemData(EntityID item, ResourceID& outItemInfoId, int& outCount);

// Empties every slot whose item entity is gone or being removed (a warning
// each); only the slot's item changes.
void SanitiseInventory(EntityID entity);

}  // namespace tq
