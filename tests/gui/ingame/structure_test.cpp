// The in-game GUI's structure: what construction and init leave, how the
// child widgets' signals reach their handlers, the HUD setters the region
// scene calls and the gadget records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "gui/support/panel_gestures.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/gameerror.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

const sf::Color kStructureNoPlayerGreen(0x00, 0x7B, 0x1C, 0xFF);

using InGameGuiStructure = InGameGuiTest;

// Every item grid of the screen, in the order their navigation is wired.
std::vector<gui::ItemGrid*> StructureScreenGrids(gui::InGameGUI& g) {
  std::vector<gui::ItemGrid*> grids = {g.mInventoryButton.get(), g.mHotbar->mGrid.get(),
                                       g.mQuickSlot->mGrid.get(), g.mStatusBar.get(),
                                       g.mInventory->mGrid.get(),   g.mToolkitGrid->mGrid.get(),
                                       g.mEquipmentGrid.get()};
  if (g.mFreeplayInventory) grids.push_back(g.mFreeplayInventory->mGrid.get());
  grids.push_back(g.mDropSlot.get());
  return grids;
}

TEST_F(InGameGuiStructure, AFreshGuiHasEveryChildAndNoPlayer) {
  gui::InGameGUI fresh;
  EXPECT_EQ(fresh.mMainEntityId, InvalidID);
  EXPECT_TRUE(fresh.mNoMainEntity);
  EXPECT_EQ(fresh.mSelectedHotbarSlot, -1);
  EXPECT_EQ(fresh.mHealthColour, kStructureNoPlayerGreen);
  for (const sf::Color& c : fresh.mHealthLevelColours) EXPECT_EQ(c, kStructureNoPlayerGreen);
  EXPECT_FLOAT_EQ(fresh.mHealthFraction, 1.0f);
  EXPECT_FLOAT_EQ(fresh.mBreathFraction, 1.0f);
  ASSERT_TRUE(fresh.mInventory && fresh.mInventoryButton && fresh.mDropSlot && fresh.mHotbar &&
              fresh.mQuickSlot && fresh.mStatusBar && fresh.mToolkitGrid && fresh.mEquipmentGrid);
  EXPECT_EQ(fresh.mFreeplayInventory, nullptr);
  EXPECT_EQ(fresh.mInventory->mColumns, 5);
  EXPECT_EQ(fresh.mInventory->mRows, 5);
  EXPECT_EQ(fresh.mInventory->mName, "INV");
  EXPECT_EQ(fresh.mHotbar->mSlotCount, gui::NumHotbarSlots);
  EXPECT_EQ(fresh.mQuickSlot->mSlotCount, 1);
  EXPECT_EQ(fresh.mDropSlot->mCells[0].cursorColour, sf::Color(0xBA, 0x55, 0x55, 0xFF));
  // Without a player the widgets are connected all the same.
  for (gui::ItemGrid* grid : StructureScreenGrids(fresh)) EXPECT_EQ(grid->onNavigateOut.num_slots(), 1u);
  EXPECT_EQ(fresh.mDropSlot->onCellAltActivated.num_slots(), 1u);
}

