#include "tq/system/gameplay/inventorysystem.h"

#include <algorithm>
#include <cstdint>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

constexpr int kBlock = static_cast<int>(ItemBaseType::Block);
constexpr int kItemType = static_cast<int>(ItemBaseType::Item);
constexpr int kRemovalDelay = 3;  // frames before a used-up item entity goes
constexpr FourCC kIcon(static_cast<std::uint32_t>('i') | static_cast<std::uint32_t>('c') << 8 |
                       static_cast<std::uint32_t>('o') << 16 | static_cast<std::uint32_t>('n') << 24);

EntitySystem& Entities() { return *gCore->entitySystem; }
bool Alive(EntityID id) { return gCore != nullptr && gCore->entitySystem != nullptr && Entities().has(id); }
Entity& EntityOf(EntityID id) { return Entities().getEntity(id); }
Item& ItemOf(EntityID id) { return EntityOf(id).get<Item>(); }

// Whether a stack of count can take n more without passing the stack limit.
bool CanTake(std::int64_t count, std::int64_t n) { return kMaxStackCount - count >= n; }

// What a pickup looks for: the item's kind and whether that kind stacks.
struct PickupKind {
  bool block = false;
  std::uint16_t blockType = 0;
  bool isWall = false;
  ResourceID itemInfoId{};
  bool stackable = false;
  int count = 0;

  bool matches(const ItemSlot& slot) const {
    return block ? IsBlockItemOf(slot.item, blockType, isWall) : stackable && IsItemOfInfo(slot.item, itemInfoId);
  }
  // Joins the slot's stack when it is of this kind and takes the whole count.
  bool stacksOnto(const ItemSlot& slot) const { return matches(slot) && CanTake(ItemOf(slot.item).count, count); }
};

bool IsFree(const ItemSlot& slot) { return slot.item == InvalidID && !slot.reserved; }

// A reservation holds an empty slot for an item still on its way; the pickup
// that moves a new item to the quick slot keeps its slot so until the swap
// is done. Whether the mark went along with the item (a whole exchange),
// stayed on a slot that still holds the rest of a stack that grew meanwhile
// (a split) or the swap was refused, it ends with the swap: a slot left
// marked with an item in it is saved as empty, and the item was lost at the
// next door. An empty slot keeps its mark for the item it waits for.
void EndSwapReservations(ItemSlot& from, ItemSlot& to) {
  if (from.item != InvalidID) from.reserved = false;
  if (to.item != InvalidID) to.reserved = false;
}

// The kind of a block item, or of an item-type item (false, with a warning,
// when its type is unknown).
PickupKind BlockKind(const Item& item) {
  PickupKind kind;
  kind.block = true;
  kind.blockType = item.blockType;
  kind.isWall = item.isWall;
  kind.stackable = true;
  kind.count = item.count;
  return kind;
}

bool OtherKind(const Item& item, PickupKind& kind, bool warn) {
  const ItemInfo* info = FindItemInfo(item.itemInfoId);
  if (info == nullptr) {
    if (warn) {
      TQ_LOG(WARN) << "Attempting to pick up item with no item info. ItemSlot info id: " << item.itemInfoId.value;
    }
    return false;
  }
  kind.itemInfoId = item.itemInfoId;
  kind.stackable = info->stackable;
  kind.count = item.count;
  return true;
}

void PlaceInto(ItemSlot& slot, EntityID item, const PickupKind& kind) {
  slot.item = item;
  slot.reserved = false;
  slot.stackable = kind.stackable;
}

