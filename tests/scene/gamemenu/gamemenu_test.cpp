// The game menu's own pages and their life: the main page by game mode,
// world map and developer setting; the pages it owns; the seed on the
// clipboard; a new region closing it; the description panel; window events
// and resizes with the world map; leaving for the main menu; the settings
// pages reaching the running region.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/support/gamemenu_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/platform/clipboard.h"
#include "tq/scene/commonmenus/keyboardmenu.h"
#include "tq/scene/gamemenu/gamemenu_internal.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

class GameMenuPagesTest : public GameMenuTest {
 protected:
  void SetUp() override {
    GameMenuTest::SetUp();
    for (int i = 0; i < 2; ++i) game.addRegion(RegionType::ForestNew, 10u + i, "Region");
    for (int i = 0; i < 2; ++i) game.regions[static_cast<std::size_t>(i)].doors.emplace_back().toRegion = 1 - i;
    platform::SetClipboard(&clipboard);
  }
  void TearDown() override {
    withoutMap();
    platform::SetClipboard(nullptr);
    GameMenuTest::TearDown();
  }
  void withMap() {
    map = std::make_unique<Overworld>(game.regions, 7);
    gCore->overworld = map.get();
  }
  void withoutMap() {
    gCore->overworld = nullptr;
    map.reset();
  }
  GameMenu& m() { return menu(); }

  std::unique_ptr<Overworld> map;
  platform::MemoryClipboard clipboard;
  LogCapture log;
};

std::vector<std::string> PagesMainRows(bool statistics, bool worldMap, bool debug) {
  std::vector<std::string> rows = {"3 Main Menu"};
  if (statistics) {
    rows.push_back("4 Game Statistics");
    if (worldMap) rows.push_back("4 World Map");
    rows.push_back("1 ");
  }
  for (const char* page : {"Graphics", "Gameplay", "Input", "Sound"}) rows.push_back(std::string("4 ") + page);
  if (debug) {
    rows.push_back("1 ");
    rows.push_back("4 Debug");
  }
  for (const char* row : {"1 ", "5 Copy Seed", "5 Quit To Menu", "4 Back"}) rows.push_back(row);
  return rows;
}

TEST_F(GameMenuPagesTest, TheMainPageFollowsTheModeTheWorldMapAndDeveloperMode) {
  for (const GameMode mode : {GameMode::Beta, GameMode::Test, GameMode::Freeplay, GameMode::Edit}) {
    for (const bool worldMap : {false, true}) {
      for (const bool debug : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << " map " << worldMap << " debug "
                                          << debug);
        game.props.seed.mode = mode;
        if (worldMap) {
          withMap();
        } else {
          withoutMap();
        }
        build(debug);
        GameMenu& menu = m();
        const bool statistics = mode == GameMode::Beta || mode == GameMode::Test;
        gui::Menu& main = *menu.mMainMenu;
        EXPECT_EQ(rows(main), PagesMainRows(statistics, worldMap, debug));
        EXPECT_EQ(main.itemAt(main.mDefaultIndex).label, statistics ? "Game Statistics" : "Sound");
        EXPECT_TRUE(main.itemAt(-1).isBackTarget);
        EXPECT_EQ(CurrentPageName(menu), "none");

        // Every page it holds is owned once, the developers' page only with
        // the setting, and nothing else is.
        const std::vector<gui::Menu*> expected = {
            menu.mMainMenu,       menu.mGameplayMenu,     menu.mGraphicsMenu,      menu.mAdditionalMenu,
            menu.mQualityMenu,    menu.mDebugSoundMenu,   menu.mInputMenu,         menu.mKeyboardMenu,
            menu.mSoundMenu,      menu.mControlsMenu,     menu.mTravelListMenu,    menu.mWorldMapMenu,
            menu.mQuickTravelMenu, menu.mStatisticsMenu,  menu.mRespawnConfirmMenu, menu.mRegionInfoMenu,
            menu.mControllerActivatedMenu, menu.mRespawnLocationMenu, menu.mGameOverMenu};
        std::vector<gui::Menu*> owned = expected;
        if (debug) owned.push_back(menu.mDebugMenu);
        EXPECT_EQ(menu.mMenus, owned);
        EXPECT_EQ(std::set<gui::Menu*>(owned.begin(), owned.end()).size(), owned.size());
        EXPECT_EQ(std::count(owned.begin(), owned.end(), nullptr), 0);
        EXPECT_EQ(menu.mDebugMenu != nullptr, debug);
        EXPECT_EQ(menu.mStatisticsSource, QuestMenuSource::PauseMenu);
      }
    }
  }
}

