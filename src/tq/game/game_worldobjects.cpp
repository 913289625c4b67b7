// ---- saved world objects, items, bridges and inventories ----
// The entity sections of the region state file. Loading does not restore
// entities byte for byte: it makes them anew through the item factory from
// the saved values, maps the saved ids to the new ones, and hands effects,
// slots and positions over through events that the region scene pumps once
// the region is in.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <numbers>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/component/bridge.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spawner.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/bridges.h"
#include "tq/game/game.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/game/savedregion.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/editor/editortypes.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr int kInternalDoorKind = 3;
constexpr int kCheckpointKind = 9;
constexpr int kDoorKind = 1;
constexpr int kHatchKind = 2;
constexpr std::int32_t kArrowType = 1;
constexpr std::uint32_t kStatusLayouts = 3;
// The world's cells, for positions read back.
constexpr double kWorldCells = 3.0 * 256.0;

EntitySystem& Entities() { return *gCore->entitySystem; }

void WriteZeroWords(Archive& archive, int count) {
  for (int i = 0; i < count; ++i) archive.serialise(std::uint32_t{0});
}

void SkipWords(Archive& archive, int count) {
  for (int i = 0; i < count; ++i) {
    std::uint32_t ignored = 0;
    archive.serialise(ignored);
  }
}

// The text of a fixed buffer read from a file: up to its first NUL, never
// past its end.
template <std::size_t N>
std::string TextOf(const char (&buffer)[N]) {
  const void* end = std::memchr(buffer, '\0', N);
  return std::string(buffer, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : N);
}

template <std::size_t N>
void CopyText(char (&buffer)[N], std::string_view text) {
  CopyToBuffer(buffer, std::string(text));
}

// count records follow, each at least its size word (one byte without
// sizes); more than the stream holds is a damaged count, refused before
// anything is read for it.
bool CountFits(Archive& archive, std::uint64_t count, std::size_t recordSize) {
  const std::optional<std::uint64_t> remaining = archive.remainingInput();
  if (!remaining || count <= *remaining / (archive.version() != 0 ? 4u : 1u)) return true;
  archive.reportAllocationFailure(count, recordSize, "array",
                                  ("The stream holds only " + std::to_string(*remaining) + " more bytes").c_str());
  return false;
}

bool IsKnownAspect(std::int32_t value) {
  return (value >= static_cast<std::int32_t>(ItemAspect::Defective) &&
          value <= static_cast<std::int32_t>(ItemAspect::Energised)) ||
         value == static_cast<std::int32_t>(ItemAspect::Miner);
}

bool IsKnownFluid(std::uint8_t fluid) {
  return fluid == static_cast<std::uint8_t>(Fluid::Water) || fluid == static_cast<std::uint8_t>(Fluid::Swamp) ||
         fluid == static_cast<std::uint8_t>(Fluid::Lava) || fluid == static_cast<std::uint8_t>(Fluid::Mud);
}

// A block type this build has on that layer, after the saved world's ids are
// mapped; 0 for none.
std::uint16_t LoadedBlockType(const BlockDatabase& blocks, std::uint16_t stored, bool wall) {
  const std::uint16_t type = blocks.map(stored, wall);
  const std::size_t known = wall ? WallBlockNames().size() : ForegroundBlockNames().size();
  return type <= known ? type : 0;
}

bool InWorld(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && x >= 0.0 && y >= 0.0 && x < kWorldCells && y < kWorldCells;
}

// A record whose cell or anchor lies outside the world (a damaged file) is
// dropped: the sums that attach and place an object over its cell and anchor
// would run past the int range.
bool CellInWorld(const std::string& what, std::int32_t x, std::int32_t y) {
  if (InWorld(x, y)) return true;
  TQ_LOG(WARN) << "Saved " << what << " at " << x << "," << y << " lies outside the world; it is dropped";
  return false;
}

// The saved fields of an item put back into a new item entity of its kind.
void RestoreItem(Entity& e, const SerialisedItem& record) {
  Item& item = e.get<Item>();
  item.count = std::clamp(record.count, 1, kMaxStackCount);
  if (item.isBucket) {
    item.bucketFull = record.bucketFilled && IsKnownFluid(record.bucketFluid);
    item.bucketFluid = item.bucketFull ? record.bucketFluid : 0;
    UpdateBucketSprite(e);
  }
  const ItemInfo* info = FindItemInfo(item.itemInfoId);
  item.hasDurability = info == nullptr || info->hasDurability;
  if (std::isfinite(record.durability) && std::isfinite(record.maxDurability)) {
    item.durability = record.durability;
    item.maxDurability = record.maxDurability;
  }
  item.broken = record.broken;
  if (std::isfinite(record.charge) && std::isfinite(record.maxCharge)) {
    item.energy = record.charge;
    item.maxEnergy = record.maxCharge;
  }
  item.locked = record.lockFlag;
  item.cursed = record.secondLockFlag;
  item.flag = record.itemFlag;
  if (record.itemValue != 0) item.seed = record.itemValue;
  const std::string name = TextOf(record.entityName);
  if (!name.empty()) e.name = name;
  // Older records carry no aspects: the new item keeps its kind's.
  if (std::any_of(std::begin(record.aspects), std::end(record.aspects), [](std::int32_t a) { return a != 0; })) {
    item.aspects.clear();
    for (const std::int32_t aspect : record.aspects) {
      if (IsKnownAspect(aspect)) item.aspects.push_back(static_cast<ItemAspect>(aspect));
    }
  }
  item.kept = record.keepFlag;
}

