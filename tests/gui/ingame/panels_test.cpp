// The in-game GUI's item panels in step with the game: external panels and
// when they go, the refresh of the HUD cells (key labels, equipment, dim
// modes, item bars), the held item and the flashes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SFML/Window/Keyboard.hpp>

#include "gui/support/ingamegui_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"
#include "tq/common/gametypes.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

using gui::ItemGrid;
using gui::PanelMode;

const ItemGrid::Cell& PanelsCell(const ItemGrid& grid, int i, int j = 0) {
  return grid.mCells[static_cast<std::size_t>(i + j * grid.mColumns)];
}

std::string PanelsKeyCap(const std::string& text) {
  gui::RichString key;
  key.appendKey(text);
  return key.toMarkup();
}

std::string PanelsImage(const char* path) {
  gui::RichString image;
  image.appendImage(path);
  return image.toMarkup();
}

class PanelsTest : public InGameGuiTest {
 protected:
  void TearDown() override {
    gCore->controllerMode = false;
    InGameGuiTest::TearDown();
  }

  ItemGrid& hotbar() { return *gui->mHotbar->mGrid; }
  ItemGrid& quick() { return *gui->mQuickSlot->mGrid; }
  ItemGrid& worn() { return *gui->mEquipmentGrid; }

  static int recipesOf(int list) {
    int n = 0;
    for (const Recipe& r : gCore->itemManager->recipes()) n += static_cast<int>(r.recipeList) == list ? 1 : 0;
    return n;
  }
  // Tops the loom's list up to n recipes.
  static void loomRecipes(int n) {
    const int have = recipesOf(RL_LOOM);
    ASSERT_LE(have, n);
    for (int k = have; k < n; ++k) {
      Dictionary d;
      ASSERT_TRUE(JsonTools::LoadString(
          &d, R"({"crafter": "RL_LOOM", "target_item": "item/pickaxe", "cost_1": {"item": "item/plank", "count": 1}})"));
      gCore->itemManager->addRecipe(d, ResourceID());
    }
    ASSERT_EQ(recipesOf(RL_LOOM), n);
  }
  EntityID makeMerchant() {
    const EntityID id = makeContainer("travelling merchant");
    GetEntity(id).add(Mob());
    return id;
  }
  EntityID makeSlotted(int keys) {
    Entity& e = gCore->entitySystem->createEntity();
    e.name = "altar of keys";
    e.add(Inventory(keys, false));
    Interactive interactive;
    for (int k = 0; k < keys; ++k) interactive.keys.push_back(GetResourceID("item/pickaxe"));
    e.add(interactive);
    return e.id;
  }
  void kill(EntityID e) {
    EvKillEntity ev{};
    ev.entity = e;
    gui->onEvent(EV_KILL_ENTITY, &ev);
  }
  void changed(EntityID e) {
    EvInventoryChanged ev{};
    ev.entity = e;
    gui->onEvent(EV_INVENTORY_CHANGED, &ev);
  }
};

// ---- external panels ----

TEST_F(PanelsTest, ACrafterOfMoreThan32RecipesGetsTheTallGrid) {
  const float s = gui->mScale;
  struct Case {
    int recipes;
    bool large;
    int rows;
    int stripY;
  };
  for (const Case c : {Case{32, false, 4, static_cast<int>(s * 54.0f)}, Case{33, true, 8, static_cast<int>(s * 106.0f)}}) {
    loomRecipes(c.recipes);
    gui->openCrafter(makeContainer("loom"), RL_LOOM);
    EXPECT_EQ(gui->mCrafterLarge, c.large) << c.recipes;
    ASSERT_TRUE(gui->mCraftGrid);
    EXPECT_EQ(gui->mCraftGrid->mColumns, 4);
    EXPECT_EQ(gui->mCraftGrid->mRows, c.rows) << c.recipes;
    EXPECT_EQ(gui->mCraftGrid->mStripOffset, sf::Vector2i(0, c.stripY)) << c.recipes;
    EXPECT_EQ(gui->mCraftGrid->mRecipeList, RL_LOOM);
    EXPECT_EQ(gui->mCrafterRecipeList, RL_LOOM);
  }
}

