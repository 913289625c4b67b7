// The inventory panel: the amount each gesture reports, and the cells a
// refresh fills from an entity's slots (counts, bars, broken, locked and worn
// marks; the slots after the hotbar; entities it must leave alone).

#include "tq/gui/inventory.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "gui/support/gui_core.h"
#include "gui/support/panel_gestures.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/gui/guicolours.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using SlotActivation = std::tuple<int, int, int, bool, bool, bool>;  // column, row, count, primary, drag, move

TEST(InventoryPanelTest, EachGestureReportsTheAmountToActOn) {
  gui::Inventory panel(3, 2, "inventory");
  ShowStack(*panel.mGrid, 0, 1, 7);
  ShowStack(*panel.mGrid, 1, 1, 1);
  ShowStack(*panel.mGrid, 2, 0, 2);
  std::vector<SlotActivation> got;
  panel.onSlotActivated.connect([&](int i, int j, int count, bool primary, bool drag, bool move) {
    got.emplace_back(i, j, count, primary, drag, move);
  });

  struct Case {
    Gesture gesture;
    int i, j;
    SlotActivation expected;
  };
  const Case cases[] = {
      {Gesture::Click, 0, 1, {0, 1, 7, true, false, false}},
      {Gesture::Click, 1, 0, {1, 0, 0, true, false, false}},  // empty
      {Gesture::ShiftClick, 0, 1, {0, 1, 7, true, false, true}},
      {Gesture::ShiftClick, 1, 0, {1, 0, 0, true, false, false}},  // nothing to move
      {Gesture::Drag, 0, 1, {0, 1, 7, true, true, false}},
      {Gesture::Drag, 1, 0, {1, 0, 0, true, true, false}},
      {Gesture::RightClick, 0, 1, {0, 1, 3, false, false, false}},  // half, truncated
      {Gesture::RightClick, 2, 0, {2, 0, 1, false, false, false}},
      {Gesture::RightClick, 1, 1, {1, 1, 1, false, false, false}},  // a single item stays whole
      {Gesture::RightClick, 1, 0, {1, 0, 0, false, false, false}},
      {Gesture::RightDrag, 0, 1, {0, 1, 3, false, true, false}},
      {Gesture::RightDrag, 1, 1, {1, 1, 1, false, false, false}},  // the same as a right click
      {Gesture::RightDrag, 1, 0, {1, 0, 0, false, true, false}},
  };
  for (const Case& c : cases) {
    got.clear();
    Perform(*panel.mGrid, c.gesture, c.i, c.j);
    ASSERT_EQ(got.size(), 1u) << GestureName(c.gesture);
    EXPECT_EQ(got[0], c.expected) << GestureName(c.gesture) << " on (" << c.i << ", " << c.j << ")";
  }

  std::vector<std::pair<int, int>> hovers;
  std::vector<std::pair<int, int>> leaves;
  panel.onSlotHovered.connect([&](int i, int j) { hovers.emplace_back(i, j); });
  panel.onSlotUnhovered.connect([&](int i, int j) { leaves.emplace_back(i, j); });
  panel.mGrid->onCellHovered(2, 1);
  panel.mGrid->onCellUnhovered(2, 1);
  EXPECT_EQ(hovers, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(leaves, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST(InventoryPanelTest, SizeAndPositionCarryTheGrid) {
  gui::Inventory panel(5, 2, "chest");
  panel.setScale(3);
  EXPECT_EQ(panel.mName, "chest");
  const sf::IntRect grid = panel.mGrid->mBounds;
  panel.setPosition(sf::Vector2i(20, 10));
  EXPECT_EQ(panel.mGrid->mBounds, sf::IntRect(20, 10, grid.width, grid.height));
  EXPECT_EQ(panel.mBounds.left, 20);
  EXPECT_EQ(panel.mBounds.top, 10);
}

class InventoryRefreshTest : public GuiCoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    Entity& e = gCore->entitySystem->createEntity();
    tq::Inventory inventory(30, true);
    inventory.hotbarSize = 8;
    e.add(inventory);
    owner = e.id;
  }

  static Item Tool() {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID("item/pickaxe");
    item.count = 1;
    return item;
  }
  static Item Blocks(int count) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Block);
    item.blockType = 3;
    item.count = count;
    return item;
  }
  EntityID put(int slot, const Item& item) {
    Entity& e = gCore->entitySystem->createEntity();
    e.add(item);
    GetInventorySlot(owner, slot).item = e.id;
    return e.id;
  }
  const gui::ItemGrid::Cell& cell(const gui::Inventory& panel, int k) const {
    return panel.mGrid->mCells[static_cast<std::size_t>(k)];
  }

  EntityID owner;
};

TEST_F(InventoryRefreshTest, ShowsTheSlotsAfterTheHotbar) {
  gui::Inventory panel(5, 5, "inventory");
  panel.mEntityId = owner;
  put(7, Blocks(40));   // a hotbar slot: not shown
  put(8, Blocks(12));   // cell 0
  put(29, Blocks(5));   // the last slot: cell 21
  ShowStack(*panel.mGrid, 4, 4, 9);  // cell 24 lies beyond the inventory: left as it is
  panel.refresh();

  EXPECT_FALSE(cell(panel, 0).empty);
  EXPECT_EQ(cell(panel, 0).count, 12);
  EXPECT_FALSE(cell(panel, 21).empty);
  EXPECT_EQ(cell(panel, 21).count, 5);
  for (int k = 1; k < 21; ++k) EXPECT_TRUE(cell(panel, k).empty) << k;
  EXPECT_FALSE(cell(panel, 24).empty);
  EXPECT_EQ(cell(panel, 24).count, 9);
}

