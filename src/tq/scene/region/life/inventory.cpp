#include <limits>
#include <string>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {

constexpr int kHotbarCells = 8;
constexpr int kDollAchievement = 17;
constexpr int kStaffAchievement = 21;
constexpr int kGiantWeaponAchievement = 256;
constexpr int kBatsuitAchievement = 300;
// The mob kind of the player character, who wears and wields given items.
constexpr int kPlayerMobKind = 1;

Entity& EntityOf(EntityID id) { return gCore->entitySystem->getEntity(id); }
bool Alive(EntityID id) { return gCore->entitySystem->has(id); }

void PlaySound(int sfx, double x = 0.0, double y = 0.0) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, 1.0f);
}

// The Item of a live item entity, else null.
const Item* ItemOf(EntityID item) {
  if (!Alive(item)) return nullptr;
  Entity& e = EntityOf(item);
  return e.has<Item>() ? &e.get<Item>() : nullptr;
}

// The info id of an item of an item type; the invalid id for block items and
// no item.
ResourceID ItemInfoIdOf(EntityID item) {
  const Item* i = ItemOf(item);
  if (i == nullptr || i->itemBaseType != static_cast<int>(ItemBaseType::Item)) return ResourceID();
  return i->itemInfoId;
}

const ItemInfo* ItemInfoOf(EntityID item) {
  const ResourceID id = ItemInfoIdOf(item);
  return id == ResourceID() ? nullptr : GetItemInfo(id);
}

// The quick-use slot, where an eaten item goes on pickup while it is empty;
// -2 when the inventory has none.
int SpareIndex(const Inventory& inventory) {
  const int index = inventory.quickbarSlot;
  return index >= 0 && index < inventory.size ? index : Inventory::kInvalidSlot;
}

// What WieldedSlot answers for an entity that wields nothing: no slot index,
// not even the empty slot's, is equal to it.
constexpr int kNotWielding = std::numeric_limits<int>::min();

int WieldedSlot(EntityID entity) {
  Entity& e = EntityOf(entity);
  return Alive(entity) && e.has<Humanoid>() ? static_cast<int>(e.get<Humanoid>().heldSlot) : kNotWielding;
}

// The navigation items that the scene's map state follows.
bool IsMapItem(ResourceID id) {
  static const ResourceID kMapItems[] = {GetResourceID("item/map"), GetResourceID("item/map_space"),
                                         GetResourceID("item/compass"), GetResourceID("item/clock")};
  if (id == ResourceID()) return false;
  for (const ResourceID& map : kMapItems) {
    if (id == map) return true;
  }
  return false;
}

bool IsAchieved(int id) {
  return id >= 0 && static_cast<std::size_t>(id) < gCore->appState.achieved.size() &&
         gCore->appState.achieved[static_cast<std::size_t>(id)] != 0;
}

// The info id of what the humanoid wears in the part; the invalid id when
// nothing is worn there.
ResourceID WornInfoId(EntityID entity, int part) {
  Entity& e = EntityOf(entity);
  if (!Alive(entity) || !e.has<Humanoid>()) return ResourceID();
  const WornItem& worn = e.get<Humanoid>().wornGroups[part];
  return worn.worn ? ItemInfoIdOf(worn.itemId) : ResourceID();
}

bool IsFreeSlot(const ItemSlot& slot) { return slot.item == InvalidID && !slot.reserved; }

}  // namespace