// A loose item is saved only when it stays: kept by its own or its kind's
// flag, or not one that goes by itself. It comes back staying.
void StayLoose(Item& item) {
  const ItemInfo* info = item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Item)
                             ? FindItemInfo(item.itemInfoId)
                             : nullptr;
  if (!item.kept && (info == nullptr || !info->special)) item.despawns = false;
}

// The effects a save keeps: active, at least a second left, of a kind that
// outlasts saves.
bool IsKeptStatus(const Status& status) {
  return status.active && status.effect.duration - status.elapsed >= 1.0 &&
         IsPersistentStatusEffect(status.effect.type);
}

bool HasKeptStatus(Entity& e) {
  if (!e.has<Effectable>()) return false;
  const auto& statuses = e.get<Effectable>().statuses;
  return std::any_of(statuses.begin(), statuses.end(), IsKeptStatus);
}

// The kept effects in the component's order.
void FillStatusEffects(Entity& e, SerialisedWorldObject& record) {
  if (!e.has<Effectable>()) return;
  int used = 0;
  for (const Status& status : e.get<Effectable>().statuses) {
    if (used == SerialisedWorldObject::kStatusSlots) break;
    if (IsKeptStatus(status)) record.statusEffects[used++] = SerialisedStatusEffect(status);
  }
}

// Objects whose records cannot change while they stay as they are: plants,
// stuck arrows, and plain world objects without interaction, inventory or
// sensor target; none with effects.
bool IsCacheable(Entity& e, const WorldObject& object) {
  switch (static_cast<WoSerialType>(object.serialType)) {
    case WoSerialType::WorldObject:
      if (e.has<Interactive>() || object.sensorEntity != InvalidID) return false;
      break;
    case WoSerialType::Plant:
    case WoSerialType::StuckArrow:
      break;
    default:
      return false;
  }
  return !e.has<Inventory>() && !HasKeptStatus(e);
}

// The bytes of empty status slots in each layout: most objects carry no
// effects, and these are most of a record.
const std::string& EmptyStatusSlots(std::uint32_t layout) {
  static const std::array<std::string, kStatusLayouts> slots = [] {
    std::array<std::string, kStatusLayouts> made;
    for (std::uint32_t l = 1; l <= kStatusLayouts; ++l) {
      std::ostringstream out(std::ios::binary);
      Archive archive(&out, "OutArchive");
      for (int i = 0; i < SerialisedWorldObject::kStatusSlots; ++i) SerialisedStatusEffect().serialise(archive, l);
      made[l - 1] = out.str();
    }
    return made;
  }();
  return slots[layout - 1];
}

void SerialiseStatusSlots(Archive& archive, SerialisedStatusEffect* slots, int count, std::uint32_t layout,
                          bool empty) {
  if (empty && archive.out()) {
    const std::string& bytes = EmptyStatusSlots(layout);
    const std::size_t slot = bytes.size() / SerialisedWorldObject::kStatusSlots;
    archive.outStream().write(bytes.data(), static_cast<std::streamsize>(slot * static_cast<std::size_t>(count)));
    return;
  }
  for (int i = 0; i < count; ++i) slots[i].serialise(archive, layout);
}

void PostSavedEffects(EventStreamer& streamer, EntityID target, const SerialisedWorldObject& record) {
  for (const SerialisedStatusEffect& saved : record.statusEffects) {
    if (saved.type == static_cast<StatusEffectType>(0)) continue;
    // Only lasting kinds are ever written: anything else is damage.
    if (!IsPersistentStatusEffect(saved.type)) {
      TQ_LOG(WARN) << "Dropped a saved status effect of unknown kind " << static_cast<int>(saved.type);
      continue;
    }
    EvApplyStatusEffect apply;
    apply.notify = false;
    apply.target = target;
    apply.owner = InvalidID;
    apply.tag = InvalidID;
    apply.innate = false;
    apply.effect = saved.toStatusEffect();
    streamer.stream(apply);
  }
}

// The keys a plan locks a door with: the four the planner hands out, the iron
// key of the gates it builds, and the four the plan files name.
bool IsPlanKey(ResourceID item) {
  static const ResourceID kKeys[] = {GetResourceID("item/key_bone"),  GetResourceID("item/key_eye"),
                                     GetResourceID("item/key_glass"), GetResourceID("item/key_witch"),
                                     GetResourceID("item/key_iron"),  GetResourceID("item/key_silver"),
                                     GetResourceID("item/key_gold")};
  return item != ResourceID() && std::find(std::begin(kKeys), std::end(kKeys), item) != std::end(kKeys) &&
         FindItemInfo(item) != nullptr;
}

