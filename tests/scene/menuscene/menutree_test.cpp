// The main menu's tree over a headless core: every page's items in order
// with and without saves and the developer settings, the pages rebuilt when
// they open, the popups' texts, the music page and the developer unlock
// task's hand-over to the main thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/silent_music_stream.h"
#include "support/temp_folder.h"
#include "system/support/input_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/menu.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

using Kind = gui::Menu::ItemKind;

struct TreeRow {
  Kind kind;
  std::string label;
};

class MenuTreeTest : public InputTest {
 protected:
  ~MenuTreeTest() override { finish(); }

  // The core over the settings (JSON text), its managers, and a scene whose
  // menus are built as start builds them.
  void build(const std::string& overrides = "{}", bool debugMenus = false) {
    finishScene();
    if (gCore == nullptr) {
      make(keymap, std::nullopt, overrides);
      sound = std::make_unique<SoundManager>();
      music = std::make_unique<MusicManager>(std::make_unique<test::SilentMusicStream>());
      music->setDrawSourceForTests([] { return 0.5; });
      // The core's own managers (if it made any) come back at the end.
      coreSound = gCore->soundManager;
      coreMusic = gCore->musicManager;
      gCore->soundManager = sound.get();
      gCore->musicManager = music.get();
      gCore->inputManager = input.get();
    }
    scene = std::make_unique<MenuScene>();
    scene->buildMenus(debugMenus);
  }

  // Any file named so counts as a save; none are read here.
  static void writeSave() {
    std::filesystem::create_directories(SavesFolderPath());
    WriteFileBytes(std::filesystem::path(SavesFolderPath()) / "x.sav", "not read");
  }

  std::string keymap = R"({"bindings": [{"name": "QWERTY", "keys": [{"key": "Return", "command": "IA_MENU"},
      {"key": "Space", "command": "IA_MENU_CONFIRM"}]}]})";

  void finishScene() { scene.reset(); }

  void finish() {
    finishScene();
    if (gCore != nullptr) {
      gCore->soundManager = coreSound;
      gCore->musicManager = coreMusic;
      gCore->inputManager = nullptr;
    }
    music.reset();
    sound.reset();
  }

  static void expectRows(const gui::Menu* menu, const std::vector<TreeRow>& rows, const std::string& what) {
    ASSERT_NE(menu, nullptr) << what;
    ASSERT_EQ(menu->mMenuItems.size(), rows.size()) << what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const gui::Menu::MenuItem& it = menu->mMenuItems[i];
      const std::string label = it.kind == static_cast<int>(Kind::Options) ? it.optionName : it.label;
      EXPECT_EQ(it.kind, static_cast<int>(rows[i].kind)) << what << " row " << i << " " << rows[i].label;
      EXPECT_EQ(label, rows[i].label) << what << " row " << i;
    }
  }

  std::unique_ptr<SoundManager> sound;
  std::unique_ptr<MusicManager> music;
  SoundManager* coreSound = nullptr;
  MusicManager* coreMusic = nullptr;
  std::unique_ptr<MenuScene> scene;
};

const std::vector<TreeRow> kMainTail = {{Kind::Button, "New Game"},
                                        {Kind::Button, "Settings"},
                                        {Kind::Button, "Extras"},
                                        {Kind::Spacer, ""},
                                        {Kind::Button, "Exit Game"}};

