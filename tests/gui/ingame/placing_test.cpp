// Putting the held stack down: the placement rules by target, the return of
// an unplaced stack and the hit test that names the target under a point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ingame/moves_fixture.h"
#include "tq/component/humanoid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using gui::ItemTarget;

struct PlacingCase {
  const char* name;
  Item heldItem;
  bool single;
  bool wholeDrag;
  ItemTarget target;
  int column;
  int row;
  int slot;     // the player's slot that the case fills first
  Item inSlot;  // count 0: left empty
  std::vector<std::string> events;
  int sound;  // SFX_NONE: none
};

class PlacingTest : public MovesTest {};

TEST_F(PlacingTest, PlacementRulesByTarget) {
  const Item none = ItemOf("item/bone", 0);
  const std::vector<PlacingCase> cases = {
      {"right click puts one on an empty cell", ItemOf("item/pebbles", 5), true, false, ItemTarget::Inventory, 0, 0,
       8, none, {"Swap P>P -1>8 x1"}, SFX_INV_PICKUP_ITEM},
      {"a dragged stack moves whole even with single", ItemOf("item/pebbles", 5), true, true, ItemTarget::Inventory,
       0, 0, 8, none, {"Swap P>P -1>8 x5"}, SFX_INV_PICKUP_ITEM},
      {"cell index after the hotbar", ItemOf("item/pebbles", 5), false, false, ItemTarget::Inventory, 2, 1, 15, none,
       {"Swap P>P -1>15 x5"}, SFX_INV_PICKUP_ITEM},
      {"hotbar cell is its slot", ItemOf("item/pebbles", 5), false, false, ItemTarget::Hotbar, 3, 0, 3, none,
       {"Swap P>P -1>3 x5"}, SFX_INV_PICKUP_ITEM},
      {"one item is no swap with another kind", ItemOf("item/pebbles", 5), true, false, ItemTarget::Inventory, 0, 0,
       8, ItemOf("item/bone", 3), {}, SFX_NONE},
      {"the whole stack swaps with another kind", ItemOf("item/pebbles", 5), false, false, ItemTarget::Inventory, 0,
       0, 8, ItemOf("item/bone", 3), {"Swap P>P -1>8 x5"}, SFX_INV_PICKUP_ITEM},
      {"a merge stops at 999", ItemOf("item/pebbles", 600), false, false, ItemTarget::Inventory, 1, 0, 9,
       ItemOf("item/pebbles", 500), {"Merge P>P -1>9 x499"}, SFX_INV_PICKUP_ITEM},
      {"a full stack takes a merge of 0", ItemOf("item/pebbles", 600), false, false, ItemTarget::Inventory, 1, 0, 9,
       ItemOf("item/pebbles", 999), {"Merge P>P -1>9 x0"}, SFX_INV_PICKUP_ITEM},
      {"block items of one type merge", Blocks(3, 20), true, false, ItemTarget::Hotbar, 1, 0, 1, Blocks(3, 10),
       {"Merge P>P -1>1 x1"}, SFX_INV_PICKUP_ITEM},
      {"walls are another kind", Blocks(3, 20), true, false, ItemTarget::Hotbar, 1, 0, 1, Blocks(3, 10, true), {},
       SFX_NONE},
      {"a helmet is worn one at a time", ItemOf("item/baggy_cap", 3), false, false, ItemTarget::Equipment, 0, 0, 0,
       none, {"Swap P>P -1>33 x1", "Wear P H 0"}, SFX_WEAR_GENERIC},
      {"a helmet is no armour", ItemOf("item/baggy_cap"), false, false, ItemTarget::Equipment, 1, 0, 0, none, {},
       SFX_NONE},
      {"an empty quick slot takes a whole usable stack", ItemOf("item/crystal", 3), false, false,
       ItemTarget::QuickSlot, 0, 0, 0, none, {"Swap P>P -1>37 x3"}, SFX_INV_PICKUP_ITEM},
      {"but not part of it", ItemOf("item/crystal", 3), true, false, ItemTarget::QuickSlot, 0, 0, 0, none, {},
       SFX_NONE},
      {"the quick slot refuses what is not usable", ItemOf("item/pebbles", 3), false, false, ItemTarget::QuickSlot,
       0, 0, 0, none, {}, SFX_NONE},
      {"the quick slot stack fills to 999", ItemOf("item/crystal", 3), false, false, ItemTarget::QuickSlot, 0, 0, 37,
       ItemOf("item/crystal", 998), {"Merge P>P -1>37 x1"}, SFX_INV_PICKUP_ITEM},
      {"a full quick slot refuses", ItemOf("item/crystal", 3), false, false, ItemTarget::QuickSlot, 0, 0, 37,
       ItemOf("item/crystal", 999), {}, SFX_NONE},
      {"the drop slot destroys", ItemOf("item/pebbles", 5), true, false, ItemTarget::DropSlot, 0, 0, 0, none,
       {"Drop P -1 x1 o0 destroy"}, SFX_GENERIC_ITEM_BREAK},
      {"but never a special item", ItemOf("item/key_bone"), false, false, ItemTarget::DropSlot, 0, 0, 0, none, {},
       SFX_NONE},
      {"the bag button stores after the hotbar", ItemOf("item/pebbles", 5), true, true, ItemTarget::InventoryButton,
       0, 0, 2, ItemOf("item/pebbles", 10), {"Swap P>P -1>8 x5"}, SFX_INV_PICKUP_ITEM},
      {"nothing for the crafting grid", ItemOf("item/pebbles", 5), false, false, ItemTarget::CraftGrid, 0, 0, 0, none,
       {}, SFX_NONE},
      {"nothing for no target", ItemOf("item/pebbles", 5), false, false, ItemTarget::None, 0, 0, 0, none, {},
       SFX_NONE},
  };
  for (const PlacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshPlayer();
    if (c.inSlot.count > 0) place(player, c.slot, c.inSlot);
    hold(c.heldItem);
    watchSounds();
    gui->mDragWholeStack = c.wholeDrag;
    gui->mPendingWholeStack = true;
    const bool placed = gui->placeHeldItem(c.single, c.target, c.column, c.row, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(placed, !c.events.empty());
    EXPECT_EQ(sounds, c.sound == SFX_NONE ? std::vector<int>{} : std::vector<int>{c.sound});
    EXPECT_FALSE(gui->mDragWholeStack);
    EXPECT_FALSE(gui->mPendingWholeStack);
  }
}

TEST_F(PlacingTest, WornSlotRules) {
  // Something else worn there: swapped off only when it may be taken.
  place(player, 33, ItemOf("item/big_stetson"));
  GetEntity(player).get<Humanoid>().wornSlot[0] = 33;
  hold(ItemOf("item/baggy_cap"));
  EXPECT_TRUE(gui->placeHeldItem(true, ItemTarget::Equipment, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(events(), (std::vector<std::string>{"Swap P>P -1>33 x1", "Wear P H 0"}));

  // The held item is the worn one: refused.
  GetEntity(player).get<Humanoid>().wornSlot[0] = -1;
  EXPECT_FALSE(gui->placeHeldItem(true, ItemTarget::Equipment, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(events().empty());
}

TEST_F(PlacingTest, BagButtonStoresMainFirstThenHotbarNeverQuickOrWorn) {
  fill(player, 8, 33, ItemOf("item/bone"));
  place(player, 0, ItemOf("item/pickaxe"));
  place(player, 1, ItemOf("item/pebbles", 995));
  place(player, 2, ItemOf("item/pebbles", 10));
  hold(ItemOf("item/pebbles", 5));
  EXPECT_TRUE(gui->placeHeldItem(false, ItemTarget::InventoryButton, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(events(), std::vector<std::string>{"Merge P>P -1>2 x5"});

  // The hotbar full too: the empty quick and worn slots stay untouched.
  fill(player, 3, 8, ItemOf("item/bone"));
  itemIn(player, 2).count = 999;
  watchSounds();
  EXPECT_FALSE(gui->placeHeldItem(false, ItemTarget::InventoryButton, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(PlacingTest, ContainerAndSlottedOwners) {
  container = makeContainer("chest", 16);
  gui->mContainerEntityId = container;
  gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
  hold(ItemOf("item/pebbles", 5));
  EXPECT_TRUE(gui->placeHeldItem(false, ItemTarget::Container, 1, 2, 0, 0, 0, 0));
  EXPECT_EQ(events(), std::vector<std::string>{"Swap P>C -1>9 x5"});

  // A slotted object takes only the key its cell expects, and says so.
  container = makeContainer("altar", 2);
  gui->mSlottedEntityId = container;
  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(2, 1);
  gui->mSlottedInventory->mKeySlots = {GetResourceID("item/key_bone"), GetResourceID("item/key_eye")};
  hold(ItemOf("item/key_eye"));
  watchSounds();
  EXPECT_FALSE(gui->placeHeldItem(false, ItemTarget::Slotted, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(sounds.empty());
  const auto notes = gCore->getNotifications();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().text, "Item doesn't fit here!");
  EXPECT_TRUE(gui->placeHeldItem(false, ItemTarget::Slotted, 1, 0, 0, 0, 0, 0));
  EXPECT_EQ(events(), std::vector<std::string>{"Swap P>C -1>1 x1"});
}

TEST_F(PlacingTest, WorldDropsCountLeftAndRight) {
  GetEntity(player).position = {10.0, 20.0};
  hold(ItemOf("item/pebbles", 5));
  EXPECT_TRUE(gui->placeHeldItem(false, ItemTarget::World, 0, 0, 12.0, 21.0, 1.5, 2.0));
  EXPECT_TRUE(gui->placeHeldItem(true, ItemTarget::World, 0, 0, 12.0, 21.0, 1.5, 2.0));
  EXPECT_TRUE(gui->placeHeldItem(true, ItemTarget::World, 0, 0, 8.0, 21.0, -1.5, 2.0));
  const auto drops = posted<EvDropItems>();
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops[0].count, 5u);
  EXPECT_EQ(drops[0].order, 1);
  EXPECT_EQ(drops[1].order, 2);
  EXPECT_EQ(drops[2].order, 1);  // the left counter
  EXPECT_EQ(drops[0].x, 12.0);
  EXPECT_EQ(drops[0].y, 21.0);
  EXPECT_EQ(drops[2].vx, -1.5f);
  EXPECT_EQ(drops[0].vy, 2.0f);
  EXPECT_FALSE(drops[0].destroy);
  EXPECT_EQ(sounds, (std::vector<int>{SFX_DROP_ITEM, SFX_DROP_ITEM, SFX_DROP_ITEM}));
}

// ---- returning the held stack ----

TEST_F(PlacingTest, ReturnScansFromTheOriginCell) {
  struct Case {
    int column;
    int row;
    int slot;
  };
  // (-1 mod 5, -1 div 5) is the origin of the held slot itself: the scan
  // still stays inside the grid.
  for (const Case c : {Case{-1, 0, 4}, Case{0, -1, 20}, Case{3, 2, 10}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.slot);
    freshPlayer();
    place(player, 13, ItemOf("item/bone"));
    place(player, 14, ItemOf("item/bone"));
    hold(ItemOf("item/pebbles", 5));
    gui->mDragCell[0] = c.column;
    gui->mDragCell[1] = c.row;
    watchSounds();
    gui->returnHeldItem();
    EXPECT_EQ(events(), std::vector<std::string>{"Swap P>P -1>" + std::to_string(c.slot) + " x5"});
    EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});
  }
}

TEST_F(PlacingTest, ReturnMergesOnlyWhenAllFit) {
  place(player, 0, ItemOf("item/pebbles", 990));
  hold(ItemOf("item/pebbles", 9));
  gui->returnHeldItem();
  EXPECT_EQ(events(), std::vector<std::string>{"Merge P>P -1>0 x9"});
  hold(ItemOf("item/pebbles", 10));
  gui->returnHeldItem();
  EXPECT_EQ(events(), std::vector<std::string>{"Swap P>P -1>1 x10"});
}

TEST_F(PlacingTest, ReturnWithNoRoomThrowsFromTheFeet) {
  GetEntity(player).position = {30.0, 40.0};
  fill(player, 0, 25, ItemOf("item/bone"));
  hold(ItemOf("item/pebbles", 5));
  for (int i = 0; i < 20; ++i) gui->returnHeldItem();
  const auto drops = posted<EvDropItems>();
  ASSERT_EQ(drops.size(), 20u);
  for (const EvDropItems& d : drops) {
    EXPECT_EQ(d.index, -1);
    EXPECT_EQ(d.count, 5u);
    EXPECT_EQ(d.x, 30.0);
    EXPECT_EQ(d.y, 40.5);
    EXPECT_GE(d.vy, 4.0f);
    EXPECT_LE(d.vy, 8.0f);
    EXPECT_GE(d.vx, -1.0f);
    EXPECT_LE(d.vx, 1.0f);
    EXPECT_FALSE(d.destroy);
  }
  // Each throw advances the counter of its side.
  EXPECT_EQ(gui->mDropOrderLeft + gui->mDropOrderRight, 20);
}

TEST_F(PlacingTest, ReturnNeedsAHeldItem) {
  place(player, -1, ItemOf("item/pebbles", 5));
  gui->mDragSlot = GetInventorySlot(player, -1);
  gui->mDragging = false;
  gui->returnHeldItem();
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(sounds.empty());
}

// ---- what lies under a point ----

class PlacingTargetTest : public MovesTest {
 protected:
  void SetUp() override {
    MovesTest::SetUp();
    gui->mScale = 1.0f;
    // Park every grid, frame and title far away; each test brings back
    // the ones it needs.
    const sf::Vector2i away{-5000, -5000};
    for (gui::Widget* w : std::initializer_list<gui::Widget*>{gui->mEquipmentGrid.get(), gui->mQuickSlot.get(),
                                                              gui->mHotbar.get(), gui->mToolkitGrid.get(),
                                                              gui->mInventory.get(), gui->mDropSlot.get(),
                                                              gui->mInventoryButton.get()})
      w->setPosition(away);
    for (sf::Sprite* s : {&gui->mInventoryFrameSprite, &gui->mToolkitFrameSprite, &gui->mDropSlotFrameSprite,
                          &gui->mHotbarFrameSprite, &gui->mCrafterFrameSprite, &gui->mCrafterLargeFrameSprite,
                          &gui->mContainerFrameSprite, &gui->mFreeplayFrameSprite, &gui->mSlottedFrameSprites[0],
                          &gui->mSlottedFrameSprites[1], &gui->mSlottedFrameSprites[2]})
      s->setPosition(-5000.0f, -5000.0f);
    for (gui::RichLabel* l : {&gui->mInventoryTitle, &gui->mToolkitTitle, &gui->mCrafterTitle, &gui->mContainerTitle,
                              &gui->mSlottedTitle})
      l->mDrawnBounds = {-5000, -5000, 0, 0};
  }
  static void frame(sf::Sprite& sprite, int x, int y, int width, int height) {
    sprite.setTextureRect({0, 0, width, height});
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
  }
  gui::ItemTargetHit at(int x, int y) {
    gui::ItemTargetHit hit;
    hit.target = ItemTarget::DropSlot;  // overwritten by every call
    gui->findItemTarget(hit, {x, y});
    return hit;
  }
  static sf::Vector2i centre(const gui::ItemGrid& grid, int i, int j) {
    const sf::Vector2f c = grid.getCellCentre(i, j);
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
  }
};

TEST_F(PlacingTargetTest, CellsNameTheirTargetFirstMatchWins) {
  gui->mInventory->setPosition(400, 300);
  const sf::Vector2i p = centre(*gui->mInventory->mGrid, 2, 1);
  gui::ItemTargetHit hit = at(p.x, p.y);
  EXPECT_EQ(hit.target, ItemTarget::Inventory);
  EXPECT_EQ(hit.column, 2);
  EXPECT_EQ(hit.row, 1);
  EXPECT_EQ(hit.grid, gui->mInventory->mGrid.get());

  // The equipment cells lie over it: they are asked first.
  gui->mEquipmentGrid->setPosition(p.x - 2, p.y - 2);
  hit = at(p.x, p.y);
  EXPECT_EQ(hit.target, ItemTarget::Equipment);
  EXPECT_EQ(hit.column, 0);
  EXPECT_EQ(hit.grid, gui->mEquipmentGrid.get());

  gui->mHotbar->setPosition(100, 900);
  const sf::Vector2i h = centre(*gui->mHotbar->mGrid, 5, 0);
  hit = at(h.x, h.y);
  EXPECT_EQ(hit.target, ItemTarget::Hotbar);
  EXPECT_EQ(hit.column, 5);
  EXPECT_EQ(hit.grid, gui->mHotbar->mGrid.get());

  gui->mDropSlot->setPosition(1500, 100);
  const sf::Vector2i d = centre(*gui->mDropSlot, 0, 0);
  EXPECT_EQ(at(d.x, d.y).target, ItemTarget::DropSlot);
}

TEST_F(PlacingTargetTest, ExternalCellsOnlyInTheirMode) {
  gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
  gui->mExternalInventory->setPosition(800, 300);
  const sf::Vector2i p = centre(*gui->mExternalInventory->mGrid, 3, 2);
  EXPECT_EQ(at(p.x, p.y).target, ItemTarget::World);
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Container);
  const gui::ItemTargetHit hit = at(p.x, p.y);
  EXPECT_EQ(hit.target, ItemTarget::Container);
  EXPECT_EQ(hit.column, 3);
  EXPECT_EQ(hit.row, 2);
  EXPECT_EQ(hit.grid, gui->mExternalInventory->mGrid.get());
}

TEST_F(PlacingTargetTest, PanelsCatchMissesWithGrowingMargins) {
  frame(gui->mInventoryFrameSprite, 400, 300, 70, 70);
  frame(gui->mHotbarFrameSprite, 400, 800, 177, 35);
  gui->mInventoryTitle.mDrawnBounds = {400, 250, 60, 10};
  struct Case {
    int x;
    int y;
    gui::ItemGrid* grid;  // null: the ground
  };
  gui::ItemGrid* inventory = gui->mInventory->mGrid.get();
  gui::ItemGrid* hotbar = gui->mHotbar->mGrid.get();
  for (const Case c : {Case{430, 330, inventory},  // on the background
                       Case{398, 330, inventory},  // pass 1
                       Case{385, 330, inventory},  // pass 2
                       Case{383, 330, nullptr},    // beyond 16
                       Case{430, 259, inventory},  // the title, pass 1
                       Case{430, 246, nullptr},    // titles only count in pass 1
                       Case{369, 810, hotbar},     // pass 3: the hotbar alone
                       Case{367, 810, nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const gui::ItemTargetHit hit = at(c.x, c.y);
    EXPECT_EQ(hit.grid, c.grid);
    EXPECT_EQ(hit.target, c.grid == nullptr ? ItemTarget::World : ItemTarget::None);
  }
  // At a larger scale the margins grow with it.
  gui->mScale = 2.0f;
  EXPECT_EQ(at(369, 330).grid, inventory);
}

TEST_F(PlacingTargetTest, SlottedBackgroundFollowsItsColumns) {
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Slotted);
  for (const auto& [columns, element] : {std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 0}}) {
    SCOPED_TRACE(columns);
    gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(columns, 1);
    gui->mSlottedInventory->setPosition(-5000, -5000);
    for (sf::Sprite& s : gui->mSlottedFrameSprites) s.setPosition(-5000.0f, -5000.0f);
    frame(gui->mSlottedFrameSprites[element], 700, 300, 57, 57);
    const gui::ItemTargetHit hit = at(720, 320);
    EXPECT_EQ(hit.grid, gui->mSlottedInventory->mGrid.get());
    EXPECT_EQ(hit.target, ItemTarget::None);
  }
}

TEST(PlacingHitTest, PointOverSpriteAndLabel) {
  sf::Sprite sprite;
  sprite.setTextureRect({0, 0, 5, 4});
  sprite.setPosition(10.0f, 20.0f);
  gui::RichLabel label;
  label.mDrawnBounds = {10, 20, 5, 4};
  struct Case {
    int x;
    int y;
    int margin;
    bool over;
  };
  for (const Case c : {Case{10, 20, 0, true}, Case{14, 23, 0, true}, Case{15, 20, 0, false}, Case{10, 24, 0, false},
                       Case{9, 20, 0, false}, Case{8, 18, 2, true}, Case{16, 25, 2, true}, Case{17, 20, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " m " << c.margin);
    EXPECT_EQ(gui::IsPointOverSprite({c.x, c.y}, sprite, c.margin), c.over);
    EXPECT_EQ(gui::IsPointOverLabel({c.x, c.y}, label, c.margin), c.over);
  }
  // A box of no size still covers its own corner pixel.
  label.mDrawnBounds = {10, 20, 0, 0};
  EXPECT_TRUE(gui::IsPointOverLabel({10, 20}, label, 0));
  EXPECT_FALSE(gui::IsPointOverLabel({11, 20}, label, 0));
}

}  // namespace
}  // namespace tq::test
