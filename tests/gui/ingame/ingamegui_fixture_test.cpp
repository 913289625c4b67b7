// The in-game GUI's test fixture: the player it makes carries what the GUI
// reads, and the items it puts land where asked.

#include "gui/support/ingamegui_fixture.h"

#include <gtest/gtest.h>

#include "tq/component/inventory.h"

namespace tq::test {
namespace {

TEST_F(InGameGuiTest, FixturePutsItemsWhereAsked) {
  const EntityID stones = put(player, 10, Blocks(3, 12));
  const EntityID held = put(player, -1, ItemOf("item/pickaxe"));
  EXPECT_EQ(GetInventorySlot(player, 10).item, stones);
  EXPECT_EQ(GetInventorySlot(player, -1).item, held);
  EXPECT_EQ(itemIn(player, 10).count, 12);
  EXPECT_TRUE(GetInventorySlot(player, 10).stackable);
  EXPECT_EQ(gui->mMainEntityId, player);
}

}  // namespace
}  // namespace tq::test