TEST_F(PanelsTest, OpeningACrafterShowsItsNameAndPaysWithThePlayersItems) {
  gui->mInventoryOpenTime = 4.0;
  const EntityID loom = makeContainer("old loom");
  gui->openCrafter(loom, RL_LOOM);
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::Crafter));
  EXPECT_EQ(gui->mCrafterEntityId, loom);
  EXPECT_EQ(gui->mCrafterTitle.mMarkup, "Old Loom");
  EXPECT_EQ(gui->mCraftGrid->mEntityId, player);
  EXPECT_EQ(gui->mInventoryOpenTime, 0.0);
  EXPECT_TRUE(gui->mInventoryOpen);
  EXPECT_THROW(gui->openCrafter(InvalidID, RL_LOOM), GameError);
}

TEST_F(PanelsTest, OnlyAMerchantMobHagglesAndOnlyWithAHagglingPlayer) {
  struct Case {
    bool mob;
    bool haggling;
    bool haggle;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    GetEntity(player).get<Effectable>().haggling = c.haggling;
    gui->openCrafter(c.mob ? makeMerchant() : makeContainer("anvil"), RL_TOOL_MERCHANT);
    EXPECT_EQ(gui->mCrafterHaggle, c.haggle) << c.mob << c.haggling;
    EXPECT_EQ(gui->mCraftGrid->mHaggle, c.haggle) << c.mob << c.haggling;
  }
}

TEST_F(PanelsTest, OpeningAContainerOpensTheScreenOrOnlySwapsThePanel) {
  const EntityID chest = makeContainer("wooden chest");
  put(chest, 5, ItemOf("item/pickaxe"));
  gui->openContainer(chest);
  EXPECT_TRUE(gui->mInventoryOpen);
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::Container));
  EXPECT_EQ(gui->mContainerTitle.mMarkup, "Wooden Chest");
  ASSERT_TRUE(gui->mExternalInventory);
  EXPECT_EQ(gui->mExternalInventory->mColumns, 4);
  EXPECT_EQ(gui->mExternalInventory->mRows, 4);
  EXPECT_EQ(gui->mExternalInventory->mEntityId, chest);
  EXPECT_FALSE(PanelsCell(*gui->mExternalInventory->mGrid, 1, 1).empty);  // slot 5 refreshed

  // While open: the panel changes and the open time restarts; the crafter
  // panel still allocated stays so, hidden.
  gui->openCrafter(makeContainer("loom"), RL_LOOM);
  gui->mInventoryOpenTime = 3.0;
  const EntityID other = makeContainer("barrel");
  gui->openContainer(other);
  EXPECT_TRUE(gui->mInventoryOpen);
  EXPECT_EQ(gui->mInventoryOpenTime, 0.0);
  EXPECT_EQ(gui->mContainerEntityId, other);
  EXPECT_TRUE(gui->mCraftGrid);
  EXPECT_THROW(gui->openContainer(InvalidID), GameError);
}

TEST_F(PanelsTest, ASlottedPanelHasOneColumnPerKeyFromOneToThree) {
  for (int keys = 1; keys <= 3; ++keys) {
    gui->openSlotted(makeSlotted(keys));
    ASSERT_TRUE(gui->mSlottedInventory);
    EXPECT_EQ(gui->mSlottedInventory->mColumns, keys);
    EXPECT_EQ(gui->mSlottedInventory->mRows, 1);
    EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::Slotted));
  }
  EXPECT_EQ(gui->mSlottedTitle.mMarkup, "Altar Of Keys");
  EXPECT_THROW(gui->openSlotted(makeSlotted(4)), GameError);
  EXPECT_THROW(gui->openSlotted(makeContainer("plain chest")), GameError);  // not interactive
  EXPECT_THROW(gui->openSlotted(InvalidID), GameError);
}