TEST_F(InGameGuiStructure, TitlesButtonsAndHoverLabelsAreStyled) {
  for (const auto& [label, text] : std::vector<std::pair<gui::RichLabel*, std::string>>{
           {&gui->mInventoryTitle, "Inventory"},
           {&gui->mToolkitTitle, "Toolkit"},
           {&gui->mCrafterTitle, "Crafter"},
           {&gui->mContainerTitle, "Inventory"},
           {&gui->mSlottedTitle, "Something"},
           {&gui->mInventoryFullLabel, "Inventory Full"}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(label->mMarkup, text);
    EXPECT_FALSE(label->mOutline);
    EXPECT_EQ(label->mFont, 1);
    EXPECT_EQ(label->mTextColour, gui::ColourWhite175);
    EXPECT_EQ(label->mBackgroundColour, gui::ColourSlate192);
    EXPECT_FLOAT_EQ(label->mSpacing, 2.0f);
  }
  EXPECT_EQ(gui->mStockpileTitle.mMarkup, "Stockpile");
  EXPECT_FLOAT_EQ(gui->mStockpileTitle.mSpacing, 3.0f);

  for (const auto& [label, icon, caption] : std::vector<std::tuple<gui::RichLabel*, std::string, std::string>>{
           {&gui->mTakeAllButton, "sprite/gui/icon_take_all", "Take All"},
           {&gui->mStackIntoButton, "sprite/gui/icon_quick_stack", "Stack Into"}}) {
    SCOPED_TRACE(caption);
    const std::string& markup = label->mMarkup;
    ASSERT_NE(markup.find(icon), std::string::npos) << markup;
    EXPECT_LT(markup.find(icon), markup.find(caption)) << markup;
    EXPECT_EQ(label->mBackgroundColour, gui::ColourSlate240);
    EXPECT_EQ(label->mTextColour, gui::RichLabel().mTextColour);
    EXPECT_FALSE(label->mOutline);
  }

  for (gui::RichLabel* label : {&gui->mHoverLabel, &gui->mHoverSubLabel}) {
    EXPECT_TRUE(label->mOutline);
    EXPECT_EQ(label->mFont, 1);
    EXPECT_EQ(label->mWrapWidth, 0);
    // The tooltip mode set at construction gives both the teal boxes.
    EXPECT_EQ(label->mBackgroundColour, gui::ColourDeepTeal);
    EXPECT_EQ(label->mTitleBoxColour, gui::ColourTeal);
  }
  EXPECT_EQ(gui->mRecipeLabel.mBackgroundColour, gui::ColourDeepTeal);
  EXPECT_TRUE(gui->mHelpLabel.mOutline);
  EXPECT_EQ(gui->mHelpSubLabel.mFont, 1);
}

class InGameGuiStructureTooltipSettings : public InGameGuiTest {
 protected:
  void SetUp() override { startWith(R"({"quick_tooltip_mode": 2, "tooltip_hint_mode": false})"); }
};

TEST_F(InGameGuiStructure, TooltipModesDefaultToQuickAndHinted) {
  EXPECT_EQ(gui->mQuickTooltipMode, 1);
  EXPECT_TRUE(gui->mTooltipHintMode);
}

TEST_F(InGameGuiStructureTooltipSettings, TooltipModesComeFromTheSettingsAndGoBackThere) {
  EXPECT_EQ(gui->mQuickTooltipMode, 2);
  EXPECT_FALSE(gui->mTooltipHintMode);

  gui->setQuickTooltipMode(3);
  EXPECT_EQ(gui->mQuickTooltipMode, 3);
  EXPECT_EQ(settings::Get(*gCore->settings, settings::kQuickTooltipMode), 3);
}

TEST_F(InGameGuiStructure, APlayerGivesTheBarItsHealthColourAtFullAlpha) {
  EXPECT_FALSE(gui->mNoMainEntity);
  EXPECT_EQ(gui->mHealthColour, sf::Color(0x21872dffu));
  const std::vector<sf::Color> levels = {sf::Color(0x009D23FFu), sf::Color(0x84AD30FFu),
                                         sf::Color(0xBA714AFFu), sf::Color(0xBA5555FFu)};
  EXPECT_EQ(std::vector<sf::Color>(gui->mHealthLevelColours.begin(), gui->mHealthLevelColours.end()), levels);

  GetEntity(player).get<Health>().bloodColour = 0x11223300u;  // a see-through colour
  gui->init(player);
  EXPECT_EQ(gui->mHealthColour, sf::Color(0x11, 0x22, 0x33, 0xFF));
}

TEST_F(InGameGuiStructure, TheSamePlayerKeepsMessagesAndTimeANewOneStartsAfresh) {
  gui->mMessages.resize(2);
  gui->mEffectMessages.resize(1);
  gui->mTime = 12.5;
  gui->mHealthFraction = 0.25f;
  gui->mHealthSecondFraction = 0.5f;
  gui->mLowHealth = true;
  gui->mHurtPulse = true;
  gui->init(player);
  EXPECT_EQ(gui->mMessages.size(), 2u);
  EXPECT_EQ(gui->mEffectMessages.size(), 1u);
  EXPECT_DOUBLE_EQ(gui->mTime, 12.5);
  EXPECT_FLOAT_EQ(gui->mHealthFraction, 0.25f);
  EXPECT_TRUE(gui->mLowHealth);
  // A refresh is a re-init of the same player too.
  gui->refreshScale();
  EXPECT_EQ(gui->mMessages.size(), 2u);
  EXPECT_DOUBLE_EQ(gui->mTime, 12.5);

  const EntityID other = makePlayer();
  gui->init(other);
  EXPECT_EQ(gui->mMainEntityId, other);
  EXPECT_TRUE(gui->mMessages.empty());
  EXPECT_TRUE(gui->mEffectMessages.empty());
  EXPECT_DOUBLE_EQ(gui->mTime, 0.0);
  EXPECT_FLOAT_EQ(gui->mHealthFraction, 1.0f);
  EXPECT_FLOAT_EQ(gui->mHealthSecondFraction, 0.0f);
  EXPECT_FALSE(gui->mLowHealth);
  EXPECT_FALSE(gui->mHurtPulse);
}

TEST_F(InGameGuiStructure, LosingThePlayerDropsTheHeldItemState) {
  gui->mDragging = true;
  gui->init(InvalidID);
  EXPECT_TRUE(gui->mNoMainEntity);
  EXPECT_FALSE(gui->mDragging);
  EXPECT_EQ(gui->mHealthColour, kStructureNoPlayerGreen);
}

TEST_F(InGameGuiStructure, APlayerWithoutWhatTheHudReadsIsAGameError) {
  Entity& bare = gCore->entitySystem->createEntity();
  bare.add(Health(10.0f, 0xff0000ffu, true));
  const EntityID noInventory = bare.id;
  Entity& pack = gCore->entitySystem->createEntity();
  pack.add(tq::Inventory(8, false));
  const EntityID noHealth = pack.id;
  const EntityID gone = makePlayer();
  gCore->entitySystem->removeEntity(gone, 5);

  for (const auto& [id, what] : std::vector<std::pair<EntityID, std::string>>{
           {EntityID(4000u), "no such entity"},
           {gone, "an entity being removed"},
           {noInventory, "no Inventory"},
           {noHealth, "no Health"}}) {
    SCOPED_TRACE(what);
    EXPECT_THROW(gui->init(id), GameError);
  }
}

TEST_F(InGameGuiStructure, TheStatusBarHoldsEveryEffectInCompactCells) {
  const gui::ItemGrid& bar = *gui->mStatusBar;
  EXPECT_GE(bar.getNumberOfItems().x * bar.getNumberOfItems().y, Effectable::MaxStatusEffects);
  EXPECT_EQ(bar.getNumberOfItems(), sf::Vector2i(8, 8));
  EXPECT_EQ(bar.mCellSize, 8);
  EXPECT_TRUE(bar.mCompact);
}

TEST_F(InGameGuiStructure, EquipmentCellsShowTheTintedEmptyImages) {
  const gui::ItemGrid& equipment = *gui->mEquipmentGrid;
  const sf::Color tint(0x02, 0x2B, 0x3F, 0xFF);
  const int side = static_cast<int>(gui->mScale * 29.0f);
  EXPECT_EQ(equipment.getNumberOfItems(), sf::Vector2i(3, 1));
  EXPECT_EQ(equipment.mWidth, side);
  EXPECT_EQ(equipment.mHeight, side);
  EXPECT_FALSE(equipment.mBarsInside);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const gui::ItemGrid::Cell& cell = equipment.mCells[i];
    EXPECT_EQ(cell.count, 1);
    EXPECT_EQ(cell.colour, tint);
    EXPECT_FALSE(cell.growWhenSelected);
    EXPECT_EQ(gui->mEmptySlotSprites[i].getColor(), tint);
  }
  EXPECT_EQ(gui->mEmptySlotSprites[3].getTexture(), nullptr);
}

