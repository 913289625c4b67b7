// The pages the region scene opens at moments of play: the checkpoint list
// of a game without a world map, the world map's quick travel through a
// picked region, the request to leave for a checkpoint, the respawn
// confirmation, the respawn page and the game-over page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/support/gamemenu_fixture.h"
#include "scene/support/mouse_button_event.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "support/posted_events.h"
#include "tq/game/exitstate.h"
#include "tq/gui/richstring.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/overworld/overworld.h"
#include "tq/system/overworld/overworld_view.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/gui.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

RegionCheckPoint TravelCheckpoint(int id, bool activated, const char* name = "") {
  RegionCheckPoint checkpoint;
  checkpoint.checkpointValue = id;
  checkpoint.hasName = activated;
  std::strncpy(checkpoint.checkpointName, name, sizeof checkpoint.checkpointName - 1);
  return checkpoint;
}

std::string TravelHint(const std::string& text, bool lineFeed, const std::string& after = "") {
  gui::RichString hint;
  hint.appendHint(text, lineFeed);
  hint.appendText(after);
  return hint.toMarkup();
}

// Four regions; the player is in region 0 at its unnamed obelisk 1:
//   0 "mossy hollow"  obelisks 1 (activated, unnamed), 3 (not activated)
//   1 "Sunken Vault"  obelisks 2 "Old Well", 4 "Vault Gate" (both activated)
//   2 "far reach"     discovered, no obelisks
//   3 "Unknown Peak"  undiscovered, obelisk 5 (not activated)
class TravelTest : public GameMenuTest {
 protected:
  void SetUp() override {
    GameMenuTest::SetUp();
    Region& hollow = game.addRegion(RegionType::GenericCave, 1, "mossy hollow");
    hollow.discovered = true;
    hollow.checkpoints = {TravelCheckpoint(1, true), TravelCheckpoint(3, false, "Hidden")};
    Region& vault = game.addRegion(RegionType::GenericCave, 2, "Sunken Vault");
    vault.discovered = true;
    vault.checkpoints = {TravelCheckpoint(2, true, "Old Well"), TravelCheckpoint(4, true, "Vault Gate")};
    game.addRegion(RegionType::GenericCave, 3, "far reach").discovered = true;
    game.addRegion(RegionType::GenericCave, 4, "Unknown Peak").checkpoints = {TravelCheckpoint(5, false)};
    scene->mRegionIndex = 0;
    game.current = 0;
  }

  void TearDown() override {
    gCore->overworld = nullptr;
    map.reset();
    GameMenuTest::TearDown();
  }

  Overworld& useWorldMap() {
    map = std::make_unique<Overworld>(game.regions, 7);
    gCore->overworld = map.get();
    return *map;
  }

  bool inMenus(const gui::Menu* page) {
    const std::vector<gui::Menu*>& pages = menu().mMenus;
    return std::find(pages.begin(), pages.end(), page) != pages.end();
  }

  std::unique_ptr<Overworld> map;
};

// ---- without a world map ----

TEST_F(TravelTest, WithoutAMapACheckpointListsEveryActivatedObelisk) {
  build();
  menu().openMap(1, true, false);
  GameMenu& m = menu();
  ASSERT_NE(m.mTravelListMenu, nullptr);
  EXPECT_EQ(m.mCurrentMenu, m.mTravelListMenu);
  EXPECT_TRUE(inMenus(m.mTravelListMenu));
  // The one the player stands at is plain text under its region's title-cased
  // name; inactive ones are missing.
  EXPECT_EQ(rows(*m.mTravelListMenu), (std::vector<std::string>{"3 Quick Travel", "2 Mossy Hollow", "5 Old Well",
                                                                "5 Vault Gate", "1 ", "4 Back"}));
  EXPECT_TRUE(m.mTravelListMenu->mYButtonBack);
  EXPECT_TRUE(m.mTravelListMenu->itemAt(-1).isBackTarget);

  // Opening again replaces the page (the new one may reuse the address).
  m.mTravelListMenu->setLabel(0, "stale");
  const std::size_t pages = m.mMenus.size();
  m.openMap(1, true, false);
  EXPECT_EQ(m.mTravelListMenu->itemAt(0).label, "Quick Travel");
  EXPECT_EQ(m.mMenus.size(), pages);

  use(*m.mTravelListMenu, "Back");
  EXPECT_FALSE(m.isShown());
}

TEST_F(TravelTest, WithoutAMapThePauseMenusListOnlyShowsAndLeadsBack) {
  build();
  GameMenu& m = menu();
  m.setCurrentMenu(m.mMainMenu);
  m.openMap(0, false, true);
  EXPECT_FALSE(m.mQuickTravelEnabled);
  EXPECT_EQ(rows(*m.mTravelListMenu), (std::vector<std::string>{"3 Quick Travel", "2 Mossy Hollow", "2 Old Well",
                                                                "2 Vault Gate", "1 ", "4 Back"}));
  use(*m.mTravelListMenu, "Back");
  EXPECT_EQ(m.mCurrentMenu, m.mMainMenu);
}

