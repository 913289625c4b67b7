#include "tq/scene/commonmenus/settingsmenus.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/game/gameservices.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/cameracontroller.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"

namespace tq {

namespace {

using Callback = std::function<void()>;

Dictionary& Settings() { return *gCore->settings; }

gui::Menu::Action Calls(Callback callback) {
  return [callback = std::move(callback)](gui::Menu*, int) {
    if (callback) callback();
  };
}

void AddBack(gui::Menu& menu, Callback back) { menu.addBackButton("Back", true, Calls(std::move(back))); }

// A section heading: a text row the selection skips.
void AddHeading(gui::Menu& menu, const std::string& label) { menu.addText(label, false); }

bool Checked(gui::Menu* menu, int row) { return menu->itemAt(row).checked; }

// The running region and the in-game GUI; null in the main menu and
// whenever there is none.
RegionScene* RunningRegion(bool mainMenu) {
  if (mainMenu || gGame == nullptr) return nullptr;
  return gGame->runningRegionScene();
}
gui::InGameGUI* RunningGui(bool mainMenu) { return mainMenu ? nullptr : gCore->inGameGui; }

// One of the sound manager's volumes on a slider of `maximum` steps. The
// sound manager writes its volumes itself, 2 seconds after the last change.
gui::Menu::Action SoundVolumeAction(float SoundManager::*volume, int maximum) {
  return [volume, maximum](gui::Menu* menu, int row) {
    SoundManager& sounds = *gCore->soundManager;
    const float value =
        std::clamp(static_cast<float>(menu->itemAt(row).sliderValue) / static_cast<float>(maximum), 0.0f, 1.0f);
    if (value == sounds.*volume) return;
    if (sounds.mEnabled) {
      sounds.*volume = value;
      sounds.mSaveCountdown = 2.0f;
    }
    // Heard at the new level, whatever the master volume.
    sounds.playUISound(SFX_MENU_SHOW, value);
  };
}

void MusicSliderAction(gui::Menu* menu, int row) {
  MusicManager& music = *gCore->musicManager;
  const int volume = std::clamp(menu->itemAt(row).sliderValue * 10, 0, 100);
  if (volume != music.mVolume) {
    music.setVolume(volume);
    gCore->soundManager->playUISound(SFX_MENU_SHOW, static_cast<float>(volume) / 100.0f);
  }
  // The slider's bottom is the music's off switch.
  if (volume == 0 && music.mEnabled) {
    music.setEnabled(false);
  } else if (volume > 0 && !music.mEnabled) {
    music.setEnabled(true);
  }
}

void MusicRegularityAction(gui::Menu* menu, int row) {
  MusicManager& music = *gCore->musicManager;
  const float regularity = std::clamp(static_cast<float>(menu->itemAt(row).sliderValue) / 10.0f, 0.0f, 1.0f);
  if (regularity != music.mRegularity) music.setRegularity(regularity);
}

}  // namespace

gui::Menu* BuildSoundMenu(Callback back) {
  const SoundManager& sounds = *gCore->soundManager;
  const MusicManager& music = *gCore->musicManager;
  gui::Menu* menu = NewCentredMenu();
  menu->addTitle("Sound Settings");
  AddHeading(*menu, "Master Volumes");
  // A master volume above 1 from the settings shows past the end; the first
  // step brings it back to 20.
  menu->addSlider("Sound Effects", 20, static_cast<int>(sounds.mMasterVolume * 20.0f), 20,
                  SoundVolumeAction(&SoundManager::mMasterVolume, 20), true);
  menu->setDescription(-1, "Volume of sound effects.");
  menu->addSlider("Music", 10, music.mEnabled ? music.mVolume / 10 : 0, 8, MusicSliderAction, true);
  menu->setDescription(-1, "Volume of music.");
  menu->addSpacer();
  AddHeading(*menu, "Other Settings");
  menu->addSlider("Water and Fire", 10, static_cast<int>(sounds.mEffectsVolume * 10.0f), 10,
                  SoundVolumeAction(&SoundManager::mEffectsVolume, 10), true);
  menu->setDescription(-1, "Volume of water and fire effects.");
  menu->addSlider("Ambience", 10, static_cast<int>(sounds.mAmbientVolume * 10.0f), 10,
                  SoundVolumeAction(&SoundManager::mAmbientVolume, 10), true);
  menu->setDescription(-1, "Volume of ambient noise like wind and rain.");
  menu->addSlider("Music Regularity", 10, static_cast<int>(music.mRegularity * 10.0f), 5, MusicRegularityAction,
                  true);
  menu->setDescription(-1, "Increase this to play music more often.");
  menu->addCheckBox("Spatialised Sound", sounds.mSpatialised,
                    [](gui::Menu* m, int row) { gCore->soundManager->setSpatialised(Checked(m, row)); });
  menu->setDescription(-1, "Sounds are mapped to speakers based on their position.");
  menu->addActionButton("Play Next Track", [](gui::Menu*, int) { gCore->musicManager->playNextTrack(); });
  menu->setDescription(-1, "Play the next music track.");
  AddBack(*menu, std::move(back));
  return menu;
}

gui::Menu* BuildInputMenu(Callback back, Callback openKeyboardConfiguration, Callback openControllerConfiguration) {
  const Dictionary& stored = Settings();
  gui::Menu* menu = NewCentredMenu();
  menu->addTitle("Input Settings");
  menu->addButton("Keyboard Configuration", false, Calls(std::move(openKeyboardConfiguration)));
  menu->addButton("Controller Configuration", false, Calls(std::move(openControllerConfiguration)));
  menu->addSpacer();
  // The switches flip the input manager's own flag, which the box mirrors.
  menu->addCheckBox("Enable Mouse Wheel", settings::Get(stored, settings::kEnableMouseWheel), [](gui::Menu*, int) {
    InputManager& input = *gCore->inputManager;
    input.setMouseWheelEnabled(!input.mMouseWheelEnabled);
  });
  menu->setDescription(-1, "Use the mouse wheel to change the wielded item.");
  menu->addCheckBox("Enable Controllers", settings::Get(stored, settings::kEnableJoysticks), [](gui::Menu* m, int row) {
    // Switching them off now would leave the player without input.
    if (gCore->controllerMode) {
      gCore->notifyError("Can't disable controllers while in controller mode.");
      m->setCheckBox(row, true);
      return;
    }
    InputManager& input = *gCore->inputManager;
    input.setJoysticksEnabled(!input.mJoysticksEnabled);
  });
  menu->addSpacer();
  AddHeading(*menu, "Steam Big Picture");
  menu->addCheckBox("Fix Right-Stick Rotation", settings::Get(stored, settings::kDebugRotateRightStick),
                    [](gui::Menu*, int) {
                      InputManager& input = *gCore->inputManager;
                      input.setRotateRightStick(!input.mRotateRightStick);
                    });
  menu->setDescription(-1, "Enable this if your right controller stick is acting weird.");
  menu->addSpacer();
  AddBack(*menu, std::move(back));
  return menu;
}

gui::Menu* BuildGameplayMenu(bool mainMenu, Callback back) {
  const Dictionary& stored = Settings();
  gui::Menu* menu = NewCentredMenu();
  menu->addTitle("Gameplay Settings");

  // A stored mode outside the list shows "Centered" (the list warns).
  menu->addOptions("In Game Tooltip", {"Centered", "Cursor", "Cursor Delayed", "Disabled"},
                   [mainMenu](gui::Menu* m, int row) {
                     const int mode = m->itemAt(row).selectedOption;
                     Settings().set(settings::kQuickTooltipMode.name, mode);
                     if (gui::InGameGUI* gui = RunningGui(mainMenu)) gui->setQuickTooltipMode(mode);
                   });
  menu->setOption(-1, settings::Get(stored, settings::kQuickTooltipMode));
  menu->setDescription(-1, "Determines the primary tooltip position.");

  menu->addCheckBox("Additional Hints", settings::Get(stored, settings::kTooltipHintMode),
                    [mainMenu](gui::Menu* m, int row) {
                      const bool on = Checked(m, row);
                      Settings().set(settings::kTooltipHintMode.name, on);
                      if (gui::InGameGUI* gui = RunningGui(mainMenu)) gui->mTooltipHintMode = on;
                    });
  menu->setDescription(-1, "Show hints in tooltips and control hints on screen.");

  menu->addCheckBox("Interaction Icons", settings::Get(stored, settings::kEnableHints), [mainMenu](gui::Menu* m, int row) {
    const bool on = Checked(m, row);
    Settings().set(settings::kEnableHints.name, on);
    if (RegionScene* region = RunningRegion(mainMenu)) region->mShowHints = on;
  });
  menu->setDescription(-1, "Show icons above interactive objects.");

  menu->addCheckBox("Fixed Camera",
                    StringToCameraTrackMode(settings::Get(stored, settings::kCameraTrackMode)) == CTM_LOCKED,
                    [mainMenu](gui::Menu* m, int row) {
                      const CameraTrackMode mode = Checked(m, row) ? CTM_LOCKED : CTM_DYNAMIC;
                      Settings().set(settings::kCameraTrackMode.name, CameraTrackModeToString(mode));
                      // The camera reads the setting when it is set up.
                      if (RegionScene* region = RunningRegion(mainMenu)) region->initCamera();
                    });
  menu->setDescription(-1, "Fixes the camera to the player position.");

  menu->addCheckBox("Enemy Health Bars", gCore->showEnemyHealthbars, [](gui::Menu* m, int row) {
    gCore->showEnemyHealthbars = Checked(m, row);
    Settings().set(settings::kShowEnemyHealthbars.name, gCore->showEnemyHealthbars);
  });
  menu->setDescription(-1, "Show enemy health.");

  // The setting says where items go; the box says the opposite.
  menu->addCheckBox("Prefer Items In Hotbar", !gCore->putItemsIntoMainInventory, [](gui::Menu* m, int row) {
    gCore->putItemsIntoMainInventory = !Checked(m, row);
    Settings().set(settings::kPutItemsIntoMainInventory.name, gCore->putItemsIntoMainInventory);
  });
  menu->setDescription(-1, "Put items directly into hotbar.");

  menu->addCheckBox("Show Shortcuts", gCore->showHotbarShortcuts, [](gui::Menu* m, int row) {
    gCore->showHotbarShortcuts = Checked(m, row);
    Settings().set(settings::kShowHotbarShortcuts.name, gCore->showHotbarShortcuts);
  });
  menu->setDescription(-1, "Shows key or controller shortcuts above hotbar.");

  menu->addCheckBox("Show Object Damage", settings::Get(stored, settings::kEnableDamageInfo),
                    [mainMenu](gui::Menu* m, int row) {
                      const bool on = Checked(m, row);
                      Settings().set(settings::kEnableDamageInfo.name, on);
                      if (RegionScene* region = RunningRegion(mainMenu)) region->mEventState.mShowDamageNumbers = on;
                    });
  menu->setDescription(-1, "Shows damage done to blocks and objects.");

  menu->addSpacer();
  AddBack(*menu, std::move(back));
  return menu;
}

const ControllerPictureLabel kControllerPictureLabels[11] = {
    {"Move Player", 103, 72, 1.0f, 0.0f}, {"Wield", 133, 135, 0.5f, 0.0f},   {"Target", 187, 135, 0.5f, 0.0f},
    {"Attack", 220, 32, 0.0f, 0.0f},      {"Eat Food", 220, 43, 0.0f, 0.0f}, {"Attack | Use", 220, 54, 0.0f, 0.0f},
    {"Interact", 220, 65, 0.0f, 0.0f},    {"Cancel", 220, 76, 0.0f, 0.0f},   {"Jump", 220, 87, 0.0f, 0.0f},
    {"Inventory", 140, 20, 0.5f, 1.0f},   {"Menu", 182, 18, 0.5f, 1.0f},
};

gui::Menu* NewCentredMenu() {
  auto* menu = new gui::Menu();
  menu->setAnchor(0.5f, 0.5f);
  return menu;
}

std::string ControllerModeExitText() {
  const int key = gCore != nullptr && gCore->inputManager != nullptr ? gCore->inputManager->keyForAction(IA_MENU)
                                                                     : kUnknownKey;
  gui::RichString text;
  text.appendText("Press ");
  text.appendKey(KeyCapName(key));
  text.appendText(" to exit controller mode.");
  return text.toMarkup();
}

}  // namespace tq
