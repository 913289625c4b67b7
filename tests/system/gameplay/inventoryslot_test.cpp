// Reading inventory slots by index through the core's entity system.

#include <gtest/gtest.h>

#include "system/support/core_fixture.h"
#include "tq/component/inventory.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using test::CoreTest;

TEST_F(CoreTest, InventorySlotsAreReadByIndexWithAnEmptySlotForTheDeadAndTheInvalid) {
  CoreSystem& core = start();
  core.loadSystems();
  Entity& owner = core.entitySystem->createEntity();
  Inventory& inventory = owner.add(Inventory(8, false));
  inventory.slots[3].item = EntityID(77);
  inventory.slots[7].item = EntityID(78);
  inventory.spare.item = EntityID(79);
  const EntityID id = owner.id;
  Entity& bare = core.entitySystem->createEntity();

  EXPECT_EQ(GetInventorySlot(id, 3).item, EntityID(77));
  EXPECT_EQ(GetInventorySlot(id, Inventory::kSpareSlot).item, EntityID(79));
  EXPECT_EQ(GetInventorySlot(id, 0).item, InvalidID);
  // Other indices are clamped into the usable slots; -2 is the shared empty one.
  EXPECT_EQ(GetInventorySlot(id, Inventory::MaxItems).item, EntityID(78));
  EXPECT_EQ(GetInventorySlot(id, Inventory::kInvalidSlot).item, InvalidID);
  EXPECT_EQ(GetInventorySlot(bare.id, 0).item, InvalidID) << "no inventory";
  EXPECT_EQ(GetInventorySlot(InvalidID, 3).item, InvalidID);

  core.entitySystem->removeEntity(id, 1);
  EXPECT_EQ(GetInventorySlot(id, 3).item, InvalidID) << "being removed";
  CoreSystem::shutdown();
}

}  // namespace
}  // namespace tq