TEST_F(InGameGuiStructure, EveryScreenGridNavigatesOutThroughTheHud) {
  gui->mFreeplayShown = true;
  gui->refreshScale();
  ASSERT_NE(gui->mFreeplayInventory, nullptr);
  EXPECT_EQ(gui->mFreeplayInventory->mRecipeList, 2048);
  EXPECT_EQ(gui->mFreeplayInventory->mColumns, 13);
  EXPECT_EQ(gui->mFreeplayInventory->onSlotHovered.num_slots(), 1u);
  const std::vector<gui::ItemGrid*> grids = StructureScreenGrids(*gui);
  EXPECT_EQ(grids.size(), 9u);
  for (gui::ItemGrid* grid : grids) EXPECT_EQ(grid->onNavigateOut.num_slots(), 1u);

  gui->mFreeplayShown = false;
  gui->refreshScale();
  EXPECT_EQ(gui->mFreeplayInventory, nullptr);
}

TEST_F(InGameGuiStructure, TheToolkitIsAThreeByTwoGridWithItsStripBeside) {
  const gui::CraftGrid& toolkit = *gui->mToolkitGrid;
  EXPECT_EQ(toolkit.mColumns, 3);
  EXPECT_EQ(toolkit.mRows, 2);
  EXPECT_EQ(toolkit.mStripLength, 2);
  EXPECT_FALSE(toolkit.mStripHorizontal);
  EXPECT_EQ(toolkit.mStripOffset, sf::Vector2i(static_cast<int>(gui->mScale * -26.0f), 0));
}