// The search shared by both pickups (see the header).
bool AddToInventory(EntityID entity, EntityID item, const PickupKind& kind, bool spare, bool preferSkipHotbar,
                    int& index, bool& addedToExisting) {
  index = 0;
  addedToExisting = false;
  Inventory& inventory = EntityOf(entity).get<Inventory>();
  auto stack = [&](ItemSlot& slot, int slotIndex) {
    ItemOf(slot.item).count += kind.count;
    index = slotIndex;
    addedToExisting = true;
    return true;
  };
  if (spare) {
    ItemSlot& slot = inventory.spare;
    if (slot.item == InvalidID) {
      PlaceInto(slot, item, kind);
      index = Inventory::kSpareSlot;
      return true;
    }
    if (kind.matches(slot)) {
      // A full spare stack ends the pickup: the item is meant for that hand.
      if (!CanTake(ItemOf(slot.item).count, kind.count)) return false;
      return stack(slot, Inventory::kSpareSlot);
    }
  }
  const int size = std::min(inventory.size, Inventory::MaxItems);
  if (size <= 0) return false;
  const int limit = inventory.limitPickup ? inventory.pickupSlots : inventory.size;
  // The quick-bar slot only when the inventory has it (it is the size itself
  // in inventories without one).
  const bool hasQuickbar = inventory.quickbarSlot >= 0 && inventory.quickbarSlot < size;
  ItemSlot* freeSlot = nullptr;
  int freeIndex = 0;
  for (const bool skipHotbar : {preferSkipHotbar, false}) {
    if (!skipHotbar && !kind.block && hasQuickbar) {
      ItemSlot& slot = inventory.slots[inventory.quickbarSlot];
      if (kind.stacksOnto(slot)) return stack(slot, inventory.quickbarSlot);
    }
    for (int p = skipHotbar ? inventory.hotbarSize : 0; p < limit; ++p) {
      const int slotIndex = p % size;
      ItemSlot& slot = inventory.slots[slotIndex];
      if (kind.stacksOnto(slot)) return stack(slot, slotIndex);
      if (freeSlot == nullptr && IsFree(slot)) {
        freeSlot = &slot;
        freeIndex = slotIndex;
      }
    }
  }
  if (freeSlot == nullptr) return false;
  PlaceInto(*freeSlot, item, kind);
  index = freeIndex;
  return true;
}

bool CanPickup(EntityID entity, const PickupKind& kind) {
  Inventory& inventory = EntityOf(entity).get<Inventory>();
  const int size = std::min(inventory.size, Inventory::MaxItems);
  if (size <= 0) return false;
  const int limit = inventory.limitPickup ? inventory.pickupSlots : inventory.size;
  bool free = false;
  for (int p = 0; p < limit; ++p) {
    const ItemSlot& slot = inventory.slots[p % size];
    if (kind.stacksOnto(slot)) return true;
    free = free || IsFree(slot);
  }
  return free;
}

// The slot an event names, or null (with a warning) when the entity has no
// inventory or the index is outside -1 .. size - 1.
ItemSlot* EventSlot(EntityID entity, int index, const char* what) {
  Entity& e = EntityOf(entity);
  if (!Alive(entity) || !e.has<Inventory>()) {
    TQ_LOG(WARN) << what << ": entity " << entity << " has no inventory";
    return nullptr;
  }
  Inventory& inventory = e.get<Inventory>();
  if (index < Inventory::kSpareSlot || index >= std::min(inventory.size, Inventory::MaxItems)) {
    TQ_LOG(WARN) << what << ": slot " << index << " is outside -1 .. " << inventory.size - 1;
    return nullptr;
  }
  return index == Inventory::kSpareSlot ? &inventory.spare : &inventory.slots[index];
}

// A new item of the same kind as item, held nowhere; the invalid id when the
// factory made none.
EntityID CreateItemLike(const Item& item) {
  EntityID made = InvalidID;
  if (item.itemBaseType == kBlock) {
    made = CreateBlockItem(item.blockType, item.isWall);
  } else {
    CreateItem(made, item.itemInfoId);
  }
  return Alive(made) && EntityOf(made).has<Item>() ? made : InvalidID;
}

void EmptySlot(ItemSlot& slot) { slot = ItemSlot{}; }

// Worn-slot bookkeeping of a swap: a helm or armour worn from one of the two
// slots follows its item.
void FollowWornSlots(EntityID entity, int fromIndex, int toIndex) {
  Entity& e = EntityOf(entity);
  if (!e.has<Humanoid>()) return;
  Humanoid& humanoid = e.get<Humanoid>();
  for (int part = 0; part < 2; ++part) {
    std::int32_t& worn = humanoid.wornSlot[part];
    if (worn == fromIndex) {
      worn = toIndex;
    } else if (worn == toIndex) {
      worn = fromIndex;
    }
  }
}

void SetOwner(EntityID item, EntityID owner) {
  if (Alive(item) && EntityOf(item).has<Item>()) ItemOf(item).owner = owner;
}

