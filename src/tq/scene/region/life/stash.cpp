// The player's death stash: what a death takes from the inventory (dropped
// into a hidden stash near the body, destroyed, or a heavy armour broken),
// where the stash goes, and when stashes disappear again.

#include "tq/scene/region/scene/regionscene.h"

#include <unordered_set>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gameservices.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr int kRemovalFrames = 3;
constexpr int kGiveUpCause = 12;
constexpr int kFallCause = 5;
constexpr int kSpikesCause = 6;
// This character keeps everything the draws would take.
constexpr int kKeepsItemsCharacter = 2;
constexpr int kNotWorn = -2;

// Materials are never stashed and lose 5 at a time, not 10.
bool IsMaterial(const Item& item) {
  static const std::unordered_set<ResourceID> materials = {
      GetResourceID("item/gold_ingot"), GetResourceID("item/silver_ingot"), GetResourceID("item/iron_ingot"),
      GetResourceID("item/gold_raw"),   GetResourceID("item/silver_raw"),   GetResourceID("item/iron_raw"),
      GetResourceID("item/stone_raw"),  GetResourceID("item/coal"),       GetResourceID("item/coin"),
      GetResourceID("item/lumber"),     GetResourceID("item/potion_frenzy")};
  return item.itemBaseType == static_cast<int>(ItemBaseType::Item) && materials.count(item.itemInfoId) != 0;
}

// The carried item in the slot: a live entity with an Item, else null.
Item* LiveItemAt(const ItemSlot& slot) {
  if (!gCore->entitySystem->has(slot.item)) return nullptr;
  Entity& e = gCore->entitySystem->getEntity(slot.item);
  return e.has<Item>() ? &e.get<Item>() : nullptr;
}

const ItemInfo* InfoOf(const Item& item) {
  return item.itemBaseType == static_cast<int>(ItemBaseType::Item) ? GetItemInfo(item.itemInfoId) : nullptr;
}

LostItemEntry EntryOf(const Item& item) {
  LostItemEntry entry;
  entry.name = ItemDisplayName(item);
  entry.isItem = item.itemBaseType == static_cast<int>(ItemBaseType::Item);
  if (entry.isItem) {
    entry.itemId = item.itemInfoId;
  } else {
    entry.blockType = item.blockType;
    entry.foreground = !item.isWall;
  }
  return entry;
}

// Ground a stash can stand on: a full solid block, or a slope turned upside
// down (its flat side up).
bool IsFirmGround(const Block& block) {
  if (block.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  if (info.collision == COLLISION_TYPE_NONE) return false;
  if (info.geometry == GEOMETRY_TYPE_FULL && info.collision == COLLISION_TYPE_FULL) return true;
  return info.isSloped() && info.isFlippableVertically && block.flipV;
}

// The draws of how many items a death drops (d) and destroys (k), by weight.
void DrawLosses(int weight, int& drop, int& destroy) {
  drop = 0;
  destroy = 0;
  if (weight < 5) return;
  if (weight < 10) {
    static constexpr int kDrops[] = {0, 1, 1};
    drop = kDrops[CRand() % 3];
    destroy = RandUnit() < 0.1 ? 1 : 0;
  } else if (weight < 15) {
    static constexpr int kDestroys[] = {0, 0, 0, 1};
    drop = 1 + CRand() % 2;
    destroy = kDestroys[CRand() % 4];
  } else {
    static constexpr int kDestroys[] = {0, 0, 1, 1};
    drop = 2 + CRand() % 3;
    destroy = kDestroys[CRand() % 4];
  }
}

void RemoveStash(Inventory& inventory) {
  EntitySystem& entities = *gCore->entitySystem;
  for (int i = 0; i < inventory.size; ++i) {
    if (inventory.slots[i].item != InvalidID) entities.removeEntity(inventory.slots[i].item, kRemovalFrames);
  }
  entities.removeEntity(inventory.entityId, kRemovalFrames);
}

}  // namespace

int InventoryDeathWeight(const Inventory& inventory) {
  int weight = 0;
  for (int i = 0; i < inventory.size; ++i) {
    const Item* item = LiveItemAt(inventory.slots[i]);
    if (item == nullptr) continue;
    weight += 1;
    if (item->count > 30) {
      weight += 5;
    } else if (item->count > 10) {
      weight += 3;
    }
  }
  return weight;
}

