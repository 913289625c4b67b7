// Clicks on the HUD's cells with the inventory screen open and closed, the
// screen's opening and closing, and the container and slotted panels'
// activations: what each decides, read back from the events it posted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "support/posted_events.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

// Every event the GUI posted, in order, with the records of the kinds these
// tests read; and every sound it asked for.
struct ClicksLog {
  std::vector<int> kinds;
  std::vector<EvSwapItems> swaps;
  std::vector<EvWearItem> wears;
  std::vector<EvWieldItem> wields;
  std::vector<EvTryUseItem> uses;
  std::vector<EvItemPickedUp> pickups;
};

class InGameGuiClicks : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
  }
  void TearDown() override {
    SetSoundHookForTests(nullptr);
    InGameGuiTest::TearDown();
  }

  ClicksLog take() {
    ClicksLog log;
    VisitPostedEvents(*gui, [&log](int kind, int, const void* record) {
      log.kinds.push_back(kind);
      if (kind == EvSwapItems::kKind) log.swaps.push_back(*static_cast<const EvSwapItems*>(record));
      if (kind == EvWearItem::kKind) log.wears.push_back(*static_cast<const EvWearItem*>(record));
      if (kind == EvWieldItem::kKind) log.wields.push_back(*static_cast<const EvWieldItem*>(record));
      if (kind == EvTryUseItem::kKind) log.uses.push_back(*static_cast<const EvTryUseItem*>(record));
      if (kind == EvItemPickedUp::kKind) log.pickups.push_back(*static_cast<const EvItemPickedUp*>(record));
    });
    return log;
  }

  std::vector<int> sounds;
};

TEST_F(InGameGuiClicks, TheClosedHotbarWieldsEvenAnEmptySlotButNotAFadedOne) {
  put(player, 3, ItemOf("item/bone"));
  for (int slot : {3, 5}) {  // 5 is empty: wielding it puts the tool away
    gui->onHotbarActivated(slot, slot == 5, true, false, false);
    const ClicksLog log = take();
    ASSERT_EQ(log.wields.size(), 1u) << slot;
    EXPECT_EQ(log.wields[0].entity, player);
    EXPECT_EQ(log.wields[0].itemIndex, slot);
    EXPECT_EQ(log.kinds.size(), 1u);
  }
  gui->mHotbar->mGrid->mCells[3].faded = true;
  gui->onHotbarActivated(3, false, true, false, false);
  EXPECT_TRUE(take().kinds.empty());
}

TEST_F(InGameGuiClicks, TheClosedQuickSlotUsesItsItemUnlessDisabledOrEmpty) {
  gui->onQuickSlotActivated(0, true, true, false, false);
  EXPECT_TRUE(take().kinds.empty());  // nothing to use

  put(player, 37, ItemOf("item/potion_mead", 2));
  gui->onQuickSlotActivated(0, false, true, false, false);
  ClicksLog log = take();
  ASSERT_EQ(log.uses.size(), 1u);
  EXPECT_EQ(log.uses[0].entity, player);
  EXPECT_EQ(log.uses[0].index, 37);
  EXPECT_EQ(log.uses[0].x, 0u);
  EXPECT_EQ(log.uses[0].y, 0u);

  gui->mQuickSlotEnabled = false;
  gui->onQuickSlotActivated(0, false, true, false, false);
  EXPECT_TRUE(take().kinds.empty());
}