TEST_F(PanelsTest, AKilledPanelEntityDropsItsPanelOnlyWhileTheScreenIsOpen) {
  const EntityID chest = makeContainer("chest");
  gui->openContainer(chest);
  ASSERT_TRUE(gui->mInventoryOpen);

  kill(makeContainer("bystander"));
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::Container));
  EXPECT_TRUE(gui->mExternalInventory);

  gui->mInventoryOpen = false;  // the closing animation runs
  kill(chest);
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::Container));
  EXPECT_TRUE(gui->mExternalInventory);

  gui->mInventoryOpen = true;
  kill(chest);
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::None));
  EXPECT_FALSE(gui->mExternalInventory);
  EXPECT_TRUE(gui->mInventoryOpen);

  const EntityID loom = makeContainer("loom");
  gui->openCrafter(loom, RL_LOOM);
  kill(loom);
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::None));
  EXPECT_FALSE(gui->mCraftGrid);

  const EntityID altar = makeSlotted(2);
  gui->openSlotted(altar);
  kill(altar);
  EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::None));
  EXPECT_FALSE(gui->mSlottedInventory);
}

TEST_F(PanelsTest, InventoryChangesRefreshForThePlayerAlwaysAndTheShownPanelWhileOpen) {
  const EntityID chest = makeContainer("chest");
  put(player, 2, ItemOf("item/pickaxe"));
  changed(chest);  // unrelated, screen closed
  EXPECT_TRUE(PanelsCell(hotbar(), 2).empty);
  changed(player);
  EXPECT_FALSE(PanelsCell(hotbar(), 2).empty);

  gui->openContainer(chest);
  put(chest, 0, ItemOf("item/pickaxe"));
  put(player, 3, ItemOf("item/pickaxe"));
  changed(makeContainer("barrel"));
  EXPECT_TRUE(PanelsCell(hotbar(), 3).empty);
  changed(chest);
  EXPECT_FALSE(PanelsCell(*gui->mExternalInventory->mGrid, 0).empty);
  EXPECT_FALSE(PanelsCell(hotbar(), 3).empty);

  // Without a player nothing is refreshed at all.
  put(player, 4, ItemOf("item/pickaxe"));
  gui->mMainEntityId = InvalidID;
  changed(InvalidID);
  EXPECT_TRUE(PanelsCell(hotbar(), 4).empty);
}

// ---- the HUD cells ----

TEST_F(PanelsTest, HotbarLabelsShowTheBoundKeyOrUnknown) {
  ASSERT_NE(gCore->inputManager, nullptr);
  struct Case {
    int key;  // -1: unbound
    const char* cap;
  };
  const Case cases[] = {
      {sf::Keyboard::Num1, "1"}, {sf::Keyboard::Numpad7, "7"}, {sf::Keyboard::Q, "Q"},
      {sf::Keyboard::Hyphen, "-"}, {sf::Keyboard::Space, " "}, {sf::Keyboard::F1, "F1"},
      {sf::Keyboard::Tab, "TAB"},  {sf::Keyboard::Return, "RETURN"}, {-1, "UNKNOWN"},
  };
  for (const Case& c : cases) {
    if (c.key < 0) {
      gCore->inputManager->unbind(IA_HOTBAR_1);
    } else {
      ASSERT_TRUE(gCore->inputManager->rebind(c.key, IA_HOTBAR_1)) << c.cap;
    }
    EXPECT_EQ(gui::ActionKeyLabel(IA_HOTBAR_1), PanelsKeyCap(c.cap));
    gui->refreshHotbar();
    EXPECT_EQ(PanelsCell(hotbar(), 0).text, PanelsKeyCap(c.cap));
  }
  // The bag button and the quick slot are labelled by their own actions.
  EXPECT_EQ(PanelsCell(*gui->mInventoryButton, 0).text, gui::ActionKeyLabel(IA_INVENTORY));
  EXPECT_EQ(PanelsCell(quick(), 0).text, gui::ActionKeyLabel(IA_QUICKBAR_1));
  EXPECT_EQ(PanelsCell(hotbar(), 7).text, gui::ActionKeyLabel(IA_HOTBAR_1 + 7));
  EXPECT_EQ(gui::KeyCapMarkup('x'), PanelsKeyCap("x"));
}