// An item let go into the world at pos: loose, pickable after a pause.
void Release(Item& item) {
  item.inInventory = false;
  item.owner = InvalidID;
  item.pickupDelay = 2.0f;
  item.worn = false;
}

void PlaceAt(EntityID id, sf::Vector2<double> pos) {
  EntityOf(id).position = pos;
  SetEntityPosition(id, pos.x, pos.y, true);
}

void ShowIcon(EntityID id) {
  Entity& e = EntityOf(id);
  if (e.has<SpriteDriver>()) SpriteSystem::setAnimation(e.get<SpriteDriver>(), kIcon, true);
}

}  // namespace

bool AddBlockItemToInventory(EntityID entity, Entity& item, bool spare, bool preferSkipHotbar, int& index,
                             bool& addedToExisting) {
  return AddToInventory(entity, item.id, BlockKind(item.get<Item>()), spare, preferSkipHotbar, index,
                        addedToExisting);
}

bool AddOtherItemToInventory(EntityID entity, Entity& item, bool spare, bool preferSkipHotbar, int& index,
                             bool& addedToExisting) {
  index = 0;
  addedToExisting = false;
  PickupKind kind;
  if (!OtherKind(item.get<Item>(), kind, true)) return false;
  return AddToInventory(entity, item.id, kind, spare, preferSkipHotbar, index, addedToExisting);
}

bool CanPickupBlockItem(EntityID entity, Entity& item) { return CanPickup(entity, BlockKind(item.get<Item>())); }

bool CanPickupOtherItem(EntityID entity, Entity& item) {
  PickupKind kind;
  return OtherKind(item.get<Item>(), kind, false) && CanPickup(entity, kind);
}

void InsertItemIntoInventory(EntityID entity, EntityID item, int index) {
  if (entity == item) {
    TQ_LOG(WARN) << "Trying to add item to its own inventory.";
    return;
  }
  if (index == Inventory::kSpareSlot) {
    TQ_LOG(WARN) << "TODO: Allow inserting item at spare index.";
    return;
  }
  if (!Alive(entity)) {
    TQ_LOG(WARN) << "Trying to insert item into non-existent inventory";
    return;
  }
  if (!Alive(item)) {
    TQ_LOG(WARN) << "Trying to insert non-existent item into inventory";
    return;
  }
  Inventory& inventory = EntityOf(entity).get<Inventory>();
  if (inventory.size <= 0) {
    TQ_LOG(WARN) << "Trying to insert item into non-existent inventory";
    return;
  }
  ItemSlot& slot = inventory.getSlot(std::clamp(index, 0, inventory.size - 1));
  if (slot.item != InvalidID) {
    TQ_LOG(WARN) << "Overwriting item " << EntityOf(slot.item).name.c_str() << " in inventory with "
                 << EntityOf(item).name.c_str();
    Entities().removeEntity(slot.item, kRemovalDelay);
    EmptySlot(slot);
  }
  Item& held = ItemOf(item);
  bool stackable = true;
  if (held.itemBaseType == kItemType) {
    const ItemInfo* info = FindItemInfo(held.itemInfoId);
    stackable = info != nullptr && info->stackable;
  }
  slot.item = item;
  slot.reserved = false;
  slot.stackable = stackable;
  held.inInventory = true;
  held.owner = entity;
}

bool InventorySystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Inventory>(); }

void InventorySystem::onEvent(EventType kind, void* record) {
  switch (kind) {
    case EV_TRY_PICKUP_ITEM:
      onTryPickup(*static_cast<const EvTryPickupItem*>(record));
      break;
    case EV_SWAP_ITEMS:
      onSwap(*static_cast<const EvSwapItems*>(record));
      break;
    case EV_DROP_ITEMS:
      onDrop(*static_cast<const EvDropItems*>(record));
      break;
    case EV_MERGE_ITEMS:
      onMerge(*static_cast<const EvMergeItems*>(record));
      break;
    case EV_DESTROY_ITEM_BLOCK:
      onDestroyBlock(*static_cast<const EvDestroyItemBlock*>(record));
      break;
    case EV_DESTROY_ITEM_OTHER:
      onDestroyOther(*static_cast<const EvDestroyItemOther*>(record));
      break;
    case EV_SET_ITEM: {
      const auto& event = *static_cast<const EvSetItem*>(record);
      InsertItemIntoInventory(event.entity, event.itemId, event.index);
      break;
    }
    default:
      break;
  }
}

