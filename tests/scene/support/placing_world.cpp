#include "scene/support/placing_world.h"

#include <utility>

#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/eventtype.h"

namespace tq::test {

void KindListener::onEvent(EventType kind, void* /*event*/) { mSeen.push_back(EventKindName(kind)); }

std::vector<std::string> KindListener::take() { return std::exchange(mSeen, {}); }

void PlacingWorldTest::SetUp() {
  EventHandlerTest::SetUp();
  pump.setSystems({&receiver});
  SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
    const auto it = infos.find(id);
    return it == infos.end() ? nullptr : &it->second;
  });
}

void PlacingWorldTest::TearDown() {
  SetItemInfoLookupForTests(nullptr);
  EventHandlerTest::TearDown();
}

EntityID PlacingWorldTest::blockItem(std::uint16_t type, bool wall, int count) {
  Entity& e = entities().createEntity();
  Item it;
  it.itemBaseType = static_cast<int>(ItemBaseType::Block);
  it.blockType = type;
  it.isWall = wall;
  it.count = count;
  e.add(it);
  return e.id;
}

EntityID PlacingWorldTest::item(ResourceID info, int count) {
  Entity& e = entities().createEntity();
  Item it;
  it.itemBaseType = static_cast<int>(ItemBaseType::Item);
  it.itemInfoId = info;
  it.count = count;
  e.add(it);
  return e.id;
}

Entity& PlacingWorldTest::makePlayer(sf::Vector2<double> position) {
  Entity& e = makeEntity("player", position);
  Inventory inventory(38, true);
  inventory.hotbarSize = 8;
  inventory.limitPickup = true;
  inventory.pickupSlots = 33;
  inventory.quickbarSlot = 37;
  e.add(inventory);
  setPlayer(e.id);
  return entities().getEntity(e.id);
}

void PlacingWorldTest::give(EntityID holder, int slot, EntityID item) {
  ItemSlot& s = GetInventorySlot(holder, slot);
  s.item = item;
  s.stackable = true;
  Item& it = entities().getEntity(item).get<Item>();
  it.inInventory = true;
  it.owner = holder;
}

int PlacingWorldTest::count(EntityID holder, int slot) {
  const EntityID id = GetInventorySlot(holder, slot).item;
  Entity& e = entities().getEntity(id);
  return id == InvalidID || !e.valid() ? 0 : e.get<Item>().count;
}

}  // namespace tq::test
