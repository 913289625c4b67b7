#include "scene/support/inventory_host.h"

#include <sstream>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {

namespace {

EntityID MakeItem(Item item, const std::string& name, double energy) {
  Entity& e = gCore->entitySystem->createEntity();
  e.name = name;
  item.count = 1;
  item.energy = energy;
  item.maxEnergy = energy;
  e.add(item);
  return e.id;
}

void Place(EntityID owner, int slot, EntityID item) {
  GetInventorySlot(owner, slot).item = item;
  Item& i = gCore->entitySystem->getEntity(item).get<Item>();
  i.inInventory = true;
  i.owner = owner;
}

}  // namespace

EntityID PlainItemFactory::createItem(ResourceID itemInfo) {
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Item);
  item.itemInfoId = itemInfo;
  const auto own = typeAspects.find(itemInfo);
  if (own != typeAspects.end()) {
    for (ItemAspect aspect : own->second) item.aspects.push_back(aspect);
  }
  made.push_back(MakeItem(item, GetResourceName(itemInfo), energy));
  return made.back();
}

EntityID PlainItemFactory::createBlockItem(std::uint16_t block, bool wall) {
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Block);
  item.blockType = block;
  item.isWall = wall;
  made.push_back(MakeItem(item, (wall ? "wall " : "block ") + std::to_string(block), energy));
  return made.back();
}

std::string PlainItemFactory::generateItemName(std::span<const ItemAspect> aspects, Random& /*random*/,
                                               const std::string& baseName) {
  names.push_back({std::vector<ItemAspect>(aspects.begin(), aspects.end()), baseName});
  return baseName + std::string(aspects.size(), '+');
}

void KindReceiver::onEvent(EventType kind, void* event) {
  seen.push_back(EventToString(kind, event));
  if (action) action(kind, event);
}

void InventoryHandlerTest::SetUp() {
  EventHandlerTest::SetUp();
  installWorld();
  bareHumanoids.emplace(gCore->humanoidController);
  SetItemFactoryForTests(&factory);
  SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
    const auto it = infos.find(id);
    return it == infos.end() ? nullptr : &it->second;
  });
  SetSoundHookForTests([this](int sfx, double x, double y, float /*volume*/) {
    std::ostringstream out;
    out << sfx << ' ' << x << ' ' << y;
    sounds.push_back(out.str());
  });
  pump.setSystems({&receiver});
}

void InventoryHandlerTest::TearDown() {
  SetSoundHookForTests(nullptr);
  SetItemInfoLookupForTests(nullptr);
  SetItemFactoryForTests(nullptr);
  bareHumanoids.reset();
  EventHandlerTest::TearDown();
}

ItemInfo& InventoryHandlerTest::defineItem(const std::string& name, ItemType type) {
  const ResourceID id = GetResourceID(name);
  ItemInfo& info = infos[id];
  info.id = id;
  info.resourceName = name;
  info.type = type;
  return info;
}

Entity& InventoryHandlerTest::makeHolder(int size, int hotbar, bool humanoid, std::optional<int> mobKind) {
  Entity& e = makeEntity("holder", {300.0, 310.0});
  Inventory inventory(size, false);
  inventory.hotbarSize = hotbar;
  e.add(inventory);
  if (humanoid) {
    e.add(Humanoid());
    e.add(Renderable());
  }
  if (mobKind) e.add(Mob(*mobKind));
  return e;
}

EntityID InventoryHandlerTest::putItem(EntityID owner, int slot, const std::string& itemName, int count) {
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Item);
  item.itemInfoId = GetResourceID(itemName);
  const EntityID id = MakeItem(item, itemName, 0.0);
  gCore->entitySystem->getEntity(id).get<Item>().count = count;
  Place(owner, slot, id);
  return id;
}

EntityID InventoryHandlerTest::putBlock(EntityID owner, int slot, std::uint16_t block, bool wall, int count) {
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Block);
  item.blockType = block;
  item.isWall = wall;
  const EntityID id = MakeItem(item, "block", 0.0);
  gCore->entitySystem->getEntity(id).get<Item>().count = count;
  Place(owner, slot, id);
  return id;
}

std::vector<std::string> InventoryHandlerTest::takeSeen() { return std::exchange(receiver.seen, {}); }

std::vector<std::string> InventoryHandlerTest::takeSeenKinds() {
  std::vector<std::string> kinds;
  for (const std::string& text : takeSeen()) kinds.push_back(text.substr(0, text.find(' ')));
  return kinds;
}

bool InventoryHandlerTest::achieved(int id) const {
  return gCore->appState.achieved[static_cast<std::size_t>(id)] != 0;
}

}  // namespace tq::test