std::vector<TreeRow> WithTail(std::vector<TreeRow> head, const std::vector<TreeRow>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// ---- The main menu and the extras ----

TEST_F(MenuTreeTest, TheMainMenuOffersTheSavesOnlyWhenThereAreAny) {
  struct Case {
    const char* name;
    const char* overrides;
    bool save;
    std::vector<TreeRow> rows;
  };
  const std::vector<Case> cases = {
      {"no save", "{}", false, kMainTail},
      {"no save, debug_mode", R"({"debug_mode": true})", false, kMainTail},
      {"a save", "{}", true, WithTail({{Kind::Button, "Continue"}}, kMainTail)},
      {"a save, debug_mode", R"({"debug_mode": true})", true,
       WithTail({{Kind::Button, "Debug: Load"}, {Kind::Button, "Load Game"}}, kMainTail)},
  };
  build();
  for (const Case& c : cases) {
    gCore->settings->set("debug_mode", std::string(c.overrides).find("debug_mode") != std::string::npos);
    std::filesystem::remove_all(SavesFolderPath());
    if (c.save) writeSave();
    build();
    expectRows(scene->mMainMenu, c.rows, c.name);
    EXPECT_TRUE(scene->mMainMenu->mLarge) << c.name;
    EXPECT_EQ(scene->mMainMenu->mAnchor, sf::Vector2f(0.5f, 0.5f)) << c.name;
  }
}

TEST_F(MenuTreeTest, ExtrasKeepTheDeveloperItemsForTheDebugMenus) {
  const std::vector<TreeRow> head = {{Kind::Title, "Extras"},          {Kind::Button, "Play Free Build"},
                                     {Kind::Button, "Play Seeded"},    {Kind::Spacer, ""},
                                     {Kind::Button, "Achievements"},   {Kind::Button, "Graveyard"},
                                     {Kind::Spacer, ""},               {Kind::Button, "System Info"},
                                     {Kind::Button, "Credits"},        {Kind::Spacer, ""},
                                     {Kind::Button, "Reset Progress"}};
  const std::vector<TreeRow> tail = {{Kind::Spacer, ""}, {Kind::Button, "Back"}};
  const std::vector<TreeRow> debug = {{Kind::Spacer, ""},
                                      {Kind::Button, "Debug: Reset Steam Stats"},
                                      {Kind::Button, "Debug: Get All Achievements"},
                                      {Kind::Spacer, ""},
                                      {Kind::Button, "Debug: New Game All Regions"},
                                      {Kind::Button, "Debug: New Game Blank World"},
                                      {Kind::Button, "Debug: Misc"},
                                      {Kind::Button, "Debug: Music"}};

  build(R"({"debug_mode": true})", false);
  expectRows(scene->mExtrasMenu, WithTail(head, tail), "plain");
  build(R"({"debug_mode": true})", true);
  expectRows(scene->mExtrasMenu, WithTail(WithTail(head, debug), tail), "debug menus");

  gui::Menu* extras = scene->mExtrasMenu;
  ASSERT_EQ(scene->mPlaySeededItem, 2);
  EXPECT_FALSE(extras->mMenuItems[2].enabled);
  EXPECT_TRUE(extras->mMenuItems[1].enabled);
  EXPECT_EQ(extras->mMenuItems[1].description, "A game mode where you can build freely.");
  EXPECT_EQ(extras->mMenuItems[2].description, "Play a game with a seed from your clipboard.");
  EXPECT_EQ(extras->mMenuItems[4].description, "View achievements.");
  EXPECT_EQ(extras->mMenuItems[5].description, "View deaths.");
  EXPECT_EQ(extras->mMenuItems[10].description, "Reset unlocked characters and achievements.");
  EXPECT_TRUE(extras->itemAt(-1).isBack);
  EXPECT_TRUE(extras->itemAt(-1).isBackTarget);
}

// ---- The other pages ----

TEST_F(MenuTreeTest, EveryOtherPageListsItsItemsInOrder) {
  build();
  expectRows(scene->mSettingsMenu,
             {{Kind::Title, "Settings"},
              {Kind::Button, "Graphics"},
              {Kind::Button, "Gameplay"},
              {Kind::Button, "Input"},
              {Kind::Button, "Sound"},
              {Kind::Spacer, ""},
              {Kind::Button, "Back"}},
             "settings");
  expectRows(scene->mControllerPage, {{Kind::Button, "Back"}}, "controller page");
  expectRows(scene->mAchievementsMenu, {{Kind::Title, "Achievements"}}, "achievements stand-in");
  expectRows(scene->mDeleteWarningMenu,
             {{Kind::Title, "Warning!"},
              {Kind::Text, "Delete saved game?"},
              {Kind::Spacer, ""},
              {Kind::Text, "<Character Name>"},
              {Kind::Text, "<Region>"},
              {Kind::Text, "<Date>"},
              {Kind::Text, "<Filename>"},
              {Kind::Spacer, ""},
              {Kind::Button, "Yes"},
              {Kind::Button, "No"}},
             "delete warning");
  EXPECT_EQ(scene->mDeleteWarningMenu->mDefaultIndex, 9);
  EXPECT_FALSE(scene->mDeleteWarningMenu->mMenuItems[8].isBackTarget);
  EXPECT_TRUE(scene->mDeleteWarningMenu->mMenuItems[9].isBackTarget);
  // The four placeholders are one group under the first line.
  EXPECT_EQ(scene->mDeleteWarningMenu->mMenuItems[3].groupLast, 3);
  EXPECT_TRUE(scene->mDeleteWarningMenu->mMenuItems[6].continuation);
  expectRows(scene->mErrorMenu,
             {{Kind::Title, "Error!"},
              {Kind::Text, "<Error>"},
              {Kind::Text, "Check log for more details."},
              {Kind::Spacer, ""},
              {Kind::Button, "Okay"}},
             "error");
  expectRows(scene->mGraphicsDetectedMenu,
             {{Kind::Title, "Graphics Settings Detected!"},
              {Kind::Text, ""},
              {Kind::Text, ""},
              {Kind::Spacer, ""},
              {Kind::Button, "Okay"}},
             "graphics detected");
  expectRows(scene->mResetProgressMenu,
             {{Kind::Text, "Warning! This will reset unlocked"},
              {Kind::Text, "characters and other important things."},
              {Kind::Text, "Proceed?"},
              {Kind::Button, "Reset"},
              {Kind::Spacer, ""},
              {Kind::Button, "Cancel"}},
             "reset progress");
  expectRows(scene->mFreeBuildMenu,
             {{Kind::Title, "Free Build"},
              {Kind::Options, "Character"},
              {Kind::Options, "World"},
              {Kind::Spacer, ""},
              {Kind::Button, "Play"},
              {Kind::Spacer, ""},
              {Kind::Button, "Back"}},
             "free build");
  EXPECT_EQ(scene->mFreeBuildMenu->mMenuItems[1].options, gFreeBuildCharacters);
  EXPECT_EQ(scene->mFreeBuildMenu->mMenuItems[2].options, gFreeBuildWorlds);
  ASSERT_EQ(scene->mControllerActivatedMenu->mMenuItems.size(), 4u);
  EXPECT_EQ(scene->mControllerActivatedMenu->mMenuItems[0].label, "Controller Activated");
  EXPECT_EQ(scene->mControllerActivatedMenu->mMenuItems[3].label, "Okay");
  expectRows(scene->mDebugMenu, {{Kind::Button, "Back"}}, "debug stand-in");
  // Without the debug menus the music page stays empty.
  expectRows(scene->mDebugMusicMenu, {}, "debug music");

  // The build number, then one selectable row per graphics fact.
  const auto info = gCore->getGraphicsInfo();
  const gui::Menu* system = scene->mSystemInfoMenu;
  ASSERT_EQ(system->mMenuItems.size(), info.size() + 4);
  EXPECT_EQ(system->mMenuItems[0].label, "System Info");
  EXPECT_EQ(system->mMenuItems[1].label, "Game Build");
  EXPECT_EQ(system->mMenuItems[1].valueText, "611400");
  for (std::size_t i = 0; i < info.size(); ++i) {
    EXPECT_EQ(system->mMenuItems[2 + i].label, info[i].first);
    EXPECT_EQ(system->mMenuItems[2 + i].valueText, info[i].second);
    EXPECT_TRUE(system->mMenuItems[2 + i].selectable);
  }
  EXPECT_EQ(system->mMenuItems.back().label, "Back");
}

TEST_F(MenuTreeTest, TheSceneOwnsEveryMenuInItsLayoutOrder) {
  build();
  MenuScene& s = *scene;
  const std::vector<gui::Menu*> expected = {
      s.mMainMenu,         s.mSettingsMenu,     s.mGraphicsMenu,    s.mAdditionalMenu,
      s.mQualityMenu,      s.mSoundMenu,        s.mInputMenu,       s.mGameplayMenu,
      s.mAchievementsMenu, s.mSystemInfoMenu,   s.mExtrasMenu,      s.mDebugMenu,
      s.mDebugMusicMenu,   s.mDeleteWarningMenu, s.mErrorMenu,      s.mGraphicsDetectedMenu,
      s.mFreeBuildMenu,    s.mResetProgressMenu, s.mControllerActivatedMenu, s.mControllerPage,
      s.mKeyboardMenu};
  EXPECT_EQ(s.mAllMenus, expected);
  for (gui::Menu* menu : expected) EXPECT_NE(menu, nullptr);
  EXPECT_EQ(s.mContinueMenu, nullptr);
  EXPECT_EQ(s.mGraveyardMenu, nullptr);
}

// ---- Popups ----

TEST_F(MenuTreeTest, PopupsNameTheMenuKeyAndTheDetectedPreset) {
  build();
  // "Return" is shown as the key cap "Enter".
  const std::string text = scene->mControllerActivatedMenu->mMenuItems[1].label;
  EXPECT_NE(text.find("Press "), std::string::npos) << text;
  EXPECT_NE(text.find("Enter"), std::string::npos) << text;
  EXPECT_EQ(text.find("Return"), std::string::npos) << text;
  EXPECT_NE(text.find(" to exit controller mode."), std::string::npos) << text;

  struct Case {
    GraphicsPreset preset;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{GraphicsPreset::Legacy, "Lowest"},
                                         {GraphicsPreset::Medium, "High"},
                                         {GraphicsPreset::Custom, "Custom"},
                                         {static_cast<GraphicsPreset>(9), "Medium"}}) {
    gCore->graphicsPreset = c.preset;
    scene->showGraphicsDetected();
    EXPECT_EQ(scene->mGraphicsDetectedMenu->mMenuItems[1].label,
              std::string("The graphics have been set to ") + c.shown + ".");
    EXPECT_EQ(scene->mGraphicsDetectedMenu->mMenuItems[2].label, "You can change this in Graphics Settings.");
  }
}

