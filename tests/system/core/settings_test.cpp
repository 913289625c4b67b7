#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/platform/atomicfile.h"
#include "tq/system/core/gputable.h"
#include "tq/system/core/settingskeys.h"

namespace tq {
namespace {

using test::CoreTest;
using test::FakeProbes;
using test::LogCapture;

std::vector<std::string> gSettingsWrites;
void RecordSettingsWrite(const char* step, const std::string& path) {
  if (std::string(step) == "create") gSettingsWrites.push_back(path);
}

// Quitting writes the settings and the application state again only when
// they changed: a write waits for the disk, which on a busy machine is most
// of a second.
TEST_F(CoreTest, UnchangedSettingsAndAppStateAreNotWrittenAgain) {
  CoreSystem& core = start();
  core.saveSettings();
  core.saveAppState();
  gSettingsWrites.clear();
  platform::SetFileStepHook(&RecordSettingsWrite);
  core.saveSettings();
  core.saveAppState();
  EXPECT_TRUE(gSettingsWrites.empty());

  core.settings->set("zoom", 2);
  core.saveSettings();
  ++core.appState.minutesPlayed;
  core.saveAppState();
  platform::SetFileStepHook(nullptr);
  EXPECT_EQ(gSettingsWrites, (std::vector<std::string>{core.settingsPath(), core.appStatePath()}));
  EXPECT_NE(settingsText().find("\"zoom\" : 2"), std::string::npos);
}

TEST_F(CoreTest, NoSettingsFileGivesEveryDefaultAndAGuessedPreset) {
  LogCapture log;
  CoreSystem& core = start();
  EXPECT_EQ(log.count("!WARN"), 1);
  EXPECT_TRUE(log.contains("[Core] Couldn't load settings!"));
  EXPECT_TRUE(log.contains("[Core] No data_path in settings.json. Trying default path: " +
                           (folder / "data.dat").string()));
  EXPECT_EQ(core.dataPath, (folder / "data.dat").string());

  // No renderer row matched, frame buffers and vertex buffers present: medium.
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Medium);
  EXPECT_EQ(core.graphicsSettings, GetPresetGraphicsSettings(GraphicsPreset::Medium));
  EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), "medium");
  EXPECT_TRUE(core.showGraphicsNotice);
  EXPECT_EQ(core.gpuIndex, -1);

  EXPECT_FLOAT_EQ(core.gamma, 1.0f);
  EXPECT_FLOAT_EQ(core.contrast, 1.0f);
  EXPECT_FLOAT_EQ(core.colour, 1.15f);
  EXPECT_TRUE(core.vignette);
  EXPECT_FLOAT_EQ(core.vignetteStrength, 0.4f);
  EXPECT_FLOAT_EQ(core.vignettePower, 0.1f);
  EXPECT_TRUE(core.autosaveEnabled);
  EXPECT_FALSE(core.putItemsIntoMainInventory);
  EXPECT_TRUE(core.showEnemyHealthbars);
  EXPECT_TRUE(core.showHotbarShortcuts);

  // The readers of the other keys get the defaults of the key table.
  const Dictionary& s = *core.settings;
  namespace k = settings;
  struct BoolCase { const k::Key<bool>& key; const char* name; bool value; };
  for (const BoolCase& c : {
           BoolCase{k::kFullscreen, "fullscreen", false}, BoolCase{k::kVsync, "vsync", false},
           BoolCase{k::kEnableHints, "enable_hints", true}, BoolCase{k::kEnableDamageInfo, "enable_damage_info", false},
           BoolCase{k::kTooltipHintMode, "tooltip_hint_mode", true},
           BoolCase{k::kEnableJoysticks, "enable_joysticks", true},
           BoolCase{k::kEnableMouseWheel, "enable_mouse_wheel", true},
           BoolCase{k::kDebugRotateRightStick, "debug_rotate_right_stick", false},
           BoolCase{k::kSoundSpatialised, "sound.spatialised", true}, BoolCase{k::kMusicEnabled, "music.enabled", true},
           BoolCase{k::kAutoCrashReporting, "auto_crash_reporting", true},
           BoolCase{k::kDebugMode, "debug_mode", false}, BoolCase{k::kDebugMenus, "debug_menus", false},
           BoolCase{k::kDebugAllocations, "debug_allocations", false},
           BoolCase{k::kDebugLogSfx, "debug_log_sfx", false},
           BoolCase{k::kDebugDisableOggs, "debug_disable_oggs", false},
           BoolCase{k::kDebugDisableWavs, "debug_disable_wavs", false},
           BoolCase{k::kDebugDisableDeath, "debug_disable_death", false},
           BoolCase{k::kDebugDisableSave, "debug_disable_save", false},
           BoolCase{k::kDebugDisableSpawn, "debug_disable_spawn", false},
           BoolCase{k::kDebugEnableWounds, "debug_enable_wounds", false},
           BoolCase{k::kDebugShowMobPanel, "debug_show_mob_panel", false},
           BoolCase{k::kDebugSkipMenus, "debug_skip_menus", false},
           BoolCase{k::kDebugSkipToFreeplay, "debug_skip_to_freeplay", false},
           BoolCase{k::kDebugSkipToSave, "debug_skip_to_save", false},
           BoolCase{k::kDebugSkipToTestLevels, "debug_skip_to_test_levels", false},
           BoolCase{k::kDebugUnlockAllCharacters, "debug_unlock_all_characters", false},
           BoolCase{k::kGraphicsForcedToLegacy, "graphics_forced_to_legacy", false}}) {
    EXPECT_STREQ(c.key.name, c.name);
    EXPECT_EQ(k::Get(s, c.key), c.value) << c.name;
  }
  struct IntCase { const k::Key<int>& key; const char* name; int value; };
  for (const IntCase& c : {IntCase{k::kWindowPosX, "window_pos_x", 2147483647},
                           IntCase{k::kWindowPosY, "window_pos_y", 2147483647},
                           IntCase{k::kWindowWidth, "window_width", 1024}, IntCase{k::kWindowHeight, "window_height", 768},
                           IntCase{k::kZoom, "zoom", 0}, IntCase{k::kTextureMaximumSize, "texture_maximum_size", 2048},
                           IntCase{k::kQuickTooltipMode, "quick_tooltip_mode", 1},
                           IntCase{k::kMusicVolume, "music.volume", 80},
                           IntCase{k::kMusicRegularity, "music.regularity", 50}}) {
    EXPECT_STREQ(c.key.name, c.name);
    EXPECT_EQ(k::Get(s, c.key), c.value) << c.name;
  }
  struct RealCase { const k::Key<double>& key; const char* name; double value; };
  for (const RealCase& c : {RealCase{k::kGuiZoom, "gui_zoom", 3.75}, RealCase{k::kMasterVolume, "sound.master_volume", 100},
                            RealCase{k::kAmbientVolume, "sound.ambient_volume", 100},
                            RealCase{k::kEffectsVolume, "sound.effects_volume", 100}}) {
    EXPECT_STREQ(c.key.name, c.name);
    EXPECT_DOUBLE_EQ(k::Get(s, c.key), c.value) << c.name;
  }
  struct TextCase { const k::Key<const char*>& key; const char* name; const char* value; };
  for (const TextCase& c : {TextCase{k::kDataPath, "data_path", "data.dat"},
                            TextCase{k::kCameraTrackMode, "camera_track_mode", "CTM_DYNAMIC"},
                            TextCase{k::kKeyboardMapping, "keyboard_mapping", "QWERTY"},
                            TextCase{k::kCrashReport, "crash_report", "normal"}}) {
    EXPECT_STREQ(c.key.name, c.name);
    EXPECT_EQ(k::Get(s, c.key), c.value) << c.name;
  }
  // The custom record's keys default to the record's constructor values.
  EXPECT_EQ(ReadCustomGraphicsSettings(gNullDictionary), GraphicsSettings());
}