TEST_F(TravelTest, WithNoOtherActivatedObeliskTheListHints) {
  game.regions[1].checkpoints.clear();
  build();
  menu().openMap(1, true, false);
  EXPECT_EQ(rows(*menu().mTravelListMenu),
            (std::vector<std::string>{"3 Quick Travel", "2 " + TravelHint("Find obelisks to quick travel.", false),
                                      "1 ", "4 Back"}));
}

TEST_F(TravelTest, ChoosingAnObeliskClosesTheMenuAndLeavesThroughTheIris) {
  build();
  menu().openMap(1, true, false);
  use(*menu().mTravelListMenu, "Vault Gate");
  EXPECT_FALSE(menu().isShown());
  EXPECT_TRUE(scene->mInCutscene);
  EXPECT_EQ(scene->mCutsceneKind, CK_IRIS_OUT);
  EXPECT_TRUE(game.exits.empty());  // not before the iris has closed

  scene->endCutscene();
  ASSERT_EQ(game.exits.size(), 1u);
  const ExitState& exit = game.exits[0];
  EXPECT_EQ(exit.type, ExitType::QuickTravel);
  EXPECT_EQ(exit.targetRegion, 1);
  EXPECT_EQ(exit.targetCheckpoint, 4);
  EXPECT_EQ(exit.details.door, 0);
  EXPECT_EQ(exit.details.position, (sf::Vector2<double>(0.0, 0.0)));
  EXPECT_EQ(exit.details.targetDoor, 0);
}

// ---- with a world map ----

TEST_F(TravelTest, ACheckpointOpensTheMapForQuickTravelWithOneHandler) {
  Overworld& world = useWorldMap();
  build();
  GameMenu& m = menu();
  m.openMap(1, true, false);
  EXPECT_EQ(m.mCurrentMenu, m.mWorldMapMenu);
  EXPECT_TRUE(m.showsOverworldMap());
  EXPECT_EQ(rows(*m.mWorldMapMenu), (std::vector<std::string>{"4 Back"}));
  EXPECT_TRUE(world.mInteractive);
  EXPECT_TRUE(world.mSelectionEnabled);
  EXPECT_EQ(world.mRegionSelected.num_slots(), 1u);

  world.mRegionSelected(1);
  ASSERT_NE(m.mQuickTravelMenu, nullptr);
  EXPECT_EQ(m.mCurrentMenu, m.mQuickTravelMenu);
  EXPECT_FALSE(world.mInteractive);  // hidden, still drawn behind the list
  EXPECT_EQ(rows(*m.mQuickTravelMenu),
            (std::vector<std::string>{"3 Quick Travel", "5 Old Well", "5 Vault Gate", "1 ", "4 Back"}));

  // Back returns to the map in quick-travel mode; picking again builds one list.
  const std::size_t pages = m.mMenus.size();
  use(*m.mQuickTravelMenu, "Back");
  EXPECT_EQ(m.mCurrentMenu, m.mWorldMapMenu);
  EXPECT_TRUE(m.mQuickTravelEnabled);
  EXPECT_TRUE(world.mInteractive);
  EXPECT_EQ(world.mRegionSelected.num_slots(), 1u);
  world.mRegionSelected(1);
  EXPECT_EQ(m.mCurrentMenu, m.mQuickTravelMenu);
  EXPECT_EQ(m.mMenus.size(), pages);

  use(*m.mQuickTravelMenu, "Old Well");
  EXPECT_FALSE(m.isShown());
  EXPECT_EQ(scene->mPendingExit.type, ExitType::QuickTravel);
  EXPECT_EQ(scene->mPendingExit.targetRegion, 1);
  EXPECT_EQ(scene->mPendingExit.targetCheckpoint, 2);
}

