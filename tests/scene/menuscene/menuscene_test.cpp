// The main menu scene over a headless core: what start sets up, the new
// game's seed, the backdrop's pointer drift, switching menus (at once and
// after a delay), the description label, the hints for each thing shown,
// the controller popup from each screen and the debug skips' fallback.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/menuscene/support/menu_scene_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/calendar.h"
#include "tq/common/data/dictionary.h"
#include "tq/game/seedmodifiers.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"

namespace tq::test {
namespace {

using gui::Menu;

// Menus of the scene the test needs that the tree may not have built: each
// member still null gets a bare menu with one button, owned by the scene.
struct MenuSceneBareMenus {
  static Menu* Ensure(MenuScene& scene, Menu*& member) {
    if (member == nullptr) {
      member = new Menu();
      member->addButton("Okay", false, nullptr);
      scene.mAllMenus.push_back(member);
    }
    return member;
  }
  static Menu* Extra(MenuScene& scene) {
    Menu* menu = nullptr;
    return Ensure(scene, menu);
  }
};

// A date of March 2026 whose distance to the nearest full moon is in [lo, hi].
struct MenuSceneDate {
  int day = 0;
};
MenuSceneDate MarchDayWithMoonDistance(int lo, int hi) {
  for (int day = 1; day <= 31; ++day) {
    const int d = DaysToNearestFullMoon(2026, 3, day);
    if (d >= lo && d <= hi) return {day};
  }
  ADD_FAILURE() << "no March 2026 day " << lo << ".." << hi << " days from a full moon";
  return {1};
}

TEST_F(MenuSceneTest, StartSetsUpABetaSeedAndAnEmptyVisibleDescription) {
  MenuScene& menus = start();
  EXPECT_TRUE(menus.isRunning());
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);
  EXPECT_EQ(menus.mNextScene, MenuScene::NextScene::NewGame);
  EXPECT_EQ(menus.mNewGameSeed.mode, GameMode::Beta);
  EXPECT_EQ(menus.mNewGameSeed.character, 0);
  EXPECT_GE(menus.mNewGameSeed.number, 1u);
  EXPECT_TRUE(menus.mDescriptionVisible);
  EXPECT_EQ(menus.mDescriptionLabel.mMarkup, "");
  EXPECT_EQ(gCore->cursorKind, 0);
  // The fixture's default day is well away from a full moon.
  EXPECT_GT(DaysToNearestFullMoon(today[0], today[1], today[2]), 2);
  EXPECT_EQ(gCore->appState.characterUnlocks[300], 0);