// A saved inner door's lock is kept only where it names a key a plan makes,
// and where the region plans the door's own key, only that key: a lock of a
// bone, a moonstone or lumber would shut a door for good, or open it with
// what the player did not earn. Such a door keeps the key its region plans
// for it, and is unlocked where the region plans none. The invalid id is a
// lock without a key (a door locked from its other side) and stays.
void KeepOnlyPlannedKeys(const SerialisedWorldObject& record, const Region* region, WorldObjectInfo& woi) {
  if (woi.keyItem == ResourceID()) return;
  const WOInfo* kind = FindWOInfo(woi.type);
  if (kind == nullptr || kind->type != WOType::IDoor) return;
  const int index = record.doorLink[0];
  const RegionDoor* planned = region != nullptr && index >= 0 && static_cast<std::size_t>(index) < region->doors.size()
                                  ? &region->doors[static_cast<std::size_t>(index)]
                                  : nullptr;
  if (planned != nullptr && planned->locked && IsPlanKey(planned->key)) {
    if (woi.keyItem == planned->key) return;
    TQ_LOG(WARN) << "Saved door " << index << " is locked by " << woi.keyItem
                 << ", which is not its planned key; it keeps its planned key " << planned->key;
    woi.keyItem = planned->key;
    return;
  }
  if (IsPlanKey(woi.keyItem)) return;
  TQ_LOG(WARN) << "Saved door " << index << " is locked by " << woi.keyItem << ", which is no key; it is unlocked";
  woi.locked = false;
  woi.keyItem = ResourceID();
  woi.lockedSprite = ResourceID();
}

// A standing object saved on the cell of another standing object saved before
// it (an older game let a player put a station down on another): the two
// would hide each other and neither would open. The later comes back as the
// item that places it, lying on its cell, when it is a kind a player places
// and holds nothing; the item to put back, else the invalid id.
ResourceID SharedCellItem(const SerialisedWorldObject& record, const std::vector<sf::Vector2i>& standingCells) {
  if (record.hasInventory) return ResourceID();
  const WOInfo* kind = FindWOInfo(ResourceID(record.kindId));
  if (kind == nullptr || kind->attachment != AttachmentType::Normal || kind->type == WOType::Door) return ResourceID();
  const sf::Vector2i cell(record.cellX, record.cellY);
  if (std::find(standingCells.begin(), standingCells.end(), cell) == standingCells.end()) return ResourceID();
  return FindPlacingItem(kind->id);
}

// The world object a record of type 1 describes, in the region being read.
WorldObjectInfo WorldObjectOf(const SerialisedWorldObject& record, const Region* region) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.serialise = true;
  woi.type = ResourceID(record.kindId);
  woi.sprite = ResourceID(record.spriteId);
  woi.x = record.cellX;
  woi.y = record.cellY;
  woi.attachX = record.anchorX;
  woi.attachY = record.anchorY;
  woi.fixedText = TextOf(record.text);
  woi.doorIndex = record.doorLink[0];
  woi.toRegion = record.doorLink[1];
  woi.toRegionDoor = record.doorLink[2];
  woi.openAtStart = record.doorFlags[0];
  woi.openLeft = record.doorFlags[1] ? 1 : 0;
  woi.flipped = record.variant;
  woi.name = TextOf(record.entityName);
  woi.woValue = record.orientation;
  woi.seed = record.ownerValue;
  woi.statCounted = record.persistentFlag ? 1 : 0;
  woi.checkpointIndex = record.checkpointValue;
  woi.checkpointFlag = record.checkpointFlag;
  woi.woFlag = record.interactFlag ? record.interactValue : 0;
  woi.locked = record.locked;
  if (record.locked) {
    woi.keyItem = ResourceID(record.lockValue);
    woi.lockedSprite = ResourceID(record.lockItemId);
    KeepOnlyPlannedKeys(record, region, woi);
  }
  return woi;
}

}  // namespace

// ---- records ----

void SerialisedWorldObject::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(type);
  archive.serialise(entityId);
  archive.serialise(position);
  archive.serialise(hasInventory);
  archive.serialise(kindName);
  archive.serialise(kindId);
  archive.serialise(spriteId);
  archive.serialise(cellX);
  archive.serialise(cellY);
  archive.serialise(anchorX);
  archive.serialise(anchorY);
  archive.serialise(text);
  archive.serialise(doorLink);
  archive.serialise(sensorTarget);
  archive.serialise(plantId);
  archive.serialise(spawnerValue);
  if (version >= 2) {
    archive.serialise(inventoryFlag);
    archive.serialise(inventoryValue);
  }
  if (version >= 3) archive.serialise(doorFlags);
  if (version >= 4) archive.serialise(variant);
  if (version >= 5) archive.serialise(entityName);
  if (version >= 6) {
    archive.serialise(orientation);
    archive.serialise(ownerValue);
  }
  if (version >= 7) {
    archive.serialise(locked);
    archive.serialise(lockValue);
    archive.serialise(lockItemId);
  }
  if (version >= 8) {
    archive.serialise(arrowType);
    archive.serialise(arrowAngle);
    archive.serialise(arrowFlipped);
  }
  if (version >= 9) {
    archive.serialise(checkpointValue);
    archive.serialise(checkpointFlag);
  }
  if (version >= 10) {
    SerialisedStatusEffect unused[kUnusedStatusSlots];
    SerialiseStatusSlots(archive, unused, kUnusedStatusSlots, 1, true);
  }
  if (version >= 11) {
    archive.serialise(interactValue);
    archive.serialise(interactFlag);
  }
  const bool empty = archive.out() && std::all_of(std::begin(statusEffects), std::end(statusEffects), [](const auto& slot) {
                      return slot.type == static_cast<StatusEffectType>(0);
                    });
  if (version >= 12) SerialiseStatusSlots(archive, statusEffects, kStatusSlots, 1, empty);
  if (version >= 13) SerialiseStatusSlots(archive, statusEffects, kStatusSlots, 2, empty);
  if (version >= 14) archive.serialise(persistentFlag);
  if (version >= 15) SerialiseStatusSlots(archive, statusEffects, kStatusSlots, 3, empty);
}