// Clicks on the HUD cells reach the handler with the flags of their gesture.
// These read the handlers' own effects (clicks, placing and quick moves).
TEST_F(InGameGuiStructure, TheDropSlotDestroysTheWholeStackOnlyForTheLeftButton) {
  put(player, -1, Blocks(3, 5));
  gui->mInventoryOpen = true;
  for (const auto& [gesture, count] :
       std::vector<std::pair<Gesture, unsigned>>{{Gesture::Click, 5u}, {Gesture::ShiftClick, 5u},
                                                 {Gesture::RightClick, 1u}}) {
    SCOPED_TRACE(GestureName(gesture));
    gui->mDragging = true;
    gui->mDragSlot = GetInventorySlot(player, -1);  // as the held-item refresh copies it
    dropPosted();
    Perform(*gui->mDropSlot, gesture, 0, 0);
    const std::vector<EvDropItems> drops = posted<EvDropItems>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].count, count);
    EXPECT_TRUE(drops[0].destroy);
  }
}

TEST_F(InGameGuiStructure, EquipmentGesturesPassTheirDragAndMoveFlags) {
  put(player, 33, ItemOf("item/bone"));
  GetEntity(player).get<Humanoid>().wornSlot[0] = 33;
  gui->mInventoryOpen = true;
  struct Case {
    Gesture gesture;
    bool wholeStack;  // the drag flag
    bool intoHand;    // false: moved by the quick move (the move flag)
  };
  for (const Case& c : {Case{Gesture::Click, false, true}, Case{Gesture::RightClick, false, true},
                        Case{Gesture::Drag, true, true}, Case{Gesture::RightDrag, true, true},
                        Case{Gesture::ShiftClick, false, false}}) {
    SCOPED_TRACE(GestureName(c.gesture));
    gui->mPendingWholeStack = !c.wholeStack;
    dropPosted();
    Perform(*gui->mEquipmentGrid, c.gesture, 0, 0);
    EXPECT_EQ(gui->mPendingWholeStack, c.wholeStack);
    bool toHand = false;
    for (const EvSwapItems& swap : posted<EvSwapItems>()) toHand = toHand || swap.toIndex == -1;
    EXPECT_EQ(toHand, c.intoHand);
  }
}

TEST_F(InGameGuiStructure, HotbarQuickSlotAndBagButtonReachTheirHandlers) {
  Perform(*gui->mHotbar->mGrid, Gesture::Click, 3, 0);
  const std::vector<EvWieldItem> wields = posted<EvWieldItem>();
  ASSERT_EQ(wields.size(), 1u);
  EXPECT_EQ(wields[0].itemIndex, 3);

  put(player, 37, ItemOf("item/bone"));
  gui->refreshInventories();
  gui->mQuickSlot->onSlotActivated(0, false, true, false, false);
  const std::vector<EvTryUseItem> uses = posted<EvTryUseItem>();
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].index, 37);

  Perform(*gui->mInventoryButton, Gesture::Click, 0, 0);
  EXPECT_TRUE(gui->mInventoryOpen);
  Perform(*gui->mInventoryButton, Gesture::ShiftClick, 0, 0);
  EXPECT_FALSE(gui->mInventoryOpen);
}

// ---- setters ----