// ---- Achievements ----

TEST_F(MenuTreeTest, TheAchievementsPageIsRebuiltWithTheCurrentState) {
  build();
  ASSERT_GE(gCore->achievements.size(), 3u);
  Achievement& unlocked = gCore->achievements[0];
  Achievement& hidden = gCore->achievements[1];
  Achievement& visible = gCore->achievements[2];
  unlocked.unlocked = true;
  hidden.unlocked = false;
  hidden.shownWhileLocked = false;
  visible.unlocked = false;
  visible.shownWhileLocked = true;
  gCore->appState.gamesFinished = 3;
  gCore->appState.minutesPlayed = 75;

  // The stand-in goes (its address may come back for the new page).
  scene->showAchievements();
  gui::Menu* first = scene->mAchievementsMenu;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::count(scene->mAllMenus.begin(), scene->mAllMenus.end(), first), 1);
  EXPECT_EQ(scene->mAllMenus.size(), 21u);

  const std::vector<TreeRow> head = {{Kind::Title, "Achievements"},  {Kind::Spacer, ""},
                                     {Kind::Text, "General"},         {Kind::Text, "Games finished: 3"},
                                     {Kind::Text, "Minutes played: 75"}, {Kind::Spacer, ""},
                                     {Kind::Text, "Achievements"}};
  const auto& items = first->mMenuItems;
  ASSERT_GE(items.size(), head.size() + 2);
  for (std::size_t i = 0; i < head.size(); ++i) {
    EXPECT_EQ(items[i].kind, static_cast<int>(head[i].kind)) << i;
    EXPECT_EQ(items[i].label, head[i].label) << i;
  }
  EXPECT_FALSE(items[2].selectable);
  EXPECT_TRUE(items[3].selectable);
  EXPECT_TRUE(items[4].selectable);
  EXPECT_EQ(items[items.size() - 2].kind, static_cast<int>(Kind::Spacer));
  EXPECT_EQ(items.back().label, "Back");
  EXPECT_TRUE(items.back().isBack);

  // One row per achievement but the hidden locked one, in list order.
  std::vector<std::string> expected;
  for (const Achievement& a : gCore->achievements) {
    if (a.unlocked) {
      expected.push_back(a.title);
    } else if (a.shownWhileLocked) {
      expected.push_back(a.description);
    }
  }
  std::vector<std::string> shown;
  for (std::size_t i = head.size(); i + 2 < items.size(); ++i) shown.push_back(items[i].label);
  EXPECT_EQ(shown, expected);
  for (std::size_t i = head.size(); i + 2 < items.size(); ++i) {
    EXPECT_EQ(items[i].kind, static_cast<int>(Kind::Text));
    EXPECT_TRUE(items[i].selectable);
    EXPECT_NE(items[i].label, hidden.title);
    EXPECT_NE(items[i].label, hidden.description);
  }
  const gui::Menu::MenuItem& got = items[head.size()];
  EXPECT_EQ(got.label, unlocked.title);
  EXPECT_EQ(got.valueText, unlocked.title + " " + unlocked.description);
  EXPECT_FALSE(got.dimmed);
  const gui::Menu::MenuItem& locked = items[head.size() + 1];
  EXPECT_EQ(locked.label, visible.description);
  EXPECT_TRUE(locked.dimmed);
  EXPECT_TRUE(locked.valueText.empty());

  // Opened again: a new page with the counts of now; the old one is gone.
  gCore->appState.gamesFinished = 4;
  scene->showAchievements();
  ASSERT_NE(scene->mAchievementsMenu, nullptr);
  EXPECT_EQ(scene->mAchievementsMenu->mMenuItems[3].label, "Games finished: 4");
  EXPECT_EQ(scene->mAllMenus.size(), 21u);
  EXPECT_EQ(scene->mAllMenus.back(), scene->mAchievementsMenu);
}