TEST_F(GameMenuPagesTest, ThePagesOpenWhereTheirEntriesSayAndComeBack) {
  build();
  GameMenu& menu = m();
  menu.setCurrentMenu(menu.mMainMenu);
  struct Step {
    gui::Menu* GameMenu::*from;
    const char* entry;
    const char* to;
  };
  for (const Step& step : {Step{&GameMenu::mMainMenu, "Graphics", "mGraphicsMenu"},
                           Step{&GameMenu::mMainMenu, "Gameplay", "mGameplayMenu"},
                           Step{&GameMenu::mMainMenu, "Input", "mInputMenu"},
                           Step{&GameMenu::mMainMenu, "Sound", "mSoundMenu"},
                           Step{&GameMenu::mSoundMenu, "Back", "mMainMenu"},
                           Step{&GameMenu::mInputMenu, "Back", "mMainMenu"},
                           Step{&GameMenu::mControllerActivatedMenu, "Okay", "mMainMenu"},
                           Step{&GameMenu::mMainMenu, "Back", "none"}}) {
    SCOPED_TRACE(step.entry);
    use(*(menu.*step.from), step.entry);
    EXPECT_EQ(CurrentPageName(menu), step.to);
  }
  // The controller-activated page names the menu key as a key cap.
  const std::string text = menu.mControllerActivatedMenu->itemAt(1).label;
  EXPECT_EQ(text.find("Press "), 0u);
  EXPECT_NE(text.find(" to exit controller mode."), std::string::npos);
}

TEST_F(GameMenuPagesTest, AShowActionOfAPageThatWasNeverBuiltIsFatal) {
  build(false);
  TQ_EXPECT_FATAL(m().showAction(&GameMenu::mDebugMenu)(nullptr, -1), "Check failed: (*menu != nullptr): ");
}

TEST_F(GameMenuPagesTest, CopySeedPutsTheLoggedSeedOnTheClipboardAndStaysOpen) {
  game.props.seed.number = 4242;
  build();
  GameMenu& menu = m();
  menu.setCurrentMenu(menu.mMainMenu);
  log.clear();
  use(*menu.mMainMenu, "Copy Seed");
  const std::string text = game.props.seed.toString();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(clipboard.getText(), text);
  EXPECT_TRUE(log.contains("** Game Seed **\n" + text));
  EXPECT_TRUE(log.contains("Seed copied to clipboard."));
  EXPECT_EQ(CurrentPageName(menu), "mMainMenu");
}

TEST_F(GameMenuPagesTest, ANewRegionClosesTheMenuAndHidesTheDescription) {
  build();
  GameMenu& menu = m();
  menu.setCurrentMenu(menu.mGraphicsMenu);
  menu.showDescription("Size of in-game UI.");
  ASSERT_TRUE(menu.mDescriptionVisible);
  build();
  EXPECT_EQ(CurrentPageName(menu), "none");
  EXPECT_FALSE(menu.mDescriptionVisible);
}

TEST_F(GameMenuPagesTest, TheSelectedRowsDescriptionShowsInThePanel) {
  build();
  GameMenu& menu = m();
  gui::Menu& graphics = *menu.mGraphicsMenu;
  const int zoom = indexOf(graphics, "UI Zoom");
  menu.onSelectionChanged(&graphics, zoom);
  EXPECT_TRUE(menu.mDescriptionVisible);
  EXPECT_EQ(menu.mDescriptionLabel.mMarkup, "Size of in-game UI.");
  EXPECT_EQ(menu.mDescriptionLabel.mWrapWidth, 50);
  EXPECT_EQ(menu.mDescriptionLabel.mBackgroundColour, sf::Color::Transparent);
  // A row without one, and no row, hide it.
  menu.onSelectionChanged(&graphics, 0);
  EXPECT_FALSE(menu.mDescriptionVisible);
  menu.onSelectionChanged(&graphics, zoom);
  menu.onSelectionChanged(&graphics, -1);
  EXPECT_FALSE(menu.mDescriptionVisible);
  // The settings pages tell the panel when their selection moves.
  graphics.mSelectionSignal(&graphics, zoom);
  EXPECT_TRUE(menu.mDescriptionVisible);
}

TEST_F(GameMenuPagesTest, TheWorldMapTakesEventsFirstAndStaysShownAcrossAResize) {
  withMap();
  build();
  GameMenu& menu = m();
  menu.openMap(0, false, true);
  ASSERT_EQ(CurrentPageName(menu), "mWorldMapMenu");
  EXPECT_TRUE(menu.showsOverworldMap());
  EXPECT_TRUE(menu.showsBackdropPage());
  EXPECT_TRUE(map->mInteractive);

  // Its one entry, the hidden Back, stays unselected, also with a
  // controller: the confirm button is the map's.
  gCore->controllerMode = true;
  menu.setCurrentMenu(menu.mWorldMapMenu);
  EXPECT_EQ(menu.mWorldMapMenu->mSelectedIndex, -1);
  menu.resetSelection();
  EXPECT_EQ(menu.mWorldMapMenu->mSelectedIndex, -1);
  gCore->controllerMode = false;

  menu.onResize(1600, 900);
  EXPECT_EQ(CurrentPageName(menu), "mWorldMapMenu");
  EXPECT_TRUE(map->mInteractive);
  EXPECT_TRUE(map->mItemGrid->mNavigationEnabled);
  EXPECT_GT(map->mScale, 0.0f);

  // Leaving the map for another page hides it.
  menu.setCurrentMenu(menu.mMainMenu);
  EXPECT_FALSE(map->mInteractive);
  EXPECT_FALSE(map->mItemGrid->mNavigationEnabled);
  EXPECT_EQ(map->mItemGrid->mSelected, -1);
  EXPECT_FALSE(menu.showsBackdropPage());

  // Closed, the menu takes nothing.
  menu.setCurrentMenu(nullptr);
  sf::Event key{};
  key.type = sf::Event::KeyPressed;
  key.key.code = sf::Keyboard::Escape;
  EXPECT_FALSE(menu.handleEvent(key));
}

