// The main menu's tree: every menu the scene builds at start, the pages that
// are rebuilt whenever they open (achievements, the toolkit's test page),
// the popups' texts and the developer pages.

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <sstream>
#include <thread>

#include <SFML/System/Clock.hpp>

#include "tq/common/data/dictionary.h"
#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/menu.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/scene/commonmenus/graphicsmenus.h"
#include "tq/scene/commonmenus/keyboardmenu.h"
#include "tq/scene/commonmenus/settingsmenus.h"
#include "tq/scene/loadingscene.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/scene/menuscene/menuscene_internal.h"
#include "tq/scene/menuscene/savelist.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"

namespace tq {

const std::vector<int> gDebugMusicTags = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

namespace {

// The tag the developer music page starts with and sets when it opens.
constexpr MusicTag kDebugMusicStartTag = MusicTag::Ruins;

void DoNothing(gui::Menu*, int) {}

using menuscene::NewCentredMenu;
using menuscene::Setting;

const char* MusicStateName(MusicState state) {
  switch (static_cast<int>(state)) {
    case 0: return "Playing";
    case 1: return "Fading to rest";
    case 2: return "Fading to next";
    case 3: return "Stopped";
    case 4: return "Resting";
    default: return "Unknown";
  }
}

}  // namespace

void MenuScene::buildMenus(bool debugMenus) {
  const auto open = [this](gui::Menu** slot) { return MakeOpenMenuAction(this, slot); };
  const auto openLater = [this](gui::Menu** slot) { return MakeOpenMenuCallback(this, slot); };

  // 1. Main menu.
  mMainMenu = NewCentredMenu();
  mMainMenu->mLarge = true;
  mMainMenu->mFont = 4;
  if (AnySaveExists()) {
    if (Setting("debug_mode")) {
      mMainMenu->addButton("Debug: Load", false, [this](gui::Menu*, int) { showDevModeContinueMenu(); });
      mMainMenu->addButton("Load Game", false, [this](gui::Menu*, int) { showContinueMenu(); });
    } else {
      mMainMenu->addButton("Continue", false, [this](gui::Menu*, int) { showContinueMenu(); });
    }
  }
  mMainMenu->addButton("New Game", false, [this](gui::Menu* menu, int row) { startCharacterSelect(menu, row); });
  mMainMenu->addButton("Settings", false, open(&mSettingsMenu));
  mMainMenu->addButton("Extras", false, open(&mExtrasMenu));
  mMainMenu->addSpacer();
  mMainMenu->addButton("Exit Game", false, [this](gui::Menu*, int) { quit(); });
  registerMenu(mMainMenu);

  // 2. Settings.
  mSettingsMenu = NewCentredMenu();
  mSettingsMenu->addTitle("Settings");
  mSettingsMenu->addButton("Graphics", false, open(&mGraphicsMenu));
  mSettingsMenu->addButton("Gameplay", false, open(&mGameplayMenu));
  mSettingsMenu->addButton("Input", false, open(&mInputMenu));
  mSettingsMenu->addButton("Sound", false, open(&mSoundMenu));
  mSettingsMenu->addSpacer();
  mSettingsMenu->addBackButton("Back", true, open(&mMainMenu));
  registerMenu(mSettingsMenu);

  // 3. The controller page: the scene draws the picture in its place.
  mControllerPage = new gui::Menu();
  mControllerPage->addBackButton("Back", true, open(&mInputMenu));

  // 4. The shared settings menus, in the main menu's flavour.
  mAdditionalMenu = BuildAdditionalMenu(true, openLater(&mGraphicsMenu));
  mQualityMenu = BuildQualityMenu(true, openLater(&mGraphicsMenu));
  mGraphicsMenu = BuildGraphicsMenu(true, openLater(&mSettingsMenu), [this] { relayoutMenus(); },
                                    openLater(&mQualityMenu), openLater(&mAdditionalMenu));
  mSoundMenu = BuildSoundMenu(openLater(&mSettingsMenu));
  mKeyboardMenu = BuildKeyboardMenu(openLater(&mInputMenu), [this] { relayoutMenus(); });
  mInputMenu = BuildInputMenu(openLater(&mSettingsMenu), openLater(&mKeyboardMenu), openLater(&mControllerPage));
  mGameplayMenu = BuildGameplayMenu(true, openLater(&mSettingsMenu));
  for (gui::Menu* menu : {mAdditionalMenu, mQualityMenu, mGraphicsMenu, mSoundMenu, mKeyboardMenu, mInputMenu,
                     mGameplayMenu}) {
    registerMenu(menu);
  }

  // 5. Extras.
  mExtrasMenu = NewCentredMenu();
  gui::Menu* extras = mExtrasMenu;
  extras->addTitle("Extras");
  extras->addButton("Play Free Build", false, open(&mFreeBuildMenu));
  extras->setDescription(-1, "A game mode where you can build freely.");
  mPlaySeededItem = extras->addButton("Play Seeded", false, [this](gui::Menu*, int) { startSeededGame(); });
  extras->setDescription(-1, "Play a game with a seed from your clipboard.");
  // Enabled by the clipboard poll once it holds a seed.
  extras->setItemEnabled(mPlaySeededItem, false);
  extras->addSpacer();
  extras->addButton("Achievements", false, [this](gui::Menu*, int) { showAchievements(); });
  extras->setDescription(-1, "View achievements.");
  extras->addButton("Graveyard", false, [this](gui::Menu*, int) { showGraveyard(); });
  extras->setDescription(-1, "View deaths.");
  extras->addSpacer();
  extras->addButton("System Info", false, open(&mSystemInfoMenu));
  extras->addButton("Credits", false, [this](gui::Menu*, int) { startCredits(); });
  extras->addSpacer();
  extras->addButton("Reset Progress", false, open(&mResetProgressMenu));
  extras->setDescription(-1, "Reset unlocked characters and achievements.");
  if (debugMenus) {
    extras->addSpacer();
    extras->addButton("Debug: Reset Steam Stats", false, [](gui::Menu*, int) { gCore->resetSteamStats(); });
    extras->addButton("Debug: Get All Achievements", false, [this](gui::Menu*, int) { unlockAllAchievements(); });
    extras->addSpacer();
    extras->addButton("Debug: New Game All Regions", false, [this](gui::Menu*, int) { startDebugGame(GameMode::Test); });
    extras->addButton("Debug: New Game Blank World", false, [this](gui::Menu*, int) { startDebugGame(GameMode::Edit); });
    extras->addButton("Debug: Misc", false, [this](gui::Menu*, int) { showDebugMenu(); });
    extras->addButton("Debug: Music", false, [this](gui::Menu*, int) { showDebugMusicMenu(); });
  }
  extras->addSpacer();
  extras->addBackButton("Back", true, open(&mMainMenu));
  registerMenu(extras);

  // 6. Achievements: a stand-in, rebuilt every time it opens.
  mAchievementsMenu = NewCentredMenu();
  mAchievementsMenu->addTitle("Achievements");

  // 7. System info.
  mSystemInfoMenu = NewCentredMenu();
  mSystemInfoMenu->addTitle("System Info");
  mSystemInfoMenu->addText("Game Build", "611400", true);
  for (const auto& [name, value] : gCore->getGraphicsInfo()) mSystemInfoMenu->addText(name, value, true);
  mSystemInfoMenu->addSpacer();
  mSystemInfoMenu->addBackButton("Back", true, open(&mExtrasMenu));

  // 8. Delete warning: the placeholders are the chosen save's.
  mDeleteWarningMenu = NewCentredMenu();
  mDeleteWarningMenu->addTitle("Warning!");
  mDeleteWarningMenu->addText("Delete saved game?", false);
  mDeleteWarningMenu->addSpacer();
  mDeleteWarningMenu->addTextLines({"<Character Name>", "<Region>", "<Date>", "<Filename>"});
  mDeleteWarningMenu->addSpacer();
  mDeleteWarningMenu->addButton("Yes", false, [this](gui::Menu*, int) { deleteSave(); });
  mDeleteWarningMenu->mDefaultIndex =
      mDeleteWarningMenu->addButton("No", true, [this](gui::Menu*, int) { cancelDelete(); });

  // 9. Error popup.
  mErrorMenu = NewCentredMenu();
  mErrorMenu->addTitle("Error!");
  mErrorMenu->addText("<Error>", false);
  mErrorMenu->addText("Check log for more details.", false);
  mErrorMenu->addSpacer();
  mErrorMenu->addButton("Okay", true, open(&mMainMenu));

  // 10. Graphics detected: the two lines are written when it opens.
  mGraphicsDetectedMenu = NewCentredMenu();
  mGraphicsDetectedMenu->addTitle("Graphics Settings Detected!");
  mGraphicsDetectedMenu->addText("", false);
  mGraphicsDetectedMenu->addText("", false);
  mGraphicsDetectedMenu->addSpacer();
  mGraphicsDetectedMenu->addButton("Okay", true, open(&mMainMenu));

  // 11. Reset progress.
  mResetProgressMenu = NewCentredMenu();
  mResetProgressMenu->addTextLines(
      {"Warning! This will reset unlocked", "characters and other important things.", "Proceed?"});
  mResetProgressMenu->addButton("Reset", true, [this](gui::Menu*, int) { resetProgressAndReturn(); });
  mResetProgressMenu->addSpacer();
  mResetProgressMenu->addButton("Cancel", true, open(&mMainMenu));

  // 12. Free build.
  mFreeBuildMenu = NewCentredMenu();
  mFreeBuildMenu->addTitle("Free Build");
  mFreeBuildMenu->addOptions("Character", gFreeBuildCharacters, &DoNothing);
  mFreeBuildMenu->addOptions("World", gFreeBuildWorlds, &DoNothing);
  mFreeBuildMenu->addSpacer();
  mFreeBuildMenu->addButton("Play", false, [this](gui::Menu*, int) { startFreeBuild(); });
  mFreeBuildMenu->addSpacer();
  mFreeBuildMenu->addBackButton("Back", true, open(&mExtrasMenu));

  // 13. Controller activated: names the key that leaves controller mode.
  mControllerActivatedMenu = NewCentredMenu();
  mControllerActivatedMenu->addTitle("Controller Activated");
  mControllerActivatedMenu->addText(ControllerModeExitText(), false);
  mControllerActivatedMenu->addSpacer();
  mControllerActivatedMenu->addButton("Okay", true, open(&mMainMenu));

  // 14. The toolkit's test page: a stand-in, rebuilt when it opens.
  mDebugMenu = NewCentredMenu();
  mDebugMenu->addBackButton("Back", true, open(&mMainMenu));

  // 15. The music page, filled only for developers.
  mDebugMusicMenu = NewCentredMenu();

  for (gui::Menu* menu : {mMainMenu, mSettingsMenu, mGraphicsMenu, mAdditionalMenu, mQualityMenu, mSoundMenu, mInputMenu,
                     mGameplayMenu, mAchievementsMenu, mSystemInfoMenu, mExtrasMenu, mDebugMenu, mDebugMusicMenu,
                     mDeleteWarningMenu, mErrorMenu, mGraphicsDetectedMenu, mFreeBuildMenu, mResetProgressMenu,
                     mControllerActivatedMenu, mControllerPage, mKeyboardMenu}) {
    mAllMenus.push_back(menu);
  }

  if (debugMenus) buildDebugMusicMenu();
}

void MenuScene::showAchievements() {
  if (mAchievementsMenu != nullptr) {
    auto it = std::find(mAllMenus.begin(), mAllMenus.end(), mAchievementsMenu);
    TQ_CHECK(it != mAllMenus.end());
    dropMenu(mAchievementsMenu);
  }

  gui::Menu* menu = NewCentredMenu();
  mAchievementsMenu = menu;
  menu->addTitle("Achievements");
  menu->addSpacer();
  menu->addText("General", false);
  menu->addText("Games finished: " + std::to_string(gCore->appState.gamesFinished), true);
  menu->addText("Minutes played: " + std::to_string(gCore->appState.minutesPlayed), true);
  menu->addSpacer();
  menu->addText("Achievements", false);
  for (const Achievement& achievement : gCore->achievements) {
    if (achievement.unlocked) {
      menu->addText(achievement.title, achievement.title + " " + achievement.description, true);
    } else if (achievement.shownWhileLocked) {
      // Locked ones tell what to do, not what they are called.
      menu->addText(achievement.description, true);
      menu->itemAt(-1).dimmed = true;
    }
  }
  menu->addSpacer();
  menu->addBackButton("Back", true, MakeOpenMenuAction(this, &mExtrasMenu));

  mAllMenus.push_back(menu);
  relayoutMenus();
  openMenu(menu, false);
}

void MenuScene::showGraphicsDetected() {
  mGraphicsDetectedMenu->setLabel(
      1, "The graphics have been set to " + CapitaliseFirst(GraphicsPresetDisplayName(gCore->graphicsPreset)) + ".");
  mGraphicsDetectedMenu->setLabel(2, "You can change this in Graphics Settings.");
  openMenu(mGraphicsDetectedMenu, false);
}

void MenuScene::resetProgressAndReturn() {
  gCore->resetAppState();
  openMenu(mMainMenu, false);
}

void MenuScene::startDebugGame(GameMode mode) {
  mNewGameSeed = GameSeed();
  mNewGameSeed.mode = mode;
  mNewGameSeed.number = static_cast<std::uint32_t>(CRand() % 2147483647 + 1);
  mDone = true;
  mNextScene = NextScene::NewGame;
}

void MenuScene::unlockAllAchievements() {
  // Replacing a running task's future would wait for it on this thread.
  if (mAchievementTask.valid() &&
      mAchievementTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    TQ_LOG(INFO) << "Already unlocking every achievement.";
    return;
  }
  // The ids are read here: the list belongs to the main thread.
  std::vector<int> ids;
  for (const Achievement& achievement : gCore->achievements) ids.push_back(achievement.id);
  const std::chrono::milliseconds step = mAchievementUnlockStep;
  mAchievementTask = std::async(std::launch::async, [this, ids = std::move(ids), step] {
    for (int id : ids) {
      if (mAchievementTaskStop) return;
      {
        std::lock_guard<std::mutex> lock(mAchievementQueueMutex);
        mAchievementQueue.push_back(id);
      }
      // In short naps, so that a scene going away is not kept waiting.
      const auto until = std::chrono::steady_clock::now() + step;
      while (!mAchievementTaskStop && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(20), until - std::chrono::steady_clock::now()));
      }
    }
  });
}