TEST_F(PanelsTest, WithAControllerTheCellsShowButtonImagesAndNoKeys) {
  gCore->controllerMode = true;
  gui->refreshHotbar();
  for (int i = 0; i < gui::NumHotbarSlots; ++i) EXPECT_EQ(PanelsCell(hotbar(), i).text, "") << i;
  EXPECT_EQ(PanelsCell(*gui->mInventoryButton, 0).text, PanelsImage("png/gui/button_back"));
  EXPECT_EQ(PanelsCell(quick(), 0).text, PanelsImage("png/gui/button_lb"));
  EXPECT_FALSE(PanelsCell(*gui->mInventoryButton, 0).empty);
}

TEST_F(PanelsTest, HotbarCellsShowTheirItemsButNotNewArrivals) {
  put(player, 0, Blocks(3, 12));
  put(player, 1, ItemOf("item/pickaxe"));
  put(player, 2, ItemOf("item/pickaxe"));
  GetInventorySlot(player, 2).marked = true;
  Item worn = ItemOf("item/pickaxe");
  worn.worn = true;
  put(player, 3, worn);
  gui->refreshHotbar();
  EXPECT_FALSE(PanelsCell(hotbar(), 0).empty);
  EXPECT_EQ(PanelsCell(hotbar(), 0).count, 12);
  EXPECT_FALSE(PanelsCell(hotbar(), 1).empty);
  EXPECT_TRUE(PanelsCell(hotbar(), 2).empty);
  EXPECT_TRUE(PanelsCell(hotbar(), 4).empty);
  EXPECT_EQ(PanelsCell(hotbar(), 3).backgroundColour, sf::Color::Black);

  // The worn item leaves: its black background goes with it.
  ClearInventorySlot(player, 3);
  gui->refreshHotbar();
  EXPECT_TRUE(PanelsCell(hotbar(), 3).empty);
  EXPECT_EQ(PanelsCell(hotbar(), 3).backgroundColour, sf::Color::Transparent);
}

TEST_F(PanelsTest, TheQuickSlotShowsItsItemOrTheTintedEmptyImage) {
  gui->refreshHotbar();
  const ItemGrid::Cell& cell = PanelsCell(quick(), 0);
  EXPECT_EQ(cell.count, 1);
  EXPECT_FALSE(cell.growWhenSelected);
  EXPECT_FALSE(cell.shadow);

  Item potion = ItemOf("item/pickaxe", 3);
  potion.cursed = true;
  put(player, 37, potion);
  gui->refreshHotbar();
  EXPECT_FALSE(cell.empty);
  EXPECT_EQ(cell.count, 3);
  EXPECT_TRUE(cell.locked);
  EXPECT_TRUE(cell.growWhenSelected);
  EXPECT_TRUE(cell.shadow);
}

TEST_F(PanelsTest, EquipmentCellsShowWornItemsOrTheEmptySlotImages) {
  Humanoid& body = GetEntity(player).get<Humanoid>();
  Item helmet = ItemOf("item/pickaxe");
  helmet.locked = true;
  put(player, 33, helmet);
  put(player, 35, ItemOf("item/pickaxe"));
  body.wornSlot[0] = 33;
  body.wornSlot[1] = 34;  // names an empty slot
  body.wornSlot[2] = 35;
  gui->mShieldSlotEnabled = false;
  gui->refreshInventories();

  EXPECT_FALSE(PanelsCell(worn(), 0).empty);
  EXPECT_TRUE(PanelsCell(worn(), 0).locked);
  EXPECT_TRUE(PanelsCell(worn(), 0).shadow);
  EXPECT_TRUE(PanelsCell(worn(), 0).growWhenSelected);
  EXPECT_FALSE(PanelsCell(worn(), 1).shadow);
  EXPECT_FALSE(PanelsCell(worn(), 1).growWhenSelected);
  EXPECT_EQ(PanelsCell(worn(), 1).colour, gui->mEmptySlotSprites[1].getColor());
  EXPECT_TRUE(PanelsCell(worn(), 2).faded);
  EXPECT_TRUE(PanelsCell(worn(), 2).shadow);

  // Taken off: the shield cell shows its empty image again, not faded.
  body.wornSlot[2] = -2;
  gui->refreshInventories();
  EXPECT_FALSE(PanelsCell(worn(), 2).faded);
  EXPECT_FALSE(PanelsCell(worn(), 2).shadow);
  EXPECT_EQ(PanelsCell(worn(), 2).colour, gui->mEmptySlotSprites[2].getColor());
  gui->mShieldSlotEnabled = true;
  body.wornSlot[2] = 35;
  gui->refreshInventories();
  EXPECT_FALSE(PanelsCell(worn(), 2).faded);
}

