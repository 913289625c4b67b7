#include "tq/system/core/graphicssettings.h"

#include "tq/common/data/dictionary.h"

namespace tq {

bool operator==(const GraphicsSettings& a, const GraphicsSettings& b) {
  return a.graphicsLevel == b.graphicsLevel && a.glow == b.glow && a.distortion == b.distortion &&
         a.motionBlur == b.motionBlur && a.dropShadow == b.dropShadow && a.reflections == b.reflections &&
         a.lighting == b.lighting && a.tileModeFBO == b.tileModeFBO && a.resolutionScale == b.resolutionScale &&
         a.clampResolution == b.clampResolution && a.renderLazily == b.renderLazily &&
         a.enableParticles == b.enableParticles && a.betterPhysics == b.betterPhysics &&
         a.backgroundQuality == b.backgroundQuality && a.legacyRenderer == b.legacyRenderer &&
         a.setFramerate == b.setFramerate && a.frameRate == b.frameRate;
}

std::string GraphicsPresetToString(GraphicsPreset preset) {
  switch (preset) {
    case GraphicsPreset::Legacy: return "legacy";
    case GraphicsPreset::Lower: return "lower";
    case GraphicsPreset::Low: return "low";
    case GraphicsPreset::Medium: return "medium";
    case GraphicsPreset::High: return "high";
    case GraphicsPreset::Custom: return "custom";
  }
  return "low";
}

GraphicsPreset GraphicsPresetFromString(const std::string& name) {
  if (name == "legacy") return GraphicsPreset::Legacy;
  if (name == "lower") return GraphicsPreset::Lower;
  if (name == "low") return GraphicsPreset::Low;
  if (name == "medium") return GraphicsPreset::Medium;
  if (name == "high") return GraphicsPreset::High;
  if (name == "custom") return GraphicsPreset::Custom;
  return GraphicsPreset::Low;
}

std::string GraphicsLevelToString(int level) {
  if (level == kGraphicsLevelLow) return "low";
  if (level == kGraphicsLevelMedium) return "medium";
  return "high";
}

int GraphicsLevelFromString(const std::string& name) {
  if (name == "low") return kGraphicsLevelLow;
  if (name == "medium") return kGraphicsLevelMedium;
  return kGraphicsLevelHigh;
}

GraphicsSettings GetPresetGraphicsSettings(GraphicsPreset preset) {
  GraphicsSettings s;
  s.setFramerate = true;
  s.frameRate = 60;
  switch (preset) {
    case GraphicsPreset::Legacy:
      s.graphicsLevel = kGraphicsLevelLow;
      s.resolutionScale = 2;
      s.renderLazily = true;
      s.backgroundQuality = kGraphicsLevelLow;
      s.legacyRenderer = true;
      return s;
    case GraphicsPreset::Lower:
      s.graphicsLevel = kGraphicsLevelLow;
      s.backgroundQuality = kGraphicsLevelLow;
      s.legacyRenderer = true;
      return s;
    case GraphicsPreset::Medium:
    case GraphicsPreset::High: {
      const bool high = preset == GraphicsPreset::High;
      s.graphicsLevel = kGraphicsLevelHigh;
      s.glow = true;
      s.distortion = high;
      s.dropShadow = true;
      s.reflections = true;
      s.lighting = true;
      s.tileModeFBO = true;
      s.clampResolution = !high;
      s.enableParticles = true;
      s.betterPhysics = true;
      s.backgroundQuality = kGraphicsLevelHigh;
      s.frameRate = 120;
      return s;
    }
    default:  // low, and every other number
      s.graphicsLevel = kGraphicsLevelMedium;
      s.lighting = true;
      s.backgroundQuality = kGraphicsLevelMedium;
      return s;
  }
}

GraphicsSettings ReadCustomGraphicsSettings(const Dictionary& d) {
  GraphicsSettings s;
  s.graphicsLevel = GraphicsLevelFromString(d.get<std::string>("custom_graphics.graphics_level", "low"));
  s.glow = d.get<bool>("custom_graphics.glow", s.glow);
  s.distortion = d.get<bool>("custom_graphics.distortion", s.distortion);
  s.motionBlur = d.get<bool>("custom_graphics.motion_blur", s.motionBlur);
  s.dropShadow = d.get<bool>("custom_graphics.drop_shadow", s.dropShadow);
  s.reflections = d.get<bool>("custom_graphics.reflections", s.reflections);
  s.lighting = d.get<bool>("custom_graphics.lighting", s.lighting);
  s.tileModeFBO = d.get<bool>("custom_graphics.tile_mode_fbo", s.tileModeFBO);
  s.resolutionScale = d.get<int>("custom_graphics.resolution_scale", s.resolutionScale);
  s.clampResolution = d.get<bool>("custom_graphics.clamp_resolution", s.clampResolution);
  s.renderLazily = d.get<bool>("custom_graphics.render_lazily", s.renderLazily);
  s.enableParticles = d.get<bool>("custom_graphics.particles", s.enableParticles);
  s.betterPhysics = d.get<bool>("custom_graphics.better_physics", s.betterPhysics);
  s.backgroundQuality =
      GraphicsLevelFromString(d.get<std::string>("custom_graphics.background_graphics_level", "low"));
  s.legacyRenderer = d.get<bool>("custom_graphics.legacy_renderer", s.legacyRenderer);
  s.setFramerate = d.get<bool>("custom_graphics.set_framerate", s.setFramerate);
  s.frameRate = d.get<int>("custom_graphics.frame_rate", s.frameRate);
  return s;
}

void WriteCustomGraphicsSettings(const GraphicsSettings& s, Dictionary& d) {
  d.set("custom_graphics.graphics_level", GraphicsLevelToString(s.graphicsLevel));
  d.set("custom_graphics.glow", s.glow);
  d.set("custom_graphics.distortion", s.distortion);
  d.set("custom_graphics.motion_blur", s.motionBlur);
  d.set("custom_graphics.drop_shadow", s.dropShadow);
  d.set("custom_graphics.reflections", s.reflections);
  d.set("custom_graphics.lighting", s.lighting);
  d.set("custom_graphics.tile_mode_fbo", s.tileModeFBO);
  d.set("custom_graphics.resolution_scale", s.resolutionScale);
  d.set("custom_graphics.clamp_resolution", s.clampResolution);
  d.set("custom_graphics.render_lazily", s.renderLazily);
  d.set("custom_graphics.particles", s.enableParticles);
  d.set("custom_graphics.better_physics", s.betterPhysics);
  d.set("custom_graphics.background_graphics_level", GraphicsLevelToString(s.backgroundQuality));
  d.set("custom_graphics.legacy_renderer", s.legacyRenderer);
  d.set("custom_graphics.set_framerate", s.setFramerate);
  d.set("custom_graphics.frame_rate", s.frameRate);
}

}  // namespace tq