TEST_F(InGameGuiStructure, HoverTextDelaysTheTooltipByItsMode) {
  struct Step {
    const char* text;
    bool restart;
    int mode;
    float timeBefore;
    float timeAfter;
    bool keepAfter;  // the latch, set before each step
  };
  const std::vector<Step> steps = {
      {"Oak", false, 1, 2.0f, 1.5f, false},      // a new name: 0.5 s less
      {"Oak", false, 1, 2.0f, 2.0f, true},       // the same name: nothing
      {"Oak", true, 1, 2.0f, 2.0f, false},       // restart only unlatches
      {"Chest", false, 2, 2.0f, 0.5f, false},    // quick mode 2: 1.5 s less
      {"Stone", false, 1, 0.25f, 0.0f, false},   // never below 0
      {" ", false, 1, 3.0f, 0.0f, false},        // a blank ends the hover
      {"", false, 1, 3.0f, 0.0f, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("\"") + s.text + "\"");
    gui->mQuickTooltipMode = s.mode;
    gui->mHoverTime = s.timeBefore;
    gui->mHoverKeep = true;
    gui->mHoverLabel.mDirty = false;
    const bool changed = gui->mHoverText != s.text;
    gui->setHoverText(s.text, s.restart);
    EXPECT_FLOAT_EQ(gui->mHoverTime, s.timeAfter);
    EXPECT_EQ(gui->mHoverKeep, s.keepAfter);
    EXPECT_EQ(gui->mHoverText, s.text);
    EXPECT_EQ(gui->mHoverLabel.mMarkup, s.text);
    EXPECT_EQ(gui->mHoverLabel.mDirty, changed);
  }

  gui->mHoverSubLabel.mDirty = false;
  gui->setHoverSubText("Press E");
  EXPECT_EQ(gui->mHoverSubLabel.mMarkup, "Press E");
  EXPECT_TRUE(gui->mHoverSubLabel.mDirty);
  gui->mHoverSubLabel.mDirty = false;
  gui->setHoverSubText("Press E");
  EXPECT_FALSE(gui->mHoverSubLabel.mDirty);
}

TEST_F(InGameGuiStructure, HealthAndBreathUpdatesRebuildOnlyTheirVisibleTooltip) {
  gui->mHealthChangeTime = 0.15;
  gui->onPlayerHealthUpdated(0.5f, 0.75f);  // tooltip not shown: values only
  EXPECT_FLOAT_EQ(gui->mPreviousHealthFraction, 1.0f);
  EXPECT_FLOAT_EQ(gui->mHealthFraction, 0.5f);
  EXPECT_FLOAT_EQ(gui->mHealthSecondFraction, 0.75f);
  EXPECT_DOUBLE_EQ(gui->mHealthChangeTime, 0.0);

  gui->mHealthHovered = true;
  gui->mTooltipWanted = true;
  gui->mTooltipDelay = 1.2f;
  gui->onPlayerHealthUpdated(0.4f, 0.4f);  // hovered but not visible
  EXPECT_TRUE(gui->mHealthHovered);
  EXPECT_FLOAT_EQ(gui->mTooltipDelay, 1.2f);
  gui->mTooltipVisible = true;
  gui->onPlayerHealthUpdated(0.3f, 0.3f);
  EXPECT_FLOAT_EQ(gui->mPreviousHealthFraction, 0.4f);
  EXPECT_FLOAT_EQ(gui->mTooltipDelay, 10.0f);
  EXPECT_FALSE(gui->mTooltipWanted || gui->mHealthHovered || gui->mTooltipVisible);

  gui->resetHealthTooltip();  // nothing visible: nothing to do
  EXPECT_FLOAT_EQ(gui->mTooltipDelay, 10.0f);
  gui->mTooltipDelay = 1.0f;
  gui->mTooltipVisible = true;
  gui->mTooltipWanted = true;
  gui->resetHealthTooltip();
  EXPECT_FLOAT_EQ(gui->mTooltipDelay, 10.0f);
  EXPECT_FALSE(gui->mTooltipWanted || gui->mTooltipVisible);

  gui->mBreathFullTime = 1.5f;
  gui->setBreath(1.0f);
  EXPECT_FLOAT_EQ(gui->mBreathFullTime, 1.5f);
  gui->setBreath(0.6f);
  EXPECT_FLOAT_EQ(gui->mBreathFraction, 0.6f);
  EXPECT_FLOAT_EQ(gui->mBreathFullTime, 0.0f);
  gui->mBreathHovered = true;
  gui->mTooltipVisible = true;
  gui->mTooltipWanted = true;
  gui->mTooltipDelay = 1.0f;
  gui->setBreath(0.5f);
  EXPECT_FLOAT_EQ(gui->mTooltipDelay, 10.0f);
  EXPECT_FALSE(gui->mTooltipWanted || gui->mTooltipVisible);
  EXPECT_TRUE(gui->mBreathHovered);
}