TEST_F(PanelsTest, DimModesFadeTheHotbarAndTheDisabledQuickSlotFades) {
  // Only cells that show something fade.
  for (int i = 0; i < gui::NumHotbarSlots; ++i) put(player, i, ItemOf("item/pickaxe"));
  gui->mSelectedHotbarSlot = 3;
  for (int mode = 0; mode <= 2; ++mode) {
    gui->mHotbarDimMode = mode;
    gui->refreshInventories();
    for (int i = 0; i < gui::NumHotbarSlots; ++i) {
      const bool faded = mode == 2 || (mode == 1 && i != 3);
      EXPECT_EQ(PanelsCell(hotbar(), i).faded, faded) << "mode " << mode << " cell " << i;
    }
  }
  EXPECT_FALSE(PanelsCell(quick(), 0).faded);
  gui->mQuickSlotEnabled = false;
  gui->refreshInventories();
  EXPECT_TRUE(PanelsCell(quick(), 0).faded);
}

TEST(PanelsItemBars, DurabilityBelowNinetyPercentBrokenMarkAndEnergy) {
  struct Case {
    const char* what;
    double durability;
    bool broken;
    double energy, maxEnergy;
    bool energised;
    const char* type;
    bool bar;
    float fraction;
    sf::Color colour;
    bool bar2;
    float fraction2;
    sf::Color colour2;
  };
  const sf::Color fresh(0x00, 0x9D, 0x23), worn(0x84, 0xAD, 0x30), frenzy(0xBA, 0x55, 0x55);
  const Case cases[] = {
      {"half worn", 5.0, false, 0, 0, false, "item/pickaxe", true, 0.5f, fresh, false, 1, sf::Color::White},
      {"at 0.95", 9.5, false, 0, 0, false, "item/pickaxe", false, 1, sf::Color::White, false, 1, sf::Color::White},
      {"at 0.9", 9.0, false, 0, 0, false, "item/pickaxe", false, 1, sf::Color::White, false, 1, sf::Color::White},
      {"at 0.85", 8.5, false, 0, 0, false, "item/pickaxe", true, 0.85f, fresh, false, 1, sf::Color::White},
      {"nearly gone", 0.5, false, 0, 0, false, "item/pickaxe", true, 0.05f, worn, false, 1, sf::Color::White},
      {"broken", 0.0, true, 0, 0, false, "item/pickaxe", false, 1, sf::Color::White, false, 1, sf::Color::White},
      {"frenzy", 10.0, false, 2, 4, false, "item/potion_frenzy", false, 1, sf::Color::White, true, 0.5f, frenzy},
      {"energised", 10.0, false, 10, 10, true, "item/pickaxe", false, 1, sf::Color::White, true, 0.5f,
       gui::ColourBarBlue},
  };
  ItemGrid grid(8, 1);
  for (const Case& c : cases) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID(c.type);
    item.maxDurability = 10.0;
    item.durability = c.durability;
    item.broken = c.broken;
    item.energy = c.energy;
    item.maxEnergy = c.maxEnergy;
    if (c.energised) item.aspects.push_back(ItemAspect::Energised);
    grid.clearCell(2, 0);
    gui::SetHudCellItemBars(grid, 2, item);
    const ItemGrid::Cell& cell = PanelsCell(grid, 2);
    EXPECT_EQ(cell.barShown, c.bar) << c.what;
    EXPECT_FLOAT_EQ(cell.barFraction, c.fraction) << c.what;
    EXPECT_EQ(cell.barColour, c.colour) << c.what;
    EXPECT_EQ(cell.broken, c.broken) << c.what;
    EXPECT_EQ(cell.bar2Shown, c.bar2) << c.what;
    EXPECT_FLOAT_EQ(cell.bar2Fraction, c.fraction2) << c.what;
    EXPECT_EQ(cell.bar2Colour, c.colour2) << c.what;
  }
}