// The map page's calls reach the core's map: its reset, update and input;
// without a map they do nothing.
TEST_F(GameMenuPagesTest, TheMapPagesCallsReachTheCoresMap) {
  build();
  GameMenu& menu = m();
  menu.resetOverworldSelection();
  menu.updateOverworld(0.5f);

  withMap();
  menu.openMap(0, true, false);
  gui::ItemGrid& grid = *map->mItemGrid;
  grid.mSelected = 1;
  menu.resetOverworldSelection();
  EXPECT_EQ(grid.mSelected, -1);

  // A pending choice is announced once its flash is over: quick travel's
  // handler opens that region's list.
  map->mSelectionPending = true;
  map->mSelectionTimer = 0.0f;
  map->mPendingRegion = 1;
  menu.updateOverworld(0.25f);
  EXPECT_FALSE(map->mSelectionPending);
  EXPECT_EQ(CurrentPageName(menu), "mQuickTravelMenu");

  // The map sees an event before the page, and only on its own page (a grid
  // told to skip its next input shows it was asked).
  sf::Event key{};
  key.type = sf::Event::KeyPressed;
  key.key.code = sf::Keyboard::A;
  grid.mSkipNextInput = true;
  menu.handleEvent(key);
  EXPECT_TRUE(grid.mSkipNextInput);
  menu.openMap(0, true, false);
  menu.handleEvent(key);
  EXPECT_FALSE(grid.mSkipNextInput);
}

TEST_F(GameMenuPagesTest, QuitToMenuLeavesThroughTheFadeWithTheMenuAsItWas) {
  build();
  GameMenu& menu = m();
  menu.setCurrentMenu(menu.mMainMenu);
  use(*menu.mMainMenu, "Quit To Menu");
  // The fade runs first; the game hears of the exit when it has ended.
  EXPECT_TRUE(scene->mInCutscene);
  EXPECT_EQ(scene->mCutsceneKind, CK_IRIS_OUT);
  EXPECT_EQ(scene->mPendingExit.type, ExitType::QuitToMenu);
  EXPECT_EQ(scene->mPendingExit.targetRegion, -1);
  EXPECT_EQ(scene->mPendingExit.targetCheckpoint, -1);
  EXPECT_TRUE(game.exits.empty());
  scene->endCutscene();
  ASSERT_EQ(game.exits.size(), 1u);
  EXPECT_EQ(game.exits[0].type, ExitType::QuitToMenu);
}

TEST_F(GameMenuPagesTest, TheSettingsPagesReachTheRunningRegionsGuiAndCamera) {
  gui::InGameGUI gui;
  gCore->inGameGui = &gui;
  gCore->windowSettings.width = 1920;
  gCore->windowSettings.height = 1080;
  build();
  GameMenu& menu = m();
  gui::Menu& graphics = *menu.mGraphicsMenu;

  // UI Zoom: the GUI takes the new scale at once.
  gui.refreshScale();
  const float before = gui.mScale;
  gui::Menu::MenuItem& uiZoom = graphics.itemAt(indexOf(graphics, "UI Zoom"));
  uiZoom.sliderValue = uiZoom.sliderValue > 1 ? 1 : uiZoom.sliderSteps;
  uiZoom.action(&graphics, uiZoom.index);
  EXPECT_NE(gui.mScale, before);

  // Game Zoom: stored, and the region's camera is set up again (which
  // drops a peek).
  scene->mPeekValue = 1.0;
  gui::Menu::MenuItem& gameZoom = graphics.itemAt(indexOf(graphics, "Game Zoom"));
  gameZoom.sliderValue = 2;
  gameZoom.action(&graphics, gameZoom.index);
  EXPECT_EQ(gCore->settings->get<double>("zoom", 99.0), -2.0);
  EXPECT_EQ(scene->mPeekValue, 0.0);

  // A rebound key: the GUI lays itself out again, its key hints with it.
  gui.mHealthBarRect = sf::IntRect(0, 0, 1, 1);
  auto& keyboard = static_cast<KeyboardMappingMenu&>(*menu.mKeyboardMenu);
  keyboard.mOnBindingsChanged();
  EXPECT_NE(gui.mHealthBarRect, sf::IntRect(0, 0, 1, 1));
  gCore->inGameGui = nullptr;
}

}  // namespace
}  // namespace tq::test