std::vector<sf::Vector2i> FindStandingCells(int x, int y, int w, int h) {
  std::vector<sf::Vector2i> cells;
  const World* world = gCore->world;
  if (world == nullptr) return cells;
  for (int cx = x; cx < x + w; ++cx) {
    for (int cy = y - h; cy < y; ++cy) {
      if (!InWorldBounds(*world, cx, cy) || !InWorldBounds(*world, cx, cy - 1)) continue;
      const auto ux = static_cast<std::uint32_t>(cx);
      if (world->getBlock(ux, static_cast<std::uint32_t>(cy)).type != 0) continue;
      if (!IsFirmGround(world->getBlock(ux, static_cast<std::uint32_t>(cy - 1)))) continue;
      cells.emplace_back(cx, cy);
    }
  }
  return cells;
}

std::string ItemDisplayName(const Item& item) {
  if (item.itemBaseType == static_cast<int>(ItemBaseType::Block)) return GetBlockInfo(item.blockType, !item.isWall).name;
  if (item.itemBaseType == static_cast<int>(ItemBaseType::Item)) {
    const ItemInfo* info = GetItemInfo(item.itemInfoId);
    if (info != nullptr) return info->name;
  }
  return "unknown";
}

void RegionScene::buildDeathStash() { dropItemsOnDeath(); }
void RegionScene::destroyPlayerStashes(bool onlyOld) { removeDeathStashes(onlyOld); }

void RegionScene::dropItemsOnDeath() {
  mDroppedItems.clear();
  mDestroyedItems.clear();
  mBrokenItems.clear();
  Entity* player = FindLiveEntity(mEventState.mPlayerEntity);
  if (player == nullptr || !player->has<Inventory>()) return;
  Inventory& inventory = player->get<Inventory>();
  Humanoid* humanoid = player->has<Humanoid>() ? &player->get<Humanoid>() : nullptr;
  const bool cursed = player->has<Mob>() && player->get<Mob>().mCursed;
  const int cause =
      gCore->healthSystem != nullptr ? static_cast<int>(gCore->healthSystem->mLastPlayerDamage.damageCause) : 0;
  GameProperties* properties = mGame != nullptr ? &mGame->properties() : nullptr;
  const int deaths = properties != nullptr ? properties->stats.deaths : 0;

  int dropCount = 0;
  int destroyCount = 0;
  DrawLosses(InventoryDeathWeight(inventory), dropCount, destroyCount);
  if (cursed) {
    dropCount *= 2;
    destroyCount += 1;
  }
  if (cause == kGiveUpCause) {
    destroyCount += 1;
    dropCount = 0;
  }
  if (properties != nullptr && properties->seed.character == kKeepsItemsCharacter) {
    dropCount = 0;
    destroyCount = 0;
  }

  // The stash goes where a bloomery could stand, in growing squares around
  // the body.
  static const ResourceID kStash = GetResourceID("wo/stash");
  static const ResourceID kBloomery = GetResourceID("wo/bloomery");
  const WOInfo* bloomery = GetWOInfo(kBloomery);
  const ItemInfo* probe = bloomery != nullptr ? GetItemInfo(bloomery->item) : nullptr;
  const int px = static_cast<int>(player->position.x);
  const int py = static_cast<int>(player->position.y);
  EntityID stash = InvalidID;
  for (int size = 2; size <= 30 && stash == InvalidID; size += 4) {
    const int r = size / 2;
    std::vector<sf::Vector2i> cells = FindStandingCells(px - r, py + r, size, size);
    ShuffleCells(cells.begin(), cells.end());
    for (const sf::Vector2i cell : cells) {
      int ax = 0;
      int ay = 0;
      int dx = 0;
      int dy = 0;
      if (!FindAttachPoint(probe, {cell.x + 0.5, cell.y + 0.5}, ax, ay, dx, dy, cell.x, cell.y)) continue;
      WorldObjectInfo record;
      record.kind = WorldObjectType::WorldObject;
      record.type = kStash;
      record.x = cell.x;
      record.y = cell.y;
      record.attachX = cell.x;
      record.attachY = cell.y - 1;
      const EntityID made = CreateWorldObject(record);
      Entity& object = gCore->entitySystem->getEntity(made);
      if (made == InvalidID || !object.valid()) continue;
      // Items posted into a stash without slots would be lost.
      if (!object.has<Inventory>()) {
        gCore->entitySystem->removeEntity(made, kRemovalFrames);
        continue;
      }
      Inventory& stashInventory = object.get<Inventory>();
      stashInventory.isDeathStash = true;
      stashInventory.deathStashExpiry = deaths + 1;
      stash = made;
      break;
    }
  }
  if (stash == InvalidID) return;

  mDeathStash = stash;
  Entity& stashEntity = gCore->entitySystem->getEntity(stash);
  if (stashEntity.has<Renderable>()) stashEntity.get<Renderable>().show = false;

  const int hatSlot = humanoid != nullptr ? humanoid->wornSlot[0] : kNotWorn;
  const int armourSlot = humanoid != nullptr ? humanoid->wornSlot[1] : kNotWorn;
  const int shieldSlot = humanoid != nullptr ? humanoid->wornSlot[2] : kNotWorn;
  const int wieldSlot = humanoid != nullptr ? static_cast<int>(humanoid->heldSlot) : kNotWorn;
  const auto takeOff = [&](EntityID item, int slot) {
    DisableInWorld(item);
    if (humanoid == nullptr) return;
    for (const int part : {1, 0, 2}) {
      if (humanoid->wornSlot[part] == slot) {
        humanoid->wornSlot[part] = kNotWorn;
        break;
      }
    }
  };

  Random random(static_cast<std::uint32_t>(RandSeed()));
  int dropped = 0;
  int destroyed = 0;
  for (const int slot : random.shuffledRange(0, inventory.size - 1)) {
    const EntityID itemId = inventory.slots[slot].item;
    Item* found = LiveItemAt(inventory.slots[slot]);
    if (found == nullptr) continue;
    Item& item = *found;
    const ItemInfo* itemInfo = InfoOf(item);
    const bool isProtected = itemInfo != nullptr && (itemInfo->special || item.special);
    const bool worn = slot == hatSlot || slot == armourSlot || slot == shieldSlot;
    const bool wielded = slot == wieldSlot;
    const bool material = IsMaterial(item);

    bool destroy = destroyed < destroyCount && !isProtected && !worn && !wielded;
    const bool drop = dropped < dropCount && !isProtected && !material && !worn && !wielded;

    if (item.broken && (item.cursed || item.locked)) {
      destroy = true;
      item.cursed = false;
      item.locked = false;
      if (worn) {
        item.curseBinding = false;
        takeOff(itemId, slot);
      }
    } else if (item.cursed && worn && RandUnit() < 0.75) {
      item.cursed = false;
      item.curseBinding = false;
      item.locked = false;
      destroy = true;
      takeOff(itemId, slot);
    }

    bool breaks = false;
    if (slot == armourSlot) {
      TQ_CHECK(itemInfo != nullptr);
      breaks = (cause == kFallCause || cause == kSpikesCause) && itemInfo != nullptr && itemInfo->wearable.bulky;
    }

    if (destroy) {
      mDestroyedItems.push_back(EntryOf(item));
      if (!material || item.count < 6) {
        if (item.count < 11) {
          gCore->entitySystem->removeEntity(itemId, kRemovalFrames);
          ClearInventorySlot(player->id, slot);
        } else {
          item.count -= 10;
        }
      } else {
        item.count -= 5;
      }
      ++destroyed;
    } else if (breaks) {
      TQ_CHECK(itemInfo != nullptr);
      mBrokenItems.push_back(EntryOf(item));
      item.broken = true;
      AddGameStatistic(GameStatistic::ItemsBroken);
    } else if (drop) {
      mDroppedItems.push_back(EntryOf(item));
      EvSetItem set;
      set.entity = stash;
      set.itemId = itemId;
      set.index = dropped;
      stream(set, 0);
      ClearInventorySlot(player->id, slot);
      ++dropped;
    }
  }

  if (dropped == 0) {
    gCore->entitySystem->removeEntity(stash, kRemovalFrames);
    mDeathStash = InvalidID;
  }
}