void MenuScene::applyPendingAchievementUnlocks() {
  std::vector<int> ids;
  {
    std::lock_guard<std::mutex> lock(mAchievementQueueMutex);
    ids.swap(mAchievementQueue);
  }
  if (gCore == nullptr) return;
  for (int id : ids) gCore->unlockAchievement(id);
}

void MenuScene::showDebugMenu() {
  dropMenu(mDebugMenu);

  gui::Menu* menu = NewCentredMenu();
  mDebugMenu = menu;
  const gui::Menu::Action toMain = MakeOpenMenuAction(this, &mMainMenu);
  menu->addTitle("Debug Menu");
  menu->addSpacer();
  menu->addButton("Button", true, toMain);
  menu->addCheckBox("Checkbox", false, &DoNothing);
  menu->addCheckBox("Checkbox", true, &DoNothing);
  for (int value : {1, 4, 7}) menu->addSlider("Slider", 7, value, -1, &DoNothing, false);
  menu->addSpacer();
  menu->addTextLines({"Here are a few lines of nonsense", "to make a long connected", "label for rendering",
                      "stuff and nonsense."});
  menu->addSpacer();
  for (int i = 0; i < 12; ++i) {
    if (i % 5 == 4) {
      menu->addSpacer();
    } else {
      menu->addButton("Extra Junk" + std::to_string(i + 1), true, toMain);
    }
  }
  menu->addSpacer();
  menu->addBackButton("Back", true, MakeOpenMenuAction(this, &mExtrasMenu));

  mAllMenus.push_back(menu);
  relayoutMenus();
  openMenu(menu, false);
}

