// The sound, input and gameplay settings menus over a headless core: the
// items each builder makes from the current state, and what each item does
// to its owner and the settings when the player uses it, in the main menu
// and in game.

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/silent_music_stream.h"
#include "scene/support/fake_game.h"
#include "support/capture_logger.h"
#include "system/support/audio_fixture.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/scene/commonmenus/settingsmenus.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

using Kind = gui::Menu::ItemKind;

// A stored setting as JSON text, "<absent>" when it is not there.
std::string StoredText(const Dictionary& settings, const std::string& key) {
  const Json::Value& value = (*settings.view())[key];
  if (value.isNull()) return "<absent>";
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

// Voices that only record, the preview's sound loaded, and the core's
// settings, as the game's own device has them.
class SettingsMenusDevice final : public SoundDevice {
 public:
  SettingsMenusDevice() {
    talk.name = "wav/talk";
    const std::vector<sf::Int16> samples(2205, 0);
    talk.buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050);
  }
  std::unique_ptr<SoundVoice> makeVoice() override {
    auto voice = std::make_unique<RecordingVoice>();
    voices.push_back(voice.get());
    return voice;
  }
  const SoundBuffer* findBuffer(ResourceID sound) override {
    return sound == GetResourceID("wav/talk") ? &talk : nullptr;
  }
  Dictionary* settings() override { return gCore->settings; }
  bool musicPlaying() override { return false; }

  SoundBuffer talk;
  std::vector<RecordingVoice*> voices;
};

class SettingsMenusTest : public CoreTest {
 protected:
  ~SettingsMenusTest() override { finish(); }

  // The core over the settings (JSON object text) with its sound manager
  // started on them, a music manager and an input manager.
  void begin(const std::string& overrides = "{}") {
    start(overrides);
    auto owned = std::make_unique<SettingsMenusDevice>();
    device = owned.get();
    soundManager = std::make_unique<SoundManager>();
    soundManager->setDevice(std::move(owned));
    {
      LogCapture quiet;  // the rows are a few of the table's
      soundManager->startUpWith(AudioTestRows());
    }
    music = std::make_unique<MusicManager>(std::make_unique<test::SilentMusicStream>());
    music->setDrawSourceForTests([] { return 0.5; });
    input = std::make_unique<InputManager>();
    input->setKeyReader([](int) { return false; });
    input->setClock([] { return 100.0; });
    input->setResourceFinder([](const std::string&) -> const Dictionary* { return nullptr; });
    gCore->soundManager = soundManager.get();
    gCore->musicManager = music.get();
    gCore->inputManager = input.get();
  }

  // The menu and the managers go before the core, which would delete them.
  void finish() {
    menu.reset();
    if (gCore != nullptr) {
      gCore->soundManager = nullptr;
      gCore->musicManager = nullptr;
      gCore->inputManager = nullptr;
      gCore->inGameGui = nullptr;
      gCore->controllerMode = false;
      CoreSystem::shutdown();
    }
    soundManager.reset();
    music.reset();
    input.reset();
  }

  void show(gui::Menu* built) { menu.reset(built); }

  gui::Menu::MenuItem& item(const std::string& label, Kind kind) {
    gui::Menu::MenuItem& found = menu->getMenuItem(label, static_cast<int>(kind));
    EXPECT_NE(found.index, -1) << label;
    return found;
  }

  // Walks the selection down to the item with the keys, as a player does,
  // and uses the input action on it.
  void use(const std::string& label, Kind kind, int action) {
    const int target = item(label, kind).index;
    ASSERT_NE(target, -1);
    for (int step = 0; step < 40 && menu->mSelectedIndex != target; ++step) menu->handleInput(IA_MOVE_DOWN);
    ASSERT_EQ(menu->mSelectedIndex, target) << label;
    menu->handleInput(action);
  }

  // The volumes the previews played at, in order.
  std::vector<float> previews() const {
    std::vector<float> out;
    for (const RecordingVoice* voice : device->voices) {
      if (voice->plays > 0 && voice->buffer == &device->talk) out.push_back(voice->volume / 100.0f);
    }
    return out;
  }

  Dictionary& settings() { return *gCore->settings; }
  bool stored(const std::string& key) const { return gCore->settings->has(key); }

  SettingsMenusDevice* device = nullptr;
  std::unique_ptr<SoundManager> soundManager;
  std::unique_ptr<MusicManager> music;
  std::unique_ptr<InputManager> input;
  std::unique_ptr<gui::Menu> menu;
};