TEST(GraphicsSettings, PresetRecordsNamesAndEquality) {
  struct Row {
    GraphicsPreset preset;
    int level, background, scale, frameRate;
    bool glow, distortion, dropShadow, lighting, tiles, clamp, lazy, particles, physics, legacy;
  };
  const Row rows[] = {
      {GraphicsPreset::Legacy, 0, 0, 2, 60, false, false, false, false, false, true, true, false, false, true},
      {GraphicsPreset::Lower, 0, 0, 1, 60, false, false, false, false, false, true, false, false, false, true},
      {GraphicsPreset::Low, 1, 1, 1, 60, false, false, false, true, false, true, false, false, false, false},
      {GraphicsPreset::Medium, 2, 2, 1, 120, true, false, true, true, true, true, false, true, true, false},
      {GraphicsPreset::High, 2, 2, 1, 120, true, true, true, true, true, false, false, true, true, false},
  };
  for (const Row& row : rows) {
    const GraphicsSettings s = GetPresetGraphicsSettings(row.preset);
    SCOPED_TRACE(GraphicsPresetToString(row.preset));
    EXPECT_EQ(s.graphicsLevel, row.level);
    EXPECT_EQ(s.backgroundQuality, row.background);
    EXPECT_EQ(s.resolutionScale, row.scale);
    EXPECT_EQ(s.frameRate, row.frameRate);
    EXPECT_EQ(s.glow, row.glow);
    EXPECT_EQ(s.distortion, row.distortion);
    EXPECT_EQ(s.dropShadow, row.dropShadow);
    EXPECT_EQ(s.reflections, row.dropShadow);
    EXPECT_EQ(s.lighting, row.lighting);
    EXPECT_EQ(s.tileModeFBO, row.tiles);
    EXPECT_EQ(s.clampResolution, row.clamp);
    EXPECT_EQ(s.renderLazily, row.lazy);
    EXPECT_EQ(s.enableParticles, row.particles);
    EXPECT_EQ(s.betterPhysics, row.physics);
    EXPECT_EQ(s.legacyRenderer, row.legacy);
    EXPECT_FALSE(s.motionBlur);
    EXPECT_TRUE(s.setFramerate);
    EXPECT_EQ(GraphicsPresetFromString(GraphicsPresetToString(row.preset)), row.preset);
  }
  EXPECT_EQ(GetPresetGraphicsSettings(GraphicsPreset::Custom), GetPresetGraphicsSettings(GraphicsPreset::Low));
  EXPECT_EQ(GetPresetGraphicsSettings(static_cast<GraphicsPreset>(9)), GetPresetGraphicsSettings(GraphicsPreset::Low));
  EXPECT_EQ(GraphicsPresetFromString("ultra"), GraphicsPreset::Low);
  EXPECT_EQ(GraphicsPresetFromString("High"), GraphicsPreset::Low);
  EXPECT_EQ(GraphicsPresetToString(static_cast<GraphicsPreset>(9)), "low");
  EXPECT_EQ(GraphicsLevelFromString("medium"), 1);
  EXPECT_EQ(GraphicsLevelFromString("ultra"), 2);
  EXPECT_EQ(GraphicsLevelToString(7), "high");

  // resolutionRestricted is run-time state: not compared, not written.
  GraphicsSettings restricted = GetPresetGraphicsSettings(GraphicsPreset::High);
  restricted.resolutionRestricted = true;
  EXPECT_EQ(restricted, GetPresetGraphicsSettings(GraphicsPreset::High));

  Dictionary written;
  GraphicsSettings custom = GetPresetGraphicsSettings(GraphicsPreset::Medium);
  custom.resolutionScale = 3;
  custom.frameRate = 75;
  WriteCustomGraphicsSettings(custom, written);
  EXPECT_EQ(written.keys().size(), 17u);
  EXPECT_EQ(written.get<std::string>("custom_graphics.graphics_level", ""), "high");
  EXPECT_EQ(ReadCustomGraphicsSettings(written), custom);
}

