// Stacks moved in one action: quick moves between inventories and into worn
// slots, Take All and Stack Into with their tidy step, sounds and refreshes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ingame/moves_fixture.h"
#include "tq/component/humanoid.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/common/data/dictionary.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using Lines = std::vector<std::string>;

class TransfersTest : public MovesTest {
 protected:
  void openChest(int size = 16) {
    container = makeContainer("chest", size);
    gui->mContainerEntityId = container;
  }
};

// ---- quick moves ----

TEST_F(TransfersTest, HotbarStackGoesToTheFirstFittingMainSlot) {
  place(player, 2, ItemOf("item/pebbles", 10));
  place(player, 8, ItemOf("item/bone"));
  place(player, 9, ItemOf("item/pebbles", 990));  // 1000 would be too many
  place(player, 11, ItemOf("item/pebbles", 989));
  EXPECT_TRUE(gui->quickMoveItem(player, 2, player, true));
  EXPECT_EQ(events(), Lines{"Swap P>P 2>10 x10"});
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});

  place(player, 10, ItemOf("item/bone"));
  EXPECT_TRUE(gui->quickMoveItem(player, 2, player, true));
  EXPECT_EQ(events(), Lines{"Merge P>P 2>11 x10"});
}

TEST_F(TransfersTest, MainStackGoesToAFreeWornSlotThenTheHotbar) {
  const EntityID cap = place(player, 12, ItemOf("item/baggy_cap"));
  EXPECT_TRUE(gui->quickMoveItem(player, 12, player, false));
  EXPECT_EQ(events(), (Lines{"Swap P>P 12>33 x1", "Wear P " + who(cap) + " 0"}));

  // Something worn there already: into the hotbar.
  GetEntity(player).get<Humanoid>().wornSlot[0] = 33;
  place(player, 0, ItemOf("item/bone"));
  EXPECT_TRUE(gui->quickMoveItem(player, 12, player, false));
  EXPECT_EQ(events(), Lines{"Swap P>P 12>1 x1"});

  // Ordinary items never try the worn slots.
  GetEntity(player).get<Humanoid>().wornSlot[0] = -2;
  place(player, 14, ItemOf("item/pebbles", 4));
  EXPECT_TRUE(gui->quickMoveItem(player, 14, player, false));
  EXPECT_EQ(events(), Lines{"Swap P>P 14>1 x4"});
}

TEST_F(TransfersTest, NoRoomMovesNothingSilently) {
  fill(player, 8, 33, ItemOf("item/bone"));
  place(player, 3, ItemOf("item/pebbles", 10));
  EXPECT_FALSE(gui->quickMoveItem(player, 3, player, true));
  EXPECT_FALSE(gui->quickMoveItem(player, 4, player, true));  // an empty slot
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(TransfersTest, QuickMovesSkipTheQuickSlotAndNeverStackOntoThemselves) {
  GetEntity(player).get<tq::Inventory>().quickbarSlot = 8;
  place(player, 2, ItemOf("item/pebbles", 10));
  EXPECT_TRUE(gui->quickMoveItem(player, 2, player, true));
  EXPECT_EQ(events(), Lines{"Swap P>P 2>9 x10"});

  // A worn stack moved within the player: the search may pass its own slot.
  tq::Inventory& inventory = GetEntity(player).get<tq::Inventory>();
  inventory.limitPickup = false;
  inventory.quickbarSlot = 37;
  fill(player, 8, 34, ItemOf("item/bone"));
  place(player, 34, ItemOf("item/pebbles", 5));
  EXPECT_TRUE(gui->quickMoveItem(player, 34, player, true));
  EXPECT_EQ(events(), Lines{"Swap P>P 34>35 x5"});
}

TEST_F(TransfersTest, QuickMovesIntoAndOutOfAContainer) {
  openChest();
  place(player, 12, ItemOf("item/pebbles", 10));
  place(container, 0, ItemOf("item/bone", 2));
  EXPECT_TRUE(gui->quickMoveItem(player, 12, container, false));
  EXPECT_EQ(events(), Lines{"Swap P>C 12>1 x10"});
  // Out of it: after the player's hotbar.
  EXPECT_TRUE(gui->quickMoveItem(container, 0, player, false));
  EXPECT_EQ(events(), Lines{"Swap C>P 0>8 x2"});
}

// ---- Take All ----

TEST_F(TransfersTest, TakeAllTidiesTheContainerFirst) {
  openChest();
  place(container, 0, ItemOf("item/pebbles", 400));
  const EntityID second = place(container, 3, ItemOf("item/pebbles", 400));
  gui->takeAll();
  EXPECT_EQ(itemIn(container, 0).count, 800);
  EXPECT_FALSE(HasInventoryItem(container, 3));
  EXPECT_EQ(GetInventorySlot(container, 0).previousIndex, 3);
  EXPECT_TRUE(gCore->entitySystem->isMarkedForRemoval(second));
  EXPECT_EQ(events(), (Lines{"Swap C>P 0>0 x800", "Changed P -2", "Changed C -2"}));
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});
}