// ---- The items ----

TEST_F(SettingsMenusTest, EachMenuListsItsItemsInOrderWithTheirHelpTexts) {
  begin();
  struct Row {
    Kind kind;
    std::string label;
    std::string description;
  };
  const auto check = [&](gui::Menu* built, const std::vector<Row>& rows) {
    show(built);
    ASSERT_EQ(menu->mMenuItems.size(), rows.size());
    EXPECT_EQ(menu->mAnchor, sf::Vector2f(0.5f, 0.5f));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const gui::Menu::MenuItem& it = menu->mMenuItems[i];
      const std::string label = it.kind == static_cast<int>(Kind::Options) ? it.optionName : it.label;
      EXPECT_EQ(it.kind, static_cast<int>(rows[i].kind)) << i << " " << rows[i].label;
      EXPECT_EQ(label, rows[i].label) << i;
      EXPECT_EQ(it.description, rows[i].description) << rows[i].label;
      // Headings are texts the selection passes by.
      if (it.kind == static_cast<int>(Kind::Text)) {
        EXPECT_FALSE(it.selectable) << rows[i].label;
      }
    }
    const gui::Menu::MenuItem& last = menu->itemAt(-1);
    EXPECT_TRUE(last.isBack);
    EXPECT_TRUE(last.isBackTarget);
  };
  check(BuildSoundMenu({}), {{Kind::Title, "Sound Settings", ""},
                             {Kind::Text, "Master Volumes", ""},
                             {Kind::Slider, "Sound Effects", "Volume of sound effects."},
                             {Kind::Slider, "Music", "Volume of music."},
                             {Kind::Spacer, "", ""},
                             {Kind::Text, "Other Settings", ""},
                             {Kind::Slider, "Water and Fire", "Volume of water and fire effects."},
                             {Kind::Slider, "Ambience", "Volume of ambient noise like wind and rain."},
                             {Kind::Slider, "Music Regularity", "Increase this to play music more often."},
                             {Kind::CheckBox, "Spatialised Sound",
                              "Sounds are mapped to speakers based on their position."},
                             {Kind::ActionButton, "Play Next Track", "Play the next music track."},
                             {Kind::Button, "Back", ""}});
  check(BuildInputMenu({}, {}, {}),
        {{Kind::Title, "Input Settings", ""},
         {Kind::Button, "Keyboard Configuration", ""},
         {Kind::Button, "Controller Configuration", ""},
         {Kind::Spacer, "", ""},
         {Kind::CheckBox, "Enable Mouse Wheel", "Use the mouse wheel to change the wielded item."},
         {Kind::CheckBox, "Enable Controllers", ""},
         {Kind::Spacer, "", ""},
         {Kind::Text, "Steam Big Picture", ""},
         {Kind::CheckBox, "Fix Right-Stick Rotation", "Enable this if your right controller stick is acting weird."},
         {Kind::Spacer, "", ""},
         {Kind::Button, "Back", ""}});
  check(BuildGameplayMenu(true, {}),
        {{Kind::Title, "Gameplay Settings", ""},
         {Kind::Options, "In Game Tooltip", "Determines the primary tooltip position."},
         {Kind::CheckBox, "Additional Hints", "Show hints in tooltips and control hints on screen."},
         {Kind::CheckBox, "Interaction Icons", "Show icons above interactive objects."},
         {Kind::CheckBox, "Fixed Camera", "Fixes the camera to the player position."},
         {Kind::CheckBox, "Enemy Health Bars", "Show enemy health."},
         {Kind::CheckBox, "Prefer Items In Hotbar", "Put items directly into hotbar."},
         {Kind::CheckBox, "Show Shortcuts", "Shows key or controller shortcuts above hotbar."},
         {Kind::CheckBox, "Show Object Damage", "Shows damage done to blocks and objects."},
         {Kind::Spacer, "", ""},
         {Kind::Button, "Back", ""}});
  EXPECT_EQ(menu->getMenuItem("In Game Tooltip", static_cast<int>(Kind::Options)).options,
            (std::vector<std::string>{"Centered", "Cursor", "Cursor Delayed", "Disabled"}));
}

