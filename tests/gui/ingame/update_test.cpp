// The HUD's frame update: its clocks and short timers, the closing of the
// inventory screen, the help the bars, titles, buttons and gadgets claim, the
// tooltip's delay and fade, the controller shortcuts, the held item's target
// and the expiry of messages.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/ingame/moves_fixture.h"
#include "tq/common/stringtools.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/status.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

using gui::GadgetType;
using gui::ItemTarget;
using gui::PanelMode;

std::string UpdateHealthText(int health, int maximum) {
  return gui::RichString()
      .appendText("Health ")
      .appendNumber(health)
      .appendText(" of ")
      .appendNumber(maximum)
      .toMarkup();
}

std::string UpdateHintText(const std::string& sentence) {
  return gui::RichString().appendHint(sentence, false).toMarkup();
}

class UpdateHudTest : public MovesTest {
 protected:
  void SetUp() override {
    MovesTest::SetUp();
    GetEntity(player).add(Breather(1.0f));
    gui->mHealthBarRect = {100, 50, 200, 20};
    gui->mBreathBarRect = {100, 80, 200, 20};
    pointAt({5, 1070});
  }
  void TearDown() override {
    gCore->controllerMode = false;
    setPad(-1, false, false);
    gui::gMousePosition = {};
    gCore->mousePosition = {0, 0};
    MovesTest::TearDown();
  }

  void pointAt(sf::Vector2i at) {
    gui::gMousePosition = at;
    gCore->mousePosition = {at.x, at.y};
  }
  // One button of the active controller in this poll and the one before
  // (-1: all buttons released).
  void setPad(int button, bool now, bool before) {
    ASSERT_NE(gCore->inputManager, nullptr);
    ControllerState& pad = gCore->inputManager->mControllerState;
    if (button < 0) {
      pad = ControllerState();
      return;
    }
    pad.buttons[button] = now;
    pad.previousButtons[button] = before;
  }
  void steps(int n, double dt) {
    for (int i = 0; i < n; ++i) gui->update(dt);
  }
  static sf::Vector2i centreOf(const gui::ItemGrid& grid, int column, int row) {
    const sf::Vector2f c = grid.getCellCentre(column, row);
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
  }
  Health& health() { return GetEntity(player).get<Health>(); }
};

TEST_F(UpdateHudTest, WithoutPlayerNothingChanges) {
  gui->mMainEntityId = InvalidID;
  gui->mTime = 3.0;
  gui->mInventoryButtonPulse = true;
  gui->mMessages.emplace_back();
  gui->update(10.0);
  EXPECT_EQ(gui->mTime, 3.0);
  EXPECT_TRUE(gui->mInventoryButtonPulse);
  EXPECT_EQ(gui->mInventoryButtonPulseTime, 0.0);
  EXPECT_EQ(gui->mMessages.size(), 1u);
}