  menus.update(0.016f);
  EXPECT_TRUE(menus.isRunning());
  EXPECT_TRUE(menus.shutdown());
  EXPECT_TRUE(menus.mAllMenus.empty());
  EXPECT_FLOAT_EQ(gCore->vignetteStrength, 0.4f);
  EXPECT_FLOAT_EQ(gCore->vignettePower, 0.1f);
  EXPECT_EQ(gCore->vignetteColour, sf::Color::Black);
}

TEST_F(MenuSceneTest, TheGraphicsNoticeIsShownOnlyOnce) {
  startCore().showGraphicsNotice = true;
  MenuScene& menus = startScene();
  EXPECT_FALSE(gCore->showGraphicsNotice);
  menus.shutdown();
  menus.start();
  EXPECT_FALSE(gCore->showGraphicsNotice);
}

TEST_F(MenuSceneTest, MoreThanOneCountedDebugSkipIsFatal) {
  startCore(R"({"debug_skip_to_save": true, "debug_skip_to_freeplay": true})");
  TQ_EXPECT_FATAL(startScene(),
                  "Check failed: (numSkips <= 1): Choose only one of debug_skip_to_save / "
                  "debug_skip_to_test_levels / debug_skip_to_freeplay");
}

TEST_F(MenuSceneTest, SkippingTheMenusStartsTheSkipsGame) {
  struct Case {
    const char* overrides;
    GameMode mode;
  };
  for (const Case& c : {Case{R"({"debug_skip_menus": true})", GameMode::Beta},
                        Case{R"({"debug_skip_menus": true, "debug_skip_to_test_levels": true})", GameMode::Test},
                        Case{R"({"debug_skip_menus": true, "debug_skip_to_freeplay": true})", GameMode::Freeplay}}) {
    SCOPED_TRACE(c.overrides);
    MenuScene& menus = start(c.overrides);
    menus.update(0.016f);
    EXPECT_FALSE(menus.isRunning());
    EXPECT_EQ(menus.mNextScene, MenuScene::NextScene::NewGame);
    EXPECT_EQ(menus.mNewGameSeed.mode, c.mode);
    EXPECT_EQ(menus.mNewGameSeed.character, 272);
    EXPECT_EQ(menus.mNewGameSeed.freeplayRegionType, 4);
    scene.reset();
    CoreSystem::shutdown();
  }
}

TEST_F(MenuSceneTest, SkippingToASaveWithoutOneShowsTheMenusInstead) {
  // Without the graphics notice the main menu is the first one shown.
  startCore(R"({"debug_skip_menus": true, "debug_skip_to_save": true})").showGraphicsNotice = false;
  MenuScene& menus = startScene();
  LogCapture log;
  menus.update(0.016f);
  EXPECT_TRUE(menus.isRunning());
  EXPECT_FALSE(menus.mSkipMenus);
  EXPECT_TRUE(log.contains("debug_skip_to_save: no compatible save game found, showing the menus"));
  EXPECT_EQ(menus.mCurrentMenu, menus.mMainMenu);
  // The menus run as usual from then on.
  menus.update(0.016f);
  EXPECT_TRUE(menus.isRunning());
}

TEST_F(MenuSceneTest, NewGameSeedTakesTheChoiceTheUnlocksAndTheCounters) {
  struct Case {
    const char* name;
    GameMode mode;
    bool wounds;  // "debug_enable_wounds"
    std::uint16_t character;
    std::vector<std::uint8_t> pcms;
    std::vector<std::uint8_t> mods;
    std::vector<std::uint8_t> modifiers;  // the seed's, in order
  };
  const std::vector<Case> cases = {
      {"beta: wounds first, then the choice, then the character's", GameMode::Beta, false, 131, {7, 8}, {5, 6},
       {kWoundsModifier, 5, 6, 1}},
      {"beta with the setting: still one wounds", GameMode::Beta, true, 12, {}, {3}, {kWoundsModifier, 3}},
      {"test without the setting", GameMode::Test, false, 256, {}, {}, {4}},
      {"test with the setting", GameMode::Test, true, 0, {9}, {}, {kWoundsModifier}},
      {"free build never", GameMode::Freeplay, true, 0, {}, {3}, {3}},
      {"eight fill every place", GameMode::Beta, false, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {10, 11, 12, 13, 14, 15, 16},
       {kWoundsModifier, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuScene& menus = start();
    gCore->settings->set("debug_enable_wounds", c.wounds);
    gCore->appState.featureUnlocks.fill(0);
    gCore->appState.featureUnlocks[0] = 1;
    gCore->appState.featureUnlocks[5] = 2;
    gCore->appState.featureUnlocks[127] = 9;
    gCore->appState.gamesStarted = 300;
    gCore->appState.gamesFinished = 17;
    menus.mNewGameSeed.mode = c.mode;
    menus.mNewGameSeed.reserved = 0xAB;
    const std::uint32_t number = menus.mNewGameSeed.number;

    menus.startNewGame(c.character, c.pcms, c.mods);
    EXPECT_FALSE(menus.isRunning());
    EXPECT_EQ(menus.mNextScene, MenuScene::NextScene::NewGame);
    const GameSeed& seed = menus.mNewGameSeed;
    EXPECT_EQ(seed.number, number);
    EXPECT_EQ(seed.mode, c.mode);
    EXPECT_EQ(seed.reserved, 0);
    EXPECT_EQ(seed.character, c.character);
    std::vector<std::uint8_t> pcms(c.pcms);
    pcms.resize(8, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(seed.characterModifiers, seed.characterModifiers + 8), pcms);
    std::vector<std::uint8_t> modifiers(c.modifiers);
    modifiers.resize(8, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(seed.modifiers, seed.modifiers + 8), modifiers);
    EXPECT_EQ(seed.unlockFlags[0], 1);
    EXPECT_EQ(seed.unlockFlags[5], 2);
    EXPECT_EQ(seed.unlockFlags[127], 9);
    EXPECT_EQ(seed.unlockFlags[1], 0);
    EXPECT_EQ(seed.planLevel, 255);
    EXPECT_EQ(seed.planBoost, 17);
    scene.reset();
    CoreSystem::shutdown();
  }
}

TEST_F(MenuSceneTest, CountersBelowZeroStartAtZero) {
  MenuScene& menus = start();
  gCore->appState.gamesStarted = -4;
  gCore->appState.gamesFinished = 255;
  menus.startNewGame(0, {}, {});
  EXPECT_EQ(menus.mNewGameSeed.planLevel, 0);
  EXPECT_EQ(menus.mNewGameSeed.planBoost, 255);
}

TEST_F(MenuSceneTest, MoreThanEightModifiersAreFatal) {
  MenuScene& menus = start();
  const std::vector<std::uint8_t> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  TQ_EXPECT_FATAL(menus.startNewGame(0, nine, {}), "Check failed: (pcms.size() <= 8): ");
  TQ_EXPECT_FATAL(menus.startNewGame(0, {}, nine), "Check failed: (mods.size() <= 8): ");
}

TEST_F(MenuSceneTest, ANinthGameModifierIsRefusedByTheSeed) {
  MenuScene& menus = start();
  LogCapture log;
  // Wounds take the first place, so the eighth choice has none left.
  menus.startNewGame(0, {}, {10, 11, 12, 13, 14, 15, 16, 17});
  EXPECT_TRUE(log.contains("Couldn't add game modifier! (17)"));
  EXPECT_EQ(menus.mNewGameSeed.modifiers[7], 16);
}

TEST_F(MenuSceneTest, TheBackdropFollowsThePointer) {
  MenuScene& menus = start();
  // A pointer at the centre leaves the drift at rest...
  menus.update(0.1f);
  EXPECT_EQ(menus.mParallax, sf::Vector2f(0.0f, 0.0f));
  // ...so that the next move jumps straight to it, clamped to the edges.
  gCore->mousePosition = {1600, 180};
  menus.update(0.1f);
  EXPECT_EQ(menus.mParallax, sf::Vector2f(1.0f, -0.5f));

  // Far from the target it eases by maxStep x (dist / maxStep)^0.33 along the way.
  gCore->mousePosition = {0, 720};
  menus.update(0.1f);
  const float dist = std::sqrt(2.0f * 2.0f + 1.5f * 1.5f);
  const float step = 0.01f * std::pow(dist / 0.01f, 0.33f);
  EXPECT_NEAR(menus.mParallax.x, 1.0f - 2.0f * step / dist, 1e-4f);
  EXPECT_NEAR(menus.mParallax.y, -0.5f + 1.5f * step / dist, 1e-4f);

  // Within one step it lands on the target.
  menus.mParallax = {-0.999f, 0.9995f};
  menus.update(0.1f);
  EXPECT_EQ(menus.mParallax, sf::Vector2f(-1.0f, 1.0f));
}

TEST_F(MenuSceneTest, ADelayedOpeningWaitsATenthOfASecondAndRaisesTheIndicatorOnce) {
  MenuScene& menus = start();
  Menu* first = MenuSceneBareMenus::Extra(menus);
  Menu* second = MenuSceneBareMenus::Extra(menus);
  Menu* before = menus.mCurrentMenu;

  menus.openMenu(first, true);
  EXPECT_FLOAT_EQ(gCore->loadingIndicatorTime, 0.25f);
  EXPECT_EQ(menus.mCurrentMenu, before);
  gCore->loadingIndicatorTime = 0.0f;  // the frame loop counted it down
  menus.update(0.05f);

  // A second request while one waits replaces it and its delay, quietly.
  menus.openMenu(second, true);
  EXPECT_EQ(menus.mPendingMenu, second);
  EXPECT_FLOAT_EQ(menus.mPendingMenuDelay, 0.1f);
  EXPECT_FLOAT_EQ(gCore->loadingIndicatorTime, 0.0f);

  menus.update(0.06f);
  EXPECT_EQ(menus.mCurrentMenu, before);
  menus.update(0.06f);
  EXPECT_EQ(menus.mCurrentMenu, second);
  EXPECT_FLOAT_EQ(menus.mPendingMenuDelay, 0.0f);
}

TEST_F(MenuSceneTest, OpeningAMenuShowsItInThePreviousMenusKeyboardMode) {
  MenuScene& menus = start();
  Menu* first = MenuSceneBareMenus::Extra(menus);
  Menu* second = MenuSceneBareMenus::Extra(menus);
  int shows = 0;
  second->setShowAction([&shows] { ++shows; });

  menus.setKeyboardMode(false);
  menus.openMenu(first, false);
  first->setKeyboardMode(true);
  menus.setDescription("help");
  menus.openMenu(second, false);
  EXPECT_EQ(menus.mCurrentMenu, second);
  EXPECT_TRUE(second->mKeyboardMode);
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(menus.mDescriptionVisible);

  // Without a previous menu the scene's own mode counts.
  menus.openMenu(nullptr, false);
  menus.openMenu(first, false);
  EXPECT_FALSE(first->mKeyboardMode);
}

TEST_F(MenuSceneTest, AMissingControllerPictureIsFatal) {
  MenuScene& menus = start();
  Menu* page = MenuSceneBareMenus::Ensure(menus, menus.mControllerPage);
  TQ_EXPECT_FATAL(menus.openMenu(page, false), "Check failed: (tex != nullptr): ");
}

TEST_F(MenuSceneTest, OpenMenuActionsReadTheMemberWhenTheyRun) {
  MenuScene& menus = start();
  Menu* slot = nullptr;
  const auto action = MakeOpenMenuAction(&menus, &slot);
  const auto callback = MakeOpenMenuCallback(&menus, &slot);
  TQ_EXPECT_FATAL(action(nullptr, 0), "Check failed: (*menu != nullptr): ");
  TQ_EXPECT_FATAL(callback(), "Check failed: (*menu != nullptr): ");

  // Built after the actions were made.
  Menu* later = MenuSceneBareMenus::Ensure(menus, slot);
  action(nullptr, 0);
  EXPECT_EQ(menus.mCurrentMenu, later);
  menus.openMenu(nullptr, false);
  callback();
  EXPECT_EQ(menus.mCurrentMenu, later);
}

TEST_F(MenuSceneTest, TheSelectedItemsDescriptionIsShownBelowTheMenu) {
  MenuScene& menus = start();
  Menu* menu = MenuSceneBareMenus::Extra(menus);
  menu->addButton("Described", false, nullptr);
  menu->setDescription(-1, "What it does.");
  menus.registerMenu(menu);
  menus.openMenu(menu, false);

  menu->mSelectionSignal(menu, 1);
  EXPECT_TRUE(menus.mDescriptionVisible);
  EXPECT_EQ(menus.mDescriptionLabel.mMarkup, "What it does.");
  EXPECT_EQ(menus.mDescriptionLabel.mWrapWidth, 50);
  EXPECT_FLOAT_EQ(menus.mDescriptionLabel.mScale, 2.0f);  // 720 / 1080 x 3
  menu->mSelectionSignal(menu, 0);  // no description
  EXPECT_FALSE(menus.mDescriptionVisible);
  menu->mSelectionSignal(menu, 1);
  menu->mSelectionSignal(menu, -1);
  EXPECT_FALSE(menus.mDescriptionVisible);
}

TEST_F(MenuSceneTest, LayoutCentresTheMenusAndLowersTheMainMenu) {
  MenuScene& menus = start("{}", 1920, 1080);
  Menu* main = MenuSceneBareMenus::Ensure(menus, menus.mMainMenu);
  Menu* other = MenuSceneBareMenus::Extra(menus);
  menus.onWindowResized(1920, 1080);
  EXPECT_EQ(main->mPosition, sf::Vector2i(960, 640));
  EXPECT_EQ(other->mPosition, sf::Vector2i(960, 540));
  EXPECT_FLOAT_EQ(menus.mDescriptionLabel.mScale, 3.0f);
}

TEST_F(MenuSceneTest, KeysReachTheCurrentMenu) {
  MenuScene& menus = start();
  bindKey(sf::Keyboard::Down, IA_MOVE_DOWN);
  menus.openMenu(nullptr, false);
  menus.handleEvent(KeyEvent(sf::Keyboard::Down));  // no menu: nothing happens

  Menu* menu = MenuSceneBareMenus::Extra(menus);
  menu->addButton("Second", false, nullptr);
  menus.openMenu(menu, false);
  menu->mSelectedIndex = 0;
  menus.handleEvent(KeyEvent(sf::Keyboard::Down));
  EXPECT_EQ(menu->mSelectedIndex, 1);
  EXPECT_TRUE(menu->mKeyboardMode);

  // A new input device puts the selection back on the default item.
  menu->mDefaultIndex = 0;
  menus.onInputDeviceChanged();
  EXPECT_EQ(menu->mSelectedIndex, 0);
}

TEST_F(MenuSceneTest, TheCursorPointsWhileAMenuHasASelection) {
  MenuScene& menus = start();
  Menu* menu = MenuSceneBareMenus::Extra(menus);
  menus.openMenu(menu, false);
  menu->mSelectedIndex = 0;
  gCore->alternateCursor = true;
  menus.update(0.016f);
  EXPECT_EQ(gCore->cursorKind, 2);
  EXPECT_FALSE(gCore->alternateCursor);
  menu->mSelectedIndex = -1;
  menus.update(0.016f);
  EXPECT_EQ(gCore->cursorKind, 0);
}

TEST_F(MenuSceneTest, HintsNameWhatTheButtonsAndKeysDoForWhatIsShown) {
  MenuScene& menus = start();
  Menu* other = MenuSceneBareMenus::Extra(menus);
  MenuSceneBareMenus::Ensure(menus, menus.mMainMenu);
  MenuSceneBareMenus::Ensure(menus, menus.mKeyboardMenu);
  MenuSceneBareMenus::Ensure(menus, menus.mControllerPage);
  MenuSceneBareMenus::Ensure(menus, menus.mGraveyardMenu);
  MenuSceneBareMenus::Ensure(menus, menus.mContinueMenu);
  MenuSceneBareMenus::Ensure(menus, menus.mDevModeContinueMenu);

  struct Case {
    const char* name;
    MenuScene::Mode mode;
    Menu* menu;
    std::vector<std::string> buttons;  // with a controller
    std::vector<std::string> keys;     // with mouse and keyboard
  };
  const std::vector<Case> cases = {
      {"main", MenuScene::Mode::Menus, menus.mMainMenu, {"Confirm", "Quit"}, {}},
      {"keyboard", MenuScene::Mode::Menus, menus.mKeyboardMenu, {"Confirm", "Quit", "Clear"}, {"Clear"}},
      {"controller page", MenuScene::Mode::Menus, menus.mControllerPage, {"Okay"}, {"Okay"}},
      {"graveyard", MenuScene::Mode::Menus, menus.mGraveyardMenu, {"Copy Seed", "Back", "Delete Save"},
       {"Delete Save"}},
      {"continue", MenuScene::Mode::Menus, menus.mContinueMenu, {"Confirm", "Back", "Delete Save"}, {"Delete Save"}},
      {"developer list", MenuScene::Mode::Menus, menus.mDevModeContinueMenu, {"Confirm", "Back", "Delete Save"},
       {"Delete Save"}},
      {"other", MenuScene::Mode::Menus, other, {"Confirm", "Back"}, {}},
      {"no menu", MenuScene::Mode::Menus, nullptr, {}, {}},
      {"character select", MenuScene::Mode::CharacterSelect, nullptr, {"Start Game", "Inventory", "Back"},
       {"Start Game", "Inventory", "Back"}},
      {"credits", MenuScene::Mode::Credits, nullptr, {"Back"}, {"Back"}},
  };
  for (const Case& c : cases) {
    for (const bool controller : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (controller ? " (controller)" : " (keyboard)"));
      gCore->controllerMode = controller;
      menus.mMode = c.mode;
      menus.mCurrentMenu = c.menu;
      gui::HintBar bar;
      menus.fillHints(bar);
      const std::vector<std::string>& expected = controller ? c.buttons : c.keys;
      ASSERT_EQ(bar.mHints.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(bar.mHints[i].find(expected[i]), std::string::npos) << bar.mHints[i];
      }
    }
  }
  // The keys shown are those bound to the actions.
  gCore->controllerMode = false;
  bindKey(sf::Keyboard::F7, IA_MENU_DELETE);
  menus.mMode = MenuScene::Mode::Menus;
  menus.mCurrentMenu = menus.mContinueMenu;
  gui::HintBar bar;
  menus.fillHints(bar);
  ASSERT_EQ(bar.mHints.size(), 1u);
  EXPECT_NE(bar.mHints[0].find("F7"), std::string::npos) << bar.mHints[0];

  // While character select plays its choosing animation there are no hints.
  gCore->controllerMode = true;
  menus.mMode = MenuScene::Mode::CharacterSelect;
  menus.mCharacterSelect.mChoosing = true;
  gui::HintBar choosing;
  menus.fillHints(choosing);
  EXPECT_TRUE(choosing.mHints.empty());
  menus.mMode = MenuScene::Mode::Menus;
  menus.mCurrentMenu = nullptr;
}

TEST_F(MenuSceneTest, TheControllerPopupReplacesWhateverIsShown) {
  MenuScene& menus = start();
  Menu* popup = MenuSceneBareMenus::Ensure(menus, menus.mControllerActivatedMenu);
  MenuSceneBareMenus::Ensure(menus, menus.mMainMenu);

  // From a menu: shown without keyboard mode.
  menus.openMenu(menus.mMainMenu, false);
  menus.mMainMenu->setKeyboardMode(true);
  menus.showControllerActivated();
  EXPECT_EQ(menus.mCurrentMenu, popup);
  EXPECT_FALSE(popup->mKeyboardMode);
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);

  // From character select (its pictures need the display: not started
  // here): its keyboard mode carries over.
  menus.openMenu(nullptr, false);
  menus.mMode = MenuScene::Mode::CharacterSelect;
  menus.mCharacterSelect.setKeyboardMode(true);
  menus.showControllerActivated();
  EXPECT_EQ(menus.mCurrentMenu, popup);
  EXPECT_TRUE(popup->mKeyboardMode);
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);