TEST_F(CoreTest, LoadingCasesOfTheSettingsFile) {
  struct Case {
    const char* file;
    GraphicsPreset preset;
    float gamma, contrast, colour;
    int warnings;
  };
  const Case cases[] = {
      {R"({"window.gamma": 3.0, "window.colour": 0.5, "window.contrast": 0.2})", GraphicsPreset::Medium, 1.2f, 0.9f,
       0.8f, 0},
      {R"({"window.gamma": 0.1, "window.colour": 9, "window.contrast": 1.05})", GraphicsPreset::Medium, 0.8f, 1.05f,
       1.5f, 0},
      {R"({"window.gamma": "bright", "graphics_preset": "ultra"})", GraphicsPreset::Low, 1.0f, 1.0f, 1.15f, 1},
      {R"({"graphics_preset": 5})", GraphicsPreset::High, 1.0f, 1.0f, 1.15f, 1},
      {R"({"graphics_preset": "lower"})", GraphicsPreset::Lower, 1.0f, 1.0f, 1.15f, 0},
      {R"(not json)", GraphicsPreset::Medium, 1.0f, 1.0f, 1.15f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeSettings(c.file);
    LogCapture log;
    CoreSystem& core = restart();
    EXPECT_EQ(core.graphicsPreset, c.preset);
    EXPECT_EQ(core.graphicsSettings, GetPresetGraphicsSettings(c.preset));
    EXPECT_FLOAT_EQ(core.gamma, c.gamma);
    EXPECT_FLOAT_EQ(core.contrast, c.contrast);
    EXPECT_FLOAT_EQ(core.colour, c.colour);
    // Only a guessed preset shows the notice.
    EXPECT_EQ(core.showGraphicsNotice, std::string(c.file).find("graphics_preset") == std::string::npos);
    if (c.warnings >= 0) {
      EXPECT_EQ(log.count("!WARN"), c.warnings);
    } else {
      EXPECT_TRUE(log.contains("Couldn't load settings!"));
    }
  }
}

TEST_F(CoreTest, CapabilitiesDecideThePresetBeforeTheFile) {
  writeSettings(R"({"graphics_preset": "high"})");
  CoreSystem& noFbo = start("{}", FakeProbes(false, true, "NVIDIA GeForce GTX 1060"));
  EXPECT_EQ(noFbo.graphicsPreset, GraphicsPreset::Legacy);
  EXPECT_EQ(noFbo.graphicsSettings, GetPresetGraphicsSettings(GraphicsPreset::Legacy));
  EXPECT_EQ(noFbo.settings->get<std::string>("graphics_preset", ""), "high");
  CoreSystem::shutdown();

  writeSettings("{}");
  CoreSystem& noVbo = start("{}", FakeProbes(true, false, "NVIDIA GeForce GTX 1060"));
  EXPECT_EQ(noVbo.graphicsPreset, GraphicsPreset::Legacy);
  EXPECT_EQ(noVbo.settings->get<std::string>("graphics_preset", ""), "legacy");
  EXPECT_TRUE(noVbo.showGraphicsNotice);
  CoreSystem::shutdown();

  // A known card: its row is remembered and its class decides.
  CoreSystem& known = start("{}", FakeProbes(true, true, "NVIDIA GeForce 7600 GT"));
  EXPECT_EQ(known.graphicsPreset, GraphicsPreset::Low);
  ASSERT_GE(known.gpuIndex, 0);
  EXPECT_STREQ(GpuTable()[known.gpuIndex].name, "NVIDIA GeForce 7600 GT");
}

TEST_F(CoreTest, CustomPresetReadsItsKeys) {
  writeSettings(R"({"graphics_preset": "custom", "custom_graphics.glow": true,
                   "custom_graphics.graphics_level": "medium", "custom_graphics.frame_rate": 90})");
  CoreSystem& core = start();
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Custom);
  GraphicsSettings expected;
  expected.glow = true;
  expected.graphicsLevel = kGraphicsLevelMedium;
  expected.frameRate = 90;
  EXPECT_EQ(core.graphicsSettings, expected);
}