void SerialisedItem::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(kind);
  archive.serialise(blockType);
  archive.serialise(isWall);
  archive.serialise(name);
  archive.serialise(itemId);
  archive.serialise(bucketFilled);
  archive.serialise(bucketFluid);
  archive.serialise(count);
  archive.serialise(durability);
  archive.serialise(maxDurability);
  archive.serialise(broken);
  archive.serialise(charge);
  archive.serialise(maxCharge);
  if (version >= 2) archive.serialise(lockFlag);
  if (version >= 3) {
    archive.serialise(secondLockFlag);
    archive.serialise(itemFlag);
  }
  if (version >= 4) archive.serialise(itemValue);
  if (version >= 5) {
    archive.serialise(aspects);
    archive.serialise(entityName);
  }
  if (version >= 6) {
    archive.serialise(position);
    archive.serialise(unused);
  }
  if (version >= 7) archive.serialise(keepFlag);
}

void SerialisedSpecial::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(type);
  archive.serialise(cellX);
  archive.serialise(cellY);
  archive.serialise(length);
  if (version >= 2) archive.serialise(extra);
}

// ---- items and inventories ----

void FillSerialisedItem(EntityID id, SerialisedItem& record) {
  record = SerialisedItem();
  Entity* e = FindLiveEntity(id);
  if (e == nullptr || !e->has<Item>()) return;
  const Item& item = e->get<Item>();
  if (item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block)) {
    record.kind = SerialisedItem::kBlock;
    record.blockType = item.blockType;
    record.isWall = item.isWall ? 1 : 0;
  } else {
    record.kind = SerialisedItem::kOther;
    record.itemId = item.itemInfoId.value;
    CopyText(record.name, GetResourceName(item.itemInfoId));
  }
  record.bucketFilled = item.bucketFull;
  record.bucketFluid = item.bucketFluid;
  record.count = item.count;
  record.durability = item.durability;
  record.maxDurability = item.maxDurability;
  record.broken = item.broken;
  record.charge = item.energy;
  record.maxCharge = item.maxEnergy;
  record.lockFlag = item.locked;
  record.secondLockFlag = item.cursed;
  record.itemFlag = item.flag;
  record.itemValue = item.seed;
  int aspect = 0;
  for (const ItemAspect a : item.aspects) {
    if (aspect == SerialisedItem::kAspects) break;
    record.aspects[aspect++] = static_cast<std::int32_t>(a);
  }
  CopyText(record.entityName, e->name.view());
  record.keepFlag = item.kept;
}