// At a few frames a second (0.3 s frames, a 0.2 s step) a click on a region
// of the map comes as a press and its release before one update: the
// region is picked all the same.
TEST_F(TravelTest, AClickInOneBatchOfEventsPicksTheRegionOnTheQuickTravelMap) {
  Overworld& world = useWorldMap();
  build();
  gCore->inputManager->setKeyReader([](int) { return false; });  // no Shift held
  GameMenu& m = menu();
  m.openMap(1, true, false);
  scene->toggleGameMenu(true);
  world.setViewSize(1280, 720);
  gui::ItemGrid& grid = *world.mItemGrid;
  sf::Vector2i cell{-1, -1};
  for (int j = 0; j < grid.mRows && cell.x < 0; ++j) {
    for (int i = 0; i < grid.mColumns && cell.x < 0; ++i) {
      if (OverworldRegionAt(world, i, j) == 1) cell = {i, j};
    }
  }
  ASSERT_GE(cell.x, 0) << "no cell shows the vault";
  const sf::Vector2f centre = grid.getCellCentre(cell.x, cell.y);
  gui::gMousePosition = {static_cast<int>(centre.x), static_cast<int>(centre.y)};
  gCore->mousePosition = {gui::gMousePosition.x, gui::gMousePosition.y};
  scene->updateScreens(0.2f);
  for (const bool pressed : {true, false}) {
    scene->handleEvent(Button(sf::Mouse::Left, pressed));
  }
  for (int frame = 0; frame < 3 && m.mCurrentMenu == m.mWorldMapMenu; ++frame) scene->updateScreens(0.2f);
  EXPECT_EQ(m.mCurrentMenu, m.mQuickTravelMenu) << "the click on the vault did not pick it";
}

TEST_F(TravelTest, ThePauseMenusMapOnlyShowsAndLeadsBack) {
  Overworld& world = useWorldMap();
  build();
  GameMenu& m = menu();
  m.openMap(1, true, false);
  m.setCurrentMenu(m.mMainMenu);
  m.openMap(0, false, true);
  EXPECT_FALSE(m.mQuickTravelEnabled);
  EXPECT_FALSE(world.mSelectionEnabled);
  EXPECT_EQ(world.mRegionSelected.num_slots(), 0u);
  use(*m.mWorldMapMenu, "Back");
  EXPECT_EQ(m.mCurrentMenu, m.mMainMenu);
  EXPECT_FALSE(world.mInteractive);
}

TEST_F(TravelTest, APickedRegionWithoutDestinationsSaysWhy) {
  struct Case {
    int region;
    std::string text;
  };
  const std::vector<Case> cases = {
      // Region names as stored, not title-cased.
      {0, TravelHint("No other obelisks found in ", false, "mossy hollow.")},
      {2, TravelHint("Find an obelisk to travel to ", false, "far reach.")},
      {3, TravelHint("Find an obelisk to travel here.", true)},
  };
  Overworld& world = useWorldMap();
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    menu().openMap(1, true, false);
    world.mRegionSelected(c.region);
    ASSERT_EQ(menu().mCurrentMenu, menu().mQuickTravelMenu);
    EXPECT_EQ(rows(*menu().mQuickTravelMenu), (std::vector<std::string>{"3 Quick Travel", "2 " + c.text, "1 ",
                                                                         "4 Back"}));
  }
}

// ---- giving up ----

TEST_F(TravelTest, TheConfirmationReadsAsTheWoundAsks) {
  build();
  GameMenu& m = menu();
  EXPECT_EQ(rows(*m.mRespawnConfirmMenu),
            (std::vector<std::string>{"3 Respawn", "2 ", "2 ", "1 ", "4 Yes", "4 No"}));
  EXPECT_FALSE(m.mRespawnConfirmMenu->itemAt(indexOf(*m.mRespawnConfirmMenu, "Yes")).isBackTarget);
  EXPECT_TRUE(m.mRespawnConfirmMenu->itemAt(-1).isBackTarget);

  m.openRespawnConfirm(true);
  EXPECT_EQ(m.mCurrentMenu, m.mRespawnConfirmMenu);
  EXPECT_EQ(rows(*m.mRespawnConfirmMenu),
            (std::vector<std::string>{"3 Warning!", "2 You have a critical wound.", "2 Really end the game?", "1 ",
                                      "4 Yes", "4 No"}));
  m.openRespawnConfirm(false);
  EXPECT_EQ(rows(*m.mRespawnConfirmMenu),
            (std::vector<std::string>{"3 Respawn", "2 End your life to respawn?", "2 (You may drop items.)", "1 ",
                                      "4 Yes", "4 No"}));

  use(*m.mRespawnConfirmMenu, "No");
  EXPECT_FALSE(m.isShown());
}

TEST_F(TravelTest, YesEndsThePlayersLifeThroughTheScene) {
  build();
  menu().openRespawnConfirm(false);
  PostedEvents<EvDamageEntity>(*scene);  // nothing before
  use(*menu().mRespawnConfirmMenu, "Yes");
  EXPECT_FALSE(menu().isShown());
  const std::vector<EvDamageEntity> damage = PostedEvents<EvDamageEntity>(*scene);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].entity, scene->mEventState.mPlayerEntity);
  EXPECT_EQ(damage[0].amount, 999.0f);
}

// ---- after a death ----