TEST_F(SettingsMenusTest, TheButtonsCallTheirCallbacksAndTheExitActionPressesBack) {
  begin();
  std::vector<std::string> calls;
  const auto note = [&calls](const char* name) { return [&calls, name] { calls.push_back(name); }; };
  const auto press = [&](const char* label, int action) {
    calls.clear();
    if (std::string(label).empty()) {
      menu->handleInput(action);
    } else {
      use(label, Kind::Button, action);
    }
    EXPECT_TRUE(calls.empty()) << "navigation buttons act after their flash";
    menu->update(0.3f);
  };
  show(BuildInputMenu(note("back"), note("keyboard"), note("controller")));
  press("Keyboard Configuration", IA_MENU_CONFIRM);
  EXPECT_EQ(calls, std::vector<std::string>{"keyboard"});
  press("Controller Configuration", IA_MENU_CONFIRM);
  EXPECT_EQ(calls, std::vector<std::string>{"controller"});
  press("", IA_MENU);
  EXPECT_EQ(calls, std::vector<std::string>{"back"});
  for (gui::Menu* built : {BuildSoundMenu(note("back")), BuildGameplayMenu(false, note("back"))}) {
    show(built);
    press("", IA_MENU);
    EXPECT_EQ(calls, std::vector<std::string>{"back"});
  }
}

// ---- Sound ----

TEST_F(SettingsMenusTest, SoundSlidersShowTheManagersVolumes) {
  struct Case {
    const char* settings;
    bool musicOn;
    int musicVolume;
    float regularity;
    int effects, musicPos, water, ambience, regularityPos;
    bool spatialised;
  };
  const Case cases[] = {
      {"{}", true, 80, 0.5f, 20, 8, 10, 10, 5, true},
      // Truncated, not rounded; music off builds at 0 whatever its volume.
      {R"({"sound.master_volume": 55, "sound.effects_volume": 70, "sound.ambient_volume": 29,
          "sound.spatialised": false})",
       false, 80, 0.55f, 11, 0, 7, 2, 5, false},
      // The sound manager takes a master volume up to 2 from the settings.
      {R"({"sound.master_volume": 150})", true, 45, 1.0f, 30, 4, 10, 10, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    begin(c.settings);
    music->mEnabled = c.musicOn;
    music->mVolume = c.musicVolume;
    music->mRegularity = c.regularity;
    show(BuildSoundMenu({}));
    EXPECT_EQ(item("Sound Effects", Kind::Slider).sliderValue, c.effects);
    EXPECT_EQ(item("Music", Kind::Slider).sliderValue, c.musicPos);
    EXPECT_EQ(item("Water and Fire", Kind::Slider).sliderValue, c.water);
    EXPECT_EQ(item("Ambience", Kind::Slider).sliderValue, c.ambience);
    EXPECT_EQ(item("Music Regularity", Kind::Slider).sliderValue, c.regularityPos);
    EXPECT_EQ(item("Spatialised Sound", Kind::CheckBox).checked, c.spatialised);
    // Steps, default marks and the bottom position.
    for (const auto& [label, steps, mark] : {std::tuple{"Sound Effects", 20, 20}, std::tuple{"Music", 10, 8},
                                             std::tuple{"Water and Fire", 10, 10}, std::tuple{"Ambience", 10, 10},
                                             std::tuple{"Music Regularity", 10, 5}}) {
      const gui::Menu::MenuItem& slider = item(label, Kind::Slider);
      EXPECT_EQ(slider.sliderSteps, steps) << label;
      EXPECT_EQ(slider.sliderMarker, mark) << label;
      EXPECT_TRUE(slider.allowZero) << label;
    }
    finish();
  }
}

TEST_F(SettingsMenusTest, VolumeSlidersSetTheSoundManagerAndPreviewTheNewLevel) {
  struct Case {
    const char* label;
    float SoundManager::*volume;
    const char* settings;
    int action;
    float expected;
  };
  const Case cases[] = {
      {"Sound Effects", &SoundManager::mMasterVolume, R"({"sound.master_volume": 55})", IA_MOVE_LEFT, 0.5f},
      // Past the end: the first step in either direction lands on 20.
      {"Sound Effects", &SoundManager::mMasterVolume, R"({"sound.master_volume": 150})", IA_MOVE_LEFT, 1.0f},
      {"Sound Effects", &SoundManager::mMasterVolume, R"({"sound.master_volume": 150})", IA_MOVE_RIGHT, 1.0f},
      {"Water and Fire", &SoundManager::mEffectsVolume, "{}", IA_MOVE_LEFT, 0.9f},
      {"Ambience", &SoundManager::mAmbientVolume, R"({"sound.ambient_volume": 0})", IA_MOVE_RIGHT, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.settings);
    begin(c.settings);
    show(BuildSoundMenu({}));
    use(c.label, Kind::Slider, c.action);
    EXPECT_FLOAT_EQ((*soundManager).*c.volume, c.expected);
    EXPECT_FLOAT_EQ(soundManager->mSaveCountdown, 2.0f);
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_FLOAT_EQ(previews()[0], c.expected);
    // The sound manager stores the level itself once the countdown ends.
    EXPECT_FALSE(stored("sound.sfx_volume"));
    soundManager->update(2.5);
    EXPECT_EQ(settings().get<int>("sound.sfx_volume", -1), 100);
    finish();
  }
}

