// Hovering the HUD's cells: the one active grid, the help of an empty cell
// and its sound (kept in place while a help is showing), item tooltips, the
// slotted object's key and the status bar's effect descriptions.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"
#include "tq/component/effectable.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

bool HoverHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class InGameGuiHover : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    // No package: the two item types these tests hover.
    define("item/potion_mead", "mead", false);
    define("item/key_bone", "bone key", true);
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto found = types.find(id);
      return found == types.end() ? nullptr : &found->second;
    });
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    SetSoundHookForTests(nullptr);
    InGameGuiTest::TearDown();
  }
  void define(const std::string& resource, const std::string& name, bool special) {
    ItemInfo& info = types[GetResourceID(resource)];
    info.id = GetResourceID(resource);
    info.resourceName = resource;
    info.name = name;
    info.special = special;
  }
  // A mead item entity (its tooltip is titled by the entity's name).
  void putMead(EntityID owner, int slot) { GetEntity(put(owner, slot, ItemOf("item/potion_mead"))).name = "mead"; }
  std::map<ResourceID, ItemInfo> types;
  std::vector<int> sounds;
};

TEST_F(InGameGuiHover, AnEmptyHotbarCellExplainsItselfAndAShownHelpChangesWithoutASound) {
  gui->mInventoryOpen = true;
  gui->onHotbarHovered(2, true);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Equip items here."));
  EXPECT_EQ(gui->mHelpLabel.mWrapWidth, 0);  // one line
  EXPECT_FALSE(gui->mTooltipVisible);        // shown after the usual delay
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});
  EXPECT_TRUE(gui->mHotbar->mGrid->mNavigationEnabled);

  // The update showed it; the neighbour takes over at once, quietly.
  gui->mTooltipVisible = true;
  gui->mTooltipFresh = true;
  sounds.clear();
  gui->onHotbarHovered(3, true);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Equip items here."));
  EXPECT_TRUE(gui->mTooltipVisible);
  EXPECT_TRUE(gui->mTooltipHeld);
  EXPECT_FALSE(gui->mTooltipFresh);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(InGameGuiHover, TheBagButtonAndDropSlotAlwaysSoundEvenOverAShownHelp) {
  gui->mTooltipVisible = true;
  gui->onInventoryButtonHovered(0, 0);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Store items here."));
  gui->mTooltipVisible = true;
  gui->onDropSlotHovered(0, 0);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Drop an item here to destroy it."));
  EXPECT_EQ(sounds, (std::vector<int>{SFX_INV_HOVER_ITEM, SFX_INV_HOVER_ITEM}));
  EXPECT_FALSE(gui->mTooltipHeld);
}

TEST_F(InGameGuiHover, AFilledQuickSlotShowsItsItemRatherThanTheHelp) {
  putMead(player, 37);
  gui->onQuickSlotHovered(0, false);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Mead"));
  EXPECT_FALSE(HoverHas(gui->mHelpText, "Equip quick items"));

  gui->onEquipmentHovered(2, 0);  // an empty off-hand cell
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Equip an off-hand item "));
  EXPECT_TRUE(HoverHas(gui->mHelpText, "d_off_hand"));
}

TEST_F(InGameGuiHover, OnTheClosedScreenHoversKeepTheActiveGridButStillHelp) {
  gui->mInventoryButton->mNavigationEnabled = true;
  gui->onHotbarHovered(1, true);
  gui->onQuickSlotHovered(0, true);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Equip quick items "));
  EXPECT_TRUE(gui->mInventoryButton->mNavigationEnabled);
  EXPECT_FALSE(gui->mHotbar->mGrid->mNavigationEnabled);
  EXPECT_FALSE(gui->mQuickSlot->mGrid->mNavigationEnabled);

  // The equipment grid is activated whether the screen is open or not.
  gui->onEquipmentHovered(0, 0);
  EXPECT_TRUE(gui->mEquipmentGrid->mNavigationEnabled);
  EXPECT_FALSE(gui->mInventoryButton->mNavigationEnabled);
}

