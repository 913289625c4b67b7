#include "gui/support/ingamegui_fixture.h"

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {

void InGameGuiTest::SetUp() { startWith("{}"); }

void InGameGuiTest::startWith(const std::string& overrides) {
  gui.reset();
  start(overrides).loadSystems();
  player = makePlayer();
  gui = std::make_unique<gui::InGameGUI>();
  gui->setSize(1920, 1080);
  gCore->inGameGui = gui.get();
  gui->init(player);
}

void InGameGuiTest::TearDown() {
  if (gCore != nullptr && gCore->inGameGui == gui.get()) gCore->inGameGui = nullptr;
  gui.reset();
}

EntityID InGameGuiTest::makePlayer() {
  Entity& e = gCore->entitySystem->createEntity();
  e.name = "player";
  e.add(Health(20.0f, 0x21872dffu, true));
  Inventory inventory(38, true);
  inventory.hotbarSize = 8;
  inventory.limitPickup = true;
  inventory.pickupSlots = 33;
  inventory.quickbarSlot = 37;
  inventory.wornSlotsStart = 33;
  e.add(inventory);
  const EntityID id = e.id;
  // The humanoid controller asks for a body before it takes a humanoid.
  GetEntity(id).add(CompositeDriver());
  Physics physics;
  physics.kind = PHYSICS_KIND_HUMANOID;
  physics.size = {0.7f, 2.4f};
  GetEntity(id).add(physics);
  GetEntity(id).add(Humanoid());
  GetEntity(id).add(Effectable());
  return id;
}

EntityID InGameGuiTest::makeContainer(const std::string& name, int size) {
  Entity& e = gCore->entitySystem->createEntity();
  e.name = name.c_str();
  e.add(Inventory(size, false));
  return e.id;
}

Item InGameGuiTest::ItemOf(const std::string& type, int count) {
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Item);
  item.itemInfoId = GetResourceID(type);
  item.count = count;
  return item;
}

Item InGameGuiTest::Blocks(std::uint16_t blockType, int count, bool wall) {
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Block);
  item.blockType = blockType;
  item.isWall = wall;
  item.count = count;
  return item;
}

EntityID InGameGuiTest::put(EntityID owner, int slot, const Item& item) {
  Entity& e = gCore->entitySystem->createEntity();
  e.add(item);
  const EntityID id = e.id;
  ItemSlot& s = GetInventorySlot(owner, slot);
  s.item = id;
  if (item.itemBaseType == static_cast<int>(ItemBaseType::Block)) {
    s.stackable = true;
  } else if (const ItemInfo* info = gCore->itemManager->getItemInfo(item.itemInfoId, false)) {
    s.stackable = info->stackable;
  }
  return id;
}

Item& InGameGuiTest::itemIn(EntityID owner, int slot) {
  return GetEntity(GetInventorySlot(owner, slot).item).get<Item>();
}

void InGameGuiTest::dropPosted() { VisitPostedEvents(*gui, [](int, int, const void*) {}); }

}  // namespace tq::test
