#pragma once
// The keys of "settings.json" with their types and defaults, so that every
// reader of a key uses the same name and the same default. Keys are flat: the
// dots in "window.gamma" are part of the name.

#include <climits>
#include <string>

namespace tq {

class Dictionary;

namespace settings {

template <typename T>
struct Key {
  const char* name;
  T defaultValue;
};

// Reads a key with its default (a value of another type warns and yields the
// default).
bool Get(const Dictionary& settings, const Key<bool>& key);
int Get(const Dictionary& settings, const Key<int>& key);
double Get(const Dictionary& settings, const Key<double>& key);
std::string Get(const Dictionary& settings, const Key<const char*>& key);

// Resource package and graphics.
inline constexpr Key<const char*> kDataPath{"data_path", "data.dat"};
// Absent: the preset is guessed; present but not a string: "high".
inline constexpr Key<const char*> kGraphicsPreset{"graphics_preset", "high"};
inline constexpr Key<bool> kGraphicsForcedToLegacy{"graphics_forced_to_legacy", false};
// The "custom_graphics." keys are read and written by Read/WriteCustomGraphicsSettings.

// Window.
inline constexpr int kWindowNotPlaced = INT_MAX;
inline constexpr Key<int> kWindowPosX{"window_pos_x", kWindowNotPlaced};
inline constexpr Key<int> kWindowPosY{"window_pos_y", kWindowNotPlaced};
inline constexpr Key<int> kWindowWidth{"window_width", 1024};
inline constexpr Key<int> kWindowHeight{"window_height", 768};
inline constexpr Key<bool> kFullscreen{"fullscreen", false};
inline constexpr Key<bool> kVsync{"vsync", false};

// Picture (kept within their limits by the core).
inline constexpr Key<double> kGamma{"window.gamma", 1.0};
inline constexpr Key<double> kContrast{"window.contrast", 1.0};
inline constexpr Key<double> kColour{"window.colour", 1.15};
inline constexpr Key<bool> kVignette{"window.vignette", true};

// View and textures.
inline constexpr Key<int> kZoom{"zoom", 0};
inline constexpr Key<double> kGuiZoom{"gui_zoom", 3.75};  // below 1 becomes 1
inline constexpr Key<int> kTextureMaximumSize{"texture_maximum_size", 2048};  // up to a power of two

// Gameplay and hints.
inline constexpr Key<bool> kPutItemsIntoMainInventory{"gameplay.put_items_into_main_inventory", false};
inline constexpr Key<bool> kShowEnemyHealthbars{"gameplay.show_enemy_healthbars", true};
inline constexpr Key<bool> kShowHotbarShortcuts{"gameplay.show_hotbar_shortcuts", true};
inline constexpr Key<bool> kEnableHints{"enable_hints", true};
inline constexpr Key<bool> kEnableDamageInfo{"enable_damage_info", false};
inline constexpr Key<int> kQuickTooltipMode{"quick_tooltip_mode", 1};
inline constexpr Key<bool> kTooltipHintMode{"tooltip_hint_mode", true};
inline constexpr Key<const char*> kCameraTrackMode{"camera_track_mode", "CTM_DYNAMIC"};

// Input.
inline constexpr Key<const char*> kKeyboardMapping{"keyboard_mapping", "QWERTY"};
inline constexpr Key<bool> kEnableJoysticks{"enable_joysticks", true};
inline constexpr Key<bool> kEnableMouseWheel{"enable_mouse_wheel", true};
inline constexpr Key<bool> kDebugRotateRightStick{"debug_rotate_right_stick", false};

// Sound and music (volumes are used divided by 100).
inline constexpr Key<double> kMasterVolume{"sound.master_volume", 100.0};    // then within 0 to 2
inline constexpr Key<double> kAmbientVolume{"sound.ambient_volume", 100.0};  // then within 0 to 1
inline constexpr Key<double> kEffectsVolume{"sound.effects_volume", 100.0};  // then within 0 to 1
inline constexpr const char* kSfxVolumeName = "sound.sfx_volume";           // written, never read
inline constexpr Key<bool> kSoundSpatialised{"sound.spatialised", true};
inline constexpr Key<bool> kMusicEnabled{"music.enabled", true};
inline constexpr Key<int> kMusicVolume{"music.volume", 80};
inline constexpr Key<int> kMusicRegularity{"music.regularity", 50};

// Crash reports.
inline constexpr Key<bool> kAutoCrashReporting{"auto_crash_reporting", true};
inline constexpr Key<const char*> kCrashReport{"crash_report", "normal"};

// Debugging.
inline constexpr Key<bool> kDebugMode{"debug_mode", false};
inline constexpr Key<bool> kDebugMenus{"debug_menus", false};
inline constexpr Key<bool> kDebugAllocations{"debug_allocations", false};
inline constexpr Key<bool> kDebugLogSfx{"debug_log_sfx", false};
inline constexpr Key<bool> kDebugDisableOggs{"debug_disable_oggs", false};
inline constexpr Key<bool> kDebugDisableWavs{"debug_disable_wavs", false};
inline constexpr Key<bool> kDebugDisableDeath{"debug_disable_death", false};
inline constexpr Key<bool> kDebugDisableSave{"debug_disable_save", false};
inline constexpr Key<bool> kDebugDisableSpawn{"debug_disable_spawn", false};
inline constexpr Key<bool> kDebugEnableWounds{"debug_enable_wounds", false};
inline constexpr Key<bool> kDebugShowMobPanel{"debug_show_mob_panel", false};
inline constexpr Key<bool> kDebugSkipMenus{"debug_skip_menus", false};
inline constexpr Key<bool> kDebugSkipToFreeplay{"debug_skip_to_freeplay", false};
inline constexpr Key<bool> kDebugSkipToSave{"debug_skip_to_save", false};
inline constexpr Key<bool> kDebugSkipToTestLevels{"debug_skip_to_test_levels", false};
inline constexpr Key<bool> kDebugUnlockAllCharacters{"debug_unlock_all_characters", false};

}  // namespace settings
}  // namespace tq