// ---- Progress, developer games ----

TEST_F(MenuTreeTest, ResetProgressReturnsTheAppStateToItsDefaults) {
  build();
  gCore->appState.gamesFinished = 7;
  gCore->appState.characterUnlocks[300] = 2;
  gCore->achievements[0].unlocked = true;
  scene->resetProgressAndReturn();
  EXPECT_EQ(gCore->appState.gamesFinished, 0);
  EXPECT_EQ(gCore->appState.characterUnlocks[300], 0);
  EXPECT_FALSE(gCore->achievements[0].unlocked);
}

TEST_F(MenuTreeTest, DeveloperGamesFinishTheSceneWithAFreshSeedOfTheirMode) {
  build();
  for (GameMode mode : {GameMode::Test, GameMode::Edit}) {
    scene->mDone = false;
    scene->mNextScene = MenuScene::NextScene::Exit;
    scene->mNewGameSeed.character = 272;
    scene->mNewGameSeed.modifiers[0] = 2;
    scene->startDebugGame(mode);
    EXPECT_TRUE(scene->mDone);
    EXPECT_EQ(scene->mNextScene, MenuScene::NextScene::NewGame);
    EXPECT_EQ(scene->mNewGameSeed.mode, mode);
    EXPECT_GE(scene->mNewGameSeed.number, 1u);
    EXPECT_LE(scene->mNewGameSeed.number, 2147483647u);
    EXPECT_EQ(scene->mNewGameSeed.character, 0);
    EXPECT_EQ(scene->mNewGameSeed.modifiers[0], 0);
  }
}

