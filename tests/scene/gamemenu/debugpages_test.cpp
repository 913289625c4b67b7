// The developers' pages of the game menu: the renderer, weather, time and
// lighting switches of "Debug", the sound switches of "Debug: Sound" and the
// region's tags, over a bare region scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/support/gamemenu_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/regiontype.h"

namespace tq::test {
namespace {

class DebugPagesTest : public GameMenuTest {
 protected:
  gui::Menu& debugPage() { return *menu().mDebugMenu; }
  gui::Menu& soundPage() { return *menu().mDebugSoundMenu; }
  gui::Menu::MenuItem& debugItem(gui::Menu& page, const std::string& label) {
    return page.mMenuItems[static_cast<std::size_t>(indexOf(page, label))];
  }
  Renderer& renderer() { return *gCore->renderer; }
  SoundManager& soundManager() { return *gCore->soundManager; }
  MusicManager& musicManager() { return *gCore->musicManager; }
};

TEST_F(DebugPagesTest, WithoutDebugModeThereIsNoDebugEntryOrPage) {
  build(false);
  const std::vector<std::string> mainRows = rows(*menu().mMainMenu);
  EXPECT_EQ(std::count(mainRows.begin(), mainRows.end(), "4 Debug"), 0);
  EXPECT_EQ(menu().mDebugMenu, nullptr);
  EXPECT_TRUE(soundPage().mMenuItems.empty());

  build(true);
  use(*menu().mMainMenu, "Debug");
  EXPECT_EQ(menu().mCurrentMenu, menu().mDebugMenu);
  EXPECT_NE(std::find(menu().mMenus.begin(), menu().mMenus.end(), menu().mDebugMenu), menu().mMenus.end());
}

TEST_F(DebugPagesTest, PagesHoldTheirItemsInOrder) {
  build(true);
  EXPECT_EQ(rows(debugPage()), (std::vector<std::string>{
                                   "3 Debug", "6 Disable rendering", "4 Sound", "9 Particles  ", "7 Time",
                                   "6 Screen filters", "6 Background", "4 Region info", "4 Log texture info",
                                   "6 Show grid", "1 ", "6 Debug physics", "6 Debug lighting", "5 Recompute Light",
                                   "1 ", "4 Back"}));
  EXPECT_EQ(rows(soundPage()), (std::vector<std::string>{"3 Debug: Sound", "1 ", "6 Disable All Sounds Except SFX",
                                                         "1 ", "5 Music: Start", "5 Music: Stop", "5 Music: Skip",
                                                         "1 ", "6 Log SFX", "7 Effects volume", "1 ", "4 Back"}));
  EXPECT_EQ(debugItem(debugPage(), "Time").sliderSteps, 24);
  EXPECT_EQ(debugItem(soundPage(), "Effects volume").sliderSteps, 10);
  // Neither page feeds the description panel.
  EXPECT_TRUE(debugPage().mSelectionSignal.empty());
}

TEST_F(DebugPagesTest, PagesLeadToEachOther) {
  build(true);
  struct Step {
    gui::Menu* GameMenu::*page;
    const char* label;
    gui::Menu* GameMenu::*shows;
  };
  const Step steps[] = {
      {&GameMenu::mDebugMenu, "Sound", &GameMenu::mDebugSoundMenu},
      {&GameMenu::mDebugSoundMenu, "Back", &GameMenu::mDebugMenu},
      {&GameMenu::mDebugMenu, "Back", &GameMenu::mMainMenu},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    use(*(menu().*step.page), step.label);
    EXPECT_EQ(menu().mCurrentMenu, menu().*step.shows);
  }
}

TEST_F(DebugPagesTest, CheckBoxesStartAsGivenAndSetTheirRendererFlag) {
  struct Switch {
    const char* label;
    bool Renderer::*flag;
    bool initiallyOn;
  };
  const Switch switches[] = {
      {"Disable rendering", &Renderer::mRenderingDisabled, false},
      {"Screen filters", &Renderer::mHasColourLevels, true},
      {"Background", &Renderer::mDrawBackdrop, true},
      {"Show grid", &Renderer::mShowBlockGrid, false},
      {"Debug physics", &Renderer::mDrawPhysicsDebug, false},
      {"Debug lighting", &Renderer::mShowLightOverlay, false},
  };
  // The boxes do not read the flags: every flag starts the other way.
  for (const Switch& s : switches) renderer().*s.flag = !s.initiallyOn;
  renderer().mFogOfWarEnabled = false;
  build(true);
  EXPECT_TRUE(renderer().mFogOfWarEnabled);

  for (const Switch& s : switches) {
    SCOPED_TRACE(s.label);
    EXPECT_EQ(debugItem(debugPage(), s.label).checked, s.initiallyOn);
    use(debugPage(), s.label);
    EXPECT_EQ(renderer().*s.flag, !s.initiallyOn);
    use(debugPage(), s.label);
    EXPECT_EQ(renderer().*s.flag, s.initiallyOn);
  }
}

TEST_F(DebugPagesTest, ParticlesOptionFollowsAndSetsTheWeather) {
  ParticleSystem& particles = *gCore->particleSystem;
  // Options in list order are None, Snow, Forest, Rain; the codes 0 none,
  // 1 snow, 2 rain, 3 forest.
  const struct {
    int weather;
    int option;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weather);
    particles.mWeather = c.weather;
    build(true);
    EXPECT_EQ(debugItem(debugPage(), "Particles").selectedOption, c.option);
  }