TEST_F(TravelTest, TheRespawnPageOffersTheStartRegionWhenItIsAnother) {
  const std::string name47(47, 'a');
  const std::string name48(48, 'b');
  struct Case {
    std::string name;
    std::string label;
  };
  const std::vector<Case> cases = {
      {"Sunken Vault", "Sunken Vault"},
      {name47, name47},
      {name48, name48 + "..."},
      {name48 + "tail", name48 + "..."},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.regions[1].name = c.name;
    game.current = 1;
    menu().openRespawnLocation();
    gui::Menu* page = menu().mRespawnLocationMenu;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(menu().mCurrentMenu, page);
    EXPECT_EQ(page->mFont, 1);
    EXPECT_EQ(rows(*page), (std::vector<std::string>{"3 Respawn Location", "5 Nearby", "5 " + c.label}));
  }
}

TEST_F(TravelTest, TheRespawnPageOffersOnlyRespawnInTheStartRegionOrNone) {
  build();
  for (const int current : {0, 9}) {
    SCOPED_TRACE(current);
    game.current = current;
    menu().openRespawnLocation();
    gui::Menu& page = *menu().mRespawnLocationMenu;
    EXPECT_EQ(rows(page), (std::vector<std::string>{"4 Respawn"}));
    EXPECT_TRUE(page.itemAt(0).isBackTarget);
    EXPECT_FALSE(page.itemAt(0).shown);
    EXPECT_EQ(page.mSelectedIndex, 0);
  }
}

TEST_F(TravelTest, RespawningResumesTheSceneAndPostsWhereTo) {
  struct Case {
    const char* label;
    bool atStart;
  };
  build();
  game.current = 1;
  for (const Case& c : {Case{"Nearby", false}, Case{"Sunken Vault", true}}) {
    SCOPED_TRACE(c.label);
    scene->mInCutscene = true;
    scene->mCutsceneKind = CK_DEATH;
    scene->mCutscene.promptDelay = 0.0f;
    PostedEvents<EvRespawnPlayer>(*scene);
    menu().openRespawnLocation();
    use(*menu().mRespawnLocationMenu, c.label);
    EXPECT_FALSE(menu().isShown());
    EXPECT_FALSE(scene->mInCutscene);
    std::vector<int> delays;
    const std::vector<EvRespawnPlayer> posted = PostedEvents<EvRespawnPlayer>(*scene, &delays);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(posted[0].failed);
    EXPECT_EQ(posted[0].tries, 0);
    EXPECT_EQ(posted[0].respawnAtStart, c.atStart);
    EXPECT_EQ(delays, std::vector<int>{0});
  }
}

TEST_F(TravelTest, GameOverLeadsToTheStatistics) {
  build();
  GameMenu& m = menu();
  m.openGameOver();
  m.mGameOverMenu->setLabel(0, "stale");
  const std::size_t pages = m.mMenus.size();
  m.openGameOver();
  EXPECT_EQ(m.mMenus.size(), pages);
  gui::Menu& page = *m.mGameOverMenu;
  EXPECT_EQ(m.mCurrentMenu, &page);
  EXPECT_EQ(rows(page), (std::vector<std::string>{"4 Back"}));
  EXPECT_EQ(page.mFont, 1);
  EXPECT_EQ(page.mAnchor, sf::Vector2f(0.5f, 0.0f));
  EXPECT_FALSE(page.itemAt(0).shown);
  EXPECT_EQ(page.mSelectedIndex, 0);

  scene->mInCutscene = true;
  scene->mCutsceneKind = CK_GAME_OVER;
  scene->mCutscene.promptDelay = 0.0f;
  scene->toggleGameMenu(true);
  sounds.clear();
  // The menu key presses the hidden Back; it runs in the frame's menu step,
  // and the statistics page opens with the menu's sound, the game still
  // paused.
  page.handleInput(IA_MENU);
  scene->updateScreens(0.3f);
  EXPECT_TRUE(game.props.gameOver);
  EXPECT_EQ(m.mCurrentMenu, m.mStatisticsMenu);
  EXPECT_EQ(m.mStatisticsSource, QuestMenuSource::GameOver);
  EXPECT_TRUE(scene->mGamePaused);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SFX_MENU_SHOW), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SFX_MENU_HIDE), 0);
  // A controller switching on now does not take the player off this page.
  EXPECT_FALSE(scene->requestPauseMenu());
  EXPECT_EQ(m.mCurrentMenu, m.mStatisticsMenu);
}

TEST_F(TravelTest, ARebuiltPageMissingFromThePagesIsFatal) {
  build();
  GameMenu& m = menu();
  m.openGameOver();
  gui::Menu* const stray = m.mGameOverMenu;
  m.mMenus.erase(std::find(m.mMenus.begin(), m.mMenus.end(), stray));
  TQ_EXPECT_FATAL(m.openGameOver(), "Check failed: (it != mMenus.end()): ");
  delete stray;  // no longer owned by the pages
  m.mGameOverMenu = nullptr;
}

}  // namespace
}  // namespace tq::test