TEST_F(SettingsMenusTest, VolumeSlidersDoNothingWithoutAChangeAndStoreNothingWhileSoundIsOff) {
  begin(R"({"sound.master_volume": 50})");
  show(BuildSoundMenu({}));
  // A press on the slider's current position runs the action with the same value.
  gui::Menu::MenuItem& effects = item("Sound Effects", Kind::Slider);
  effects.action(menu.get(), effects.index);
  EXPECT_FLOAT_EQ(soundManager->mSaveCountdown, 0.0f);
  EXPECT_TRUE(previews().empty());

  soundManager->mEnabled = false;
  use("Ambience", Kind::Slider, IA_MOVE_LEFT);
  EXPECT_FLOAT_EQ(soundManager->mAmbientVolume, 1.0f);
  EXPECT_FLOAT_EQ(soundManager->mSaveCountdown, 0.0f);
  EXPECT_TRUE(previews().empty());  // asked for, but a silent manager plays nothing
}

TEST_F(SettingsMenusTest, TheMusicSliderSetsTheVolumeAndSwitchesMusicOffAtTheBottom) {
  struct Case {
    bool on;
    int volume;
    int action;
    int expectedVolume;
    bool expectedOn;
    std::optional<float> preview;
  };
  const Case cases[] = {
      {true, 80, IA_MOVE_LEFT, 70, true, 0.7f},
      // Volume 0 is stored, then music goes off.
      {true, 10, IA_MOVE_LEFT, 0, false, 0.0f},
      // Off, it is built at 0; one step turns it on again at 10.
      {false, 80, IA_MOVE_RIGHT, 10, true, 0.1f},
      // The switch does not wait for a change of volume.
      {false, 10, IA_MOVE_RIGHT, 10, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.on << " " << c.volume << " " << c.action);
    begin(R"({"music.volume": 55})");
    music->mEnabled = c.on;
    music->mVolume = c.volume;
    show(BuildSoundMenu({}));
    use("Music", Kind::Slider, c.action);
    EXPECT_EQ(music->mVolume, c.expectedVolume);
    EXPECT_EQ(music->mEnabled, c.expectedOn);
    EXPECT_EQ(settings().get<int>("music.volume", -1), c.preview ? c.expectedVolume : 55);
    EXPECT_EQ(StoredText(settings(), "music.enabled"),
              c.on == c.expectedOn ? "<absent>" : c.expectedOn ? "true" : "false");
    ASSERT_EQ(previews().size(), c.preview ? 1u : 0u);
    if (c.preview) {
      EXPECT_FLOAT_EQ(previews()[0], *c.preview);
    }
    finish();
  }
}

TEST_F(SettingsMenusTest, MusicOffAndOnAgainThroughTheSlider) {
  begin();
  music->mVolume = 10;
  show(BuildSoundMenu({}));
  use("Music", Kind::Slider, IA_MOVE_LEFT);
  ASSERT_FALSE(music->mEnabled);
  menu->handleInput(IA_MOVE_RIGHT);
  EXPECT_TRUE(music->mEnabled);
  EXPECT_EQ(music->mVolume, 10);
  EXPECT_TRUE(settings().get<bool>("music.enabled", false));
  EXPECT_EQ(settings().get<int>("music.volume", -1), 10);
}

