// The developers' pages, only with the setting "debug_mode": "Debug" with
// renderer, weather, time and lighting switches, "Debug: Sound" and the
// region's tags. Every switch acts on the live systems and is not saved.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "tq/game/gameservices.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

// What "Disable All Sounds Except SFX" saved when it was checked; one for
// the whole run, so that a later game menu can still undo it.
struct DebugSoundState {
  bool musicEnabled = false;
  float ambientVolume = 0.0f;
  float effectsVolume = 0.0f;
};
DebugSoundState gDebugSoundState;

Renderer* DebugRenderer() { return gCore != nullptr ? gCore->renderer : nullptr; }
SoundManager* DebugSounds() { return gCore != nullptr ? gCore->soundManager : nullptr; }
MusicManager* DebugMusic() { return gCore != nullptr ? gCore->musicManager : nullptr; }

bool BoxChecked(gui::Menu* menu, int row) { return menu->itemAt(row).checked; }

// A check box that copies its state into one of the renderer's switches.
gui::Menu::Action RendererSwitch(bool Renderer::*flag) {
  return [flag](gui::Menu* menu, int row) {
    if (Renderer* renderer = DebugRenderer()) renderer->*flag = BoxChecked(menu, row);
  };
}

// The option list's order differs from the weather codes.
constexpr int kWeatherOfOption[] = {0, 1, 3, 2};  // None, Snow, Forest, Rain

int WeatherForOption(int option) {
  const int count = static_cast<int>(std::size(kWeatherOfOption));
  return option >= 0 && option < count ? kWeatherOfOption[option] : 0;
}

int OptionForWeather(int weather) {
  const int count = static_cast<int>(std::size(kWeatherOfOption));
  for (int option = 0; option < count; ++option) {
    if (kWeatherOfOption[option] == weather) return option;
  }
  return 0;
}

void DisableSoundsExceptEffects(bool disable) {
  SoundManager* sounds = DebugSounds();
  MusicManager* music = DebugMusic();
  DebugSoundState& saved = gDebugSoundState;
  // The volumes change without the save countdown: nothing of this is kept.
  if (disable) {
    if (music != nullptr) saved.musicEnabled = music->mEnabled;
    if (sounds != nullptr) {
      saved.ambientVolume = sounds->mAmbientVolume;
      saved.effectsVolume = sounds->mEffectsVolume;
    }
    if (music != nullptr) music->setEnabled(false);
    if (sounds != nullptr && sounds->mEnabled) {
      sounds->mAmbientVolume = 0.0f;
      sounds->mEffectsVolume = 0.0f;
    }
  } else {
    if (music != nullptr) music->setEnabled(saved.musicEnabled);
    if (sounds != nullptr && sounds->mEnabled) {
      sounds->mAmbientVolume = saved.ambientVolume;
      sounds->mEffectsVolume = saved.effectsVolume;
    }
  }
}

}  // namespace

// ---- "Debug: Sound" (build step 5) ----

void GameMenu::fillDebugSoundMenu() {
  gui::Menu& page = *mDebugSoundMenu;
  page.addTitle("Debug: Sound");
  page.addSpacer();
  page.addCheckBox("Disable All Sounds Except SFX", false,
                   [](gui::Menu* menu, int row) { DisableSoundsExceptEffects(BoxChecked(menu, row)); });
  page.addSpacer();
  page.addActionButton("Music: Start", [](gui::Menu*, int) {
    if (MusicManager* music = DebugMusic()) music->start();
  });
  page.addActionButton("Music: Stop", [](gui::Menu*, int) {
    if (MusicManager* music = DebugMusic()) music->stop();
  });
  page.addActionButton("Music: Skip", [](gui::Menu*, int) {
    if (MusicManager* music = DebugMusic()) music->playNextTrack();
  });
  page.addSpacer();

  SoundManager* sounds = DebugSounds();
  page.addCheckBox("Log SFX", sounds != nullptr && sounds->mDebugLogSfx, [](gui::Menu* menu, int row) {
    if (SoundManager* s = DebugSounds()) s->setDebugLogSfx(BoxChecked(menu, row));
  });
  const int effects = sounds != nullptr ? static_cast<int>(sounds->mEffectsVolume * 10.0f) : 0;
  page.addSlider(
      "Effects volume", 10, effects,
      [](gui::Menu* menu, int row) {
        SoundManager* s = DebugSounds();
        if (s == nullptr || !s->mEnabled) return;
        s->mEffectsVolume = std::min(static_cast<float>(menu->itemAt(row).sliderValue) / 10.0f, 1.0f);
        // The sound manager writes its volume settings when this runs out.
        s->mSaveCountdown = 2.0f;
      },
      true);
  page.addSpacer();
  page.addBackButton("Back", true, showAction(&GameMenu::mDebugMenu));
}