  gui::Menu::MenuItem& item = debugItem(debugPage(), "Particles");
  const int weatherAfterStep[] = {1, 3, 2, 0};  // Snow, Forest, Rain, None again
  item.selectedOption = 0;
  for (int expected : weatherAfterStep) {
    SCOPED_TRACE(expected);
    particles.mWeatherIntensity = 0.25;
    use(debugPage(), "Particles");
    EXPECT_EQ(particles.mWeather, expected);
    EXPECT_EQ(particles.mWeatherIntensity, 1.0);  // applied
  }
}

TEST_F(DebugPagesTest, TimeSliderShowsTheHourAndSetsTheClock) {
  const struct {
    double clock;
    int shown;
  } cases[] = {{13.5 * 3600.0, 14}, {0.0, 0}, {6.0 * 3600.0, 6}, {23.5 * 3600.0, 24}, {25.25 * 3600.0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    scene->mWorldClock = c.clock;
    build(true);
    EXPECT_EQ(debugItem(debugPage(), "Time").sliderValue, c.shown);
  }

  // Paused, as while the menu is open: the clock itself stays put.
  scene->mGamePaused = true;
  scene->mLastFrameTime = 0.25f;
  const double gameTime = scene->mGameTime;
  debugItem(debugPage(), "Time").sliderValue = 6;
  use(debugPage(), "Time");
  EXPECT_EQ(scene->mWorldClock, 21600.0);
  EXPECT_DOUBLE_EQ(scene->mGameTime, gameTime + 0.25);  // one update with the last frame's time
  EXPECT_FLOAT_EQ(scene->mLastFrameTime, 0.25f);
}

TEST_F(DebugPagesTest, RecomputeLightResetsTheManagersThereAre) {
  build(true);
  const struct {
    bool block;
    bool object;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.block) + std::to_string(c.object));
    // A reset puts each light chunk back at its grid place.
    const auto make = [](bool present, int kind) {
      std::unique_ptr<LightingManager> manager;
      if (present) {
        manager = std::make_unique<LightingManager>(kind);
        manager->mLightChunks[0].x = 99;
      }
      return manager;
    };
    renderer().mLightingManager = make(c.block, LightingManager::kBlockLight);
    renderer().mObjectLightingManager = make(c.object, LightingManager::kObjectLight);
    use(debugPage(), "Recompute Light");
    if (c.block) {
      EXPECT_EQ(renderer().mLightingManager->mLightChunks[0].x, 1);
    }
    if (c.object) {
      EXPECT_EQ(renderer().mObjectLightingManager->mLightChunks[0].x, 1);
    }
  }
  renderer().mLightingManager.reset();
  renderer().mObjectLightingManager.reset();
}

TEST_F(DebugPagesTest, DisablingAllButEffectsIsUndoneByUnchecking) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    build(true);
    musicManager().setEnabled(true);
    soundManager().mEnabled = soundOn;
    soundManager().mAmbientVolume = 0.6f;
    soundManager().mEffectsVolume = 0.7f;
    soundManager().mSaveCountdown = 0.0f;

    use(soundPage(), "Disable All Sounds Except SFX");
    EXPECT_FALSE(musicManager().mEnabled);
    EXPECT_FALSE(gCore->settings->get<bool>("music.enabled", true));
    EXPECT_EQ(soundManager().mAmbientVolume, soundOn ? 0.0f : 0.6f);
    EXPECT_EQ(soundManager().mEffectsVolume, soundOn ? 0.0f : 0.7f);

    use(soundPage(), "Disable All Sounds Except SFX");
    EXPECT_TRUE(musicManager().mEnabled);
    EXPECT_EQ(soundManager().mAmbientVolume, 0.6f);
    EXPECT_EQ(soundManager().mEffectsVolume, 0.7f);
    EXPECT_EQ(soundManager().mSaveCountdown, 0.0f);
  }

  // A switched-off music stays off after the round trip.
  build(true);
  soundManager().mEnabled = true;
  musicManager().setEnabled(false);
  use(soundPage(), "Disable All Sounds Except SFX");
  use(soundPage(), "Disable All Sounds Except SFX");
  EXPECT_FALSE(musicManager().mEnabled);
}