TEST_F(SettingsMenusTest, RegularitySpatialSoundAndTheNextTrack) {
  begin(R"({"music.regularity": 95})");
  music->mRegularity = 0.95f;
  show(BuildSoundMenu({}));
  EXPECT_EQ(item("Music Regularity", Kind::Slider).sliderValue, 9);
  use("Music Regularity", Kind::Slider, IA_MOVE_RIGHT);
  EXPECT_FLOAT_EQ(music->mRegularity, 1.0f);
  EXPECT_EQ(settings().get<int>("music.regularity", -1), 100);
  EXPECT_TRUE(previews().empty());
  // The same position again changes nothing.
  settings().set("music.regularity", 7);
  gui::Menu::MenuItem& regularity = item("Music Regularity", Kind::Slider);
  regularity.action(menu.get(), regularity.index);
  EXPECT_EQ(settings().get<int>("music.regularity", -1), 7);

  use("Spatialised Sound", Kind::CheckBox, IA_MENU_CONFIRM);
  EXPECT_FALSE(soundManager->mSpatialised);
  EXPECT_FALSE(settings().get<bool>("sound.spatialised", true));

  // Without a track to choose, the skip is a pause.
  ASSERT_EQ(music->mState, MusicState::Stopped);
  use("Play Next Track", Kind::ActionButton, IA_MENU_CONFIRM);
  EXPECT_EQ(music->mState, MusicState::Paused);
}

// ---- Input ----

TEST_F(SettingsMenusTest, InputSwitchesShowTheSettingsAndFlipTheInputManagersFlags) {
  struct Case {
    const char* label;
    const char* key;
    bool InputManager::*flag;
    std::optional<bool> storedValue;  // none: the key is absent
    bool managerFlag;
    bool built;  // the box
  };
  const Case cases[] = {
      {"Enable Mouse Wheel", "enable_mouse_wheel", &InputManager::mMouseWheelEnabled, std::nullopt, true, true},
      {"Enable Controllers", "enable_joysticks", &InputManager::mJoysticksEnabled, std::nullopt, true, true},
      {"Fix Right-Stick Rotation", "debug_rotate_right_stick", &InputManager::mRotateRightStick, std::nullopt,
       false, false},
      {"Fix Right-Stick Rotation", "debug_rotate_right_stick", &InputManager::mRotateRightStick, true, true, true},
      // The box shows the setting, the switch flips the manager's own flag.
      {"Enable Mouse Wheel", "enable_mouse_wheel", &InputManager::mMouseWheelEnabled, false, true, false},
      {"Enable Controllers", "enable_joysticks", &InputManager::mJoysticksEnabled, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << " " << c.managerFlag);
    begin(c.storedValue ? std::string("{\"") + c.key + "\": " + (*c.storedValue ? "true" : "false") + "}"
                        : std::string("{}"));
    (*input).*c.flag = c.managerFlag;
    show(BuildInputMenu({}, {}, {}));
    EXPECT_EQ(item(c.label, Kind::CheckBox).checked, c.built);
    LogCapture log;
    use(c.label, Kind::CheckBox, IA_MENU_CONFIRM);
    EXPECT_EQ((*input).*c.flag, !c.managerFlag);
    EXPECT_EQ(settings().get<bool>(c.key, c.managerFlag), !c.managerFlag);
    EXPECT_TRUE(log.contains(c.managerFlag ? "disabled." : "enabled."));
    finish();
  }
}

TEST_F(SettingsMenusTest, ControllersCannotBeSwitchedOffInControllerMode) {
  begin();
  gCore->controllerMode = true;
  show(BuildInputMenu({}, {}, {}));
  LogCapture log;
  use("Enable Controllers", Kind::CheckBox, IA_MENU_CONFIRM);
  EXPECT_TRUE(item("Enable Controllers", Kind::CheckBox).checked);
  EXPECT_TRUE(input->mJoysticksEnabled);
  EXPECT_FALSE(stored("enable_joysticks"));
  const std::vector<Notification> lines = gCore->getNotifications();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("Can't disable controllers while in controller mode."),
            std::string::npos);
  EXPECT_TRUE(log.contains("Can't disable controllers while in controller mode."));
}

// ---- Gameplay ----

