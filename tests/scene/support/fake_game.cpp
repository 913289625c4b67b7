#include "scene/support/fake_game.h"

#include <array>
#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/itemfactory.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {

void SavedSlotItem::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(kind);
  archive.serialise(itemType);
  archive.serialise(block);
  archive.serialise(wall);
  archive.serialise(count);
}

FakeGame::FakeGame() : mPrevious(gGame) { gGame = this; }

FakeGame::~FakeGame() {
  if (gGame == this) gGame = mPrevious;
}

Region& FakeGame::addRegion(RegionType type, std::uint32_t seed, const std::string& name) {
  Region& region = regions.emplace_back();
  region.i = static_cast<int>(regions.size()) - 1;
  region.type = type;
  region.seed = seed;
  region.name = name;
  return region;
}

GameState FakeGame::state() const {
  GameState state = extraState;
  state.running = true;
  state.playerCharacterId = props.characterId;
  state.gameMode = props.mode;
  state.gameSeed = static_cast<int>(gameSeed.number);
  state.currentRegion = current;
  state.regionType = 0;
  state.regionSeed = 0;
  if (current >= 0 && current < static_cast<int>(regions.size())) {
    const Region& region = regions[static_cast<std::size_t>(current)];
    state.regionType = static_cast<int>(region.type);
    state.regionSeed = static_cast<int>(region.seed);
  }
  return state;
}

Region* FakeGame::region(int index) {
  if (index < 0 || index >= static_cast<int>(regions.size())) return nullptr;
  return &regions[static_cast<std::size_t>(index)];
}

void FakeGame::saveInventory(EntityID entity, std::ostream& out) {
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.has<Inventory>()) {
    TQ_LOG(FATAL) << "Check failed: (e.has<Inventory>()): ";
    return;
  }
  Inventory& inventory = e.get<Inventory>();
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kInventoryVersion);
  WriteBinary12(out, std::array<std::uint32_t, 3>{});
  archive.serialise(static_cast<std::uint32_t>(inventory.size));
  for (int index = Inventory::kSpareSlot; index < inventory.size; ++index) {
    SavedSlotItem record;
    const EntityID itemId = inventory.getSlot(index).item;
    if (gCore->entitySystem->has(itemId)) {
      Entity& itemEntity = gCore->entitySystem->getEntity(itemId);
      if (itemEntity.has<Item>()) {
        const Item& item = itemEntity.get<Item>();
        record.count = item.count;
        if (item.itemBaseType == static_cast<int>(ItemBaseType::Block)) {
          record.kind = SavedSlotItem::kBlock;
          record.block = item.blockType;
          record.wall = item.isWall;
        } else {
          record.kind = SavedSlotItem::kItem;
          record.itemType = item.itemInfoId.value;
        }
      }
    }
    archive.serialise(record);
  }
}

std::map<int, EntityID> FakeGame::loadInventory(EntityID entity, std::istream& in, EventStreamer& streamer) {
  std::map<int, EntityID> items;
  Archive archive(&in, "Inventory");
  archive.serialiseMarker();
  archive.serialiseVersion(kInventoryVersion);
  std::array<std::uint32_t, 3> zeros{};
  ReadBinary12(in, zeros);
  std::uint32_t size = 0;
  archive.serialise(size);
  if (archive.fail() || size > static_cast<std::uint32_t>(Inventory::MaxItems)) {
    TQ_LOG(WARN) << "Inventory: bad slot count " << size;
    return items;
  }
  for (int index = Inventory::kSpareSlot; index < static_cast<int>(size); ++index) {
    SavedSlotItem record;
    archive.serialise(record);
    if (archive.fail()) break;
    if (record.kind == SavedSlotItem::kNothing) continue;
    EntityID itemId;
    if (record.kind == SavedSlotItem::kBlock) {
      itemId = CreateBlockItem(record.block, record.wall);
    } else {
      CreateItem(itemId, ResourceID(record.itemType));
    }
    Entity& itemEntity = gCore->entitySystem->getEntity(itemId);
    if (itemEntity.has<Item>()) itemEntity.get<Item>().count = record.count;
    EvSetItem set;
    set.entity = entity;
    set.itemId = itemId;
    set.index = index;
    streamer.stream(set);
    items[index] = itemId;
  }
  return items;
}

}  // namespace tq::test