TEST_F(InGameGuiClicks, AnOpenHotbarPicksUpHalvedAndCappedCounts) {
  gui->openInventory();
  struct Case {
    int stack;
    bool primary;
    unsigned expected;
  };
  for (const Case c : {Case{7, false, 3}, Case{7, true, 7}, Case{1, false, 1}, Case{1500, true, 999},
                       Case{1500, false, 750}}) {
    put(player, 2, ItemOf("item/bone", c.stack));
    sounds.clear();
    gui->onHotbarActivated(2, false, c.primary, true, false);
    const ClicksLog log = take();
    ASSERT_EQ(log.swaps.size(), 1u) << c.stack;
    EXPECT_EQ(log.swaps[0].fromEntity, player);
    EXPECT_EQ(log.swaps[0].toEntity, player);
    EXPECT_EQ(log.swaps[0].fromIndex, 2);
    EXPECT_EQ(log.swaps[0].toIndex, -1);
    EXPECT_EQ(log.swaps[0].count, c.expected) << c.stack << " primary " << c.primary;
    EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});
    EXPECT_TRUE(gui->mPendingWholeStack);  // the drag flag of the action
  }
  // An empty slot does nothing with the screen open; a locked stack stays.
  gui->onHotbarActivated(4, true, true, false, false);
  itemIn(player, 2).locked = true;
  gui->onHotbarActivated(2, false, true, false, false);
  EXPECT_TRUE(take().kinds.empty());
}

TEST_F(InGameGuiClicks, TheOpenQuickSlotPicksItsStackUp) {
  put(player, 37, ItemOf("item/potion_mead", 5));
  gui->openInventory();
  gui->onQuickSlotActivated(0, false, false, false, false);
  const ClicksLog log = take();
  ASSERT_EQ(log.swaps.size(), 1u);
  EXPECT_EQ(log.swaps[0].fromIndex, 37);
  EXPECT_EQ(log.swaps[0].count, 2u);
  EXPECT_TRUE(log.uses.empty());
}

TEST_F(InGameGuiClicks, ActionsWhileHoldingNeverPickUpOrWield) {
  put(player, -1, ItemOf("item/bone", 5));
  put(player, 2, ItemOf("item/bone", 3));
  gui->refreshHeldItem();
  ASSERT_TRUE(gui->mDragging);
  gui->onHotbarActivated(2, false, true, false, false);  // closed: no wield either
  gui->openInventory();
  gui->onHotbarActivated(2, false, true, false, false);
  gui->onDropSlotActivated(true);
  const ClicksLog log = take();
  EXPECT_TRUE(log.wields.empty());
  for (const EvSwapItems& swap : log.swaps) EXPECT_NE(swap.toIndex, -1);
}

TEST_F(InGameGuiClicks, WhileHoldingTheDropSlotDestroysAllOrOneAndTheBagStoresOne) {
  gui->openInventory();
  for (const bool primary : {true, false}) {
    put(player, -1, ItemOf("item/bone", 5));
    gui->refreshHeldItem();
    ASSERT_TRUE(gui->mDragging);
    gui->onDropSlotActivated(primary);
    const std::vector<EvDropItems> drops = posted<EvDropItems>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(drops[0].destroy);
    EXPECT_EQ(drops[0].count, primary ? 5u : 1u);
  }
  gui->onInventoryButtonActivated(0, false);  // a click stores one item
  const std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].fromIndex, -1);
  EXPECT_EQ(swaps[0].count, 1u);
  EXPECT_TRUE(gui->mInventoryOpen);  // no toggle while holding
}

TEST_F(InGameGuiClicks, ClosingTheScreenReturnsTheHeldStackFirst) {
  gui->openInventory();
  put(player, -1, ItemOf("item/bone", 5));
  gui->refreshHeldItem();
  gui->closeInventory();
  const std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].fromIndex, -1);
  EXPECT_EQ(swaps[0].count, 5u);
  EXPECT_FALSE(gui->mInventoryOpen);
  EXPECT_TRUE(gui->mPanelClosing);
}

TEST_F(InGameGuiClicks, TheDropSlotActsOnlyOnAHeldItem) {
  gui->openInventory();
  put(player, 9, ItemOf("item/bone", 3));
  gui->onDropSlotActivated(true);
  gui->onDropSlotActivated(false);
  EXPECT_TRUE(take().kinds.empty());
}

