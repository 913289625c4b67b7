// Settings of the core: loading "settings.json" with the command-line
// overrides, graphics presets and records, picture settings, saving.

#include <json/json.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <filesystem>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"
#include "tq/platform/atomicfile.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/gputable.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/core/systemerror.h"

namespace tq {

namespace {

namespace fs = std::filesystem;

std::string ResourceFile(const std::string& relative) {
  return (fs::path(GetResourcePath()) / relative).string();
}

float Limited(double value, float low, float high) {
  return static_cast<float>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

// One "Setting <field> to <value>" line per changed field of a custom record.
void LogChangedFields(const GraphicsSettings& a, const GraphicsSettings& b) {
  auto level = [](const char* name, int from, int to) {
    if (from != to) TQ_LOG(INFO) << "Setting " << name << " to " << GraphicsLevelToString(to);
  };
  auto flag = [](const char* name, bool from, bool to) {
    if (from != to) TQ_LOG(INFO) << "Setting " << name << " to " << (to ? 1 : 0);
  };
  level("graphicsLevel", a.graphicsLevel, b.graphicsLevel);
  flag("glow", a.glow, b.glow);
  flag("distortion", a.distortion, b.distortion);
  flag("motionBlur", a.motionBlur, b.motionBlur);
  flag("dropShadow", a.dropShadow, b.dropShadow);
  flag("reflections", a.reflections, b.reflections);
  flag("lighting", a.lighting, b.lighting);
  flag("tileModeFBO", a.tileModeFBO, b.tileModeFBO);
  if (a.resolutionScale != b.resolutionScale) TQ_LOG(INFO) << "Setting resolutionScale to " << b.resolutionScale;
  flag("clampResolution", a.clampResolution, b.clampResolution);
  flag("renderLazily", a.renderLazily, b.renderLazily);
  flag("enableParticles", a.enableParticles, b.enableParticles);
  flag("betterPhysics", a.betterPhysics, b.betterPhysics);
  level("backgroundQuality", a.backgroundQuality, b.backgroundQuality);
  flag("legacyRenderer", a.legacyRenderer, b.legacyRenderer);
}

}  // namespace

void CoreSystem::loadSettings(const Dictionary& overrides) {
  const std::string path = settingsPath();
  TQ_LOG(INFO) << kCorePrefix << "Loading settings from " << path << "\n";

  std::error_code ec;
  if (!(fs::exists(path, ec) && JsonTools::Load(settings, path.c_str()))) {
    TQ_LOG(WARN) << kCorePrefix << "Couldn't load settings!";
    settings->populate(Json::Value(Json::objectValue));
    dataPath = ResourceFile("data.dat");
  }

  if (!overrides.keys().empty()) {
    TQ_LOG(INFO) << "Overriding settings with: ";
    TQ_LOG(INFO) << JsonTools::SaveToString(&overrides);
    settings->merge(overrides);
  }

  if (settings->has(settings::kDataPath.name)) {
    dataPath = ResourceFile(settings->get<std::string>(settings::kDataPath.name, ""));
  } else {
    dataPath = ResourceFile(settings::kDataPath.defaultValue);
    TQ_LOG(INFO) << kCorePrefix << "No data_path in settings.json. Trying default path: " << dataPath;
  }

  supportsVBO = graphicsProbes.supportsVBO ? graphicsProbes.supportsVBO() : true;
  supportsFBO = graphicsProbes.supportsFBO ? graphicsProbes.supportsFBO() : true;

  GraphicsPreset preset = GraphicsPreset::Legacy;
  if (!supportsFBO) {
    preset = GraphicsPreset::Legacy;
  } else if (settings->has(settings::kGraphicsPreset.name)) {
    const std::string name = settings::Get(*settings, settings::kGraphicsPreset);
    preset = GraphicsPresetFromString(name);
    TQ_LOG(INFO) << "Graphics Preset is " << name;
  } else {
    preset = supportsVBO ? guessGraphicsPerformance() : GraphicsPreset::Legacy;
    settings->set(settings::kGraphicsPreset.name, GraphicsPresetToString(preset));
    if (preset < GraphicsPreset::High) showGraphicsNotice = true;
  }

  if (settings::Get(*settings, settings::kGraphicsForcedToLegacy)) {
    settings->value()->removeMember(settings::kGraphicsForcedToLegacy.name);
    showGraphicsNotice = true;
  }

  graphicsSettings =
      preset == GraphicsPreset::Custom ? ReadCustomGraphicsSettings(*settings) : GetPresetGraphicsSettings(preset);
  graphicsPreset = preset;

  gamma = Limited(settings::Get(*settings, settings::kGamma), 0.8f, 1.2f);
  contrast = Limited(settings::Get(*settings, settings::kContrast), 0.9f, 1.1f);
  colour = Limited(settings::Get(*settings, settings::kColour), 0.8f, 1.5f);
  vignette = settings::Get(*settings, settings::kVignette);
  vignetteStrength = 0.4f;
  vignettePower = 0.1f;
  vignetteColour = sf::Color::Black;
  autosaveEnabled = true;

  loadAppState();
  loadAchievements();

  putItemsIntoMainInventory = settings::Get(*settings, settings::kPutItemsIntoMainInventory);
  showEnemyHealthbars = settings::Get(*settings, settings::kShowEnemyHealthbars);
  showHotbarShortcuts = settings::Get(*settings, settings::kShowHotbarShortcuts);
}

void CoreSystem::saveSettings() {
  if (settings == nullptr) return;
  if (isWindowOpen() && !windowSettings.fullscreen) {
    const sf::Vector2i position = window->getPosition();
    settings->set(settings::kWindowPosX.name, position.x);
    settings->set(settings::kWindowPosY.name, position.y);
  }
  const std::string path = settingsPath();
  TQ_LOG(INFO) << kCorePrefix << "Saving settings to " << path;
  // Unchanged settings are not written again: a write waits for the disk,
  // which on a busy machine holds up quitting by most of a second.
  if (platform::FileHolds(path, JsonTools::SaveToString(settings))) return;
  if (!JsonTools::SaveToFile(settings, path.c_str())) {
    TQ_LOG(WARN) << kCorePrefix << "Couldn't save settings to " << path;
  }
}

void CoreSystem::setGraphicsSettings(GraphicsPreset preset) {
  if (preset == GraphicsPreset::Custom) {
    TQ_LOG(WARN) << "CoreSystem::setGraphicsSettings received invalid preset: Custom";
    return;
  }
  if (preset == graphicsPreset) return;
  previousGraphicsPreset = graphicsPreset;
  graphicsPreset = preset;
  applyGraphicsSettings(GetPresetGraphicsSettings(preset), false);
  settings->set(settings::kGraphicsPreset.name, GraphicsPresetToString(preset));
}

void CoreSystem::applyGraphicsSettings(const GraphicsSettings& record, bool custom) {
  if (record == graphicsSettings) return;
  const GraphicsSettings old = graphicsSettings;
  graphicsSettings = record;
  publishRenderHost();
  if (custom) LogChangedFields(old, record);

  if (isWindowOpen()) {
    const bool rendererChanged = old.legacyRenderer != record.legacyRenderer;
    const bool frameRateChanged = old.setFramerate != record.setFramerate || old.frameRate != record.frameRate;
    const bool layersChanged =
        old.resolutionScale != record.resolutionScale || old.clampResolution != record.clampResolution;
    if (rendererChanged || frameRateChanged || layersChanged) {
      try {
        if (rendererChanged || frameRateChanged) {
          rebuildWindow();
        } else {
          rebuildSceneLayers();
        }
      } catch (const SystemError& error) {
        if (!record.legacyRenderer) {
          // A preset switch set the preset before it came here; a custom
          // change has not touched it yet.
          if (!custom) graphicsPreset = previousGraphicsPreset;
          graphicsSettings = old;
          publishRenderHost();
          rebuildSceneLayers();
          const std::string text = error.what();
          notify("Error: " + (text.empty() ? std::string("Unknown exception") : text));
          notify("Resetting graphics settings...");
        }
        throw;
      }
      windowRequests.push_back({WindowRequestKind::GraphicsChanged, false, false});
    }
    // The renderer and then the physics system hear of the change, with the old and
    // the new record.
    if (renderer != nullptr) renderer->onGraphicsSettingsChanged(old, record);
    if (physicsSystem != nullptr) physicsSystem->onGraphicsSettingsChanged(old, record);
  }

  if (custom) {
    graphicsPreset = GraphicsPreset::Custom;
    WriteCustomGraphicsSettings(record, *settings);
    settings->set(settings::kGraphicsPreset.name, GraphicsPresetToString(GraphicsPreset::Custom));
  }
}

void CoreSystem::setGamma(float value) {
  gamma = value;
  pendingPictureSettings.emplace_back(settings::kGamma.name, value);
}

void CoreSystem::setContrast(float value) {
  contrast = value;
  pendingPictureSettings.emplace_back(settings::kContrast.name, value);
}

void CoreSystem::setColour(float value) {
  colour = value;
  pendingPictureSettings.emplace_back(settings::kColour.name, value);
}

void CoreSystem::setVignette(bool value) {
  vignette = value;
  settings->set(settings::kVignette.name, value);
}

GraphicsPreset CoreSystem::guessGraphicsPerformance() {
  const std::string renderer = graphicsProbes.rendererName ? graphicsProbes.rendererName() : std::string();
  // A processor drawing the picture manages a playable rate only with the
  // simple renderer; the medium guess for an unknown card would be far too
  // slow.
  if (IsSoftwareRenderer(renderer)) return SoftwareRendererPreset();
  const int row = FindGpu(renderer);
  if (row >= 0) gpuIndex = row;
  const GraphicsPreset preset = GuessGraphicsPreset(row, supportsFBO, supportsVBO);
  if (row >= 0 && GpuTable()[row].performanceClass == 0) notifyError("This GPU is not supported!");
  return preset;
}

}  // namespace tq