TEST_F(InGameGuiHover, OnlyOneGridIsActiveAndTheOthersForgetTheirCursor) {
  gui->mInventoryOpen = true;
  for (gui::ItemGrid* grid : {gui->mInventoryButton.get(), gui->mStatusBar.get(), gui->mEquipmentGrid.get()}) {
    grid->mNavigationEnabled = true;
    grid->mSelected = 0;
    grid->mMarked = 0;
  }
  gui->onInventoryHovered(1, 1);
  EXPECT_TRUE(gui->mInventory->mGrid->mNavigationEnabled);
  for (gui::ItemGrid* grid : {gui->mInventoryButton.get(), gui->mStatusBar.get(), gui->mEquipmentGrid.get()}) {
    EXPECT_FALSE(grid->mNavigationEnabled);
    EXPECT_EQ(grid->mSelected, -1);
    EXPECT_EQ(grid->mMarked, -1);
  }
}

TEST_F(InGameGuiHover, TheInventoryShowsTheSlotAfterTheHotbar) {
  putMead(player, 8 + 5 + 2);  // cell (2, 1) of the 5-column panel
  gui->onInventoryHovered(2, 1);  // the screen is closed: nothing
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_TRUE(sounds.empty());
  gui->mInventoryOpen = true;
  gui->onInventoryHovered(2, 1);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Mead"));
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});
  gui->onInventoryUnhovered(2, 1);
  EXPECT_TRUE(gui->mHelpText.empty());
}

TEST_F(InGameGuiHover, ContainerCellsHelpOnlyOnTheOpenScreen) {
  const EntityID chest = makeContainer("chest");
  gui->mContainerEntityId = chest;
  gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Container);
  gui->onContainerHovered(0, 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(gui->mExternalInventory->mGrid->mNavigationEnabled);

  gui->mInventoryOpen = true;
  gui->setHelpText("old", "");
  gui->onContainerHovered(0, 0);  // empty: the help goes, the sound plays
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_EQ(gui->mHelpAnchor, sf::Vector2f(0.0f, 0.0f));
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});
  EXPECT_TRUE(gui->mExternalInventory->mGrid->mNavigationEnabled);

  putMead(chest, 5);  // cell (1, 1)
  gui->onContainerHovered(1, 1);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Mead"));
}

TEST_F(InGameGuiHover, AnEmptySlottedCellNamesTheKeyItWantsAtOnce) {
  const EntityID altar = makeContainer("altar", 2);
  gui->mSlottedEntityId = altar;
  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(2, 1);
  gui->mSlottedInventory->mKeySlots = {GetResourceID("item/potion_mead"), GetResourceID("item/key_bone")};
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Slotted);
  gui->slottedItemHovered(1, 0);  // closed: nothing at all
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_TRUE(sounds.empty());

  gui->mInventoryOpen = true;
  gui->slottedItemHovered(1, 0);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Bone Key"));
  EXPECT_EQ(gui->mHelpLabel.mTitle, "Required");
  EXPECT_EQ(gui->mHelpLabel.mBackgroundColour, gui::ColourHudDeepTeal);
  EXPECT_EQ(gui->mHelpLabel.mTitleBoxColour, gui::ColourHudDeepTeal);
  EXPECT_GE(gui->mTooltipDelay, 1.0f);  // past the show delay
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});

  // A key type the item manager does not know: a warning, no help, no sound.
  sounds.clear();
  gui->mSlottedInventory->mKeySlots[0] = GetResourceID("item/no_such_key");
  gui->slottedItemHovered(0, 0);
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_TRUE(sounds.empty());
}