// ---- The developer pages ----

TEST_F(MenuTreeTest, TheToolkitTestPageIsRebuiltWhenItOpens) {
  build(R"({})", true);
  const std::size_t owned = scene->mAllMenus.size();
  scene->showDebugMenu();
  ASSERT_NE(scene->mDebugMenu, nullptr);
  EXPECT_EQ(std::count(scene->mAllMenus.begin(), scene->mAllMenus.end(), scene->mDebugMenu), 1);
  EXPECT_EQ(scene->mAllMenus.size(), owned);
  EXPECT_EQ(scene->mAllMenus.back(), scene->mDebugMenu);
  std::vector<TreeRow> rows = {{Kind::Title, "Debug Menu"},  {Kind::Spacer, ""},        {Kind::Button, "Button"},
                               {Kind::CheckBox, "Checkbox"}, {Kind::CheckBox, "Checkbox"}, {Kind::Slider, "Slider"},
                               {Kind::Slider, "Slider"},     {Kind::Slider, "Slider"},  {Kind::Spacer, ""},
                               {Kind::Text, "Here are a few lines of nonsense"},
                               {Kind::Text, "to make a long connected"},
                               {Kind::Text, "label for rendering"},
                               {Kind::Text, "stuff and nonsense."},
                               {Kind::Spacer, ""}};
  for (const char* junk : {"Extra Junk1", "Extra Junk2", "Extra Junk3", "Extra Junk4", "", "Extra Junk6",
                           "Extra Junk7", "Extra Junk8", "Extra Junk9", "", "Extra Junk11", "Extra Junk12"}) {
    rows.push_back({*junk ? Kind::Button : Kind::Spacer, junk});
  }
  rows.push_back({Kind::Spacer, ""});
  rows.push_back({Kind::Button, "Back"});
  expectRows(scene->mDebugMenu, rows, "debug menu");
  const auto& items = scene->mDebugMenu->mMenuItems;
  EXPECT_FALSE(items[3].checked);
  EXPECT_TRUE(items[4].checked);
  EXPECT_EQ(items[5].sliderValue, 1);
  EXPECT_EQ(items[6].sliderValue, 4);
  EXPECT_EQ(items[7].sliderValue, 7);
  EXPECT_EQ(items[7].sliderSteps, 7);
}