TEST_F(SettingsMenusTest, GameplayItemsShowTheSettingsAndTheCoresSwitches) {
  struct Case {
    const char* settings;
    bool putIntoMain;
    const char* tooltip;
    bool hints, icons, camera, prefer, damage;
  };
  const Case cases[] = {
      {"{}", false, "Cursor", true, true, false, true, false},
      {R"({"quick_tooltip_mode": 3, "tooltip_hint_mode": false, "enable_hints": false,
          "camera_track_mode": "CTM_LOCKED", "enable_damage_info": true})",
       true, "Disabled", false, false, true, false, true},
      // Anything but the locked mode leaves the camera free.
      {R"({"camera_track_mode": "CTM_UNKNOWN"})", false, "Cursor", true, true, false, true, false},
      {R"({"camera_track_mode": "ctm_locked"})", false, "Cursor", true, true, false, true, false},
      // Values of the wrong type fall back to the defaults.
      {R"({"quick_tooltip_mode": "2", "enable_hints": "no", "camera_track_mode": 2})", false, "Cursor", true, true,
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    begin(c.settings);
    gCore->putItemsIntoMainInventory = c.putIntoMain;
    gCore->showEnemyHealthbars = !c.putIntoMain;
    gCore->showHotbarShortcuts = c.putIntoMain;
    show(BuildGameplayMenu(true, {}));
    EXPECT_EQ(item("In Game Tooltip", Kind::Options).valueText, c.tooltip);
    EXPECT_EQ(item("Additional Hints", Kind::CheckBox).checked, c.hints);
    EXPECT_EQ(item("Interaction Icons", Kind::CheckBox).checked, c.icons);
    EXPECT_EQ(item("Fixed Camera", Kind::CheckBox).checked, c.camera);
    EXPECT_EQ(item("Enemy Health Bars", Kind::CheckBox).checked, !c.putIntoMain);
    EXPECT_EQ(item("Prefer Items In Hotbar", Kind::CheckBox).checked, c.prefer);
    EXPECT_EQ(item("Show Shortcuts", Kind::CheckBox).checked, c.putIntoMain);
    EXPECT_EQ(item("Show Object Damage", Kind::CheckBox).checked, c.damage);
    finish();
  }
}

TEST_F(SettingsMenusTest, AStoredTooltipModeOutsideTheListShowsCentered) {
  begin(R"({"quick_tooltip_mode": 7})");
  LogCapture log;
  show(BuildGameplayMenu(true, {}));
  EXPECT_EQ(item("In Game Tooltip", Kind::Options).selectedOption, 0);
  EXPECT_EQ(item("In Game Tooltip", Kind::Options).valueText, "Centered");
  EXPECT_TRUE(log.contains("Trying to set invalid option"));
  // The stored value stays until the player chooses.
  EXPECT_EQ(settings().get<int>("quick_tooltip_mode", -1), 7);
}

// What using a gameplay item stores, and what it reaches in game.
struct GameplayAction {
  const char* label;
  Kind kind;
  const char* settings;  // before the menu is built
  const char* key;
  std::string storedText;  // the value stored under the key, as JSON text
};

const GameplayAction kGameplayActions[] = {
    {"In Game Tooltip", Kind::Options, "{}", "quick_tooltip_mode", "2"},
    {"In Game Tooltip", Kind::Options, R"({"quick_tooltip_mode": 3})", "quick_tooltip_mode", "0"},
    {"Additional Hints", Kind::CheckBox, "{}", "tooltip_hint_mode", "false"},
    {"Interaction Icons", Kind::CheckBox, "{}", "enable_hints", "false"},
    {"Fixed Camera", Kind::CheckBox, "{}", "camera_track_mode", "\"CTM_LOCKED\""},
    {"Fixed Camera", Kind::CheckBox, R"({"camera_track_mode": "CTM_LOCKED"})", "camera_track_mode",
     "\"CTM_DYNAMIC\""},
    {"Enemy Health Bars", Kind::CheckBox, "{}", "gameplay.show_enemy_healthbars", "false"},
    // Ticked: items go to the hotbar, not the main inventory.
    {"Prefer Items In Hotbar", Kind::CheckBox, "{}", "gameplay.put_items_into_main_inventory", "false"},
    {"Show Shortcuts", Kind::CheckBox, "{}", "gameplay.show_hotbar_shortcuts", "false"},
    {"Show Object Damage", Kind::CheckBox, "{}", "enable_damage_info", "true"},
};

class SettingsMenusGameTest : public SettingsMenusTest {
 protected:
  void enterGame() {
    game = std::make_unique<FakeGame>();
    region = std::make_unique<RegionScene>(nullptr);
    game->regionScene = region.get();
    // The GUI reads its player through the entity store (the core owns it).
    if (gCore->entitySystem == nullptr) gCore->entitySystem = new EntitySystem();
    gui = std::make_unique<gui::InGameGUI>();
    gCore->inGameGui = gui.get();
  }
  ~SettingsMenusGameTest() override {
    if (gCore != nullptr) gCore->inGameGui = nullptr;
  }