TEST_F(InGameGuiStructure, TheExternalEntityShowsOnlyWhileTheScreenIsOpen) {
  gui->mCrafterEntityId = EntityID(11u);
  gui->mContainerEntityId = EntityID(12u);
  gui->mSlottedEntityId = EntityID(13u);
  for (const auto& [mode, open, expected] : std::vector<std::tuple<gui::PanelMode, bool, EntityID>>{
           {gui::PanelMode::None, true, InvalidID},
           {gui::PanelMode::Crafter, true, EntityID(11u)},
           {gui::PanelMode::Container, true, EntityID(12u)},
           {gui::PanelMode::Slotted, true, EntityID(13u)},
           {gui::PanelMode::Container, false, InvalidID}}) {  // the closing animation
    SCOPED_TRACE(static_cast<int>(mode));
    gui->mPanelMode = static_cast<int>(mode);
    gui->mInventoryOpen = open;
    EXPECT_EQ(gui->getExternalEntityId(), expected);
  }
}

TEST_F(InGameGuiStructure, ACellsAnchorIsItsTopQuarterCentre) {
  const gui::ItemGrid& grid = *gui->mInventory->mGrid;
  const sf::FloatRect rect = grid.getCellRect(2, 1);
  const sf::Vector2f anchor = gui->getCellAnchor(grid, 2, 1);
  EXPECT_FLOAT_EQ(anchor.x, rect.left + rect.width * 0.5f);
  EXPECT_FLOAT_EQ(anchor.y, rect.top + rect.height * 0.25f);
  EXPECT_GT(rect.width, 0.0f);
}

// ---- gadgets ----

TEST_F(InGameGuiStructure, GadgetsAreAddedInOrderAndMapsFound) {
  gui::InGameGUI::Gadget& none = gui->findMapGadget(InvalidID);
  EXPECT_EQ(none.type, gui::GadgetType::None);
  EXPECT_EQ(&gui->findMapGadget(EntityID(5u)), &none);  // one shared default

  gui->addGadget(gui::GadgetType::RegionTitle, InvalidID);
  gui::InGameGUI::Gadget& compass = gui->addGadget(gui::GadgetType::Compass, EntityID(4u));
  EXPECT_EQ(compass.type, gui::GadgetType::Compass);
  EXPECT_EQ(compass.entityId, EntityID(4u));
  EXPECT_FALSE(compass.hovered || compass.drawn);
  EXPECT_TRUE(compass.needles.empty());
  EXPECT_EQ(compass.mapFlags, 0);
  gui->addGadget(gui::GadgetType::SpaceMap, EntityID(5u));
  gui->addGadget(gui::GadgetType::Map, EntityID(6u)).mapFlags = 64;
  gui->addGadget(gui::GadgetType::Map, EntityID(7u));
  ASSERT_EQ(gui->mGadgets.size(), 5u);
  EXPECT_EQ(gui->mGadgets[0].type, gui::GadgetType::RegionTitle);

  EXPECT_EQ(&gui->findMapGadget(InvalidID), &gui->mGadgets[3]);
  EXPECT_EQ(&gui->findMapGadget(EntityID(7u)), &gui->mGadgets[4]);
  EXPECT_EQ(&gui->findMapGadget(EntityID(5u)), &none);  // a space map is no map
  EXPECT_EQ(gui->findMapGadget(InvalidID).mapFlags, 64);
}

TEST(InGameGuiMiniMap, ReadingOutsideTheMapGivesAnUnseenFoggedCell) {
  const gui::InGameGUI::MiniMapCell cell;
  EXPECT_FALSE(cell.discovered);
  EXPECT_TRUE(cell.fogged);
  EXPECT_FALSE(cell.solid || cell.wall);
  EXPECT_EQ(cell.blockType, 0);
}

}  // namespace
}  // namespace tq::test