TEST_F(CoreTest, OverridesWinAndAreLogged) {
  writeSettings(R"({"debug_mode": false, "graphics_preset": "high", "data_path": "data/", "unknown_key": [1, 2]})");
  LogCapture log;
  CoreSystem& core = start(R"({"debug_mode": true, "graphics_preset": "legacy"})");
  EXPECT_TRUE(core.settings->get<bool>("debug_mode", false));
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Legacy);
  EXPECT_TRUE(log.contains("Overriding settings with: "));
  EXPECT_TRUE(log.contains("\"debug_mode\" : true"));
  // Paths are joined: the folder form of the package path keeps its slash.
  EXPECT_EQ(core.dataPath, (folder / "data/").string());

  core.saveSettings();
  Dictionary saved;
  ASSERT_TRUE(JsonTools::Load(&saved, (folder / "settings.json").string().c_str()));
  EXPECT_EQ(saved.getArray("unknown_key").size(), 2u);
  EXPECT_TRUE(saved.get<bool>("debug_mode", false));
  // No temporary file is left behind.
  for (const std::string& name : folder.listing()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(CoreTest, ForcedLegacyKeyIsRemovedAndShowsTheNotice) {
  writeSettings(R"({"graphics_preset": "legacy", "graphics_forced_to_legacy": true})");
  CoreSystem& core = start();
  EXPECT_TRUE(core.showGraphicsNotice);
  EXPECT_FALSE(core.settings->has("graphics_forced_to_legacy"));
  core.saveSettings();
  EXPECT_EQ(settingsText().find("graphics_forced_to_legacy"), std::string::npos);
  EXPECT_FALSE(restart().showGraphicsNotice);
}

TEST_F(CoreTest, SetGraphicsSettingsAndCustomChanges) {
  writeSettings(R"({"graphics_preset": "low"})");
  CoreSystem& core = start();
  {
    LogCapture log;
    core.setGraphicsSettings(GraphicsPreset::Low);
    EXPECT_TRUE(log.lines().empty());
    core.setGraphicsSettings(GraphicsPreset::Custom);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("!WARN") && log.contains("CoreSystem::setGraphicsSettings received invalid preset: Custom"));
    EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Low);
  }

  core.setGraphicsSettings(GraphicsPreset::High);
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::High);
  EXPECT_EQ(core.previousGraphicsPreset, GraphicsPreset::Low);
  EXPECT_EQ(core.graphicsSettings, GetPresetGraphicsSettings(GraphicsPreset::High));
  EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), "high");

  GraphicsSettings changed = core.graphicsSettings;
  changed.glow = !changed.glow;
  LogCapture log;
  core.applyGraphicsSettings(changed, true);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Setting glow to 0"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Custom);
  EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), "custom");
  EXPECT_EQ(ReadCustomGraphicsSettings(*core.settings), changed);
  EXPECT_TRUE(core.windowRequests.empty());  // no window: nothing to rebuild

  changed.resolutionScale = 2;
  changed.backgroundQuality = kGraphicsLevelMedium;
  log.clear();
  core.applyGraphicsSettings(changed, true);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("Setting resolutionScale to 2"), std::string::npos);
  EXPECT_NE(log.lines()[1].find("Setting backgroundQuality to medium"), std::string::npos);

  log.clear();
  core.applyGraphicsSettings(changed, true);  // the same record: nothing
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CoreTest, PictureSettingsAreWrittenOnceASecond) {
  CoreSystem& core = start();
  for (int i = 1; i <= 10; ++i) core.setGamma(0.9f + 0.01f * static_cast<float>(i));
  core.setContrast(1.05f);
  EXPECT_FLOAT_EQ(core.gamma, 1.0f);
  core.update(0.5f);
  EXPECT_FALSE(core.settings->has("window.gamma"));
  core.saveSettings();  // a change younger than a second is not in the file
  EXPECT_EQ(settingsText().find("window.gamma"), std::string::npos);

  core.update(0.6f);
  EXPECT_NEAR(core.settings->get<double>("window.gamma", 0.0), 1.0, 1e-6);
  EXPECT_NEAR(core.settings->get<double>("window.contrast", 0.0), 1.05, 1e-6);
  EXPECT_TRUE(core.pendingPictureSettings.empty());

  core.setVignette(false);
  EXPECT_FALSE(core.settings->get<bool>("window.vignette", true));
}