void MenuScene::showDebugMusicMenu() {
  MusicManager& music = *gCore->musicManager;
  music.clearHistory();
  music.setTags({kDebugMusicStartTag});
  openMenu(mDebugMusicMenu, false);
}

void MenuScene::buildDebugMusicMenu() {
  gui::Menu* menu = mDebugMusicMenu;
  MusicManager& music = *gCore->musicManager;
  menu->setAnchor(0.5f, 0.5f);
  menu->addTitle("Debug Music Manager");
  menu->addButton("Start", false, [](gui::Menu*, int) {
    MusicManager& m = *gCore->musicManager;
    if (m.currentTrack().index != -1) {
      m.playTrack();
    } else {
      m.schedulePause();
    }
  });
  menu->addButton("Stop", false, [](gui::Menu*, int) { gCore->musicManager->stop(); });
  menu->addButton("Skip", false, [](gui::Menu*, int) { gCore->musicManager->playNextTrack(); });
  menu->addSlider("Volume", 10, music.mVolume / 10, -1,
                  [](gui::Menu* m, int row) {
                    gCore->musicManager->setVolume(std::clamp(m->itemAt(row).sliderValue * 10, 0, 100));
                  },
                  true);
  menu->addCheckBox("Enable", music.mEnabled,
                    [](gui::Menu* m, int row) { gCore->musicManager->setEnabled(m->itemAt(row).checked); });
  menu->addSpacer();
  for (int tag : gDebugMusicTags) {
    menu->addCheckBox(MusicTagToString(static_cast<MusicTag>(tag)), static_cast<MusicTag>(tag) == kDebugMusicStartTag,
                      [](gui::Menu* m, int row) {
                        const gui::Menu::MenuItem& box = m->itemAt(row);
                        const MusicTag tag = StringToMusicTag(box.label);
                        MusicManager& mm = *gCore->musicManager;
                        std::vector<MusicTag> tags = mm.getTags();
                        const auto found = std::find(tags.begin(), tags.end(), tag);
                        if (box.checked) {
                          if (found != tags.end()) return;
                          tags.push_back(tag);
                        } else if (found != tags.end()) {
                          tags.erase(found);
                        }
                        mm.setTags(std::move(tags));
                      });
  }
  menu->addSpacer();
  for (const MusicTrack& track : music.mTracks) {
    menu->addButton("Play " + track.name, false,
                    [name = track.name](gui::Menu*, int) { gCore->musicManager->playTrackByName(name); });
  }
  menu->addSpacer();
  menu->addBackButton("Back", true, [toExtras = MakeOpenMenuAction(this, &mExtrasMenu)](gui::Menu* m, int row) {
    gCore->musicManager->clearHistory();
    toExtras(m, row);
  });
}