TEST_F(DebugPagesTest, EffectsVolumeSliderSetsTheVolumeOnlyWithSound) {
  soundManager().mEffectsVolume = 0.75f;
  build(true);
  EXPECT_EQ(debugItem(soundPage(), "Effects volume").sliderValue, 7);

  const struct {
    bool soundOn;
    int value;
    float volume;
    float countdown;
  } cases[] = {{true, 10, 1.0f, 2.0f}, {true, 4, 0.4f, 2.0f}, {true, 0, 0.0f, 2.0f}, {false, 10, 0.75f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    soundManager().mEnabled = c.soundOn;
    soundManager().mEffectsVolume = 0.75f;
    soundManager().mSaveCountdown = 0.0f;
    debugItem(soundPage(), "Effects volume").sliderValue = c.value;
    use(soundPage(), "Effects volume");
    EXPECT_FLOAT_EQ(soundManager().mEffectsVolume, c.volume);
    EXPECT_EQ(soundManager().mSaveCountdown, c.countdown);
  }
}

TEST_F(DebugPagesTest, LogSfxBoxFollowsAndStoresTheSwitch) {
  soundManager().mDebugLogSfx = true;
  build(true);
  EXPECT_TRUE(debugItem(soundPage(), "Log SFX").checked);
  use(soundPage(), "Log SFX");
  EXPECT_FALSE(soundManager().mDebugLogSfx);
  EXPECT_FALSE(gCore->settings->get<bool>("debug_log_sfx", true));
}

TEST_F(DebugPagesTest, RegionInfoListsThePlayedRegionsTagsAndBackCloses) {
  game.addRegion(RegionType::ForestNew, 1, "Played");
  game.addRegion(RegionType::Town, 2, "Current");
  // The page reads the region being played, not the game's current index.
  scene->mRegionIndex = 0;
  game.current = 1;
  build(true);
  menu().setCurrentMenu(&debugPage());

  use(debugPage(), "Region info");
  ASSERT_NE(menu().mRegionInfoMenu, nullptr);
  EXPECT_EQ(menu().mCurrentMenu, menu().mRegionInfoMenu);
  EXPECT_EQ(rows(*menu().mRegionInfoMenu),
            (std::vector<std::string>{"3 Debug - Region Info", "2 No tags", "1 ", "4 Back"}));

  // Rebuilt with the tags as they are now; the old page leaves mMenus.
  game.regions[0].tags = {Tag::general(GTT_IRON_GEAR), Tag::mining(0, 3)};
  const std::size_t pages = menu().mMenus.size();
  menu().showRegionInfo();
  EXPECT_EQ(menu().mMenus.size(), pages);
  EXPECT_EQ(menu().mMenus.back(), menu().mRegionInfoMenu);
  EXPECT_EQ(rows(*menu().mRegionInfoMenu),
            (std::vector<std::string>{"3 Debug - Region Info", "2 Tags", "2 General GTT_IRON_GEAR", "2 Mining NON 3",
                                      "1 ", "4 Back"}));

  use(*menu().mRegionInfoMenu, "Back");
  EXPECT_EQ(menu().mCurrentMenu, nullptr);
}

TEST_F(DebugPagesTest, RegionInfoWithoutAPlayedRegionShowsNoTags) {
  build(true);
  scene->mRegionIndex = 5;  // the game has no regions
  menu().showRegionInfo();
  EXPECT_EQ(rows(*menu().mRegionInfoMenu),
            (std::vector<std::string>{"3 Debug - Region Info", "2 No tags", "1 ", "4 Back"}));
}

TEST_F(DebugPagesTest, RegionInfoPageMissingFromThePagesIsFatal) {
  build(true);
  gui::Menu* orphan = menu().mRegionInfoMenu;
  std::vector<gui::Menu*>& pages = menu().mMenus;
  pages.erase(std::find(pages.begin(), pages.end(), orphan));
  TQ_EXPECT_FATAL(menu().showRegionInfo(), "Check failed: (it != mMenus.end()): ");
  if (menu().mRegionInfoMenu == orphan) {
    menu().mRegionInfoMenu = nullptr;
    delete orphan;
  }
}

}  // namespace
}  // namespace tq::test
