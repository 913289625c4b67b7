#include "generator/support/recording_item_factory.h"

#include "tq/common/data/resourceid.h"
#include "tq/component/item.h"
#include "tq/game/items/itemglobals.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {

RecordingItemFactory::RecordingItemFactory() { SetItemFactoryForTests(this); }

RecordingItemFactory::~RecordingItemFactory() { SetItemFactoryForTests(nullptr); }

EntityID RecordingItemFactory::createWorldObject(const WorldObjectInfo& info) {
  objects.push_back(info);
  if (failingObjects.count(info.type) != 0) return InvalidID;
  Entity& entity = gCore->entitySystem->createEntity();
  entity.name = GetResourceName(info.type);
  objectIds.push_back(entity.id);
  return entity.id;
}

EntityID RecordingItemFactory::makeItem(ResourceID type, std::uint16_t block, bool wall, const std::string& name) {
  Entity& entity = gCore->entitySystem->createEntity();
  entity.name = name;
  Item item;
  item.count = 1;
  item.itemBaseType = type == ResourceID() ? 0 : 1;
  item.itemInfoId = type;
  item.blockType = block;
  item.isWall = wall;
  item.energy = kCharge;
  item.maxEnergy = kCharge;
  const auto own = typeAspects.find(type);
  if (own != typeAspects.end()) {
    for (ItemAspect aspect : own->second) item.aspects.push_back(aspect);
  }
  entity.add(item);
  return entity.id;
}

EntityID RecordingItemFactory::createItem(ResourceID itemInfo) {
  const EntityID id =
      failingItems.count(itemInfo) != 0 ? InvalidID : makeItem(itemInfo, 0, false, GetResourceName(itemInfo));
  items.push_back({itemInfo, 0, false, id, gWorldGenRandom});
  return id;
}

EntityID RecordingItemFactory::createBlockItem(std::uint16_t block, bool wall) {
  const EntityID id = makeItem(ResourceID(), block, wall, (wall ? "wall " : "block ") + std::to_string(block));
  items.push_back({ResourceID(), block, wall, id, gWorldGenRandom});
  return id;
}

std::string RecordingItemFactory::generateItemName(std::span<const ItemAspect> aspects, Random& random,
                                                   const std::string& baseName) {
  names.push_back({std::vector<ItemAspect>(aspects.begin(), aspects.end()), baseName, &random});
  return baseName + "*";
}

EntityID RecordingItemFactory::tryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool flag) {
  plants.push_back({plant, x, y, offset, flag});
  return gCore->entitySystem->createEntity().id;
}

void RecordingItemFactory::tryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) {
  bridges.push_back({maxLength, direction, bridgeValue, x, y});
}

EntityID RecordingItemFactory::createStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction,
                                               bool mirror, float angle) {
  stuck.push_back({x, y, fraction, direction, mirror, angle});
  return gCore->entitySystem->createEntity().id;
}

}  // namespace tq::test
