// The slotted panel: key silhouettes under the items, no bars, the key for a
// slot, and the checks on the entity it shows.

#include "tq/gui/inventoryslotted.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "gui/support/gui_core.h"
#include "gui/support/panel_gestures.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

class SlottedPanelTest : public GuiCoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    keys = {GetResourceID("item/key_a"), GetResourceID("item/key_b"), GetResourceID("item/key_c")};
    Entity& e = gCore->entitySystem->createEntity();
    e.add(tq::Inventory(3, false));
    Interactive interactive;
    for (const ResourceID key : keys) interactive.keys.push_back(key);
    e.add(interactive);
    machine = e.id;
  }

  EntityID put(int slot, ResourceID type) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = type;
    item.count = 1;
    // Worn out and charged: the slotted panel still shows no bars.
    item.durability = 0.1;
    item.maxEnergy = 10;
    item.broken = true;
    item.locked = true;
    Entity& e = gCore->entitySystem->createEntity();
    e.add(item);
    GetInventorySlot(machine, slot).item = e.id;
    return e.id;
  }

  std::vector<ResourceID> keys;
  EntityID machine;
};

TEST_F(SlottedPanelTest, KeysShowAsSilhouettesUnderTheItems) {
  gui::InventorySlotted panel(3, 1);
  panel.mEntityId = machine;
  put(1, keys[1]);
  panel.refresh();

  EXPECT_EQ(panel.mKeySlots, keys);
  for (int k = 0; k < 3; ++k) {
    const gui::ItemGrid::Cell& key = panel.mKeyGrid->mCells[static_cast<std::size_t>(k)];
    EXPECT_FALSE(key.empty) << k;
    EXPECT_TRUE(key.silhouette) << k;
    EXPECT_EQ(panel.mGrid->mCells[static_cast<std::size_t>(k)].empty, k != 1) << k;
  }
  const gui::ItemGrid::Cell& held = panel.mGrid->mCells[1];
  EXPECT_FALSE(held.silhouette);
  EXPECT_TRUE(held.locked);  // marks other than bars still show
  EXPECT_FALSE(held.barShown);
  EXPECT_FALSE(held.bar2Shown);
  EXPECT_FALSE(held.broken);

  EXPECT_EQ(panel.getKeySlot(1), keys[1]);
  EXPECT_EQ(panel.getKeySlot(3), ResourceID());
  EXPECT_EQ(panel.numItemsHigh(), 1);
}

TEST_F(SlottedPanelTest, OnlyTheItemGridReportsSlots) {
  gui::InventorySlotted panel(3, 1);
  panel.mEntityId = machine;
  put(2, keys[2]);
  panel.refresh();
  std::vector<std::tuple<int, int, int, bool, bool, bool>> got;
  int hovers = 0;
  panel.onSlotActivated.connect(
      [&](int i, int j, int n, bool primary, bool drag, bool move) { got.emplace_back(i, j, n, primary, drag, move); });
  panel.onSlotHovered.connect([&](int, int) { ++hovers; });

  for (const Gesture g : {Gesture::Click, Gesture::RightDrag}) Perform(*panel.mKeyGrid, g, 0, 0);
  panel.mKeyGrid->onCellHovered(0, 0);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(hovers, 0);

  Perform(*panel.mGrid, Gesture::RightDrag, 2, 0);  // a single item: a right click
  Perform(*panel.mGrid, Gesture::ShiftClick, 0, 0);
  panel.mGrid->onCellHovered(2, 0);
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int, bool, bool, bool>>{{2, 0, 1, false, false, false},
                                                                          {0, 0, 0, true, false, false}}));
  EXPECT_EQ(hovers, 1);
}

TEST_F(SlottedPanelTest, PositionMovesBothGrids) {
  gui::InventorySlotted panel(2, 1);
  const sf::IntRect grid = panel.mGrid->mBounds;
  panel.setPosition(sf::Vector2i(30, 40));
  EXPECT_EQ(panel.mGrid->mBounds, sf::IntRect(30, 40, grid.width, grid.height));
  EXPECT_EQ(panel.mKeyGrid->mBounds, sf::IntRect(30, 40, grid.width, grid.height));
  EXPECT_EQ(panel.mBounds.left, 30);
}

TEST_F(SlottedPanelTest, EntitiesItCannotShow) {
  gui::InventorySlotted panel(3, 1);
  // Gone or removed: nothing happens.
  const EntityID gone = gCore->entitySystem->createEntity().id;
  gCore->entitySystem->removeEntity(gone, 3);
  for (const EntityID who : {InvalidID, gone}) {
    panel.mEntityId = who;
    EXPECT_NO_THROW(panel.refresh()) << who;
    EXPECT_TRUE(panel.mKeySlots.empty());
  }

  struct Case {
    bool inventory;
    bool interactive;
    const char* message;
  };
  const Case cases[] = {
      {false, true, "Check failed: (e.has<Inventory>()): Entity "},
      {true, false, "Check failed: (e.has<Interactive>()): Entity "},
  };
  for (const Case& c : cases) {
    Entity& e = gCore->entitySystem->createEntity();
    if (c.inventory) e.add(tq::Inventory(3, false));
    if (c.interactive) e.add(Interactive());
    panel.mEntityId = e.id;
    LogCapture log;
    EXPECT_THROW(panel.refresh(), GameError) << c.message;
    EXPECT_TRUE(log.contains(c.message)) << c.message;
    EXPECT_TRUE(log.contains(c.inventory ? " should be interactive!" : " should have an inventory!"));
  }

  // Two keys for three slots: a fatal check (the process's flag is reset so
  // that later checks throw again).
  gCore->entitySystem->getEntity(machine).get<Interactive>().keys.pop_back();
  panel.mEntityId = machine;
  LogCapture log;
  EXPECT_THROW(panel.refresh(), FatalError);
  gFatalRaised = false;
  EXPECT_TRUE(log.contains("Check failed: (mKeySlots.size() == invSize): "));
}

}  // namespace
}  // namespace tq::test