TEST_F(TransfersTest, TakeAllTidyKeepsStacksBelowOneThousand) {
  openChest();
  place(container, 0, ItemOf("item/pebbles", 600));
  place(container, 1, ItemOf("item/pebbles", 400));
  place(container, 2, ItemOf("item/pebbles", 300));
  fill(player, 0, 33, ItemOf("item/pickaxe"));
  gui->takeAll();
  EXPECT_EQ(itemIn(container, 0).count, 900);
  EXPECT_EQ(itemIn(container, 1).count, 400);
  EXPECT_FALSE(HasInventoryItem(container, 2));
}

TEST_F(TransfersTest, TakeAllWithOneFreeSlotMovesOneStack) {
  openChest();
  fill(player, 0, 33, ItemOf("item/pickaxe"));
  ClearInventorySlot(player, 20);
  place(container, 1, ItemOf("item/pebbles", 5));
  place(container, 2, ItemOf("item/bone", 3));
  gui->takeAll();
  EXPECT_EQ(events(), (Lines{"Swap C>P 1>20 x5", "Changed P -2", "Changed C -2"}));
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});
}

TEST_F(TransfersTest, TakeAllNeverFillsQuickOrWornSlots) {
  openChest();
  fill(player, 0, 33, ItemOf("item/pickaxe"));
  place(container, 0, ItemOf("item/crystal", 5));
  place(container, 1, ItemOf("item/baggy_cap"));
  gui->takeAll();
  EXPECT_EQ(events(), (Lines{"Changed P -2", "Changed C -2"}));
  EXPECT_TRUE(sounds.empty());
}

TEST_F(TransfersTest, TakeAllGivesEachPlayerSlotOneStack) {
  // 300 + 700 is no tidy merge; both would fit onto the 100 one by one.
  openChest();
  place(player, 0, ItemOf("item/pebbles", 100));
  place(container, 0, ItemOf("item/pebbles", 300));
  place(container, 1, ItemOf("item/pebbles", 700));
  place(container, 2, ItemOf("item/bone", 1));
  gui->takeAll();
  EXPECT_EQ(events(), (Lines{"Merge C>P 0>0 x300", "Swap C>P 1>1 x700", "Swap C>P 2>2 x1", "Changed P -2",
                             "Changed C -2"}));
  // A rising run of pickups, 0.04 s apart.
  EXPECT_EQ(sounds, (std::vector<int>{SFX_INV_PICKUP_ITEM, SFX_INV_PICKUP_ITEM, SFX_INV_PICKUP_ITEM}));
  const auto& delayed = gCore->soundManager->mDelayed;
  ASSERT_EQ(delayed.size(), 2u);
  EXPECT_FLOAT_EQ(delayed[0].delay, 0.04f);
  EXPECT_FLOAT_EQ(delayed[0].pitch, 1.05f);
  EXPECT_FLOAT_EQ(delayed[1].delay, 0.08f);
  EXPECT_FLOAT_EQ(delayed[1].pitch, 1.10f);
  EXPECT_FLOAT_EQ(delayed[1].volume, 1.0f);
}

TEST_F(TransfersTest, TakeAllCanFillTheMainInventoryFirst) {
  for (const bool mainFirst : {false, true}) {
    SCOPED_TRACE(mainFirst);
    freshPlayer();
    gCore->settings->set("gameplay.put_items_into_main_inventory", mainFirst);
    openChest();
    place(container, 4, ItemOf("item/pebbles", 5));
    gui->takeAll();
    EXPECT_EQ(events(), (Lines{mainFirst ? "Swap C>P 4>8 x5" : "Swap C>P 4>0 x5", "Changed P -2", "Changed C -2"}));
  }
  // The hotbar still takes what the main inventory cannot.
  fill(player, 8, 33, ItemOf("item/pickaxe"));
  place(container, 4, ItemOf("item/pebbles", 5));
  gui->takeAll();
  EXPECT_EQ(events(), (Lines{"Swap C>P 4>0 x5", "Changed P -2", "Changed C -2"}));
}

// ---- Stack Into ----

TEST_F(TransfersTest, StackIntoMergesOntoMatchingStacksOnly) {
  openChest();
  place(player, 2, ItemOf("item/pebbles", 10));
  place(player, 12, ItemOf("item/pebbles", 5));
  place(player, 14, ItemOf("item/bone", 3));
  place(player, 15, ItemOf("item/feather", 3));
  place(container, 0, ItemOf("item/pebbles", 990));
  place(container, 1, ItemOf("item/pebbles", 100));
  place(container, 3, ItemOf("item/bone", 5));
  gui->stackInto();
  // The noted counts grow with each merge: 990 + 10 is too many, 990 + 5 is not.
  EXPECT_EQ(events(), (Lines{"Merge P>C 2>1 x10", "Merge P>C 12>0 x5", "Merge P>C 14>3 x3", "Changed P -2",
                             "Changed C -2"}));
  EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(TransfersTest, StackIntoTidiesAndNeverUsesEmptySlots) {
  openChest();
  place(container, 0, ItemOf("item/pebbles", 100));
  place(container, 2, ItemOf("item/pebbles", 200));
  place(player, 5, ItemOf("item/bone", 3));
  gui->stackInto();
  EXPECT_EQ(itemIn(container, 0).count, 300);
  EXPECT_FALSE(HasInventoryItem(container, 2));
  EXPECT_EQ(events(), (Lines{"Changed P -2", "Changed C -2"}));
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace tq::test
