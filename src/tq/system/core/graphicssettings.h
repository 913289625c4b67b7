#pragma once
// Graphics presets and the record of graphics switches they produce.

#include <string>

namespace tq {

class Dictionary;

// Stored by name in "graphics_preset".
enum class GraphicsPreset : int { Legacy = 0, Lower = 1, Low = 2, Medium = 3, High = 4, Custom = 5 };

// Detail levels of the renderer and the background layers.
constexpr int kGraphicsLevelLow = 0;
constexpr int kGraphicsLevelMedium = 1;
constexpr int kGraphicsLevelHigh = 2;

struct GraphicsSettings {
  int graphicsLevel = kGraphicsLevelLow;
  bool glow = false;
  bool distortion = false;
  bool motionBlur = false;
  bool dropShadow = false;
  bool reflections = false;
  bool lighting = false;
  bool tileModeFBO = false;
  int resolutionScale = 1;
  bool clampResolution = true;
  bool renderLazily = false;
  bool enableParticles = false;
  bool betterPhysics = false;
  int backgroundQuality = kGraphicsLevelLow;
  bool legacyRenderer = false;
  bool setFramerate = false;
  int frameRate = -1;
  // Run-time state of the window: neither saved nor compared.
  bool resolutionRestricted = false;
};

// Equal when every field but resolutionRestricted is.
bool operator==(const GraphicsSettings& a, const GraphicsSettings& b);

// "legacy", "lower", "low", "medium", "high", "custom"; other values "low".
std::string GraphicsPresetToString(GraphicsPreset preset);
// Unknown names give the low preset.
GraphicsPreset GraphicsPresetFromString(const std::string& name);
// "low", "medium", anything else "high".
std::string GraphicsLevelToString(int level);
// "low" 0, "medium" 1, anything else 2.
int GraphicsLevelFromString(const std::string& name);

// The fixed record of a preset; numbers other than 0, 1, 3 and 4 give low.
GraphicsSettings GetPresetGraphicsSettings(GraphicsPreset preset);
// The custom record from the "custom_graphics." keys, each defaulting to the
// record's constructor value.
GraphicsSettings ReadCustomGraphicsSettings(const Dictionary& settings);
// Stores every saved field under its "custom_graphics." key.
void WriteCustomGraphicsSettings(const GraphicsSettings& record, Dictionary& settings);

}  // namespace tq