TEST_F(UpdateHudTest, ClocksAndShortTimers) {
  struct Case {
    const char* name;
    std::function<void(gui::InGameGUI&)> setUp;
    int frames;
    double dt;
    std::function<void(const gui::InGameGUI&)> check;
  };
  const std::vector<Case> cases = {
      {"clock, open time while open", [](gui::InGameGUI& g) { g.mInventoryOpen = true; }, 4, 0.25,
       [](const gui::InGameGUI& g) {
         EXPECT_DOUBLE_EQ(g.mTime, 1.0);
         EXPECT_DOUBLE_EQ(g.mInventoryOpenTime, 1.0);
       }},
      {"no open time while closed", [](gui::InGameGUI&) {}, 2, 0.5,
       [](const gui::InGameGUI& g) { EXPECT_EQ(g.mInventoryOpenTime, 0.0); }},
      {"pulse still on before 0.15", [](gui::InGameGUI& g) { g.mInventoryButtonPulse = true; }, 2, 0.07,
       [](const gui::InGameGUI& g) { EXPECT_TRUE(g.mInventoryButtonPulse); }},
      {"pulse ends at 0.15", [](gui::InGameGUI& g) { g.mInventoryButtonPulse = true; }, 3, 0.05,
       [](const gui::InGameGUI& g) {
         EXPECT_FALSE(g.mInventoryButtonPulse);
         EXPECT_EQ(g.mInventoryButtonPulseTime, 0.0);
       }},
      {"hurt ends at 0.1", [](gui::InGameGUI& g) { g.mHurtPulse = true; }, 2, 0.05,
       [](const gui::InGameGUI& g) {
         EXPECT_FALSE(g.mHurtPulse);
         EXPECT_EQ(g.mHurtPulseTime, 0.0);
       }},
      {"hurt on before 0.1", [](gui::InGameGUI& g) { g.mHurtPulse = true; }, 1, 0.09,
       [](const gui::InGameGUI& g) { EXPECT_TRUE(g.mHurtPulse); }},
      {"health change capped at 0.2", [](gui::InGameGUI& g) { g.mHealthChangeTime = 0.15; }, 1, 0.1,
       [](const gui::InGameGUI& g) { EXPECT_DOUBLE_EQ(g.mHealthChangeTime, 0.2); }},
      {"full notice on before 5", [](gui::InGameGUI& g) { g.mInventoryFullShown = true; }, 49, 0.1,
       [](const gui::InGameGUI& g) { EXPECT_TRUE(g.mInventoryFullShown); }},
      {"full notice ends at 5", [](gui::InGameGUI& g) { g.mInventoryFullShown = true; }, 2, 2.5,
       [](const gui::InGameGUI& g) {
         EXPECT_FALSE(g.mInventoryFullShown);
         EXPECT_EQ(g.mInventoryFullTime, 0.0);
       }},
      {"countdown may end below 0", [](gui::InGameGUI& g) { g.mCountdownTime = 0.05; }, 3, 0.1,
       [](const gui::InGameGUI& g) { EXPECT_DOUBLE_EQ(g.mCountdownTime, -0.05); }},
      {"hover time only with a text", [](gui::InGameGUI& g) { g.mHoverText = "rock"; }, 2, 0.25,
       [](const gui::InGameGUI& g) { EXPECT_FLOAT_EQ(g.mHoverTime, 0.5f); }},
      {"no hover time without", [](gui::InGameGUI&) {}, 2, 0.25,
       [](const gui::InGameGUI& g) { EXPECT_EQ(g.mHoverTime, 0.0f); }},
      {"breath full time stops at 2", [](gui::InGameGUI& g) { g.mBreathFullTime = 1.9f; }, 3, 0.5,
       [](const gui::InGameGUI& g) { EXPECT_FLOAT_EQ(g.mBreathFullTime, 2.4f); }},
      {"no breath time while short of breath", [](gui::InGameGUI& g) { g.mBreathFraction = 0.5f; }, 3, 0.5,
       [](const gui::InGameGUI& g) { EXPECT_EQ(g.mBreathFullTime, 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshPlayer();
    gui->mTime = 0.0;
    gui->mInventoryOpen = false;
    gui->mInventoryOpenTime = 0.0;
    gui->mHealthChangeTime = 0.2;
    gui->mHoverText.clear();
    gui->mHoverTime = 0.0f;
    gui->mBreathFraction = 1.0f;
    gui->mBreathFullTime = 0.0f;
    c.setUp(*gui);
    steps(c.frames, c.dt);
    c.check(*gui);
  }
}

// A health update arrives a step after the health changed: its slide and
// its pulse start that step in. At a few frames a second the next frame
// drawn shows the new value and the pulse's swell; at 32 a second the two
// run their 0.2 s and 0.1 s from the change as before.
TEST_F(UpdateHudTest, AHealthUpdateStartsItsSlideAndPulseAStepIn) {
  struct Case {
    double step;
    double slideAt;  // the slide's time in the frame drawn next
    double pulseAt;
    int framesToEnd;  // updates after the one before the change until the pulse is off
  };
  for (const Case& c : {Case{0.2, 0.2, 0.05, 1}, Case{1.0 / 32.0, 1.0 / 32.0, 1.0 / 32.0, 3}}) {
    SCOPED_TRACE(c.step);
    freshPlayer();
    steps(1, c.step);
    gui->mHealthFraction = 1.0f;
    gui->onPlayerHealthUpdated(0.6f, 0.0f);
    gui->startHurtPulse();
    EXPECT_FLOAT_EQ(gui->mPreviousHealthFraction, 1.0f);
    EXPECT_DOUBLE_EQ(gui->mHealthChangeTime, c.slideAt);
    EXPECT_TRUE(gui->mHurtPulse);
    EXPECT_DOUBLE_EQ(gui->mHurtPulseTime, c.pulseAt);
    steps(c.framesToEnd - 1, c.step);
    EXPECT_TRUE(gui->mHurtPulse);
    steps(1, c.step);
    EXPECT_FALSE(gui->mHurtPulse);
  }
}

TEST_F(UpdateHudTest, DragTimeGrowsWhileHolding) {
  hold(ItemOf("item/pebbles", 3));
  gui->mDragTime = 0.0f;
  steps(3, 0.5);
  EXPECT_FLOAT_EQ(gui->mDragTime, 1.5f);
}

TEST_F(UpdateHudTest, ClosingDropsThePanelAfterItsTime) {
  struct Case {
    PanelMode mode;
    double before;  // still there at this time, gone 0.02 s later
  };
  for (const Case& c : {Case{PanelMode::Container, 0.17}, Case{PanelMode::Crafter, 0.17},
                        Case{PanelMode::Slotted, 0.11}, Case{PanelMode::None, 0.11}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    freshPlayer();
    gui->mCraftGrid = std::make_unique<gui::CraftGrid>(4, 4, 4);
    gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "external");
    gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(1, 1);
    gui->mPanelMode = static_cast<int>(c.mode);
    gui->mInventoryOpen = true;
    gui->setHelpText("left over", "");
    gui->closeInventory();
    gui->update(c.before);
    EXPECT_TRUE(gui->mPanelClosing);
    EXPECT_EQ(gui->mPanelMode, static_cast<int>(c.mode));
    gui->update(0.02);
    EXPECT_FALSE(gui->mPanelClosing);
    EXPECT_EQ(gui->mPanelMode, static_cast<int>(PanelMode::None));
    EXPECT_EQ(gui->mCraftGrid == nullptr, c.mode == PanelMode::Crafter);
    EXPECT_EQ(gui->mExternalInventory == nullptr, c.mode == PanelMode::Container);
    EXPECT_EQ(gui->mSlottedInventory == nullptr, c.mode == PanelMode::Slotted);
    EXPECT_TRUE(gui->mHelpText.empty());
  }
}

TEST_F(UpdateHudTest, OpeningAnimationStopsAt018) {
  gui->mInventoryOpen = true;
  gui->mInventoryAnimTime = 0.0;
  steps(3, 0.1);
  EXPECT_DOUBLE_EQ(gui->mInventoryAnimTime, 0.2);
}

TEST_F(UpdateHudTest, HealthHelpHalfPointsCappedAt999) {
  struct Case {
    float health, maximum, lost;
    int shownHealth, shownMaximum;
  };
  for (const Case& c : {Case{3.5f, 10.0f, 2.0f, 7, 16}, Case{600.0f, 600.0f, 0.0f, 999, 999},
                        Case{0.2f, 20.0f, 0.0f, 0, 40}}) {
    SCOPED_TRACE(c.health);
    gui->clearHelpText(true);
    gui->mHealthHovered = false;
    health().health = c.health;
    health().maxHealth = c.maximum;
    health().maxHealthLoss = c.lost;
    pointAt({150, 60});
    gui->update(0.01);
    EXPECT_TRUE(gui->mHealthHovered);
    EXPECT_TRUE(gui->mTooltipWanted);
    EXPECT_EQ(gui->mHelpText, UpdateHealthText(c.shownHealth, c.shownMaximum));
    EXPECT_EQ(gui->mHelpLabel.mMinSize, sf::Vector2i(0, 0));
  }
}

TEST_F(UpdateHudTest, BarHelpFollowsTheValuesAndLeavesWithTheMouse) {
  health().health = 5.0f;
  health().maxHealth = 20.0f;
  pointAt({150, 60});
  gui->update(0.01);
  EXPECT_EQ(gui->mHelpText, UpdateHealthText(10, 40));
  health().health = 4.0f;
  gui->update(0.01);
  EXPECT_EQ(gui->mHelpText, UpdateHealthText(8, 40));

  pointAt({150, 75});  // between the bars
  gui->update(0.01);
  EXPECT_FALSE(gui->mHealthHovered);
  EXPECT_FALSE(gui->mTooltipWanted);

  // A controller takes the mouse's claims away.
  pointAt({150, 60});
  gui->update(0.01);
  ASSERT_TRUE(gui->mHealthHovered);
  gCore->controllerMode = true;
  gui->update(0.01);
  EXPECT_FALSE(gui->mHealthHovered);
  EXPECT_FALSE(gui->mTooltipWanted);
}

TEST_F(UpdateHudTest, BarHelpIsSkippedInFreePlay) {
  gui->mFreeplayShown = true;
  gui->mFreeplayInventory = std::make_unique<gui::CraftGrid>(13, 5, 4);
  pointAt({150, 60});
  gui->update(0.01);
  EXPECT_FALSE(gui->mHealthHovered);
  EXPECT_TRUE(gui->mHelpText.empty());
}

TEST_F(UpdateHudTest, BreathHelpOnlyWhileTheBarShows) {
  Breather& lungs = GetEntity(player).get<Breather>();
  lungs.breath = 0.333f;
  lungs.maxBreath = 1.0f;
  gui->mBreathFraction = 0.333f;
  pointAt({150, 90});
  gui->update(0.01);
  EXPECT_TRUE(gui->mBreathHovered);
  EXPECT_EQ(gui->mHelpText, gui::RichString().appendText("Breath ").appendNumber(33).toMarkup());

  // Full for two seconds: the bar is hidden, hovering its place shows nothing.
  gui->clearHelpText(true);
  gui->mBreathHovered = false;
  lungs.breath = 1.0f;
  gui->mBreathFraction = 1.0f;
  gui->mBreathFullTime = 2.0f;
  gui->update(0.01);
  EXPECT_FALSE(gui->mBreathHovered);
  EXPECT_FALSE(gui->mTooltipWanted);
  EXPECT_TRUE(gui->mHelpText.empty());
}

TEST_F(UpdateHudTest, TooltipDelayAndFade) {
  // 0.9 s on the bar, then off: never shown.
  pointAt({150, 60});
  steps(9, 0.1);
  EXPECT_FALSE(gui->mTooltipVisible);
  pointAt({5, 1070});
  gui->update(0.1);
  EXPECT_FALSE(gui->mTooltipVisible);

  // 1.1 s: shown.
  gui->clearHelpText(true);
  pointAt({150, 60});
  steps(11, 0.1);
  EXPECT_TRUE(gui->mTooltipVisible);
  EXPECT_FALSE(gui->mTooltipFresh);

  // A delay set above 1 elsewhere shows the next wanted tooltip at once.
  gui->clearHelpText(true);
  gui->mHealthHovered = false;
  gui->mTooltipDelay = 10.0f;
  gui->update(0.01);
  EXPECT_TRUE(gui->mTooltipVisible);
}

TEST_F(UpdateHudTest, UnwantedTooltipFadesForHalfASecond) {
  // With no stale help left, only the fade ends it.
  gui->mTooltipVisible = true;
  gui->mTooltipFresh = true;
  gui->mTooltipWanted = false;
  steps(4, 0.1);
  EXPECT_TRUE(gui->mTooltipVisible);
  EXPECT_FALSE(gui->mTooltipFresh);
  EXPECT_FLOAT_EQ(gui->mTooltipFade, 0.4f);
  steps(2, 0.1);
  EXPECT_FALSE(gui->mTooltipVisible);
  EXPECT_EQ(gui->mTooltipFade, 0.0f);
}

TEST_F(UpdateHudTest, StaleHelpClearedAwayFromItsOwner) {
  // Screen closed: at once.
  gui->setHelpText("", "second line");
  gui->mTooltipWanted = false;
  gui->update(0.01);
  EXPECT_TRUE(gui->mHelpSubText.empty());

  // Screen open: kept over a panel (here its frame, away from the cells,
  // whose own hover would replace the text), cleared over nothing.
  gui->mInventoryOpen = true;
  gui->mInventoryFrameSprite.setTextureRect({0, 0, 60, 60});
  gui->mInventoryFrameSprite.setScale(1.0f, 1.0f);
  gui->mInventoryFrameSprite.setPosition(1000, 20);
  gui::ItemTargetHit over;
  gui->findItemTarget(over, {1030, 50});
  ASSERT_EQ(over.target, ItemTarget::None);
  ASSERT_EQ(over.grid, gui->mInventory->mGrid.get());
  pointAt({1030, 50});
  gui->setHelpText("cell help", "");
  gui->mTooltipWanted = false;
  gui->update(0.01);
  EXPECT_EQ(gui->mHelpText, "cell help");
  gui->mTooltipWanted = false;
  pointAt({1915, 5});
  gui::ItemTargetHit hit;
  gui->findItemTarget(hit, {1915, 5});
  ASSERT_EQ(hit.target, ItemTarget::World);
  gui->update(0.01);
  EXPECT_TRUE(gui->mHelpText.empty());
}

// With the screen closed, as in play: the mouse resting on each icon the
// status bar draws shows that effect's name and description and keeps them
// while it stays.
TEST_F(UpdateHudTest, EveryStatusIconExplainsItselfUnderTheMouse) {
  struct Case {
    StatusEffectType type;
    const char* altName;
    EffectDuration duration;
    const char* shownName;
  };
  const Case cases[] = {
      {StatusEffectType::Wounded, "sore foot", EffectDuration::Permanent, "Sore Foot"},
      {StatusEffectType::CriticallyWounded, "broken heart", EffectDuration::Permanent, "Broken Heart"},
      {StatusEffectType::Poison, "", EffectDuration::Temporary, nullptr},
      {StatusEffectType::Armoured, "", EffectDuration::Permanent, nullptr},
  };
  Effectable& effects = GetEntity(player).get<Effectable>();
  for (const Case& c : cases) {
    Status status;
    status.effect.type = c.type;
    status.effect.value = 1.0;
    status.effect.altName = c.altName;
    status.effect.visible = true;
    status.effect.durationType = c.duration;
    status.effect.duration = 20.0;
    status.elapsed = 4.5;
    status.applied = true;
    effects.statuses.push_back(status);
  }
  gui->refreshStatusBar();
  ASSERT_FALSE(gui->mInventoryOpen);
  const gui::ItemGrid& bar = *gui->mStatusBar;
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    ASSERT_FALSE(bar.mCells[static_cast<std::size_t>(i)].empty);
    const std::string name =
        c.shownName != nullptr ? c.shownName : TitleCase(StatusEffectTypeName(c.type, 1.0));
    const std::string description = gui::StatusEffectDescription(c.type, 1.0, false);
    pointAt({5, 1070});
    steps(3, 0.1);
    pointAt(centreOf(bar, i, 0));
    steps(15, 0.1);
    EXPECT_TRUE(gui->mTooltipVisible);
    EXPECT_NE(gui->mHelpText.find(name), std::string::npos) << gui->mHelpText;
    EXPECT_FALSE(description.empty());
    EXPECT_NE(gui->mHelpText.find(description), std::string::npos) << gui->mHelpText;
    if (c.duration == EffectDuration::Temporary) {
      EXPECT_NE(gui->mHelpText.find("16"), std::string::npos) << gui->mHelpText;  // 15.5 s left
    }
  }
}

TEST_F(UpdateHudTest, TitleHelpOneClaimAtATime) {
  gui->mInventoryOpen = true;
  gui->mToolkitTitle.mDrawnBounds = {400, 100, 100, 20};
  gui->mInventoryTitle.mDrawnBounds = {400, 100, 100, 20};  // overlapping: the toolkit's claim wins
  pointAt({450, 110});
  gui->update(0.01);
  EXPECT_TRUE(gui->mToolkitHovered);
  EXPECT_TRUE(gui->mToolkitTitle.mHighlight);
  EXPECT_FALSE(gui->mInventoryHovered);
  EXPECT_EQ(gui->mHelpText, UpdateHintText("Craft items here."));
  gui->update(0.01);
  EXPECT_EQ(gui->mHelpText, UpdateHintText("Craft items here."));

  pointAt({450, 200});
  gui->update(0.01);
  EXPECT_FALSE(gui->mToolkitHovered);
  EXPECT_FALSE(gui->mToolkitTitle.mHighlight);
  EXPECT_FALSE(gui->mTooltipWanted);

  // A controller takes the claim back.
  pointAt({450, 110});
  gui->update(0.01);
  ASSERT_TRUE(gui->mToolkitHovered);
  gCore->controllerMode = true;
  gui->update(0.01);
  EXPECT_FALSE(gui->mToolkitHovered);
  EXPECT_FALSE(gui->mToolkitTitle.mHighlight);
  EXPECT_FALSE(gui->mTooltipWanted);
  gCore->controllerMode = false;

  // Closed screen: titles claim nothing.
  gui->clearHelpText(true);
  gui->mInventoryOpen = false;
  pointAt({450, 110});
  gui->update(0.01);
  EXPECT_FALSE(gui->mToolkitHovered);
}

TEST_F(UpdateHudTest, PanelTitlesByMode) {
  struct Case {
    PanelMode mode;
    gui::RichLabel gui::InGameGUI::*title;
    bool gui::InGameGUI::*flag;
    const char* sentence;
  };
  const Case cases[] = {
      {PanelMode::Crafter, &gui::InGameGUI::mCrafterTitle, &gui::InGameGUI::mCrafterHovered, "Craft items here."},
      {PanelMode::Container, &gui::InGameGUI::mContainerTitle, &gui::InGameGUI::mContainerHovered,
       "Store items here."},
      {PanelMode::Slotted, &gui::InGameGUI::mSlottedTitle, &gui::InGameGUI::mSlottedHovered, "Place items here."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    gui->clearHelpText(true);
    gui->mCraftGrid = std::make_unique<gui::CraftGrid>(4, 4, 4);
    gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "external");
    gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(1, 1);
    gui->mPanelMode = static_cast<int>(c.mode);
    gui->mInventoryOpen = true;
    ((*gui).*c.title).mDrawnBounds = {1500, 100, 100, 20};
    pointAt({1550, 110});
    gui->update(0.01);
    EXPECT_TRUE((*gui).*c.flag);
    EXPECT_EQ(gui->mHelpText, UpdateHintText(c.sentence));
    pointAt({5, 1070});
    gui->update(0.01);
    EXPECT_FALSE((*gui).*c.flag);
  }
}

TEST_F(UpdateHudTest, ContainerButtonsHelpAndHighlight) {
  container = makeContainer("oak chest");
  gui->openContainer(container);
  gui->mTakeAllButton.mDrawnBounds = {1500, 600, 60, 30};
  gui->mStackIntoButton.mDrawnBounds = {1500, 640, 60, 30};
  pointAt({1510, 650});
  gui->update(0.01);
  EXPECT_TRUE(gui->mStackIntoHovered);
  EXPECT_FALSE(gui->mTakeAllHovered);
  EXPECT_EQ(gui->mHelpText, UpdateHintText("Stack similar items."));
  EXPECT_EQ(gui->mStackIntoButton.mBackgroundColour, gui::ColourSlate);
  EXPECT_EQ(gui->mTakeAllButton.mBackgroundColour, gui::ColourSlate240);

  // With a controller the buttons are not shown: no help, colours stay.
  gui->clearHelpText(true);
  gui->mStackIntoHovered = false;
  gCore->controllerMode = true;
  pointAt({1510, 610});
  gui->update(0.01);
  EXPECT_FALSE(gui->mTakeAllHovered);
  EXPECT_EQ(gui->mTakeAllButton.mBackgroundColour, gui::ColourSlate240);
  EXPECT_EQ(gui->mStackIntoButton.mBackgroundColour, gui::ColourSlate);
}

class UpdateGadgetTest : public UpdateHudTest {
 protected:
  gui::InGameGUI::Gadget& gadgetAt(GadgetType type, EntityID entity, sf::Vector2f at) {
    gui::InGameGUI::Gadget& g = gui->addGadget(type, entity);
    g.icon.setTextureRect({0, 0, 32, 32});
    g.icon.setScale(1.0f, 1.0f);
    g.icon.setPosition(at);
    g.drawn = true;
    return g;
  }
  EntityID gadgetItem(const std::string& type) {
    Entity& e = gCore->entitySystem->createEntity();
    e.add(ItemOf(type));
    return e.id;
  }
};

TEST_F(UpdateGadgetTest, HelpTextsByType) {
  ItemInfo& compass = addInfo("item/brass_compass", ItemType::Misc, false);
  compass.name = "brass compass";
  compass.description = "It hums.";
  addInfo("item/old_map", ItemType::Misc, false).name = "old map";
  const std::string lore = gui::RichString()
                               .appendSprite("sprite/gui/d_lore", "icon", true, 1)
                               .appendSpace()
                               .appendText("It hums.")
                               .toMarkup();

  struct Case {
    const char* name;
    GadgetType type;
    std::string item;  // empty: no entity; "item/unknown": a type with no record
    bool hints;
    std::string text;
    std::string sub;
  };
  const std::vector<Case> cases = {
      {"compass without entity", GadgetType::Compass, "", false, gui::RichString().appendText("Compass").toMarkup(),
       ""},
      {"clock with hint", GadgetType::Clock, "", true,
       gui::RichString().appendText("Clock").newLine().appendHint("Tracks the time.", true).toMarkup(), ""},
      {"named compass with lore", GadgetType::Compass, "item/brass_compass", false,
       gui::RichString().appendText("Brass Compass").toMarkup(), lore},
      {"map of a type without description", GadgetType::Map, "item/old_map", true,
       gui::RichString().appendText("Old Map").newLine().appendHint("Displays the local area.", true).toMarkup(), ""},
      {"unknown map has no name", GadgetType::SpaceMap, "item/unknown", false, "", ""},
      {"unknown clock falls back", GadgetType::Clock, "item/unknown", false,
       gui::RichString().appendText("Clock").toMarkup(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gui->mGadgets.clear();
    gui->clearHelpText(true);
    gui->mTooltipHintMode = c.hints;
    const EntityID entity = c.item.empty() ? InvalidID : gadgetItem(c.item);
    gadgetAt(c.type, entity, {1700, 300});
    pointAt({1710, 310});
    gui->update(0.01);
    EXPECT_TRUE(gui->mGadgets[0].hovered);
    EXPECT_TRUE(gui->mTooltipWanted);
    EXPECT_EQ(gui->mHelpText, c.text);
    EXPECT_EQ(gui->mHelpSubText, c.sub);
    EXPECT_EQ(gui->mHelpLabel.mTitleBoxColour, gui::ColourTeal);
  }
}

TEST_F(UpdateGadgetTest, RegionTitleByItsLines) {
  gui->setRegionTitle("Mossy Hollow", false, 0);
  ASSERT_FALSE(gui->mRegionTitleLines.empty());
  gui->mRegionTitleLines[0].mDrawnBounds = {800, 20, 300, 40};
  gui->mRegionTitleLines[0].mHighlight = true;
  gui->mGadgets.clear();
  gadgetAt(GadgetType::RegionTitle, InvalidID, {0, 0});
  pointAt({900, 30});
  gui->update(0.01);
  EXPECT_TRUE(gui->mGadgets[0].hovered);
  EXPECT_EQ(gui->mHelpText, gui::RichString().appendText("Region: " + gui->mRegionName).toMarkup());

  // Leaving clears the claim and the lines' highlight.
  pointAt({900, 500});
  gui->update(0.01);
  EXPECT_FALSE(gui->mGadgets[0].hovered);
  EXPECT_FALSE(gui->mTooltipWanted);
  EXPECT_FALSE(gui->mRegionTitleLines[0].mHighlight);
}

TEST_F(UpdateGadgetTest, OneClaimKeptUndrawnIgnoredControllerClears) {
  gui->mGadgets.clear();
  gadgetAt(GadgetType::Compass, InvalidID, {1700, 300});
  gadgetAt(GadgetType::Clock, InvalidID, {1700, 300}).drawn = false;
  pointAt({1710, 310});
  gui->update(0.01);
  EXPECT_TRUE(gui->mGadgets[0].hovered);
  EXPECT_FALSE(gui->mGadgets[1].hovered);

  // Staying hovered keeps the text (another help set meanwhile survives).
  gui->setHelpText("kept", "");
  gui->update(0.01);
  EXPECT_EQ(gui->mHelpText, "kept");

  gCore->controllerMode = true;
  gui->update(0.01);
  EXPECT_FALSE(gui->mGadgets[0].hovered);
  EXPECT_FALSE(gui->mTooltipWanted);
}

class UpdateControllerTest : public UpdateHudTest {
 protected:
  void SetUp() override {
    UpdateHudTest::SetUp();
    gCore->controllerMode = true;
    GetEntity(player).position = {10.0, 20.0};
  }
  static int movesOf(const std::vector<std::string>& lines, const std::string& way) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(way) != std::string::npos ? 1 : 0;
    return n;
  }
  void face(bool right) { GetEntity(player).get<Humanoid>().facingRight = right ? 1 : 0; }
};

TEST_F(UpdateControllerTest, RightStickThrowsTheHeldItem) {
  struct Case {
    bool right;
    int order;
    double x, y;
    float minSpeed, maxSpeed;
  };
  for (const Case& c : {Case{true, 0, 11.5, 21.5, 4.0f, 7.001f}, Case{false, 0, 8.5, 21.5, -7.0f, -3.999f},
                        Case{true, 5, 12.0, 21.5, 4.0f, 7.001f}, Case{false, 7, 8.0, 22.5, -7.0f, -3.999f}}) {
    SCOPED_TRACE(c.order);
    freshPlayer();
    GetEntity(player).position = {10.0, 20.0};
    face(c.right);
    gui->mInventoryOpen = true;
    hold(ItemOf("item/pebbles", 2));
    (c.right ? gui->mDropOrderRight : gui->mDropOrderLeft) = c.order;
    setPad(CB_R3, true, false);
    gui->update(0.01);
    const auto drops = posted<EvDropItems>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_DOUBLE_EQ(drops[0].x, c.x);
    EXPECT_DOUBLE_EQ(drops[0].y, c.y);
    EXPECT_GE(drops[0].vx, c.minSpeed);
    EXPECT_LE(drops[0].vx, c.maxSpeed);
    EXPECT_EQ(drops[0].vy, 0.0f);
    EXPECT_FALSE(drops[0].destroy);
  }
}

TEST_F(UpdateControllerTest, RightStickNeedsANewPressAnOpenScreenAndAController) {
  struct Case {
    const char* name;
    bool before, open, controller;
  };
  for (const Case& c : {Case{"held since last poll", true, true, true}, Case{"screen closed", false, false, true},
                        Case{"mouse in use", false, true, false}}) {
    SCOPED_TRACE(c.name);
    freshPlayer();
    gCore->controllerMode = c.controller;
    gui->mInventoryOpen = c.open;
    hold(ItemOf("item/pebbles", 2));
    setPad(CB_R3, true, c.before);
    gui->update(0.01);
    EXPECT_TRUE(posted<EvDropItems>().empty());
  }
}

TEST_F(UpdateControllerTest, BumpersTakeAllAndStackIntoAContainer) {
  container = makeContainer("oak chest");
  gui->openContainer(container);
  place(container, 0, ItemOf("item/bone", 2));
  place(player, 10, ItemOf("item/feather", 3));
  place(container, 5, ItemOf("item/feather", 1));
  dropPosted();

  setPad(CB_LB, true, true);  // held, not new
  gui->update(0.01);
  EXPECT_TRUE(events().empty());

  setPad(CB_LB, true, false);
  gui->update(0.01);
  EXPECT_GT(movesOf(events(), "C>P"), 0);
  EXPECT_EQ(movesOf(events(), "P>C"), 0);

  dropPosted();
  setPad(-1, false, false);
  setPad(CB_RB, true, false);
  gui->update(0.01);
  EXPECT_GT(movesOf(events(), "P>C"), 0);
  EXPECT_EQ(movesOf(events(), "C>P"), 0);

  // Not with an item held.
  dropPosted();
  hold(ItemOf("item/pebbles", 1));
  setPad(CB_LB, true, false);
  gui->update(0.01);
  EXPECT_TRUE(events().empty());
}

TEST_F(UpdateControllerTest, BumpersDoNothingWithoutAContainer) {
  gui->mInventoryOpen = true;
  setPad(CB_LB, true, false);
  setPad(CB_RB, true, false);
  gui->update(0.01);
  EXPECT_TRUE(events().empty());
}

class UpdateHeldTargetTest : public UpdateHudTest {
 protected:
  void SetUp() override {
    UpdateHudTest::SetUp();
    gui->mInventoryOpen = true;
    gui->mEquipmentGrid->setPosition(1500, 100);
    gui->mQuickSlot->setPosition(1500, 300);
    gui->mDropSlot->setPosition(1500, 500);
    gui->mToolkitGrid->setPosition(1500, 700);
  }
  // The held item's verdict at the point after one frame.
  void expectAt(sf::Vector2i point, ItemTarget target, bool fits, bool world = false) {
    gui::ItemTargetHit hit;
    gui->findItemTarget(hit, point);
    ASSERT_EQ(hit.target, target);
    pointAt(point);
    gui->mDragFits = !fits;
    gui->update(0.001);
    EXPECT_EQ(gui->mDragFits, fits);
    EXPECT_EQ(gui->mDragOverWorld, world);
  }
};

TEST_F(UpdateHeldTargetTest, ValidityPerTarget) {
  struct Case {
    const char* name;
    const char* item;
    std::function<sf::Vector2i(gui::InGameGUI&)> point;
    ItemTarget target;
    bool fits;
  };
  auto cell = [](std::unique_ptr<gui::ItemGrid> gui::InGameGUI::*grid, int column) {
    return [grid, column](gui::InGameGUI& g) { return centreOf(*(g.*grid), column, 0); };
  };
  auto quick = [](gui::InGameGUI& g) { return centreOf(*g.mQuickSlot->mGrid, 0, 0); };
  auto toolkit = [](gui::InGameGUI& g) { return centreOf(*g.mToolkitGrid->mGrid, 0, 0); };
  const std::vector<Case> cases = {
      {"hat on the helmet", "item/baggy_cap", cell(&gui::InGameGUI::mEquipmentGrid, 0), ItemTarget::Equipment, true},
      {"hat on the armour", "item/baggy_cap", cell(&gui::InGameGUI::mEquipmentGrid, 1), ItemTarget::Equipment,
       false},
      {"usable on the quick slot", "item/crystal", quick, ItemTarget::QuickSlot, true},
      {"misc on the quick slot", "item/pebbles", quick, ItemTarget::QuickSlot, false},
      {"plain item to destroy", "item/pebbles", cell(&gui::InGameGUI::mDropSlot, 0), ItemTarget::DropSlot, true},
      {"special item to destroy", "item/key_bone", cell(&gui::InGameGUI::mDropSlot, 0), ItemTarget::DropSlot, false},
      {"craft grid early", "item/pebbles", toolkit, ItemTarget::CraftGrid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hold(ItemOf(c.item, 1));
    gui->mDragTime = 0.0f;
    expectAt(c.point(*gui), c.target, c.fits);
  }
}

TEST_F(UpdateHeldTargetTest, CraftGridAfterLongDragWorldAndControllerCursor) {
  hold(ItemOf("item/pebbles", 1));
  gui->mDragTime = 2.0f;
  expectAt(centreOf(*gui->mToolkitGrid->mGrid, 0, 0), ItemTarget::CraftGrid, false);

  gui->mDragTime = 0.0f;
  expectAt({1915, 5}, ItemTarget::World, true, true);

  // A controller's held item sits on the selected cell, not the mouse.
  gCore->controllerMode = true;
  const sf::Vector2i drop = centreOf(*gui->mDropSlot, 0, 0);
  gui->mControllerCursor = {drop.x + 0.7f, drop.y + 0.7f};
  hold(ItemOf("item/key_bone", 1));
  pointAt({1915, 5});
  gui->update(0.001);
  EXPECT_FALSE(gui->mDragFits);
  EXPECT_FALSE(gui->mDragOverWorld);
}

TEST_F(UpdateHeldTargetTest, SlottedWantsItsKeyItem) {
  const EntityID altar = makeContainer("altar", 2);
  gui->mSlottedEntityId = altar;
  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(2, 1);
  gui->mSlottedInventory->mKeySlots = {GetResourceID("item/key_bone"), GetResourceID("item/key_eye")};
  gui->mSlottedInventory->setPosition(1100, 300);
  gui->mPanelMode = static_cast<int>(PanelMode::Slotted);
  const sf::Vector2i second = centreOf(*gui->mSlottedInventory->mGrid, 1, 0);
  hold(ItemOf("item/key_eye", 1));
  expectAt(second, ItemTarget::Slotted, true);
  hold(ItemOf("item/key_bone", 1));
  expectAt(second, ItemTarget::Slotted, false);
  hold(Blocks(3, 1));
  expectAt(second, ItemTarget::Slotted, false);
}

TEST_F(UpdateHudTest, MessagesExpireAfterFourSecondsInOrder) {
  for (double t : {10.0, 9.0, 11.0}) {
    gui::HudMessage m;
    m.time = t;
    gui->mMessages.push_back(m);
  }
  gui->mTime = 12.9;
  gui->update(0.05);  // 12.95: none yet
  EXPECT_EQ(gui->mMessages.size(), 3u);
  gui->update(0.1);  // 13.05: the one of 9
  ASSERT_EQ(gui->mMessages.size(), 2u);
  EXPECT_EQ(gui->mMessages[0].time, 10.0);
  EXPECT_EQ(gui->mMessages[1].time, 11.0);
  gui->mTime = 13.5;
  gui->update(0.5);  // 14: the one of 10
  ASSERT_EQ(gui->mMessages.size(), 1u);
  EXPECT_EQ(gui->mMessages[0].time, 11.0);
}

TEST_F(UpdateHudTest, HotbarHoverWithinTwentyPixels) {
  gui->mHotbarFrameSprite.setTextureRect({0, 0, 100, 20});
  gui->mHotbarFrameSprite.setScale(1.0f, 1.0f);
  gui->mHotbarFrameSprite.setPosition(500, 1000);
  struct Case {
    sf::Vector2i at;
    bool near;
  };
  for (const Case& c : {Case{{480, 980}, true}, Case{{619, 1039}, true}, Case{{479, 1000}, false},
                        Case{{620, 1010}, false}, Case{{550, 1040}, false}}) {
    SCOPED_TRACE(c.at.x);
    pointAt(c.at);
    gui->update(0.01);
    EXPECT_EQ(gui->mHotbarHovered, c.near);
  }
}

TEST_F(UpdateHudTest, LabelClocksAdvanceOncePerFrame) {
  gui->setRegionTitle("Mossy Hollow", false, 0);
  gui->mHelpLabel.mClock = 0.0;
  gui->mInventoryFullLabel.mClock = 0.0;
  steps(2, 0.25);
  EXPECT_DOUBLE_EQ(gui->mHelpLabel.mClock, 0.5);
  EXPECT_DOUBLE_EQ(gui->mInventoryFullLabel.mClock, 0.5);
  for (const gui::RichLabel& line : gui->mRegionTitleLines) EXPECT_DOUBLE_EQ(line.mClock, 0.5);
}

}  // namespace
}  // namespace tq::test