  // The fields of the region and the GUI that the gameplay items reach.
  struct Reached {
    bool hints, damage, peek, tooltipHints;
    int quickTooltipMode;  // -1: left as it was
  };
  Reached reached() const {
    return {region->mShowHints, region->mEventState.mShowDamageNumbers, region->mPeekActive, gui->mTooltipHintMode,
            gui->mQuickTooltipMode};
  }

  std::unique_ptr<FakeGame> game;
  std::unique_ptr<RegionScene> region;
  std::unique_ptr<gui::InGameGUI> gui;
};

TEST_F(SettingsMenusGameTest, GameplayItemsStoreTheirKeysAndTheCoreSwitches) {
  for (const GameplayAction& a : kGameplayActions) {
    SCOPED_TRACE(std::string(a.label) + " " + a.settings);
    begin(a.settings);
    gCore->showEnemyHealthbars = true;
    gCore->showHotbarShortcuts = true;
    gCore->putItemsIntoMainInventory = true;
    show(BuildGameplayMenu(true, {}));
    use(a.label, a.kind, IA_MENU_CONFIRM);
    EXPECT_EQ(StoredText(settings(), a.key), a.storedText);
    const std::string label = a.label;
    EXPECT_EQ(gCore->showEnemyHealthbars, label != "Enemy Health Bars");
    EXPECT_EQ(gCore->showHotbarShortcuts, label != "Show Shortcuts");
    EXPECT_EQ(gCore->putItemsIntoMainInventory, label != "Prefer Items In Hotbar");
    finish();
  }
}

TEST_F(SettingsMenusGameTest, InGameTheItemsReachTheRunningRegionAndItsGui) {
  struct Case {
    const char* label;
    Kind kind;
    Reached expected;
  };
  // Before: hints on, damage off, a peek under way, tooltip hints on.
  const Case cases[] = {
      {"In Game Tooltip", Kind::Options, {true, false, true, true, 2}},
      {"Additional Hints", Kind::CheckBox, {true, false, true, false, -1}},
      {"Interaction Icons", Kind::CheckBox, {false, false, true, true, -1}},
      // The camera is set up again (which ends the peek).
      {"Fixed Camera", Kind::CheckBox, {true, false, false, true, -1}},
      {"Show Object Damage", Kind::CheckBox, {true, true, true, true, -1}},
      {"Enemy Health Bars", Kind::CheckBox, {true, false, true, true, -1}},
  };
  const auto prepare = [this] {
    region->mShowHints = true;
    region->mEventState.mShowDamageNumbers = false;
    region->mPeekActive = true;
    gui->mTooltipHintMode = true;
    gui->mQuickTooltipMode = -1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    begin();
    enterGame();
    for (const bool mainMenu : {false, true}) {
      prepare();
      show(BuildGameplayMenu(mainMenu, {}));
      use(c.label, c.kind, IA_MENU_CONFIRM);
      const Reached now = reached();
      // The main menu's copy leaves the game to read the settings later.
      const Reached expected = mainMenu ? Reached{true, false, true, true, -1} : c.expected;
      EXPECT_EQ(now.hints, expected.hints) << mainMenu;
      EXPECT_EQ(now.damage, expected.damage) << mainMenu;
      EXPECT_EQ(now.peek, expected.peek) << mainMenu;
      EXPECT_EQ(now.tooltipHints, expected.tooltipHints) << mainMenu;
      EXPECT_EQ(now.quickTooltipMode, expected.quickTooltipMode) << mainMenu;
    }
    region.reset();
    game.reset();
    gCore->inGameGui = nullptr;
    gui.reset();
    finish();
  }
}

TEST_F(SettingsMenusGameTest, InGameWithoutARegionOrGuiOnlyTheSettingsChange) {
  for (const bool withGame : {false, true}) {
    SCOPED_TRACE(withGame);
    begin();
    std::unique_ptr<FakeGame> between;
    if (withGame) between = std::make_unique<FakeGame>();  // between regions: no region scene
    show(BuildGameplayMenu(false, {}));
    for (const GameplayAction& a : kGameplayActions) {
      if (std::string(a.settings) != "{}") continue;  // each item once
      use(a.label, a.kind, IA_MENU_CONFIRM);
      EXPECT_NE(StoredText(settings(), a.key), "<absent>") << a.label;
    }
    finish();
  }
}

}  // namespace
}  // namespace tq::test