TEST(GpuTable, GuessesForKnownRendererNames) {
  EXPECT_EQ(GpuTable().size(), 227u);
  struct Case {
    const char* renderer;
    const char* row;  // null: no row
    GraphicsPreset preset;
  };
  const Case cases[] = {
      {"NVIDIA GeForce GTX 1060", "NVIDIA GeForce GTX 1060", GraphicsPreset::Medium},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", "NVIDIA GeForce GTX 1060", GraphicsPreset::Medium},
      {"nvidia geforce gtx 970/pcie/sse2", "NVIDIA GeForce GTX 970", GraphicsPreset::Medium},
      {"NVIDIA GeForce 7600 GT", "NVIDIA GeForce 7600 GT", GraphicsPreset::Low},
      {"NVIDIA GeForce 9600 GT", "NVIDIA GeForce 9600 GT", GraphicsPreset::Medium},
      {"Intel(R) HD Graphics 4000", "Intel(R) HD Graphics 4000", GraphicsPreset::Legacy},
      {"ATI Radeon X700 SE", "ATI Radeon X700 SE", GraphicsPreset::Legacy},
      {"ATI Radeon HD 2900 XT", "ATI Radeon HD 2900 XT", GraphicsPreset::Low},
      {"NVIDIA RIVA 128", "NVIDIA RIVA 128", GraphicsPreset::Legacy},
      {"Radeon RX Vega", "Radeon RX Vega", GraphicsPreset::Medium},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, GraphicsPreset::Medium},
      {"", nullptr, GraphicsPreset::Medium},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    const int row = FindGpu(c.renderer);
    if (c.row == nullptr) {
      EXPECT_EQ(row, -1);
    } else {
      ASSERT_GE(row, 0);
      EXPECT_STREQ(GpuTable()[row].name, c.row);
    }
    EXPECT_EQ(GuessGraphicsPreset(row, true, true), c.preset);
  }
  EXPECT_EQ(GuessGraphicsPreset(-1, true, false), GraphicsPreset::Legacy);
  // A near spelling is found by the common-subsequence pass.
  const int near = FindGpu("NVIDIA GeForce GTX1080Ti");
  ASSERT_GE(near, 0);
  EXPECT_EQ(std::string(GpuTable()[near].name).rfind("NVIDIA GeForce GTX 1080", 0), 0u);
}