TEST_F(InventoryRefreshTest, MarksFollowTheItems) {
  struct Case {
    const char* what;
    Item item;
    bool bar;
    float barFraction;
    bool bar2;
    float bar2Fraction;
    bool broken;
    bool locked;
    bool worn;
  };
  const auto tool = [](auto change) {
    Item item = Tool();
    change(item);
    return item;
  };
  const Case cases[] = {
      {"durability 79 %", tool([](Item& i) { i.durability = 79, i.maxDurability = 100; }), true, 0.79f, false, 0, false,
       false, false},
      {"durability 80 %", tool([](Item& i) { i.durability = 80, i.maxDurability = 100; }), false, 1, false, 0, false,
       false, false},
      {"no durability", tool([](Item& i) { i.hasDurability = false, i.durability = 1, i.maxDurability = 100; }), false,
       1, false, 0, false, false, false},
      {"energised", tool([](Item& i) { i.energy = 10, i.maxEnergy = 10, i.aspects.push_back(ItemAspect::Energised); }),
       false, 1, true, 0.5f, false, false, false},
      {"charged", tool([](Item& i) { i.energy = 4, i.maxEnergy = 10; }), false, 1, true, 0.4f, false, false, false},
      {"broken", tool([](Item& i) { i.broken = true, i.durability = 0; }), true, 0, false, 0, true, false, false},
      {"locked", tool([](Item& i) { i.locked = true; }), false, 1, false, 0, false, true, false},
      {"cursed", tool([](Item& i) { i.cursed = true; }), false, 1, false, 0, false, true, false},
      {"worn", tool([](Item& i) { i.worn = true; }), false, 1, false, 0, false, false, true},
      // Blocks get no bars whatever their item record says.
      {"block", [] {
         Item item = Blocks(3);
         item.durability = 0.1, item.maxEnergy = 5, item.broken = true;
         return item;
       }(), false, 0, false, 0, false, false, false},
  };
  gui::Inventory panel(4, 3, "inventory");
  panel.mEntityId = owner;
  for (std::size_t k = 0; k < std::size(cases); ++k) put(8 + static_cast<int>(k), cases[k].item);
  panel.refresh();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const gui::ItemGrid::Cell& shown = cell(panel, static_cast<int>(k));
    EXPECT_FALSE(shown.empty) << c.what;
    EXPECT_EQ(shown.barShown, c.bar) << c.what;
    EXPECT_FLOAT_EQ(shown.barFraction, c.barFraction) << c.what;
    if (c.bar) {
      EXPECT_EQ(shown.barColour, gui::ColourBarGreen) << c.what;
    }
    EXPECT_EQ(shown.bar2Shown, c.bar2) << c.what;
    if (c.bar2) {
      EXPECT_FLOAT_EQ(shown.bar2Fraction, c.bar2Fraction) << c.what;
      EXPECT_EQ(shown.bar2Colour, gui::ColourBarBlue) << c.what;
    }
    EXPECT_EQ(shown.broken, c.broken) << c.what;
    EXPECT_EQ(shown.locked, c.locked) << c.what;
    EXPECT_EQ(shown.backgroundColour, c.worn ? sf::Color::Black : sf::Color::Transparent) << c.what;
  }

  // Taken off and moved on: the next refresh clears the marks and the background.
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) ClearInventorySlot(owner, 8 + k);
  put(8 + 8, Tool());
  panel.refresh();
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
    EXPECT_EQ(cell(panel, k).empty, k != 8) << cases[k].what;
    EXPECT_EQ(cell(panel, k).backgroundColour, sf::Color::Transparent) << cases[k].what;
    EXPECT_FALSE(cell(panel, k).locked) << cases[k].what;
    EXPECT_FALSE(cell(panel, k).barShown) << cases[k].what;
  }
}

TEST_F(InventoryRefreshTest, EntitiesWithoutAShownInventoryAreLeftAlone) {
  gui::Inventory panel(2, 1, "inventory");
  ShowStack(*panel.mGrid, 0, 0, 4);
  const EntityID rock = gCore->entitySystem->createEntity().id;
  const EntityID gone = gCore->entitySystem->createEntity().id;
  gCore->entitySystem->removeEntity(gone, 3);
  for (const EntityID who : {InvalidID, EntityID(777), rock, gone}) {
    panel.mEntityId = who;
    panel.refresh();
    EXPECT_FALSE(panel.mGrid->mCells[0].empty) << who;
    EXPECT_EQ(panel.mGrid->mCells[0].count, 4) << who;
  }

  // An item entity that went away empties its cell (the slot is tidied first).
  put(8, Blocks(2));
  panel.mEntityId = owner;
  panel.refresh();
  EXPECT_EQ(panel.mGrid->mCells[0].count, 2);
  gCore->entitySystem->removeEntity(GetInventorySlot(owner, 8).item, 3);
  panel.refresh();
  EXPECT_TRUE(panel.mGrid->mCells[0].empty);
  EXPECT_EQ(GetInventorySlot(owner, 8).item, InvalidID);
}

}  // namespace
}  // namespace tq::test