TEST_F(MenuTreeTest, TheMusicPageHasATagBoxPerOfferedTagAndAButtonPerTrack) {
  build();
  for (const char* name : {"Dawn", "Deep Halls"}) {
    MusicTrack track;
    track.index = static_cast<int>(music->mTracks.size());
    track.name = name;
    music->mTracks.push_back(track);
  }
  music->mVolume = 70;
  build(R"({})", true);

  std::vector<TreeRow> rows = {{Kind::Title, "Debug Music Manager"},
                               {Kind::Button, "Start"},
                               {Kind::Button, "Stop"},
                               {Kind::Button, "Skip"},
                               {Kind::Slider, "Volume"},
                               {Kind::CheckBox, "Enable"},
                               {Kind::Spacer, ""}};
  for (int tag : gDebugMusicTags) rows.push_back({Kind::CheckBox, MusicTagToString(static_cast<MusicTag>(tag))});
  rows.push_back({Kind::Spacer, ""});
  rows.push_back({Kind::Button, "Play Dawn"});
  rows.push_back({Kind::Button, "Play Deep Halls"});
  rows.push_back({Kind::Spacer, ""});
  rows.push_back({Kind::Button, "Back"});
  gui::Menu* page = scene->mDebugMusicMenu;
  expectRows(page, rows, "music page");
  EXPECT_EQ(gDebugMusicTags.size(), 14u);
  EXPECT_EQ(page->mMenuItems[4].sliderValue, 7);
  EXPECT_TRUE(page->mMenuItems[5].checked);
  for (std::size_t i = 0; i < gDebugMusicTags.size(); ++i) {
    EXPECT_EQ(page->mMenuItems[7 + i].checked, gDebugMusicTags[i] == 15) << gDebugMusicTags[i];
  }

  // Opening it plays ruins alone; the boxes add and take away their tags.
  music->setTags({MusicTag::Forest, MusicTag::Cave});
  scene->showDebugMusicMenu();
  EXPECT_EQ(music->getTags(), std::vector<MusicTag>{MusicTag::Ruins});
  const auto toggle = [&](const std::string& label, bool on) {
    gui::Menu::MenuItem& box = page->getMenuItem(label, static_cast<int>(Kind::CheckBox));
    ASSERT_NE(box.index, -1) << label;
    box.checked = on;
    box.action(page, box.index);
  };
  toggle("forest", true);
  EXPECT_EQ(music->getTags(), (std::vector<MusicTag>{MusicTag::Ruins, MusicTag::Forest}));
  toggle("ruins", true);  // already there: no change
  EXPECT_EQ(music->getTags(), (std::vector<MusicTag>{MusicTag::Ruins, MusicTag::Forest}));
  toggle("ruins", false);
  EXPECT_EQ(music->getTags(), std::vector<MusicTag>{MusicTag::Forest});
  toggle("snowing", false);  // absent: nothing to take away
  EXPECT_EQ(music->getTags(), std::vector<MusicTag>{MusicTag::Forest});

  // The volume slider sets tenths of the range, the track buttons play by name.
  gui::Menu::MenuItem& volume = page->mMenuItems[4];
  volume.sliderValue = 3;
  volume.action(page, 4);
  EXPECT_EQ(music->mVolume, 30);
  gui::Menu::MenuItem& play = page->getMenuItem("Play Deep Halls", static_cast<int>(Kind::Button));
  play.action(page, play.index);
  EXPECT_EQ(music->mCurrent, 1);
}

