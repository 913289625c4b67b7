// The region editor's placement tools, carried out by the editor step once
// per click: world objects, plants and the special locked doors, mobs, items
// (dropped, or handed to a creature), sounds and templates at the mouse.
// Everything but the doors is made by the spawner from a line of text.

#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

// How near the mouse a creature's body must be to be given an item.
constexpr double kGiveRadius = 0.0625;

// The first creature with a humanoid body within the give radius of point.
EntityID HumanoidAt(sf::Vector2<double> point) {
  if (gCore == nullptr || gCore->physicsSystem == nullptr) return InvalidID;
  for (const EntityID id : gCore->physicsSystem->queryEntitiesAtPoint(false, point.x, point.y, kGiveRadius)) {
    Entity* e = FindLiveEntity(id);
    if (e != nullptr && e->has<Humanoid>()) return id;
  }
  return InvalidID;
}

// The worn slot's item of the creature goes, one item, through the inventory
// system.
void DestroyWornItem(EntityID creature, int part) {
  Entity* e = FindLiveEntity(creature);
  if (e == nullptr || !e->has<Inventory>() || gCore->inventorySystem == nullptr) return;
  const int slot = e->get<Inventory>().wornSlotsStart + part;
  if (HasInventoryItem(creature, slot)) gCore->inventorySystem->destroyNumItemsAtIndex(creature, slot, 1);
}

}  // namespace

std::string NameFrom(const std::string& name, std::size_t from) {
  return name.size() > from ? name.substr(from) : std::string();
}

int RandomOtherRegion(int current, int count) {
  if (count <= 0) return -1;
  // RandInt(1, 0) and RandInt(1, 1) give 1 without drawing.
  return (current + RandInt(1, count - 1)) % count;
}

sf::Vector2i EditorAttachSide(sf::Vector2<double> point) {
  const WorldPosition w(point);
  // Strictly right of each diagonal, so that points on one go left or up.
  const bool rightOfRising = w.fx > w.fy;
  const bool rightOfFalling = w.fx > 1.0f - w.fy;
  if (rightOfRising && rightOfFalling) return {1, 0};
  if (!rightOfRising && !rightOfFalling) return {-1, 0};
  if (!rightOfRising) return {0, 1};
  return {0, -1};
}

ToolSpawn ObjectToolSpawn(const ObjectChoice& choice, bool flip) {
  if (choice.kind == ObjectChoice::kWorldObject) {
    const WOInfo* info = FindWOInfo(choice.info);
    if (info == nullptr) return {};
    return {NameFrom(info->resourceName, 2), choice.sprite, flip};
  }
  if (choice.kind == ObjectChoice::kPlant) {
    const PlantInfo* plant = GetPlantInfo(static_cast<int>(choice.info.value));
    if (plant == nullptr) return {};
    return {NameFrom(plant->spriteName, 10), ResourceID(), flip};
  }
  return {};
}

ToolSpawn MobToolSpawn(ResourceID mobKind, const std::string& customName) {
  if (mobKind != ResourceID()) {
    const MobInfo* info = MOB_INFO(mobKind);
    if (info == nullptr) return {};
    return {NameFrom(info->resourceName, 4), ResourceID(), false};
  }
  return {customName, ResourceID(), false};
}

bool FillSpecialDoor(const std::string& name, sf::Vector2i cell, bool flip, int currentRegion, int regionCount,
                     WorldObjectInfo& record, std::string& logLine) {
  const SpecialDoorEntry* door = nullptr;
  for (const SpecialDoorEntry& d : kSpecialDoors) {
    if (name == d.name) door = &d;
  }
  if (door == nullptr) return false;

  record = WorldObjectInfo();
  record.kind = WorldObjectType::WorldObject;
  if (RandUnit() < door->internalChance) {
    record.type = GetResourceID("wo/door_internal");
    record.sprite = GetResourceID(RandomElement(door->sprites, door->sprites + door->spriteCount));
  } else {
    record.type = GetResourceID("wo/door_internal_cave");
  }
  record.locked = true;
  record.lockedSprite = GetResourceID("sprite/wo/door_internal_locked");
  record.keyItem = GetResourceID(door->key);
  // Any other region; with no regions at all the door leads nowhere.
  record.toRegion = RandomOtherRegion(currentRegion, regionCount);
  // An internal door hangs on its own cell, which is also its anchor.
  record.x = record.attachX = cell.x;
  record.y = record.attachY = cell.y;
  record.flipped = flip ? 1 : 0;
  logLine = door->logLine;
  return true;
}

void HandItemsTo(EventStreamer& stream, EntityID creature, const std::vector<EntityID>& items) {
  for (const EntityID item : items) {
    Entity* e = FindLiveEntity(item);
    const ItemInfo* info = e != nullptr && e->has<Item>() ? FindItemInfo(e->get<Item>().itemInfoId) : nullptr;
    if (info != nullptr) {
      switch (info->type) {
        case ItemType::Misc:
        case ItemType::Melee:
        case ItemType::Ranged:
        case ItemType::Attachable: {
          DisableInWorld(item);
          EvGiveItem give;
          give.entity = creature;
          give.itemId = item;
          give.wield = true;
          give.part = Wearable::Helm;
          stream.stream(give);
          break;
        }
        case ItemType::WearableHat:
        case ItemType::WearableArmour:
        case ItemType::WearableShield: {
          const int part = static_cast<int>(info->type) - static_cast<int>(ItemType::WearableHat);
          DisableInWorld(item);
          DestroyWornItem(creature, part);
          EvGiveItem give;
          give.entity = creature;
          give.itemId = item;
          give.wear = true;
          give.part = static_cast<Wearable>(part);
          stream.stream(give);
          break;
        }
        default:
          break;
      }
    }
    EvInventoryChanged changed;
    changed.entity = creature;
    changed.itemIndex = -2;
    stream.stream(changed);
  }
}