class InGameGuiStatusHover : public InGameGuiHover {
 protected:
  // Adds a status to the player and marks its status-bar cell filled.
  Status& addStatus(const std::string& name, bool visible, EffectDuration duration) {
    Effectable& effects = GetEntity(player).get<Effectable>();
    Status status;
    status.effect.type = static_cast<StatusEffectType>(70);
    status.effect.value = 1.0;
    status.effect.altName = name;
    status.effect.visible = visible;
    status.effect.durationType = duration;
    effects.statuses.push_back(status);
    return effects.statuses.back();
  }
  void fillCells(int n) {
    for (int i = 0; i < n; ++i) gui->mStatusBar->mCells[static_cast<std::size_t>(i)].empty = false;
  }
};

TEST_F(InGameGuiStatusHover, TheNthListedEffectIsDescribedSkippingHiddenAndOneShotOnes) {
  addStatus("quick burst", true, EffectDuration::OneShot);
  addStatus("butterflies", false, EffectDuration::Permanent);
  addStatus("first glow", true, EffectDuration::Permanent);
  Status& timed = addStatus("second glow", true, EffectDuration::Temporary);
  timed.effect.duration = 10.0;
  timed.elapsed = 2.5;
  Entity& wizard = gCore->entitySystem->createEntity();
  wizard.name = "old wizard";
  timed.owner = wizard.id;
  fillCells(2);

  gui->onStatusBarHovered(1, 0);
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Second Glow"));
  EXPECT_TRUE(HoverHas(gui->mHelpText, "8"));  // 7.5 seconds left, rounded up
  EXPECT_TRUE(HoverHas(gui->mHelpText, "Old Wizard"));
  EXPECT_TRUE(HoverHas(gui->mHelpText, "e_general"));
  EXPECT_EQ(gui->mHelpLabel.mTitleBoxColour, gui::ColourTeal);
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});

  gui->onStatusBarHovered(0, 0);  // the player's own effect names no source
  EXPECT_TRUE(HoverHas(gui->mHelpText, "First Glow"));
  EXPECT_FALSE(HoverHas(gui->mHelpText, "e_general"));
}

TEST_F(InGameGuiStatusHover, AnEmptyOrStaleCellOnlyHidesTheHelp) {
  addStatus("glow", true, EffectDuration::Permanent);
  gui->setHelpText("old", "");
  gui->onStatusBarHovered(3, 0);  // empty cell
  EXPECT_TRUE(gui->mHelpText.empty());

  // The cell still shows an effect the list no longer has.
  fillCells(3);
  gui->setHelpText("old", "");
  gui->onStatusBarHovered(2, 0);
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(InGameGuiHover, LeavingACellResetsTheDelayOnlyOnTheClosedScreen) {
  gui->mTooltipDelay = 0.7f;
  gui->mInventoryOpen = true;
  gui->onCellUnhovered();
  EXPECT_EQ(gui->mTooltipDelay, 0.7f);
  gui->onDropSlotUnhovered();
  EXPECT_EQ(gui->mTooltipDelay, 0.7f);
  gui->mInventoryOpen = false;
  gui->onStatusBarUnhovered();
  EXPECT_EQ(gui->mTooltipDelay, 0.0f);
}

TEST_F(InGameGuiHover, NothingHappensOnceThePlayerIsGone) {
  gui->mMainEntityId = InvalidID;
  gui->mNoMainEntity = false;
  gui->mInventoryOpen = true;
  gui->onHotbarHovered(0, true);
  gui->onDropSlotHovered(0, 0);
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(InGameGuiHover, ClearingSelectionsOfAMissingExternalPanelIsAGameError) {
  gui->mHotbar->mGrid->mSelected = 3;
  gui->clearGridSelections();
  EXPECT_EQ(gui->mHotbar->mGrid->mSelected, -1);

  gui->mInventoryOpen = true;
  gui->mInventory->mGrid->mSelected = 2;
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Crafter);
  EXPECT_THROW(gui->clearGridSelections(), GameError);
  gui->mPanelMode = static_cast<int>(gui::PanelMode::None);
  gui->clearGridSelections();
  EXPECT_EQ(gui->mInventory->mGrid->mSelected, -1);
}

}  // namespace
}  // namespace tq::test