void MenuScene::drawDebugMusicPage(RenderContext& context) {
  const MusicManager& music = *gCore->musicManager;
  gui::Menu* menu = mDebugMusicMenu;

  // The boxes follow tag changes made elsewhere, twice a second.
  static sf::Clock syncClock;
  if (syncClock.getElapsedTime().asSeconds() > 0.5f) {
    syncClock.restart();
    const std::vector<MusicTag> tags = music.getTags();
    for (int tag : gDebugMusicTags) {
      const std::string label = MusicTagToString(static_cast<MusicTag>(tag));
      const bool on = std::find(tags.begin(), tags.end(), static_cast<MusicTag>(tag)) != tags.end();
      for (gui::Menu::MenuItem& item : menu->mMenuItems) {
        if (item.kind == static_cast<int>(gui::Menu::ItemKind::CheckBox) && item.label == label) {
          menu->setCheckBox(item.index, on);
        }
      }
    }
  }

  gui::ContextCanvas canvas(context);
  drawDebugMusicStatus(canvas);
}

void MenuScene::drawDebugMusicStatus(gui::GuiCanvas& canvas) {
  const MusicManager& music = *gCore->musicManager;
  const bool sounding = music.mState == MusicState::Playing || music.mState == MusicState::FadingOut ||
                        music.mState == MusicState::CrossFading;
  const float duration = sounding && music.mMusic != nullptr ? music.mMusic->duration() : 0.0f;
  std::ostringstream track;
  track << music.getCurrentTrackName() << " " << duration << "s " << music.getCurrentTrackTagsText();
  std::ostringstream timer;
  timer << "Resting Timer: " << std::setprecision(2)
        << (music.mState == MusicState::Paused ? music.mPauseLeft : 0.0f) << "s";

  const sf::Vector2f view = canvas.getViewSize();
  const float scale = gui::GetOverlayScale();
  const auto line = [&](float y, const std::string& text) {
    // Kept inside the view: the bottom line sits on the edge.
    return gui::DrawRichText(canvas, 0, {view.x, y}, {1.0f, 1.0f}, scale, text, sf::Color::Transparent, true, 0);
  };
  const float height = static_cast<float>(line(view.y, timer.str()).height);
  line(view.y - 1.5f * height, MusicStateName(music.mState));
  line(view.y - 3.5f * height, track.str());
}

}  // namespace tq