  // From the credits: the music stops too.
  menus.startCredits();
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Credits);
  menus.mCredits.setKeyboardMode(false);
  menus.showControllerActivated();
  EXPECT_EQ(menus.mCurrentMenu, popup);
  EXPECT_FALSE(popup->mKeyboardMode);
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);
  EXPECT_EQ(gCore->musicManager->mState, MusicState::Stopped);
}

TEST_F(MenuSceneTest, CharacterSelectAndTheCreditsHandBackToTheMainMenu) {
  MenuScene& menus = start();
  Menu* main = MenuSceneBareMenus::Ensure(menus, menus.mMainMenu);
  int shows = 0;
  main->setShowAction([&shows] { ++shows; });

  // Character select's pictures need the display: it is not started here.
  menus.openMenu(nullptr, false);
  menus.mMode = MenuScene::Mode::CharacterSelect;
  menus.mCharacterSelect.setKeyboardMode(true);
  menus.mCharacterSelect.mBackRequested = true;
  menus.update(0.016f);
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);
  EXPECT_EQ(menus.mCurrentMenu, main);
  EXPECT_TRUE(main->mKeyboardMode);
  EXPECT_GE(shows, 1);

  menus.startCredits();
  menus.mCredits.mBackRequested = true;
  menus.update(0.016f);
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);
  EXPECT_EQ(menus.mCurrentMenu, main);
  EXPECT_EQ(gCore->musicManager->mState, MusicState::Stopped);

  // A chosen character starts the game with the screen's choices.
  menus.openMenu(nullptr, false);
  menus.mMode = MenuScene::Mode::CharacterSelect;
  menus.mCharacterSelect.mBackRequested = false;
  menus.mCharacterSelect.mChosen = true;
  menus.mCharacterSelect.mChosenCharacterId = 131;
  menus.mCharacterSelect.mCharacterModifiers = {3};
  menus.mCharacterSelect.mGameModifiers = {6};
  menus.update(0.016f);
  EXPECT_FALSE(menus.isRunning());
  EXPECT_EQ(menus.mNewGameSeed.character, 131);
  EXPECT_EQ(menus.mNewGameSeed.characterModifiers[0], 3);
  EXPECT_EQ(menus.mNewGameSeed.modifiers[1], 6);
  EXPECT_EQ(menus.mNewGameSeed.modifiers[2], 1);
}