void RegionScene::removeDeathStashes(bool onlyExpired) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  const int deaths = mGame != nullptr ? mGame->properties().stats.deaths : 0;
  for (Inventory& inventory : gCore->entitySystem->getComponentArray<Inventory>()) {
    if (!inventory.isDeathStash || !gCore->entitySystem->has(inventory.entityId)) continue;
    if (onlyExpired && inventory.deathStashExpiry >= deaths) continue;
    RemoveStash(inventory);
  }
}

void RegionScene::removeEmptyDeathStashes() {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  EntitySystem& entities = *gCore->entitySystem;
  for (Inventory& inventory : entities.getComponentArray<Inventory>()) {
    if (!inventory.isDeathStash || !entities.has(inventory.entityId)) continue;
    bool empty = true;
    for (int i = 0; i < inventory.size && empty; ++i) empty = inventory.slots[i].item == InvalidID;
    if (!empty) continue;
    // Copied: making the emitter may grow the entity store.
    const EntityID stash = inventory.entityId;
    const sf::Vector2<double> position = entities.getEntity(stash).position;
    const int depth = entities.getEntity(stash).get<Renderable>().depth;
    CreateAreaEmitterEntity(depth + 1, 0.5f, {position.x + 0.5, position.y + 0.5}, 1.0f, 1.0f);
    entities.removeEntity(stash, kRemovalFrames);
  }
}

}  // namespace tq