// ---- "Debug" (build step 7) ----

void GameMenu::buildDebugMenu() {
  auto* page = new gui::Menu();
  mDebugMenu = page;
  page->setAnchor(0.5f, 0.5f);
  page->addTitle("Debug");
  page->addCheckBox("Disable rendering", false, RendererSwitch(&Renderer::mRenderingDisabled));
  page->addButton("Sound", false, showAction(&GameMenu::mDebugSoundMenu));

  const int weatherOption = OptionForWeather(gCore != nullptr && gCore->particleSystem != nullptr
                                                 ? gCore->particleSystem->mWeather
                                                 : 0);
  const int particles = page->addOptions("Particles", {"None", "Snow", "Forest", "Rain"}, [](gui::Menu* menu, int row) {
    ParticleSystem* particleSystem = gCore != nullptr ? gCore->particleSystem : nullptr;
    if (particleSystem == nullptr) return;
    particleSystem->mWeather = WeatherForOption(menu->itemAt(row).selectedOption);
    particleSystem->setWeather();
  });
  page->setOption(particles, weatherOption);

  const int hour = static_cast<int>(std::ceil(std::fmod(mScene.mWorldClock / 3600.0, 24.0)));
  page->addSlider(
      "Time", 24, hour,
      [this](gui::Menu* menu, int row) {
        mScene.mWorldClock = menu->itemAt(row).sliderValue * 3600.0;
        // One step so that the sky and the light follow at once. The step
        // runs this page's update too: it must not poll the pad again and
        // move the slider on from inside its own action.
        mSteppingScene = true;
        mScene.update(mScene.mLastFrameTime);
        mSteppingScene = false;
      },
      true);

  page->addCheckBox("Screen filters", true, RendererSwitch(&Renderer::mHasColourLevels));
  page->addCheckBox("Background", true, RendererSwitch(&Renderer::mDrawBackdrop));
  page->addButton("Region info", false, [this](gui::Menu*, int) { showRegionInfo(); });
  page->addButton("Log texture info", false, [](gui::Menu*, int) {
    if (gCore != nullptr && gCore->textureManager != nullptr) gCore->textureManager->logStats();
  });
  // The region scene keeps no grid switch of its own: the renderer's is it.
  page->addCheckBox("Show grid", false, RendererSwitch(&Renderer::mShowBlockGrid));
  page->addSpacer();
  page->addCheckBox("Debug physics", false, RendererSwitch(&Renderer::mDrawPhysicsDebug));
  page->addCheckBox("Debug lighting", false, RendererSwitch(&Renderer::mShowLightOverlay));
  page->addActionButton("Recompute Light", [](gui::Menu*, int) {
    Renderer* renderer = DebugRenderer();
    if (renderer == nullptr) return;
    if (renderer->mLightingManager != nullptr) renderer->mLightingManager->reset();
    if (renderer->mObjectLightingManager != nullptr) renderer->mObjectLightingManager->reset();
  });
  if (Renderer* renderer = DebugRenderer()) renderer->mFogOfWarEnabled = true;
  page->addSpacer();
  page->addBackButton("Back", true, showAction(&GameMenu::mMainMenu));
}

// ---- "Debug - Region Info" ----

void GameMenu::showRegionInfo() {
  mCurrentMenu = nullptr;
  discardPage(mRegionInfoMenu);

  auto* page = new gui::Menu();
  mRegionInfoMenu = page;
  page->setAnchor(0.5f, 0.5f);
  page->addTitle("Debug - Region Info");
  // The tags as they are now: the page is rebuilt every time.
  const Region* region = game() != nullptr ? game()->region(mScene.mRegionIndex) : nullptr;
  if (region == nullptr || region->tags.empty()) {
    page->addText("No tags", false);
  } else {
    page->addText("Tags", false);
    for (const Tag& tag : region->tags) page->addText(tag.describe(), false);
  }
  page->addSpacer();
  page->addBackButton("Back", true, [this](gui::Menu*, int) { returnOrClose(false); });

  mMenus.push_back(page);
  setCurrentMenu(page);
}

}  // namespace tq
