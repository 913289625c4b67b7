#pragma once
// tq::InventorySystem: how item entities enter, move between and leave
// inventories. It handles the pickup, swap, merge, drop, destroy and set-item
// events and posts ItemPickedUp, InventoryChanged, SetVelocity and WearItem
// on its own stream. An item in a slot stays an entity: its Item carries the
// count and kind, inInventory and the owner; its world components are off
// while it is held. Main thread only.
//
// Events naming a slot the inventory does not have, or an entity without an
// inventory, are refused with a warning: the senders' indexes reach the
// slots unchecked otherwise.

#include <string>

#include "tq/common/strongalias.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

class Entity;
struct EvDestroyItemBlock;
struct EvDestroyItemOther;
struct EvDropItems;
struct EvMergeItems;
struct EvSwapItems;
struct EvTryPickupItem;

class InventorySystem final : public ComponentSystem {
 public:
  InventorySystem() = default;
  ~InventorySystem() override = default;
  InventorySystem(const InventorySystem&) = delete;
  InventorySystem& operator=(const InventorySystem&) = delete;

  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& /*entity*/, ComponentID /*id*/) override {}
  void update(int /*phase*/, double /*dt*/) override {}
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "inventory system"; }

  // Takes count items from an ordinary slot (the stack goes at 0) and posts
  // InventoryChanged; the count left, 0 for a bad index or an empty slot.
  int destroyNumItemsAtIndex(EntityID entity, int index, int count);

 private:
  void onTryPickup(const EvTryPickupItem& event);
  void onSwap(const EvSwapItems& event);
  void onMerge(const EvMergeItems& event);
  void onDrop(const EvDropItems& event);
  void onDestroyBlock(const EvDestroyItemBlock& event);
  void onDestroyOther(const EvDestroyItemOther& event);
  void postChanged(EntityID entity, int index);
};

// The pickup search: puts the item into the entity's inventory, onto a stack
// of its kind that takes the whole count (the spare slot first when spare is
// set), else into the first free slot (past the hotbar first when asked).
// The slot in index and whether it joined a stack; false when nothing fits.
bool AddBlockItemToInventory(EntityID entity, Entity& item, bool spare, bool preferSkipHotbar, int& index,
                             bool& addedToExisting);
bool AddOtherItemToInventory(EntityID entity, Entity& item, bool spare, bool preferSkipHotbar, int& index,
                             bool& addedToExisting);
// Whether a pickup would find room, changing nothing (no spare slot, no
// hotbar preference, no quick-bar stacking).
bool CanPickupBlockItem(EntityID entity, Entity& item);
bool CanPickupOtherItem(EntityID entity, Entity& item);
// Puts an item made out of the world straight into slot index (clamped; an
// item already there is removed). The spare slot is not supported.
void InsertItemIntoInventory(EntityID entity, EntityID item, int index);

}  // namespace tq