void InventorySystem::postChanged(EntityID entity, int index) {
  EvInventoryChanged changed;
  changed.entity = entity;
  changed.itemIndex = index;
  stream(changed);
}

void InventorySystem::onTryPickup(const EvTryPickupItem& event) {
  if (!Alive(event.entity) || !Alive(event.item)) return;
  Entity& itemEntity = EntityOf(event.item);
  if (!itemEntity.has<Item>()) {
    TQ_LOG(G_FATAL) << "Check failed: (itemEntity.has<Item>()): ";
    return;
  }
  const int picked = itemEntity.get<Item>().count;
  if (!EntityOf(event.entity).has<Inventory>()) {
    TQ_LOG(WARN) << "Entity " << event.entity.value << " doesn't have an inventory, yet is trying to pickup an item!";
    return;
  }
  if (itemEntity.get<Item>().inInventory) return;

  int index = 0;
  bool addedToExisting = false;
  bool added = false;
  const int baseType = itemEntity.get<Item>().itemBaseType;
  if (baseType == kBlock) {
    added = AddBlockItemToInventory(event.entity, itemEntity, event.spare, event.preferSkipHotbar, index,
                                    addedToExisting);
  } else if (baseType == kItemType) {
    added = AddOtherItemToInventory(event.entity, itemEntity, event.spare, event.preferSkipHotbar, index,
                                    addedToExisting);
  }
  if (!added) {
    ItemOf(event.item).pickupDelay = 1.0f;
    return;
  }
  Item& item = ItemOf(event.item);
  item.inInventory = true;
  item.owner = event.entity;
  if (addedToExisting) {
    Entities().removeEntity(event.item, kRemovalDelay);
  } else {
    DisableInWorld(event.item);
    Entity& e = EntityOf(event.item);
    if (e.has<Physics>()) e.get<Physics>().size = {1.0f, 1.0f};
  }

  EvItemPickedUp pickedUp;
  pickedUp.entity = event.entity;
  pickedUp.index = index;
  pickedUp.addedToExisting = addedToExisting;
  pickedUp.count = static_cast<std::uint32_t>(picked);
  stream(pickedUp);
  postChanged(event.entity, index);
}

void InventorySystem::onSwap(const EvSwapItems& event) {
  ItemSlot* from = EventSlot(event.fromEntity, event.fromIndex, "SwapItems");
  ItemSlot* to = EventSlot(event.toEntity, event.toIndex, "SwapItems");
  if (from == nullptr || to == nullptr) return;
  const bool split = from->item != InvalidID && ItemOf(from->item).count > static_cast<std::int64_t>(event.count);
  if (split) {
    // A split writes a whole new slot record: onto a held item it would lose it.
    if (to->item != InvalidID) {
      TQ_LOG(WARN) << "SwapItems: cannot split onto the occupied slot " << event.toIndex;
      EndSwapReservations(*from, *to);
      return;
    }
    const EntityID made = CreateItemLike(ItemOf(from->item));
    if (made == InvalidID) {
      TQ_LOG(WARN) << "SwapItems: no item could be made to split into";
      from = EventSlot(event.fromEntity, event.fromIndex, "SwapItems");
      to = EventSlot(event.toEntity, event.toIndex, "SwapItems");
      if (from != nullptr && to != nullptr) EndSwapReservations(*from, *to);
      return;
    }
    // Making the item may have moved the stores: look the slots up again.
    from = EventSlot(event.fromEntity, event.fromIndex, "SwapItems");
    to = EventSlot(event.toEntity, event.toIndex, "SwapItems");
    Item& part = ItemOf(made);
    part.count = static_cast<std::int32_t>(event.count);
    part.inInventory = true;
    part.owner = event.toEntity;
    ItemOf(from->item).count -= static_cast<std::int32_t>(event.count);
    to->item = made;
    to->reserved = false;
    to->previousIndex = event.fromIndex;
    to->stackable = from->stackable;
    from->marked = false;
    to->marked = false;
  } else {
    std::swap(*from, *to);
    to->previousIndex = event.fromIndex;
    from->previousIndex = event.toIndex;
    from->marked = false;
    to->marked = false;
    FollowWornSlots(event.fromEntity, event.fromIndex, event.toIndex);
    if (event.toEntity != event.fromEntity) {
      FollowWornSlots(event.toEntity, event.fromIndex, event.toIndex);
      // Each item now belongs to the inventory that holds it.
      SetOwner(to->item, event.toEntity);
      SetOwner(from->item, event.fromEntity);
    }
  }
  EndSwapReservations(*from, *to);
  postChanged(event.fromEntity, Inventory::kInvalidSlot);
  if (event.toEntity != event.fromEntity) postChanged(event.toEntity, Inventory::kInvalidSlot);
}