std::vector<EntityID> RegionScene::spawnForTool(const ToolSpawn& spawn) {
  if (mToolSpawnSeam) return mToolSpawnSeam(spawn.text, spawn.item, spawn.flip);
  return spawnByName(spawn.text, spawn.item, spawn.flip);
}

void RegionScene::writeSpawnCursor(sf::Vector2<double> point, sf::Vector2i side) {
  if (gCore != nullptr) mConsoleMouse = {gCore->mousePosition.first, gCore->mousePosition.second};
  mCursorPosition = point;
  mCursorSide = side;
}

void RegionScene::placeSpecialDoor(const std::string& name, sf::Vector2<double> mouse) {
  const WorldPosition cell(mouse);
  const int regions = mGame != nullptr ? mGame->regionCount() : 0;
  WorldObjectInfo record;
  std::string line;
  if (!FillSpecialDoor(name, {cell.x, cell.y}, mFlipObject, mRegionIndex, regions, record, line)) {
    TQ_LOG(WARN) << "Unknown special: " << name;
    return;
  }
  TQ_LOG(DEBUG) << line;
  if (CreateWorldObject(record) == InvalidID) TQ_LOG(WARN) << "Couldn't create " << name;
}

void RegionScene::applyObjectTool() {
  if (!mEditorOn || !IsMouseInWindow()) return;
  mPlaceArmed = false;
  const sf::Vector2<double> mouse = GetMouseWorldPosition();
  if (mObjectChoice.hasPoint) {
    sf::Vector2<double> point = mObjectChoice.point;
    if (mObjectChoice.kind == ObjectChoice::kPlant) point.x += 0.5;
    writeSpawnCursor(point, mObjectChoice.side);
  } else {
    writeSpawnCursor(mouse, EditorAttachSide(mouse));
  }
  if (mObjectChoice.kind == ObjectChoice::kSpecial) {
    placeSpecialDoor(mObjectChoice.specialName, mouse);
    return;
  }
  const ToolSpawn spawn = ObjectToolSpawn(mObjectChoice, mFlipObject);
  if (!spawn.text.empty()) spawnForTool(spawn);
}

void RegionScene::applyMobTool() {
  if (!mEditorOn || !IsMouseInWindow()) return;
  mSpawnArmed = false;
  const sf::Vector2<double> mouse = GetMouseWorldPosition();
  writeSpawnCursor(mouse, EditorAttachSide(mouse));
  const ToolSpawn spawn = MobToolSpawn(mMobKind, mCustomMobName);
  if (!spawn.text.empty()) spawnForTool(spawn);
}

void RegionScene::applyItemTool() {
  if (!mEditorOn || !IsMouseInWindow()) return;
  mItemArmed = false;
  const ItemInfo* info = mChosenItem != ResourceID() ? FindItemInfo(mChosenItem) : nullptr;
  if (info == nullptr) return;
  const sf::Vector2<double> mouse = GetMouseWorldPosition();
  writeSpawnCursor(mouse, EditorAttachSide(mouse));
  const ToolSpawn spawn{info->resourceName, ResourceID(), false};
  if (mItemGive) {
    const EntityID creature = HumanoidAt(mouse);
    if (creature == InvalidID) return;
    HandItemsTo(*this, creature, spawnForTool(spawn));
  } else if (mItemSpawn) {
    spawnForTool(spawn);
  }
}

void RegionScene::applySoundTool(sf::Vector2<double> position) {
  if (!mEditorOn) return;
  mSoundArmed = false;
  SoundManager* sounds = gCore != nullptr ? gCore->soundManager : nullptr;
  if (sounds == nullptr) return;
  const auto show = [position](const std::string& text) {
    if (gCore->renderer != nullptr) gCore->renderer->addLabelText(text, position.x, position.y, InvalidID);
  };
  const auto material = static_cast<WeaponSoundMaterial>(mSoundMode.weaponMaterial);
  const auto type = static_cast<WeaponSoundType>(mSoundMode.weaponType);
  const auto target = static_cast<TargetSoundMaterial>(mSoundMaterial);
  if (mSoundId != 0) {
    sounds->playSound(mSoundId, position.x, position.y, 1.0f);
    show(SfxIdToString(mSoundId));
  } else if (mRawSound != ResourceID()) {
    sounds->playSpatial(mRawSound, position.x, position.y, 1.0f, 1.0f);
    show(GetResourceName(mRawSound));
  } else if (mSoundMode.mining) {
    sounds->playMiningSound(material, type, target, position.x, position.y, 1.0f);
    show("X");
  } else if (mSoundMode.failure) {
    sounds->playMiningFailSound(material, type, target, position.x, position.y);
    show("X");
  } else if (mSoundMode.destruction) {
    sounds->playDestroySound(target, position.x, position.y);
    show("X");
  } else if (mSoundMode.placing) {
    sounds->playPlaceSound(target, position.x, position.y);
    show("X");
  }
}

void RegionScene::applyTemplateTool() {
  if (!mEditorOn || !IsMouseInWindow()) return;
  mStampArmed = false;
  if (mTemplate == nullptr) return;
  const sf::Vector2<double> mouse = GetMouseWorldPosition();
  writeSpawnCursor(mouse, EditorAttachSide(mouse));
  if (mToolStampSeam) {
    mToolStampSeam(*mTemplate);
  } else {
    stampTemplate(*mTemplate);
  }
}

}  // namespace tq