// The first start's guess from the driver's renderer text: a processor that
// draws the picture gets the lowest preset (the only one at which a start
// region keeps 30 frames a second on two cores), cards by their rows, an
// unknown card medium.
TEST_F(CoreTest, TheGuessedPresetForRendererTexts) {
  struct Case {
    const char* renderer;
    GraphicsPreset preset;
    bool row;  // a row of the table was found
  };
  for (const Case& c : {
           Case{"llvmpipe (LLVM 15.0.6, 256 bits)", GraphicsPreset::Legacy, false},
           Case{"LLVMPIPE (LLVM 11.0.1, 128 bits)", GraphicsPreset::Legacy, false},
           Case{"Gallium 0.4 on softpipe", GraphicsPreset::Legacy, false},
           Case{"Gallium 0.4 on swrast", GraphicsPreset::Legacy, false},
           Case{"NVIDIA GeForce GTX 1060", GraphicsPreset::Medium, true},
           Case{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", GraphicsPreset::Medium, true},
           Case{"NVIDIA GeForce 7600 GT", GraphicsPreset::Low, true},
           Case{"Zorblax Hyperdraw 9", GraphicsPreset::Medium, false},
           Case{"", GraphicsPreset::Medium, false},
       }) {
    SCOPED_TRACE(c.renderer);
    CoreSystem::shutdown();
    CoreSystem& core = start("{}", FakeProbes(true, true, c.renderer));
    EXPECT_EQ(core.graphicsPreset, c.preset);
    EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), GraphicsPresetToString(c.preset));
    EXPECT_EQ(core.gpuIndex >= 0, c.row);
  }
}

TEST_F(CoreTest, UnsupportedCardNotifiesAndGivesLegacy) {
  CoreSystem& core = start("{}", FakeProbes(true, true, "NVIDIA RIVA TNT"));
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Legacy);
  const std::vector<Notification> lines = core.getNotifications();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "This GPU is not supported!");
}

}  // namespace
}  // namespace tq