void InventorySystem::onMerge(const EvMergeItems& event) {
  ItemSlot* from = EventSlot(event.fromEntity, event.fromIndex, "MergeItems");
  ItemSlot* to = EventSlot(event.toEntity, event.toIndex, "MergeItems");
  if (from == nullptr || to == nullptr) return;
  if (from == to) {
    TQ_LOG(WARN) << "MergeItems: cannot merge slot " << event.fromIndex << " onto itself";
    return;
  }
  if (!IsSameItemKind(nullptr, from->item, to->item)) {
    TQ_LOG(WARN) << "MergeItems: slots " << event.fromIndex << " and " << event.toIndex << " hold different kinds";
    return;
  }
  Item& source = ItemOf(from->item);
  Item& target = ItemOf(to->item);
  const std::int64_t available = source.count;
  const std::int64_t moved = std::min<std::int64_t>(event.count, available);
  if (!CanTake(target.count, moved)) {
    TQ_LOG(WARN) << "MergeItems: " << moved << " more would take the stack past " << kMaxStackCount;
    return;
  }
  target.count += static_cast<std::int32_t>(moved);
  if (event.count < available) {
    source.count -= static_cast<std::int32_t>(moved);
  } else {
    Entities().removeEntity(from->item, kRemovalDelay);
    from->item = InvalidID;
    from->reserved = false;
  }
  to->previousIndex = event.fromIndex;
  postChanged(event.fromEntity, Inventory::kInvalidSlot);
  if (event.toEntity != event.fromEntity) postChanged(event.toEntity, Inventory::kInvalidSlot);
}

void InventorySystem::onDrop(const EvDropItems& event) {
  ItemSlot* slot = EventSlot(event.entity, event.index, "DropItems");
  if (slot == nullptr) return;
  // A slot still naming a removed item counts as empty.
  if (!Alive(slot->item)) {
    slot->reserved = false;
    TQ_LOG(WARN) << "Trying to drop empty item";
    return;
  }
  const EntityID itemId = slot->item;
  const Item& held = ItemOf(itemId);
  const ItemInfo* info = held.itemBaseType == kItemType ? FindItemInfo(held.itemInfoId) : nullptr;
  const bool partial = static_cast<std::int64_t>(event.count) < held.count;
  const bool destroy = event.destroy && (info == nullptr || (!info->special && !held.special));

  EntityID part = InvalidID;
  if (partial && !destroy) {
    part = CreateItemLike(held);
    if (part == InvalidID) {
      TQ_LOG(WARN) << "DropItems: no item could be made for the dropped part";
      return;
    }
    slot = EventSlot(event.entity, event.index, "DropItems");
  }

  if (partial) {
    ItemOf(itemId).count -= static_cast<std::int32_t>(event.count);
  } else {
    EmptySlot(*slot);
    Entity& holder = EntityOf(event.entity);
    if (holder.has<Humanoid>()) {
      const Humanoid& humanoid = holder.get<Humanoid>();
      const int worn = humanoid.wornSlot[0] == event.index ? 0 : humanoid.wornSlot[1] == event.index ? 1 : -1;
      if (worn >= 0) {
        EvWearItem takeOff;
        takeOff.entity = event.entity;
        takeOff.itemId = InvalidID;
        takeOff.part = static_cast<Wearable>(worn);
        stream(takeOff);
      }
    }
  }

  if (destroy) {
    if (!partial) Entities().removeEntity(itemId, kRemovalDelay);
    postChanged(event.entity, event.index);
    return;
  }

  sf::Vector2<double> pos(event.x, event.y);
  sf::Vector2<double> velocity(event.vx, event.vy);
  if (event.x == 0.0 && event.y == 0.0) {
    // No place given: beside the holder, thrown to a random side.
    const double side = RandUnit() >= 0.5 ? 1.0 : -1.0;
    pos = EntityOf(event.entity).position + sf::Vector2<double>(2.0 * side, 1.5);
    velocity = {5.0 * side, 3.0};
  }

  const EntityID dropped = partial ? part : itemId;
  if (partial) {
    ItemOf(dropped).count = static_cast<std::int32_t>(event.count);
  } else {
    Entity& e = EntityOf(dropped);
    if (e.has<Renderable>()) {
      if (e.get<Renderable>().hasParent) {
        // Held or worn: off the holder's body before it comes back as a loose item.
        if (e.has<SpriteDriver>() && e.get<SpriteDriver>().enabled) e.disable<SpriteDriver>();
        if (e.get<Renderable>().enabled) e.disable<Renderable>();
        e.get<Renderable>().hasParent = false;
        e.get<Renderable>()._visible = false;
      }
      Renderable& r = e.get<Renderable>();
      r.offset = {0.0, 0.0};
      r.rotation = 0.0;
    }
  }
  PlaceAt(dropped, pos);
  Release(ItemOf(dropped));
  EnableInWorld(dropped);
  ShowIcon(dropped);
  EvSetVelocity push;
  push.entity = dropped;
  push.vx = velocity.x;
  push.vy = velocity.y;
  stream(push);
  postChanged(event.entity, event.index);
}