// ---- The developer unlock task ----

TEST_F(MenuTreeTest, TheUnlockTaskHandsEachIdToTheMainThreadAndASecondPressIsIgnored) {
  build(R"({})", true);
  const std::size_t count = gCore->achievements.size();
  ASSERT_GT(count, 2u);
  scene->mAchievementUnlockStep = std::chrono::milliseconds(15);
  scene->unlockAllAchievements();
  scene->unlockAllAchievements();  // while the first runs
  ASSERT_TRUE(scene->mAchievementTask.valid());
  scene->mAchievementTask.wait();

  // Nothing is unlocked off the main thread: every id waits in the queue once.
  std::vector<int> ids;
  for (const Achievement& a : gCore->achievements) {
    ids.push_back(a.id);
    EXPECT_FALSE(a.unlocked) << a.title;
  }
  {
    std::lock_guard<std::mutex> lock(scene->mAchievementQueueMutex);
    EXPECT_EQ(scene->mAchievementQueue, ids);
  }
  scene->applyPendingAchievementUnlocks();
  for (const Achievement& a : gCore->achievements) EXPECT_TRUE(a.unlocked) << a.title;
  EXPECT_TRUE(scene->mAchievementQueue.empty());

  // A finished task may be started again.
  scene->unlockAllAchievements();
  scene->mAchievementTask.wait();
  EXPECT_EQ(scene->mAchievementQueue.size(), count);
}

TEST_F(MenuTreeTest, TheUnlockTaskStopsEarlyWhenTheSceneGoesAway) {
  build(R"({})", true);
  scene->mAchievementUnlockStep = std::chrono::hours(1);
  scene->unlockAllAchievements();
  // Wait for the first hand-over (the task's first step), then stop it.
  for (int i = 0; i < 400; ++i) {
    {
      std::lock_guard<std::mutex> lock(scene->mAchievementQueueMutex);
      if (!scene->mAchievementQueue.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  scene->mAchievementTaskStop = true;
  scene->mAchievementTask.wait();
  EXPECT_EQ(scene->mAchievementQueue.size(), 1u);
}

}  // namespace
}  // namespace tq::test
