#include "controllers/support/humanoidactions_world.h"

#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/physics/physicssystem.h"

namespace tq::test {

void HumanoidActionsTest::SetUp() {
  blocks.simple("ore", R"("collision": "COLLISION_TYPE_FULL", "health": 2.5, "damage_type": "ORE", )"
                       R"("sfx_material": "ORE")");
  blocks.fg("ore");
  blocks.simple("brick");
  blocks.wall("brick");
  HumanoidWorldTest::SetUp();
  ore = blocks.id("ore");
  brick = blocks.wallId("brick");
  SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
    const auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
  });
  SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
  SetMiningSoundHookForTests([this](const MiningSoundCall& call) { miningSounds.push_back(call); });
}

void HumanoidActionsTest::TearDown() {
  SetMiningSoundHookForTests(nullptr);
  SetSoundHookForTests(nullptr);
  SetItemInfoLookupForTests(nullptr);
  HumanoidWorldTest::TearDown();
}

EntityID HumanoidActionsTest::makeActor(sf::Vector2<double> feet, bool player) {
  const EntityID id = makeHumanoid(feet, player).id;
  // The frame after the build runs the humanoid's own step, which turns the
  // body towards its aim point: aimed ahead, it settles facing right.
  humanoid(id).aimTarget = feet + sf::Vector2<double>(4.0, 1.0);
  buildBodies();
  Humanoid& h = humanoid(id);
  h.aimTarget = Humanoid().aimTarget;
  HumanoidParts& parts = h.parts;
  parts.legs = GetCompositePartIndex(id, "legs");
  parts.head = GetCompositePartIndex(id, "head");
  parts.tors = GetCompositePartIndex(id, "tors");
  parts.larm = GetCompositePartIndex(id, "larm");
  parts.rarm = GetCompositePartIndex(id, "rarm");
  parts.rhan = GetCompositePartIndex(id, "rhan");
  parts.itmr = GetCompositePartIndex(id, "itmr");
  return id;
}

Humanoid& HumanoidActionsTest::humanoid(EntityID id) { return GetEntity(id).get<Humanoid>(); }

ItemInfo& HumanoidActionsTest::itemType(const std::string& name, ItemType type) {
  ItemInfo& info = items[GetResourceID(name)];
  info.id = GetResourceID(name);
  info.resourceName = name;
  info.name = name;
  info.type = type;
  return info;
}

EntityID HumanoidActionsTest::giveItem(EntityID owner, int slot, const std::string& name,
                                       const std::vector<ItemAspect>& aspects) {
  Entity& e = entities().createEntity();
  e.name = name;
  Item item;
  item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
  item.itemInfoId = GetResourceID(name);
  item.count = 1;
  for (const ItemAspect aspect : aspects) item.aspects.push_back(aspect);
  const EntityID id = e.id;
  e.add(item);
  GetEntity(owner).get<Inventory>().slots[slot].item = id;
  return id;
}

EntityID HumanoidActionsTest::giveBlock(EntityID owner, int slot, std::uint16_t type, bool wall) {
  Entity& e = entities().createEntity();
  e.name = "block item";
  Item item;
  item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Block);
  item.blockType = type;
  item.isWall = wall;
  item.count = 10;
  const EntityID id = e.id;
  e.add(item);
  GetEntity(owner).get<Inventory>().slots[slot].item = id;
  return id;
}

void HumanoidActionsTest::changeCell(int x, int y, std::uint16_t foreground, std::uint16_t wall) {
  setCell(x, y, foreground, wall);
  EvSetBlock change;
  change.type = foreground;
  change.x = x;
  change.y = y;
  physics().onEvent(EV_SET_BLOCK, &change);
}

void HumanoidActionsTest::hold(EntityID owner, int slot) {
  Humanoid& h = humanoid(owner);
  h.heldSlot = static_cast<std::uint32_t>(slot);
  h.wieldedItem = GetEntity(owner).get<Inventory>().slots[slot].item;
  controller().refreshWieldState(h);
}

}  // namespace tq::test