namespace {

// Takes up to count items of the kind from the spare slot, then the ordinary
// slots in order; whether any went.
template <class Matches>
bool DestroyMatching(EntityID entity, int count, Matches matches) {
  Inventory& inventory = EntityOf(entity).get<Inventory>();
  int remaining = count;
  bool destroyed = false;
  auto take = [&](ItemSlot& slot) {
    if (remaining <= 0 || !matches(slot.item)) return;
    Item& item = ItemOf(slot.item);
    const int n = std::min(item.count, remaining);
    if (n <= 0) return;
    item.count -= n;
    remaining -= n;
    destroyed = true;
    if (item.count == 0) {
      Entities().removeEntity(slot.item, kRemovalDelay);
      EmptySlot(slot);
    }
  };
  take(inventory.spare);
  for (int i = 0; i < std::min(inventory.size, Inventory::MaxItems) && remaining > 0; ++i) take(inventory.slots[i]);
  return destroyed;
}

}  // namespace

void InventorySystem::onDestroyBlock(const EvDestroyItemBlock& event) {
  const bool destroyed = DestroyMatching(event.entity, event.count, [&](EntityID item) {
    return IsBlockItemOf(item, event.type, event.wall);
  });
  if (destroyed) postChanged(event.entity, Inventory::kInvalidSlot);
}

void InventorySystem::onDestroyOther(const EvDestroyItemOther& event) {
  const bool destroyed = DestroyMatching(event.entity, event.count, [&](EntityID item) {
    return IsItemOfInfo(item, event.itemInfoId);
  });
  if (destroyed) postChanged(event.entity, Inventory::kInvalidSlot);
}

int InventorySystem::destroyNumItemsAtIndex(EntityID entity, int index, int count) {
  Entity& e = EntityOf(entity);
  if (!e.has<Inventory>()) return 0;
  Inventory& inventory = e.get<Inventory>();
  if (index < 0 || index >= std::min(inventory.size, Inventory::MaxItems)) {
    TQ_LOG(WARN) << "destroyNumItemsAtIndex called with bad index";
    return 0;
  }
  ItemSlot& slot = inventory.slots[index];
  if (!Alive(slot.item)) {
    slot.reserved = false;
    TQ_LOG(WARN) << "destroyNumItemsAtIndex specifies non-existent item";
    return 0;
  }
  Item& item = ItemOf(slot.item);
  item.count = std::max(0, item.count - count);
  const int left = item.count;
  if (left == 0) {
    Entities().removeEntity(slot.item, kRemovalDelay);
    EmptySlot(slot);
  }
  postChanged(entity, index);
  return left;
}

}  // namespace tq