TEST_F(InGameGuiClicks, TakingOffTheHelmetSwapsItIntoTheHandAndUnwearsThePart) {
  put(player, 33, ItemOf("item/bone"));
  GetEntity(player).get<Humanoid>().wornSlot[0] = 33;

  gui->onEquipmentActivated(0, true, false);  // screen closed: nothing
  EXPECT_TRUE(take().kinds.empty());

  gui->openInventory();
  sounds.clear();
  gui->onEquipmentActivated(0, true, false);
  const ClicksLog log = take();
  ASSERT_EQ(log.kinds, (std::vector<int>{EvSwapItems::kKind, EvWearItem::kKind}));
  EXPECT_EQ(log.swaps[0].fromEntity, player);
  EXPECT_EQ(log.swaps[0].toEntity, player);
  EXPECT_EQ(log.swaps[0].fromIndex, 33);
  EXPECT_EQ(log.swaps[0].toIndex, -1);
  EXPECT_EQ(log.swaps[0].count, 1u);
  EXPECT_EQ(log.wears[0].entity, player);
  EXPECT_EQ(log.wears[0].itemId, InvalidID);
  EXPECT_EQ(log.wears[0].part, Wearable::Helm);
  EXPECT_EQ(sounds, std::vector<int>{SFX_UNWEAR_GENERIC});
  EXPECT_TRUE(gui->mPendingWholeStack);
}

TEST_F(InGameGuiClicks, AnEquipmentCellWithNothingToTakeOffDoesNothing) {
  gui->openInventory();
  Humanoid& body = GetEntity(player).get<Humanoid>();
  gui->onEquipmentActivated(1, false, false);  // nothing worn
  body.wornSlot[1] = 34;                       // worn from an empty slot
  gui->onEquipmentActivated(1, false, false);
  put(player, -1, ItemOf("item/bone"));
  body.wornSlot[1] = -1;  // worn from the hand: refused with a warning
  gui->onEquipmentActivated(1, false, false);
  put(player, 34, ItemOf("item/bone"));
  itemIn(player, 34).cursed = true;
  body.wornSlot[1] = 34;  // a cursed item stays on
  gui->onEquipmentActivated(1, false, false);
  EXPECT_TRUE(take().kinds.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(InGameGuiClicks, TheBagButtonOpensAndClosesTheScreenWhileAllowed) {
  gCore->mousePosition = {120, 340};
  gui->onInventoryButtonActivated(0, false);
  EXPECT_TRUE(gui->mInventoryOpen);
  EXPECT_FALSE(gui->mPanelClosing);
  EXPECT_TRUE(gui->mInventoryButtonPulse);
  EXPECT_EQ(gui->mOpenMousePosition, sf::Vector2i(120, 340));
  EXPECT_TRUE(gui->mHotbar->mGrid->mNavigationEnabled);  // the first grid of the screen

  gui->mInventoryButtonPulse = false;
  gui->mInventoryAnimTime = 0.3;
  gui->onInventoryButtonActivated(0, false);
  EXPECT_FALSE(gui->mInventoryOpen);
  EXPECT_TRUE(gui->mPanelClosing);  // the closing animation runs
  EXPECT_TRUE(gui->mInventoryButtonPulse);
  EXPECT_EQ(gui->mInventoryAnimTime, 0.0);

  gui->mInventoryAllowed = false;
  gui->onInventoryButtonActivated(0, false);
  EXPECT_FALSE(gui->mInventoryOpen);
}

TEST_F(InGameGuiClicks, OpeningResetsTheDropOrderAndTheGridSelections) {
  gui->mDropOrderLeft = 4;
  gui->mDropOrderRight = 2;
  gui->mEquipmentGrid->mSelected = 1;
  gui->mEquipmentGrid->mNavigationEnabled = true;
  gui->openInventory();
  EXPECT_EQ(gui->mDropOrderLeft, 0);
  EXPECT_EQ(gui->mDropOrderRight, 0);
  EXPECT_EQ(gui->mEquipmentGrid->mSelected, -1);
  EXPECT_FALSE(gui->mEquipmentGrid->mNavigationEnabled);
}

// ---- the container and slotted panels ----

class InGameGuiObjectPanels : public InGameGuiClicks {
 protected:
  void SetUp() override {
    InGameGuiClicks::SetUp();
    chest = makeContainer("chest");
    gui->mContainerEntityId = chest;
    gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
    gui->mPanelMode = static_cast<int>(gui::PanelMode::Container);
    gui->mInventoryOpen = true;
  }
  EntityID chest;
};

TEST_F(InGameGuiObjectPanels, AContainerStackIsPickedUpWithItsCountCapped) {
  put(chest, 6, ItemOf("item/bone", 1500));
  struct Case {
    int count;  // as the panel reports it
    unsigned swapped;
  };
  for (const Case c : {Case{3, 3}, Case{1500, 999}}) {
    sounds.clear();
    gui->onContainerActivated(2, 1, c.count, true, false, false);  // slot 1 x 4 + 2
    const ClicksLog log = take();
    ASSERT_EQ(log.kinds, (std::vector<int>{EvSwapItems::kKind, EvItemPickedUp::kKind}));
    EXPECT_EQ(log.swaps[0].fromEntity, chest);
    EXPECT_EQ(log.swaps[0].toEntity, player);
    EXPECT_EQ(log.swaps[0].fromIndex, 6);
    EXPECT_EQ(log.swaps[0].toIndex, -1);
    EXPECT_EQ(log.swaps[0].count, c.swapped);
    EXPECT_EQ(log.pickups[0].entity, player);
    EXPECT_EQ(log.pickups[0].index, -1);
    EXPECT_FALSE(log.pickups[0].addedToExisting);
    EXPECT_EQ(log.pickups[0].count, static_cast<unsigned>(c.count));
    EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});
  }
}