template <>
void EventPump::handle<EvItemPickedUp>(EvItemPickedUp& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !IsScenePlayer(mHost, record.entity)) {
    broadcastEvent(record);
    return;
  }
  const EntityID player = record.entity;
  gui::InGameGUI* gui = mHost->inGameGui();
  const bool quiet = gui != nullptr && gui->mQuietHud;
  const EntityID item = GetInventorySlot(player, record.index).item;

  PlaySound(SFX_PICKUP_ITEM);
  if (gui != nullptr && !quiet) {
    gui->addPickupMessage(item, static_cast<int>(record.count), record.index == Inventory::kSpareSlot);
  }

  Entity& owner = EntityOf(player);
  const int spare = owner.has<Inventory>() ? SpareIndex(owner.get<Inventory>()) : Inventory::kInvalidSlot;
  bool moved = false;
  if (!record.addedToExisting && !quiet && spare != Inventory::kInvalidSlot && !HasInventoryItem(player, spare)) {
    const ItemInfo* info = ItemInfoOf(item);
    if (info != nullptr && info->useAction == UseAction::Eat) {
      EvSwapItems swap;
      swap.fromEntity = player;
      swap.toEntity = player;
      swap.fromIndex = record.index;
      swap.toIndex = spare;
      swap.count = static_cast<std::uint32_t>(ItemOf(item)->count);
      post(swap);
      // Kept until the swap has moved the item out.
      ReserveInventorySlot(player, record.index);
      moved = true;
    }
  }

  // A new item in the wielded slot becomes the held one.
  if (!record.addedToExisting && !moved && WieldedSlot(player) == record.index) {
    EvWieldItem wield;
    wield.entity = player;
    wield.itemIndex = record.index;
    post(wield);
  }

  if (gui != nullptr && !quiet) {
    const int shown = moved ? spare : record.index;
    const int hotbar = owner.has<Inventory>() ? owner.get<Inventory>().hotbarSize : 0;
    // The open screen shows the item in its hotbar cell already.
    if (shown >= 0 && shown < hotbar) {
      if (!gui->mInventoryOpen) gui->flashHotbarSlot(shown);
    } else if (shown == spare && spare != Inventory::kInvalidSlot) {
      gui->flashQuickSlot();
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvSwapItems>(EvSwapItems& record) {
  if (gCore != nullptr && gCore->entitySystem != nullptr) {
    // The wielded slot got another item: the humanoid takes it up.
    EvWieldItem wield;
    if (WieldedSlot(record.fromEntity) == record.fromIndex) {
      wield.entity = record.fromEntity;
      wield.itemIndex = record.fromIndex;
      post(wield);
    } else if (WieldedSlot(record.toEntity) == record.toIndex) {
      wield.entity = record.toEntity;
      wield.itemIndex = record.toIndex;
      post(wield);
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvInventoryChanged>(EvInventoryChanged& record) {
  if (gCore != nullptr && gCore->entitySystem != nullptr && IsScenePlayer(mHost, record.entity)) {
    const EntityID player = record.entity;
    if (record.itemIndex == Inventory::kInvalidSlot ||
        IsMapItem(ItemInfoIdOf(GetInventorySlot(player, record.itemIndex).item))) {
      mHost->refreshMapItems();
    }
    static const ResourceID doll = GetResourceID("item/doll_knight");
    if (!IsAchieved(kDollAchievement) && FindInventoryItem(player, doll, 0) >= 0) {
      gCore->unlockAchievement(kDollAchievement);
      if (gCore->renderer != nullptr) gCore->renderer->addNoticeText("A lost doll returns.", 0.0, 3.5, player);
      PlaySound(SFX_HUMAN_INTERACT);
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvWieldItem>(EvWieldItem& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) {
    broadcastEvent(record);
    return;
  }
  if (!IsScenePlayer(mHost, record.entity)) {
    const sf::Vector2<double> at = EntityOf(record.entity).position;
    PlaySound(SFX_WIELD_ITEM, at.x, at.y);
    broadcastEvent(record);
    return;
  }

  const EntityID player = record.entity;
  RegionEventState& state = mHost->eventState();
  if (record.itemIndex >= 0 && record.itemIndex < kHotbarCells) {
    if (gui::InGameGUI* gui = mHost->inGameGui()) gui->selectHotbarSlot(record.itemIndex);
    state.mSelectedHotbarIndex = record.itemIndex;
  }
  PlaySound(SFX_WIELD_ITEM);
  const EntityID item = GetInventorySlot(player, record.itemIndex).item;
  if (const Item* wielded = ItemOf(item)) {
    if (wielded->hasAspect(ItemAspect::Giant)) gCore->unlockAchievement(kGiantWeaponAchievement);
    const ItemInfo* info = ItemInfoOf(item);
    if (info != nullptr && info->type == ItemType::Staff) gCore->unlockAchievement(kStaffAchievement);
  }

  // The humanoid controller takes the item in hand.
  broadcastEvent(record);

  // Each aim-lock state belongs to one kind of tool in hand.
  if (gCore->isControllerMode()) {
    const int kind = mHost->getPlayerToolKind();
    const int aim = state.mAimLock.state;
    if (aim >= 1 && aim <= 6) {
      const bool stays = (aim <= 3 && kind == 1) || (aim == 4 && kind == 2) || (aim == 5 && kind == 3) ||
                         (aim == 6 && kind == 4);
      if (!stays) {
        mHost->setAimState(0, false);
      } else if (aim == 6) {
        mHost->retargetPlace();
      }
    }
  }

  // Aiming follows the item now in hand.
  if (gCore->renderer != nullptr) gCore->renderer->mSpyglassActive = false;
  static const ResourceID spyglass = GetResourceID("item/spyglass");
  const ItemInfo* info = GetHumanoidWieldedItemInfo(player);
  const ItemType type = info != nullptr ? info->type : ItemType::Misc;
  if (type == ItemType::Ranged) {
    mHost->setAimLookAhead(true, 6.0, 0.0);
  } else if (type == ItemType::Staff) {
    mHost->setAimLookAhead(true, 3.0, 0.0);
  } else if (type == ItemType::Wand) {
    mHost->setAimLookAhead(true, 1.5, 0.0);
  } else if (info != nullptr && info->id == spyglass) {
    mHost->setAimLookAhead(true, 32.0, 0.8);
    if (gCore->renderer != nullptr) gCore->renderer->mSpyglassActive = true;
  } else {
    mHost->setAimLookAhead(false, 4.0, 0.0);
  }
}

template <>
void EventPump::handle<EvWearItem>(EvWearItem& record) {
  // The humanoid controller puts the item on first.
  broadcastEvent(record);
  if (gCore == nullptr || gCore->entitySystem == nullptr || !IsScenePlayer(mHost, record.entity)) return;

  static const ResourceID batsuit = GetResourceID("item/armour_batsuit");
  static const ResourceID owlMask = GetResourceID("item/owl_mask");
  static const ResourceID owlMask2 = GetResourceID("item/owl_mask_2");
  static const ResourceID spaceHelmet = GetResourceID("item/space_helmet");
  const ResourceID head = WornInfoId(record.entity, 0);
  const ResourceID body = WornInfoId(record.entity, 1);
  if (body == batsuit && (head == owlMask || head == owlMask2)) gCore->unlockAchievement(kBatsuitAchievement);
  if (gCore->renderer != nullptr) gCore->renderer->mSpaceHelmetWorn = head == spaceHelmet;
}

template <>
void EventPump::handle<EvGiveItem>(EvGiveItem& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !Alive(record.entity) ||
      !EntityOf(record.entity).has<Inventory>()) {
    broadcastEvent(record);
    return;
  }
  const EntityID target = record.entity;
  Entity& holder = EntityOf(target);
  Inventory& inventory = holder.get<Inventory>();
  const int part = static_cast<int>(record.part);
  const bool playerKind = holder.has<Mob>() && holder.get<Mob>().type == kPlayerMobKind;

  int slot = Inventory::kInvalidSlot;
  bool refused = false;
  if (playerKind && record.wear) {
    slot = part >= 0 && part <= 2 ? inventory.wornSlotsStart + part : 0;
    ItemSlot& worn = inventory.getSlot(slot);
    if (worn.item == InvalidID && worn.reserved) {
      TQ_LOG(WARN) << "GiveItem: Item slot reserved. Not giving.";
      refused = true;
    } else if (worn.item != InvalidID) {
      TQ_LOG(WARN) << "GiveItem: Destroying existing worn item!";
      if (gCore->humanoidController != nullptr) gCore->humanoidController->unwearItem(target, part);
      if (gCore->inventorySystem != nullptr) gCore->inventorySystem->destroyNumItemsAtIndex(target, slot, 1);
    }
  } else if (playerKind && record.wield) {
    for (int i = 0; i < inventory.hotbarSize && i < inventory.size; ++i) {
      if (IsFreeSlot(inventory.slots[i])) {
        slot = i;
        break;
      }
    }
  } else {
    const int wearStart = inventory.wornSlotsStart;
    const int spare = SpareIndex(inventory);
    for (int i = 0; i < inventory.size && i < Inventory::MaxItems; ++i) {
      if (inventory.flag && i >= wearStart && i < wearStart + 3) continue;
      if (i == spare) continue;
      if (IsFreeSlot(inventory.slots[i])) {
        slot = i;
        break;
      }
    }
  }

  if (refused || slot == Inventory::kInvalidSlot) {
    if (!refused) TQ_LOG(WARN) << "GiveItem: Couldn't find free item slot. Destroying item.";
    gCore->entitySystem->removeEntity(record.itemId, 3);
  } else {
    // Held for the item until its SetItem is pumped, so that another give
    // in this pass picks another slot.
    Entity& e = EntityOf(target);
    ReserveInventorySlot(target, slot);
    EvSetItem set;
    set.entity = target;
    set.itemId = record.itemId;
    set.index = slot;
    post(set);
    if (record.wield) {
      TQ_GCHECK(e.has<Mob>()) << "EvGiveItem::wield=true but target is not a mob!";
      EvWieldItem wield;
      wield.entity = target;
      wield.itemIndex = slot;
      post(wield);
    } else if (record.wear) {
      TQ_GCHECK(e.has<Mob>()) << "EvGiveItem::wear=true but target is not a mob!";
      EvWearItem wear;
      wear.entity = target;
      wear.itemId = record.itemId;
      wear.part = record.part;
      post(wear);
    }
  }

  EvInventoryChanged changed;
  changed.entity = target;
  changed.itemIndex = Inventory::kInvalidSlot;
  post(changed);
  broadcastEvent(record);
}

}  // namespace tq
