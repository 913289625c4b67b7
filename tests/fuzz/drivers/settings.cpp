// settings.json (the core's settings): a damaged or odd file never stops the
// start. The picture values stay within their limits and the graphics record
// holds known levels.

#include <cmath>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/system/core/core.h"

namespace tq::fuzz {

namespace {

constexpr const char* kCustomSettings = R"({
  "data_path": "data.dat", "graphics_preset": "custom",
  "custom_graphics.graphics_level": "medium", "custom_graphics.glow": true, "custom_graphics.distortion": false,
  "custom_graphics.motion_blur": true, "custom_graphics.drop_shadow": true, "custom_graphics.reflections": false,
  "custom_graphics.lighting": true, "custom_graphics.tile_mode_fbo": false, "custom_graphics.resolution_scale": 2,
  "custom_graphics.clamp_resolution": true, "custom_graphics.render_lazily": false, "custom_graphics.particles": true,
  "custom_graphics.better_physics": false, "custom_graphics.background_graphics_level": "high",
  "custom_graphics.legacy_renderer": false, "custom_graphics.set_framerate": true, "custom_graphics.frame_rate": 60,
  "window.gamma": 1.1, "window.contrast": 0.95, "window.colour": 1.2, "window.vignette": true,
  "window_pos_x": 10, "window_pos_y": 20, "window_width": 1280, "window_height": 720, "fullscreen": false,
  "vsync": true, "zoom": 1, "gui_zoom": 3.75, "texture_maximum_size": 4096,
  "gameplay.put_items_into_main_inventory": true, "gameplay.show_enemy_healthbars": false,
  "gameplay.show_hotbar_shortcuts": true, "keyboard_mapping": "QWERTY", "enable_joysticks": false,
  "sound.master_volume": 80, "music.volume": 70
})";

constexpr const char* kPresetSettings = R"({
  "graphics_preset": "medium", "graphics_forced_to_legacy": true, "window.gamma": 0.9,
  "window.contrast": 1.05, "window.colour": 1.0, "window.vignette": false,
  "gameplay.show_enemy_healthbars": true
})";

bool Within(float value, float low, float high) { return !std::isnan(value) && value >= low && value <= high; }

bool KnownLevel(int level) { return level >= kGraphicsLevelLow && level <= kGraphicsLevelHigh; }

class SettingsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  bool mayBeFatal() const override { return false; }
  bool restartAfterThrow() const override { return true; }
  int unitInputs() const override { return 100; }

  std::vector<Seed> seeds() override {
    return {{"settings (custom graphics)", kCustomSettings, 0, 0}, {"settings (preset)", kPresetSettings, 0, 1}};
  }

  void setUp() override { UseScratchFolders(); }

  std::string run(const Input& input) override {
    WriteFile(ScratchFolder() + "/settings.json", input.bytes);
    StartCore();
    const CoreSystem& core = *gCore;
    std::string verdict;
    if (!Within(core.gamma, 0.8f, 1.2f) || !Within(core.contrast, 0.9f, 1.1f) || !Within(core.colour, 0.8f, 1.5f)) {
      verdict = "a picture value is outside its limits";
    } else if (!KnownLevel(core.graphicsSettings.graphicsLevel) ||
               !KnownLevel(core.graphicsSettings.backgroundQuality)) {
      verdict = "the graphics record holds an unknown level";
    } else if (static_cast<int>(core.graphicsPreset) < 0 || static_cast<int>(core.graphicsPreset) > 5) {
      verdict = "unknown graphics preset";
    } else if (core.settings == nullptr) {
      verdict = "no settings document";
    } else if (input.bytes == input.seed->bytes && input.seed->tag == 0 &&
               (core.graphicsPreset != GraphicsPreset::Custom || core.graphicsSettings.frameRate != 60)) {
      verdict = "undamaged custom settings did not load";
    }
    StopCore();
    return verdict;
  }
};

}  // namespace

std::unique_ptr<Driver> MakeSettingsDriver() { return std::make_unique<SettingsDriver>(); }

}  // namespace tq::fuzz