TEST_F(InGameGuiObjectPanels, AHeldStackGoesIntoTheClickedCellOneForARightClick) {
  put(player, -1, ItemOf("item/bone", 5));
  gui->refreshHeldItem();
  gui->onContainerActivated(3, 0, 0, false, false, false);
  const ClicksLog log = take();
  ASSERT_EQ(log.swaps.size(), 1u);
  EXPECT_EQ(log.swaps[0].fromEntity, player);
  EXPECT_EQ(log.swaps[0].toEntity, chest);
  EXPECT_EQ(log.swaps[0].fromIndex, -1);
  EXPECT_EQ(log.swaps[0].toIndex, 3);
  EXPECT_EQ(log.swaps[0].count, 1u);
  EXPECT_TRUE(log.pickups.empty());
}

TEST_F(InGameGuiObjectPanels, AMoveActionSendsTheStackToThePlayerWithoutAPickup) {
  put(chest, 0, ItemOf("item/bone", 4));
  gui->onContainerActivated(0, 0, 4, true, false, true);
  const ClicksLog log = take();
  ASSERT_EQ(log.swaps.size(), 1u);
  EXPECT_EQ(log.swaps[0].fromEntity, chest);
  EXPECT_EQ(log.swaps[0].toEntity, player);
  EXPECT_NE(log.swaps[0].toIndex, -1);
  EXPECT_TRUE(log.pickups.empty());
}

TEST_F(InGameGuiObjectPanels, EmptyOrLockedContainerCellsGiveNothing) {
  gui->onContainerActivated(0, 0, 0, true, false, false);
  put(chest, 1, ItemOf("item/bone", 2));
  itemIn(chest, 1).locked = true;
  gui->onContainerActivated(1, 0, 2, true, false, false);
  EXPECT_TRUE(take().kinds.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(InGameGuiObjectPanels, ALockedKeyStaysInItsSlottedObject) {
  const EntityID altar = makeContainer("altar", 3);
  gui->mSlottedEntityId = altar;
  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(3, 1);
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Slotted);
  put(altar, 2, ItemOf("item/key_bone"));
  itemIn(altar, 2).locked = true;
  gui->onSlottedActivated(2, 0, 1, true, false, false);
  EXPECT_TRUE(take().kinds.empty());

  itemIn(altar, 2).locked = false;
  gui->onSlottedActivated(2, 0, 1, true, true, false);
  const ClicksLog log = take();
  ASSERT_EQ(log.swaps.size(), 1u);
  EXPECT_EQ(log.swaps[0].fromEntity, altar);
  EXPECT_EQ(log.swaps[0].fromIndex, 2);
  ASSERT_EQ(log.pickups.size(), 1u);
  EXPECT_TRUE(gui->mPendingWholeStack);
}

}  // namespace
}  // namespace tq::test