// ---- the held item ----

TEST_F(PanelsTest, TheHeldItemRemembersItsOriginCellAndHowItWasTaken) {
  put(player, -1, ItemOf("item/pickaxe"));
  GetInventorySlot(player, -1).previousIndex = 13;
  gui->mPendingWholeStack = true;
  gui->mDragTime = 2.0f;
  gui->mDragOverWorld = true;
  gui->mDragFits = false;
  gui->refreshHeldItem();
  EXPECT_TRUE(gui->mDragging);
  EXPECT_TRUE(gui->mDragWholeStack);
  EXPECT_EQ(gui->mDragCell[0], 3);
  EXPECT_EQ(gui->mDragCell[1], 2);
  EXPECT_EQ(gui->mDragSlot.item, GetInventorySlot(player, -1).item);
  EXPECT_EQ(gui->mDragTime, 0.0f);
  EXPECT_FALSE(gui->mDragOverWorld);
  EXPECT_TRUE(gui->mDragFits);

  gui->mPendingWholeStack = false;
  gui->refreshHeldItem();
  EXPECT_FALSE(gui->mDragWholeStack);

  ClearInventorySlot(player, -1);
  gui->refreshHeldItem();
  EXPECT_FALSE(gui->mDragging);
}

// ---- selection and flashes ----

TEST_F(PanelsTest, SelectingFlashesOnlyWhileClosedAndBadSlotsAreGameErrors) {
  gui->selectHotbarSlot(3);
  EXPECT_EQ(gui->mSelectedHotbarSlot, 3);
  EXPECT_TRUE(PanelsCell(hotbar(), 3).flashing);
  gui->mInventoryOpen = true;
  gui->selectHotbarSlot(5);
  EXPECT_EQ(gui->mSelectedHotbarSlot, 5);
  EXPECT_FALSE(PanelsCell(hotbar(), 5).flashing);
  gui->flashHotbarSlot(6);
  EXPECT_TRUE(PanelsCell(hotbar(), 6).flashing);
  EXPECT_EQ(PanelsCell(hotbar(), 6).flashColour, sf::Color::Black);

  EXPECT_THROW(gui->selectHotbarSlot(8), GameError);
  EXPECT_THROW(gui->flashHotbarSlot(-1), GameError);
}

TEST_F(PanelsTest, FlashesOfTheQuickSlotAndTheWornCells) {
  gui->flashQuickSlot();
  EXPECT_TRUE(PanelsCell(quick(), 0).flashing);
  struct Case {
    int part;
    int cell;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 0}, Case{7, 0}}) {
    worn().mCells.assign(worn().mCells.size(), ItemGrid::Cell());
    gui->flashWornCell(c.part);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PanelsCell(worn(), i).flashing, i == c.cell) << c.part << " " << i;
  }
}

TEST_F(PanelsTest, ASelectedCellIsForgottenUnlessAControllerIsInUse) {
  ItemGrid grid(4, 2);
  grid.mSelected = 6;
  gui::RefreshGridSelection(grid);
  EXPECT_EQ(grid.mSelected, -1);
  gCore->controllerMode = true;
  grid.mSelected = 6;
  gui::RefreshGridSelection(grid);
  EXPECT_EQ(grid.mSelected, 6);
  grid.mSelected = -1;
  gui::RefreshGridSelection(grid);
  EXPECT_EQ(grid.mSelected, -1);
}

}  // namespace
}  // namespace tq::test