TEST_F(MenuSceneTest, TheErrorPageShowsTheGamesError) {
  MenuScene& menus = start();
  Menu* page = MenuSceneBareMenus::Ensure(menus, menus.mErrorMenu);
  if (page->mMenuItems.size() < 2) page->addText("<Error>", false);
  menus.showError("World Generation Failed!");
  EXPECT_EQ(menus.mCurrentMenu, page);
  EXPECT_EQ(page->mMenuItems[1].label, "World Generation Failed!");
}

TEST_F(MenuSceneTest, QuitEndsTheSceneForTheExit) {
  MenuScene& menus = start();
  menus.quit();
  EXPECT_FALSE(menus.isRunning());
  EXPECT_EQ(menus.mNextScene, MenuScene::NextScene::Exit);
}

TEST_F(MenuSceneTest, NearAFullMoonTheFirstStartUnlocksItsCharacter) {
  startCore();
  setToday(2026, 3, MarchDayWithMoonDistance(0, 2).day);
  startScene();
  EXPECT_EQ(gCore->appState.characterUnlocks[300], 1);
  // Once played the later starts leave it as it is.
  gCore->appState.characterUnlocks[300] = 2;
  scene->shutdown();
  scene->start();
  EXPECT_EQ(gCore->appState.characterUnlocks[300], 2);

  // Three days away is too far.
  gCore->appState.characterUnlocks[300] = 0;
  setToday(2026, 3, MarchDayWithMoonDistance(3, 3).day);
  scene->shutdown();
  scene->start();
  EXPECT_EQ(gCore->appState.characterUnlocks[300], 0);
}

}  // namespace
}  // namespace tq::test