void SaveInventorySection(EntityID owner, std::ostream& out) {
  Entity& e = Entities().getEntity(owner);
  TQ_CHECK(e.has<Inventory>());
  if (!e.has<Inventory>()) return;
  Inventory& inventory = e.get<Inventory>();
  const int slots = std::clamp(inventory.size, 0, Inventory::MaxItems);
  // Built in memory and written with one call.
  std::string bytes;
  Archive archive(&bytes, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kSavedItemVersion);
  WriteZeroWords(archive, 3);
  archive.serialise(static_cast<std::uint32_t>(slots));
  for (int index = Inventory::kSpareSlot; index < slots; ++index) {
    const ItemSlot& slot = inventory.getSlot(index);
    SerialisedItem record;
    if (!slot.reserved) FillSerialisedItem(slot.item, record);
    archive.serialiseStruct(record);
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool LoadInventorySection(std::istream& in, EntityID owner, bool skip, EventStreamer& streamer,
                          const BlockDatabase& blocks, std::map<int, EntityID>& items) {
  Archive archive(&in, "Inventory");
  archive.serialiseMarker();
  archive.serialiseVersion(kSavedItemVersion);
  SkipWords(archive, 3);
  std::uint32_t count = 0;
  archive.serialise(count);
  if (archive.fail() || !CountFits(archive, std::uint64_t{count} + 1, sizeof(SerialisedItem))) return false;

  Entity* entity = skip ? nullptr : FindLiveEntity(owner);
  const int slots = entity != nullptr && entity->has<Inventory>() ? entity->get<Inventory>().size : 0;
  // Read whole before anything is made: a damaged section fills no slot.
  std::vector<std::pair<int, SerialisedItem>> kept;
  for (std::int64_t index = Inventory::kSpareSlot; index < static_cast<std::int64_t>(count); ++index) {
    SerialisedItem record;
    archive.serialiseStruct(record);
    if (archive.fail()) return false;
    // Records beyond the owner's slots have nowhere to go.
    if (index < slots && record.kind != SerialisedItem::kEmpty) kept.emplace_back(static_cast<int>(index), record);
  }
  if (entity == nullptr) return true;

  std::unordered_set<std::uint32_t> reported;
  for (const auto& [index, record] : kept) {
    if (record.kind != SerialisedItem::kBlock && record.kind != SerialisedItem::kOther) continue;
    if (index == Inventory::kSpareSlot) {
      TQ_LOG(DEBUG) << "~TODO~ " << "Load spare item";
      continue;
    }
    EntityID made = InvalidID;
    if (record.kind == SerialisedItem::kBlock) {
      const bool wall = record.isWall == 1;
      const std::uint16_t type = LoadedBlockType(blocks, record.blockType, wall);
      if (type == 0) continue;
      made = CreateBlockItem(type, wall);
      Entity& item = Entities().getEntity(made);
      if (!item.has<Item>()) continue;
      item.get<Item>().count = std::clamp(record.count, 1, kMaxStackCount);
    } else {
      const ResourceID kind(record.itemId);
      if (FindItemInfo(kind) == nullptr) {
        if (reported.insert(record.itemId).second) TQ_LOG(WARN) << "Couldn't load item: " << TextOf(record.name);
        continue;
      }
      CreateItem(made, kind);
      if (made == InvalidID) {
        TQ_LOG(FATAL) << "Tried to create unknown item.";
        continue;
      }
      RestoreItem(Entities().getEntity(made), record);
    }
    EvSetItem set;
    set.entity = owner;
    set.itemId = made;
    set.index = index;
    streamer.stream(set);
    items[index] = made;
  }
  return true;
}

// ---- "World Objects" ----

void Game::saveWorldObjects(std::ostream& out) {
  if (mCachedRegion != mCurrentRegion) {
    mCachedWorldObjects.clear();
    mCachedRegion = mCurrentRegion;
  }
  EntitySystem& entities = Entities();
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kWorldObjectsVersion);
  WriteZeroWords(archive, 3);

  // The objects a sensor tells come before the sensors, so that loading
  // finds them in the id map.
  std::vector<EntityID> saved;
  for (const bool sensors : {false, true}) {
    for (WorldObject& object : entities.getComponentArray<WorldObject>()) {
      if (object.sensorNotifiesEntity != sensors) continue;
      if (object.serialType == static_cast<std::int32_t>(WoSerialType::None) ||
          object.serialType == static_cast<std::int32_t>(WoSerialType::Item)) {
        continue;
      }
      if (!entities.has(object.entityId)) continue;
      Entity& e = entities.getEntity(object.entityId);
      if (!e.has<WorldObject>()) {
        TQ_LOG(WARN) << "Entity " << e.name.view() << " doesn't have a world object!";
        continue;
      }
      if (object.serialType == static_cast<std::int32_t>(WoSerialType::WorldObject)) {
        if (object.type == ResourceID()) {
          TQ_LOG(WARN) << "WorldObject " << e.name.view() << " has no resource id!";
          continue;
        }
        if (FindWOInfo(object.type) == nullptr) {
          TQ_LOG(WARN) << "WorldObject " << e.name.view() << " has invalid resource id!";
          continue;
        }
      }
      saved.push_back(e.id);
    }
  }
  archive.serialise(static_cast<std::uint32_t>(saved.size()));

  int normal = 0;
  int cached = 0;
  std::uint32_t inventoryCount = 0;
  for (const EntityID id : saved) {
    archive.serialiseMarker();
    Entity& e = entities.getEntity(id);
    const WorldObject& object = e.get<WorldObject>();
    // The cache needs the record size that a normal write measures first;
    // its bytes are those of a normal write.
    const bool fromCache = normal > 0 && IsCacheable(e, object);
    auto cachedRecord = fromCache ? mCachedWorldObjects.find(id) : mCachedWorldObjects.end();
    if (cachedRecord != mCachedWorldObjects.end() && cachedRecord->second.component == object.id) {
      archive.serialiseCachedStruct(cachedRecord->second.bytes);
      ++cached;
      continue;
    }
    SerialisedWorldObject record;
    record.type = object.serialType;
    record.entityId = id.value;
    record.position[0] = e.position.x;
    record.position[1] = e.position.y;
    record.hasInventory = e.has<Inventory>() && !e.has<Humanoid>();
    inventoryCount += record.hasInventory ? 1 : 0;
    switch (static_cast<WoSerialType>(object.serialType)) {
      case WoSerialType::WorldObject: {
        const WOInfo* woi = FindWOInfo(object.type);
        TQ_CHECK(woi != nullptr);
        if (woi != nullptr) CopyText(record.kindName, woi->resourceName);
        record.kindId = object.type.value;
        record.spriteId = object.spriteMap.value;
        record.cellX = static_cast<std::int32_t>(object.x);
        record.cellY = static_cast<std::int32_t>(object.y);
        record.anchorX = static_cast<std::int32_t>(object.attachX);
        record.anchorY = static_cast<std::int32_t>(object.attachY);
        CopyText(record.text, object.text.view());
        const bool interactive = e.has<Interactive>();
        const int kind = interactive ? e.get<Interactive>().kind : -1;
        if (kind == kInternalDoorKind) {
          const Interactive& door = e.get<Interactive>();
          record.doorLink[0] = door.doorIndex;
          record.doorLink[1] = door.toRegion;
          record.doorLink[2] = door.toRegionDoor;
          record.locked = door.locked;
          record.lockValue = door.keys.empty() ? ResourceID().value : door.keys[0].value;
          Entity& lock = entities.getEntity(door.lockEntity);
          if (lock.valid() && lock.has<SpriteDriver>()) record.lockItemId = lock.get<SpriteDriver>().spriteId.value;
        } else if (kind == kCheckpointKind) {
          const Interactive& checkpoint = e.get<Interactive>();
          record.checkpointValue = checkpoint.checkpointId;
          record.checkpointFlag = checkpoint.activated;
          record.locked = checkpoint.locked;
        }
        record.sensorTarget = object.sensorEntity.value;
        if (e.has<Inventory>()) {
          const Inventory& inventory = e.get<Inventory>();
          record.inventoryFlag = inventory.isDeathStash;
          record.inventoryValue = inventory.deathStashExpiry;
        }
        if (kind == kDoorKind || kind == kHatchKind) {
          record.doorFlags[0] = e.get<Interactive>().open;
          record.doorFlags[1] = e.get<Interactive>().openedLeft;
        }
        record.variant = object.flipped ? 1 : 0;
        CopyText(record.entityName, e.name.view());
        record.orientation = object.recipeList;
        record.ownerValue = static_cast<std::int32_t>(object.seed);
        if (interactive) {
          record.interactValue = e.get<Interactive>().chestOpen ? 1 : 0;
          record.interactFlag = e.get<Interactive>().chestOpened;
        }
        record.persistentFlag = object.statCounted;
        break;
      }
      case WoSerialType::Plant:
        record.cellX = static_cast<std::int32_t>(object.x);
        record.cellY = static_cast<std::int32_t>(object.y);
        record.plantId = object.plantId;
        // A large plant comes back large.
        record.variant = object.plantSize == 1 ? 1 : 0;
        break;
      case WoSerialType::GrassTrap:
      case WoSerialType::SandstoneTrap:
        record.cellX = static_cast<std::int32_t>(object.x);
        record.cellY = static_cast<std::int32_t>(object.y);
        break;
      case WoSerialType::Spawner:
        if (e.has<Spawner>()) record.spawnerValue = static_cast<std::int32_t>(e.get<Spawner>().mobType.value);
        break;
      case WoSerialType::StuckArrow:
        record.anchorX = static_cast<std::int32_t>(object.attachX);
        record.anchorY = static_cast<std::int32_t>(object.attachY);
        record.arrowType = kArrowType;
        if (e.has<Renderable>()) {
          const Renderable& r = e.get<Renderable>();
          record.arrowAngle = r.rotation * std::numbers::pi / 180.0;
          record.arrowFlipped = r.scale.x < 0.0f;
        }
        break;
      default:
        TQ_LOG(WARN) << "Unsupported World Object Type: " << object.serialType;
        break;
    }
    FillStatusEffects(e, record);

    if (fromCache) {
      const auto made = mCachedWorldObjects.insert_or_assign(id, CachedWorldObject{object.id, archive.cacheStruct(record)});
      archive.serialiseCachedStruct(made.first->second.bytes);
      ++cached;
    } else {
      archive.serialiseStruct(record);
      ++normal;
    }
  }

  archive.serialiseMarker();
  archive.serialise(inventoryCount);
  std::uint32_t inventoriesWritten = 0;
  for (const EntityID id : saved) {
    Entity& e = entities.getEntity(id);
    if (!e.has<Inventory>() || e.has<Humanoid>()) continue;
    SaveInventorySection(id, out);
    ++inventoriesWritten;
  }
  archive.serialiseMarker();
  TQ_CHECK(inventoriesWritten == inventoryCount) << "Error saving world object inventories";
  TQ_LOG(INFO) << "Saved " << (normal + cached) << " world objects (" << cached << " cached)";
}

bool Game::loadWorldObjects(std::istream& in) {
  Archive archive(&in, "World Objects");
  archive.serialiseMarker();
  archive.serialiseVersion(kWorldObjectsVersion);
  SkipWords(archive, 3);
  std::uint32_t count = 0;
  archive.serialise(count);
  // Each record comes with its marker.
  if (archive.fail() || !CountFits(archive, std::uint64_t{count} * 2, sizeof(SerialisedWorldObject))) return false;

  std::unordered_map<std::uint32_t, EntityID> newIds;
  std::unordered_set<std::uint32_t> reportedKinds;
  std::vector<EntityID> inventoryList;
  std::vector<sf::Vector2i> standingCells;  // of the standing objects made so far
  for (std::uint32_t i = 0; i < count; ++i) {
    archive.serialiseMarker();
    if (archive.fail()) return false;
    SerialisedWorldObject record;
    archive.serialiseStruct(record);
    if (archive.fail()) return false;

    EntityID made = InvalidID;
    const std::string kindName = TextOf(record.kindName);
    switch (static_cast<WoSerialType>(record.type)) {
      case WoSerialType::None:
        TQ_LOG(FATAL) << "Unknown World Object type! DEBUG: " << kindName;
        return false;
      case WoSerialType::WorldObject: {
        if (FindWOInfo(ResourceID(record.kindId)) == nullptr) {
          if (reportedKinds.insert(record.kindId).second) TQ_LOG(WARN) << "Couldn't load world object: " << kindName;
          break;
        }
        if (!CellInWorld(kindName, record.cellX, record.cellY) ||
            !CellInWorld(kindName + "'s anchor", record.anchorX, record.anchorY)) {
          break;
        }
        if (const ResourceID item = SharedCellItem(record, standingCells); item != ResourceID()) {
          TQ_LOG(WARN) << "Saved " << kindName << " shares its cell " << record.cellX << "," << record.cellY
                       << " with another object; it comes back as its item";
          EvSpawnItemOther spawn;
          spawn.itemInfoID = item;
          spawn.count = 1;
          spawn.x = record.cellX + 0.5;
          spawn.y = record.cellY + 0.5;
          stream(spawn);
          break;
        }
        WorldObjectInfo woi = WorldObjectOf(record, currentRegion());
        bool targetFound = false;
        if (record.sensorTarget != 0) {
          const auto target = newIds.find(record.sensorTarget);
          if (target != newIds.end()) {
            woi.notifyEntity = target->second;
            targetFound = true;
          } else {
            TQ_LOG(WARN) << "Sensor target not found (save error). Continuing..";
          }
        }
        made = CreateWorldObject(woi);
        if (made == InvalidID) {
          TQ_LOG(WARN) << "Couldn't create world object: " << kindName;
          break;
        }
        if (const WOInfo* kind = FindWOInfo(woi.type); kind->attachment == AttachmentType::Normal) {
          standingCells.emplace_back(record.cellX, record.cellY);
        }
        Entity& e = Entities().getEntity(made);
        if (e.has<Inventory>()) {
          Inventory& inventory = e.get<Inventory>();
          inventory.isDeathStash = record.inventoryFlag;
          inventory.deathStashExpiry = record.inventoryValue;
        }
        // The sensor tells what it told before, or nothing: never a door
        // picked anew.
        if (e.has<WorldObject>() && e.get<WorldObject>().sensorNotifiesEntity) {
          e.get<WorldObject>().sensorEntity = targetFound ? woi.notifyEntity : InvalidID;
        }
        break;
      }
      case WoSerialType::Plant: {
        if (!CellInWorld("plant", record.cellX, record.cellY)) break;
        made = TryCreateAttachedPlant(ResourceID(record.plantId), record.cellX, record.cellY, 0.5f, record.variant == 1);
        // Back where it stood across its cell (the body is made at the next
        // step, from the position).
        Entity& plant = Entities().getEntity(made);
        const double x = record.position[0];
        if (made != InvalidID && std::isfinite(x) && std::abs(x - plant.position.x) < 1.0) plant.position.x = x;
        break;
      }
      case WoSerialType::GrassTrap:
        if (CellInWorld("grass trap", record.cellX, record.cellY)) CreateGrassTrap(made, record.cellX, record.cellY);
        break;
      case WoSerialType::SandstoneTrap:
        if (CellInWorld("sandstone trap", record.cellX, record.cellY)) {
          CreateSandstoneTrap(made, record.cellX, record.cellY);
        }
        break;
      case WoSerialType::Spawner:
        TQ_LOG(WARN) << "Spawner deprecated for now...";
        break;
      case WoSerialType::StuckArrow:
        if (record.arrowType != kArrowType) {
          TQ_LOG(WARN) << "Unknown arrow type: " << record.arrowType;
        } else if (InWorld(record.position[0], record.position[1]) && std::isfinite(record.arrowAngle) &&
                   CellInWorld("arrow's anchor", record.anchorX, record.anchorY)) {
          CreateStuckArrow(made, record.anchorX, record.anchorY, record.arrowFlipped,
                           {record.position[0], record.position[1]}, record.arrowAngle);
        }
        break;
      default:
        TQ_LOG(WARN) << "Unknown WST: " << record.type;
        break;
    }

    if (record.hasInventory) inventoryList.push_back(made);
    newIds[record.entityId] = made;
    if (made != InvalidID) PostSavedEffects(*this, made, record);
  }

  archive.serialiseMarker();
  std::uint32_t inventoriesWritten = 0;
  archive.serialise(inventoriesWritten);
  if (archive.fail()) return false;
  TQ_CHECK(inventoriesWritten == inventoryList.size()) << "Error loading world object inventories";
  if (inventoriesWritten != inventoryList.size()) return false;
  for (const EntityID id : inventoryList) {
    const Entity* e = FindLiveEntity(id);
    const bool usable = e != nullptr && e->has<Inventory>() && !e->has<Humanoid>();
    std::map<int, EntityID> items;
    if (!LoadInventorySection(in, id, !usable, *this, mBlockDatabase, items)) return false;
  }
  archive.serialiseMarker();
  return !archive.fail();
}

// ---- "World Objects (Free)" ----

void Game::saveFreeItems(std::ostream& out) {
  EntitySystem& entities = Entities();
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  WriteZeroWords(archive, 4);

  std::vector<EntityID> items;
  for (WorldObject& object : entities.getComponentArray<WorldObject>()) {
    if (object.serialType != static_cast<std::int32_t>(WoSerialType::Item)) continue;
    if (!entities.has(object.entityId)) continue;
    Entity& e = entities.getEntity(object.entityId);
    if (!e.has<Item>() || !e.get<Item>().enabled) {
      TQ_LOG(WARN) << "Found WoSerialType::Item with no Item!";
      continue;
    }
    const Item& item = e.get<Item>();
    if (item.despawns) {
      // Of the items that would go by themselves only the kept ones stay.
      if (item.itemBaseType != static_cast<std::int32_t>(ItemBaseType::Item)) continue;
      const ItemInfo* info = FindItemInfo(item.itemInfoId);
      if (!item.kept && (info == nullptr || !info->special)) continue;
    }
    items.push_back(e.id);
  }

  archive.serialiseMarker();
  archive.serialiseVersion(kSavedItemVersion);
  archive.serialise(static_cast<std::uint32_t>(items.size()));
  std::size_t numObjectsWritten = 0;
  for (const EntityID id : items) {
    SerialisedItem record;
    FillSerialisedItem(id, record);
    const Entity& e = entities.getEntity(id);
    record.position[0] = e.position.x;
    record.position[1] = e.position.y;
    record.unused = 0.0;
    archive.serialiseStruct(record);
    ++numObjectsWritten;
  }
  archive.serialiseMarker();
  const std::size_t size = items.size();
  TQ_CHECK(numObjectsWritten == size) << "Error saving free world objects";
}

bool Game::loadFreeItems(std::istream& in) {
  static const FourCC icon(std::string("icon"));
  Archive archive(&in, "World Objects (Free)");
  archive.serialiseMarker();
  SkipWords(archive, 4);
  archive.serialiseMarker();
  archive.serialiseVersion(kSavedItemVersion);
  std::uint32_t count = 0;
  archive.serialise(count);
  if (archive.fail() || !CountFits(archive, count, sizeof(SerialisedItem))) return false;

  for (std::uint32_t i = 0; i < count; ++i) {
    SerialisedItem record;
    archive.serialiseStruct(record);
    if (archive.fail()) return false;
    const double x = record.position[0];
    const double y = record.position[1];
    if (record.kind == SerialisedItem::kOther) {
      const ResourceID kind(record.itemId);
      if (FindItemInfo(kind) == nullptr) {
        TQ_LOG(WARN) << "Couldn't load item: " << TextOf(record.name);
        continue;
      }
      if (!InWorld(x, y)) continue;
      EntityID made = InvalidID;
      SpawnItemInWorld(made, {x, y}, 0.0f, 0.0f, kind);
      if (made == InvalidID) {
        TQ_LOG(FATAL) << "Tried to create unknown item.";
        continue;
      }
      Entity& e = Entities().getEntity(made);
      RestoreItem(e, record);
      StayLoose(e.get<Item>());
      if (e.has<SpriteDriver>()) SpriteSystem::setAnimation(e.get<SpriteDriver>(), icon, true);
      EvSetPosition place;
      place.entity = made;
      place.x = x;
      place.y = y;
      stream(place, 1);
    } else if (record.kind == SerialisedItem::kBlock) {
      const bool wall = record.isWall == 1;
      const std::uint16_t type = LoadedBlockType(mBlockDatabase, record.blockType, wall);
      if (type == 0 || !InWorld(x, y)) continue;
      EntityID made = InvalidID;
      SpawnBlockItemInWorld(made, type, {x, y}, 0.0f, 0.0f, wall, std::clamp(record.count, 1, kMaxStackCount));
      Entity& e = Entities().getEntity(made);
      if (made != InvalidID && e.has<Item>()) {
        e.get<Item>().kept = record.keepFlag;
        StayLoose(e.get<Item>());
      }
    } else {
      TQ_LOG(WARN) << "Unknown item type";
    }
  }
  archive.serialiseMarker();
  return !archive.fail();
}

// ---- "World Objects (Special)" ----

void Game::saveBridges(std::ostream& out) {
  EntitySystem& entities = Entities();
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kBridgesVersion);
  WriteZeroWords(archive, 3);

  std::vector<SerialisedSpecial> bridges;
  for (std::int32_t dense = 0; dense < entities.mEntities.size(); ++dense) {
    Entity& e = entities.mEntities.at(dense);
    if (!e.valid() || !e.has<Bridge>()) continue;
    const Bridge& bridge = e.get<Bridge>();
    SerialisedSpecial record;
    record.type = 0;
    // Rebuilt rightwards from its west post, as far as its planks reach.
    Entity& start = entities.getEntity(bridge.westPost);
    if (start.valid() && start.has<WorldObject>()) {
      record.cellX = static_cast<std::int32_t>(start.get<WorldObject>().x);
      record.cellY = static_cast<std::int32_t>(start.get<WorldObject>().y);
    } else {
      record.cellX = 0;
      record.cellY = 0;
    }
    record.length = std::max(1, static_cast<int>(bridge.planks.size()));
    record.extra = bridge.type;
    bridges.push_back(record);
  }
  archive.serialise(static_cast<std::uint32_t>(bridges.size()));
  for (SerialisedSpecial& record : bridges) archive.serialiseStruct(record);
  archive.serialiseMarker();
}

bool Game::loadBridges(std::istream& in) {
  Archive archive(&in, "World Objects (Special)");
  archive.serialiseMarker();
  archive.serialiseVersion(kBridgesVersion);
  SkipWords(archive, 3);
  std::uint32_t count = 0;
  archive.serialise(count);
  if (archive.fail() || !CountFits(archive, count, sizeof(SerialisedSpecial))) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    SerialisedSpecial record;
    archive.serialiseStruct(record);
    if (archive.fail()) return false;
    if (record.type != 0) continue;
    EntityID made = InvalidID;
    TryCreateBridge(made, record.length, true, record.extra, record.cellX, record.cellY);
    if (made == InvalidID) TQ_LOG(WARN) << "Couldn't load bridge";
  }
  archive.serialiseMarker();
  return !archive.fail();
}

}  // namespace tq
