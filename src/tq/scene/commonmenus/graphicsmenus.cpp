// The graphics, quality and additional settings menus. Every change goes
// straight to its owner in the core (and in a game to the region's GUI and
// camera) and into the settings; a quality preset waits for "Apply".

#include "tq/scene/commonmenus/graphicsmenus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/game/gameservices.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/scene/loadingscene.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/core/systemerror.h"
#include "tq/system/core/windowrequest.h"

namespace tq {

namespace {

constexpr int kButton = static_cast<int>(gui::Menu::ItemKind::Button);
constexpr int kActionButton = static_cast<int>(gui::Menu::ItemKind::ActionButton);
constexpr int kCheckBox = static_cast<int>(gui::Menu::ItemKind::CheckBox);
constexpr int kSlider = static_cast<int>(gui::Menu::ItemKind::Slider);
constexpr int kOptions = static_cast<int>(gui::Menu::ItemKind::Options);

constexpr const char* kQuality = "Quality";
constexpr const char* kApply = "Apply";
constexpr const char* kQualitySettings = "Quality Settings";
constexpr const char* kNotApplied = "Warning: Quality was not applied.";

constexpr int kAdjustmentSteps = 100;
constexpr int kGuiZoomSteps = 8;
constexpr int kGuiZoomMark = 3;
constexpr int kGameZoomSteps = 6;
constexpr int kGameZoomMark = 4;

// The frame-rate choices in list order; 0 is no limit.
constexpr int kFrameRates[] = {30, 60, 120, 0};

// The "Quality" list shows the presets in order; numbers outside the named
// ones read as "Medium" (the low preset), both ways.
int PresetToOption(int preset) {
  switch (preset) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
      return preset;
    default:
      return 2;
  }
}
GraphicsPreset OptionToPreset(int option) { return static_cast<GraphicsPreset>(PresetToOption(option)); }

// The level lists run highest first: "High", "Medium", "Low".
int LevelToOption(int level) {
  if (level == kGraphicsLevelHigh) return 0;
  if (level == kGraphicsLevelMedium) return 1;
  return 2;
}
int OptionToLevel(int option) {
  if (option == 0) return kGraphicsLevelHigh;
  if (option == 1) return kGraphicsLevelMedium;
  return kGraphicsLevelLow;
}

// Single precision on purpose: the defaults come out just below 50.
int AdjustmentPosition(const AdjustmentSlider& slider, float value) {
  const float quotient = (value - slider.minimum) * 100.0f / (slider.maximum - slider.minimum);
  return static_cast<int>(std::floor(quotient));
}
float AdjustmentValue(const AdjustmentSlider& slider, int position) {
  return slider.minimum + (slider.maximum - slider.minimum) * (static_cast<float>(position) / 100.0f);
}

std::vector<AdjustmentSlider> Adjustments() {
  return {
      {"Brightness", 1.0f, 0.8f, 1.2f, [](float v) { gCore->setGamma(v); }, [] { return gCore->gamma; }},
      {"Contrast", 1.0f, 0.9f, 1.1f, [](float v) { gCore->setContrast(v); }, [] { return gCore->contrast; }},
      {"Colour", 1.15f, 0.8f, 1.5f, [](float v) { gCore->setColour(v); }, [] { return gCore->colour; }},
  };
}

// "gui_zoom" 3.0 to 5.0 in quarters on positions 0 to 8.
int GuiZoomPosition(double zoom) {
  const long quarters = std::lround(zoom * 4.0);
  return static_cast<int>(std::clamp(quarters, 12L, 20L)) - 12;
}
double GuiZoomFromPosition(int position) { return position * 0.25 + 3.0; }

// The running region's GUI lays itself out again (in game only).
void RefreshInGameGuiScale(bool mainMenu) {
  if (mainMenu || gCore->inGameGui == nullptr) return;
  gCore->inGameGui->refreshScale();
}

RegionScene* RunningRegionScene() { return gGame != nullptr ? gGame->runningRegionScene() : nullptr; }

void QueueWindowRequest(WindowRequestKind kind, bool fullscreen, bool vsync) {
  gCore->windowRequests.push_back({kind, fullscreen, vsync});
}

// The item of that label and kind, or null (logged) when the menu has none.
gui::Menu::MenuItem* FindNamed(gui::Menu* menu, const std::string& label, int kind) {
  gui::Menu::MenuItem& item = menu->getMenuItem(label, kind);
  if (item.index == -1) {
    TQ_LOG(WARN) << "No menu item for " << label;
    return nullptr;
  }
  return &item;
}

void SetOptionByName(gui::Menu* menu, const std::string& label, int option) {
  if (gui::Menu::MenuItem* item = FindNamed(menu, label, kOptions)) menu->setOption(item->index, option);
}

void SetDescriptionByName(gui::Menu* menu, const std::string& label, int kind, const std::string& text) {
  if (gui::Menu::MenuItem* item = FindNamed(menu, label, kind)) menu->setDescription(item->index, text);
}

// The adjustment sliders may be missing from a menu without a word.
gui::Menu::MenuItem* FindSlider(gui::Menu* menu, const std::string& label) {
  for (gui::Menu::MenuItem& item : menu->mMenuItems) {
    if (item.kind == kSlider && item.label == label) return &item;
  }
  return nullptr;
}

int QualityItemIndex(gui::Menu* menu) {
  const int qualityMenuItemIndex = menu->getMenuItem(kQuality, kOptions).index;
  TQ_CHECK(qualityMenuItemIndex != -1);
  return qualityMenuItemIndex;
}
int ApplyItemIndex(gui::Menu* menu) {
  const int applyMenuItemIndex = menu->getMenuItem(kApply, kActionButton).index;
  TQ_CHECK(applyMenuItemIndex != -1);
  return applyMenuItemIndex;
}
int QualitySettingsItemIndex(gui::Menu* menu) {
  const int qualitySettingsMenuItemIndex = menu->getMenuItem(kQualitySettings, kButton).index;
  TQ_CHECK(qualitySettingsMenuItemIndex != -1);
  return qualitySettingsMenuItemIndex;
}

// A preset was picked: it waits for "Apply". "Custom" only ever shows the
// state of the settings, so picking it by hand falls back to "Lowest".
void OnQualityChosen(gui::Menu* menu, int row) {
  if (menu->itemAt(row).selectedOption == static_cast<int>(GraphicsPreset::Custom)) menu->setOption(row, 0);
  const int apply = ApplyItemIndex(menu);
  const int qualitySettings = QualitySettingsItemIndex(menu);
  // An index of -1 would reach the last item.
  if (apply == -1 || qualitySettings == -1) return;
  menu->setItemEnabled(apply, true);
  menu->setItemEnabled(qualitySettings, false);
}

void OnApply(gui::Menu* menu, bool mainMenu, const std::function<void()>& back) {
  const int quality = QualityItemIndex(menu);
  if (quality == -1) return;
  const GraphicsPreset preset = OptionToPreset(menu->itemAt(quality).selectedOption);
  try {
    gCore->setGraphicsSettings(preset);
  } catch (const SystemError&) {
    // The core has put the previous settings back and said why.
    if (back) back();
    return;
  }
  RefreshInGameGuiScale(mainMenu);
  QueueWindowRequest(WindowRequestKind::RefreshLayout, false, false);
  const int apply = ApplyItemIndex(menu);
  const int qualitySettings = QualitySettingsItemIndex(menu);
  if (apply == -1 || qualitySettings == -1) return;
  menu->setItemEnabled(apply, false);
  menu->setItemEnabled(qualitySettings, true);
  menu->onShow();
}

void OnLeaveGraphics(gui::Menu* menu, const std::function<void()>& back) {
  const int apply = ApplyItemIndex(menu);
  if (apply != -1 && menu->itemAt(apply).enabled) gCore->notify(kNotApplied);
  if (back) back();
}

// A custom change: one field of a copy of the current record.
// One field of the current record changed and put in force as custom
// settings. When the core cannot make its targets for the record it puts the
// previous one back and says why; the menu then shows that record again
// instead of the error ending the program. The simple renderer has nothing
// to fall back to, so its failure goes on up.
bool ApplyCustom(gui::Menu* menu, const std::function<void(GraphicsSettings&)>& change) {
  GraphicsSettings record = gCore->graphicsSettings;
  change(record);
  try {
    gCore->applyGraphicsSettings(record, true);
  } catch (const SystemError&) {
    if (record.legacyRenderer) throw;
    menu->onShow();
    return false;
  }
  return true;
}

gui::Menu::Action CallBack(std::function<void()> callback) {
  return [callback = std::move(callback)](gui::Menu*, int) {
    if (callback) callback();
  };
}

}  // namespace

// ---- Graphics Settings ----

gui::Menu* BuildGraphicsMenu(bool mainMenu, std::function<void()> back, std::function<void()> layoutChanged,
                             std::function<void()> openQualitySettings, std::function<void()> openAdditionalSettings) {
  auto* menu = new gui::Menu();
  menu->setAnchor(0.5f, 0.5f);
  const bool fbo = gCore->supportsFBO;

  menu->addTitle("Graphics Settings");
  int i = menu->addCheckBox("Fullscreen", gCore->windowSettings.fullscreen, [](gui::Menu* m, int row) {
    QueueWindowRequest(WindowRequestKind::SetFullscreen, m->itemAt(row).checked, false);
  });
  menu->setDescription(i, "Toggle fullscreen mode.");
  menu->addSpacer();

  std::vector<std::string> presets;
  for (int p = 0; p <= static_cast<int>(GraphicsPreset::Custom); ++p) {
    presets.push_back(GraphicsPresetDisplayName(static_cast<GraphicsPreset>(p)));
  }
  i = menu->addOptions(kQuality, presets, OnQualityChosen);
  menu->setDescription(i, "Determines rendering quality.");
  if (!fbo) menu->setItemEnabled(i, false);

  i = menu->addActionButton(kApply, [mainMenu, back](gui::Menu* m, int) { OnApply(m, mainMenu, back); });
  menu->setDescription(i, "Apply quality preset.");
  menu->setItemEnabled(i, false);

  i = menu->addButton(kQualitySettings, false, CallBack(std::move(openQualitySettings)));
  menu->setDescription(i, "Customise rendering quality and world detail.");
  if (!fbo) menu->setItemEnabled(i, false);
  menu->addSpacer();

  const std::vector<AdjustmentSlider> adjustments = Adjustments();
  for (const AdjustmentSlider& adjustment : adjustments) {
    const int position = AdjustmentPosition(adjustment, adjustment.defaultValue);
    menu->addSlider(
        adjustment.label, kAdjustmentSteps, position, position,
        [adjustment](gui::Menu* m, int row) {
          adjustment.setter(AdjustmentValue(adjustment, m->itemAt(row).sliderValue));
        },
        true);
  }
  menu->addSpacer();

  const double guiZoom = settings::Get(*gCore->settings, settings::kGuiZoom);
  i = menu->addSlider(
      "UI Zoom", kGuiZoomSteps, GuiZoomPosition(guiZoom), kGuiZoomMark,
      [mainMenu, layoutChanged](gui::Menu* m, int row) {
        const double zoom = GuiZoomFromPosition(m->itemAt(row).sliderValue);
        if (gCore->guiSettings != nullptr) gCore->guiSettings->setZoom(static_cast<float>(zoom));
        RefreshInGameGuiScale(mainMenu);
        if (layoutChanged) layoutChanged();
      },
      true);
  menu->setDescription(i, "Size of in-game UI.");

  if (!mainMenu) {
    const int zoom = settings::Get(*gCore->settings, settings::kZoom);
    i = menu->addSlider(
        "Game Zoom", kGameZoomSteps, std::clamp(zoom + 4, 1, kGameZoomSteps), kGameZoomMark,
        [](gui::Menu* m, int row) {
          gCore->settings->set(settings::kZoom.name, static_cast<double>(m->itemAt(row).sliderValue - 4));
          gCore->refreshPixelScale();
          if (RegionScene* scene = RunningRegionScene()) scene->initCamera();
        },
        true);
    menu->setDescription(i, "Zoom within the game.");
  }
  menu->addSpacer();

  menu->addButton("Additional Settings", false, CallBack(std::move(openAdditionalSettings)));
  menu->addSpacer();
  menu->addBackButton("Back", true, [back](gui::Menu* m, int) { OnLeaveGraphics(m, back); });

  menu->setShowAction([menu, adjustments] { RefreshGraphicsMenu(menu, adjustments); });
  return menu;
}

void RefreshGraphicsMenu(gui::Menu* menu, const std::vector<AdjustmentSlider>& sliders) {
  SetCheckBoxByName(menu, "Fullscreen", gCore->windowSettings.fullscreen);

  const int quality = QualityItemIndex(menu);
  const int apply = ApplyItemIndex(menu);
  const int qualitySettings = QualitySettingsItemIndex(menu);
  if (quality == -1 || apply == -1 || qualitySettings == -1) return;
  menu->setOption(quality, PresetToOption(static_cast<int>(gCore->graphicsPreset)));
  menu->setItemEnabled(apply, false);
  menu->setItemEnabled(qualitySettings, gCore->supportsFBO);

  const GraphicsSettings& graphics = gCore->graphicsSettings;
  const bool enabled = !(graphics.legacyRenderer && graphics.graphicsLevel <= kGraphicsLevelLow);
  for (const AdjustmentSlider& slider : sliders) {
    gui::Menu::MenuItem* item = FindSlider(menu, slider.label);
    if (item == nullptr) continue;
    menu->setSlider(item->index, AdjustmentPosition(slider, slider.getter()));
    menu->setItemEnabled(item->index, enabled);
  }
}

// ---- Quality Settings ----

gui::Menu* BuildQualityMenu(bool mainMenu, std::function<void()> back) {
  auto* menu = new gui::Menu();
  menu->setAnchor(0.5f, 0.5f);
  const std::vector<std::string> levels = {"High", "Medium", "Low"};

  // A check box whose action sets one field of the record.
  auto addSwitch = [menu](const char* label, bool checked, const char* description, bool GraphicsSettings::*field) {
    const int i = menu->addCheckBox(label, checked, [field](gui::Menu* m, int row) {
      const bool on = m->itemAt(row).checked;
      ApplyCustom(m, [field, on](GraphicsSettings& s) { s.*field = on; });
    });
    menu->setDescription(i, description);
  };

  menu->addTitle("Quality Settings");
  int i = menu->addOptions("General Quality", levels, [mainMenu](gui::Menu* m, int row) {
    const int level = OptionToLevel(m->itemAt(row).selectedOption);
    if (!ApplyCustom(m, [level](GraphicsSettings& s) { s.graphicsLevel = level; })) return;
    RefreshInGameGuiScale(mainMenu);
    QueueWindowRequest(WindowRequestKind::RefreshLayout, false, false);
  });
  menu->setDescription(i, "Determines the quality of effects, quantity of sprites, etc.");
  i = menu->addOptions("Background Quality", levels, [](gui::Menu* m, int row) {
    const int level = OptionToLevel(m->itemAt(row).selectedOption);
    ApplyCustom(m, [level](GraphicsSettings& s) { s.backgroundQuality = level; });
  });
  menu->setDescription(i, "Determines quality of the background layers.");
  // Other items' enabled states follow the renderer.
  i = menu->addCheckBox("Simple Renderer", false, [](gui::Menu* m, int row) {
    const bool on = m->itemAt(row).checked;
    ApplyCustom(m, [on](GraphicsSettings& s) { s.legacyRenderer = on; });
    m->onShow();
  });
  menu->setDescription(i, "Use a simple renderer without lighting and effects.");
  menu->addSpacer();

  // Physics quality reaches the bodies of a region only as it is entered.
  i = menu->addCheckBox("Better Physics", false, [mainMenu](gui::Menu* m, int row) {
    const bool on = m->itemAt(row).checked;
    if (!ApplyCustom(m, [on](GraphicsSettings& s) { s.betterPhysics = on; })) return;
    if (!mainMenu) {
      gCore->notify(on ? "Re-enter region to fully enable \"Better Physics\"."
                       : "Re-enter region to fully disable \"Better Physics\".");
    }
  });
  menu->setDescription(i, "Enable higher-quality collisions, ragdolls, and more physics effects.");
  menu->addSpacer();

  addSwitch("Lighting", false, "Enable lighting.", &GraphicsSettings::lighting);
  addSwitch("Reflection Effect", false, "Render reflections in water.", &GraphicsSettings::reflections);
  addSwitch("Glow Effect", false, "Render a glow effect.", &GraphicsSettings::glow);
  addSwitch("Motion Blur Effect", false, "Render a motion blur effect.", &GraphicsSettings::motionBlur);
  addSwitch("Distortion Effect", false, "Render a distortion effect in water and near heat.",
            &GraphicsSettings::distortion);
  addSwitch("Particles", false, "Spawn particles and gibs.", &GraphicsSettings::enableParticles);
  menu->addSpacer();

  i = menu->addOptions("Tile Mode", {"Image", "Vertex"}, [](gui::Menu* m, int row) {
    const bool image = m->itemAt(row).selectedOption == 0;
    ApplyCustom(m, [image](GraphicsSettings& s) { s.tileModeFBO = image; });
  });
  menu->setDescription(i, "The Vertex tile mode may run faster on some machines.");
  i = menu->addCheckBox("Pre-Render Tiles", false, [](gui::Menu* m, int row) {
    const bool lazily = !m->itemAt(row).checked;
    ApplyCustom(m, [lazily](GraphicsSettings& s) { s.renderLazily = lazily; });
  });
  menu->setDescription(i, "Caches all tiles when a region loads.\nDisabling this may improve load time.");
  menu->addSpacer();

  i = menu->addOptions("Resolution Scale", {"Full", "Half"}, [](gui::Menu* m, int row) {
    const int scale = m->itemAt(row).selectedOption == 1 ? 2 : 1;
    ApplyCustom(m, [scale](GraphicsSettings& s) { s.resolutionScale = scale; });
  });
  menu->setDescription(i, "Adjust resolution. Half resolution may improve performance.");
  addSwitch("Auto Resolution Scale", true, "Automatically set resolution scale based on window size.",
            &GraphicsSettings::clampResolution);
  i = menu->addOptions("Maximum Frame Rate", {"30 FPS", "60 FPS", "120 FPS", "None"}, [](gui::Menu* m, int row) {
    const int option = std::clamp(m->itemAt(row).selectedOption, 0, 3);
    const int rate = kFrameRates[option];
    ApplyCustom(m, [rate](GraphicsSettings& s) {
      s.frameRate = rate;
      s.setFramerate = rate != 0;
    });
  });
  menu->setDescription(i, "Restrict the frame rate. Disabled if vsync.");
  menu->addSpacer();
  menu->addBackButton("Back", true, CallBack(std::move(back)));

  menu->setShowAction([menu] { RefreshQualityMenu(menu); });
  return menu;
}

void RefreshQualityMenu(gui::Menu* menu) {
  const GraphicsSettings s = gCore->graphicsSettings;
  const bool effects = !s.legacyRenderer;

  SetOptionByName(menu, "General Quality", LevelToOption(s.graphicsLevel));
  SetOptionByName(menu, "Background Quality", LevelToOption(s.backgroundQuality));
  SetItemEnabledByName(menu, "Background Quality", kOptions, effects);

  SetCheckBoxByName(menu, "Better Physics", s.betterPhysics);

  const std::pair<const char*, bool> switches[] = {
      {"Lighting", s.lighting},
      {"Reflection Effect", s.reflections},
      {"Glow Effect", s.glow},
      {"Motion Blur Effect", s.motionBlur},
      {"Distortion Effect", s.distortion},
      {"Particles", s.enableParticles},
  };
  for (const auto& [label, on] : switches) {
    SetCheckBoxByName(menu, label, on);
    SetItemEnabledByName(menu, label, kCheckBox, effects);
  }

  SetOptionByName(menu, "Tile Mode", s.tileModeFBO ? 0 : 1);
  SetItemEnabledByName(menu, "Tile Mode", kOptions, effects);

  SetCheckBoxByName(menu, "Pre-Render Tiles", !s.renderLazily);

  // Scales 3 and 4 have no entry: the list refuses them and shows "Full".
  const int scale = s.resolutionScale;
  SetOptionByName(menu, "Resolution Scale", scale >= 2 && scale <= 4 ? scale - 1 : 0);

  SetCheckBoxByName(menu, "Auto Resolution Scale", s.clampResolution);
  SetItemEnabledByName(menu, "Auto Resolution Scale", kCheckBox, effects);

  const bool vsync = gCore->windowSettings.vsync;
  SetItemEnabledByName(menu, "Maximum Frame Rate", kOptions, !vsync);
  SetDescriptionByName(
      menu, "Maximum Frame Rate", kOptions,
      vsync ? "Disabled because Vsync is on." : "Restrict the frame rate. May result in smoother movement.");
  int rate = 0;
  if (!s.setFramerate) {
    rate = 3;
  } else if (s.frameRate == 60) {
    rate = 1;
  } else if (s.frameRate == 120) {
    rate = 2;
  }
  SetOptionByName(menu, "Maximum Frame Rate", rate);

  SetCheckBoxByName(menu, "Simple Renderer", s.legacyRenderer);
}

// ---- Additional Settings ----

gui::Menu* BuildAdditionalMenu(bool /*mainMenu*/, std::function<void()> back) {
  auto* menu = new gui::Menu();
  menu->setAnchor(0.5f, 0.5f);

  menu->addTitle("Additional Settings");
  int i = menu->addCheckBox("Vignette Effect", gCore->vignette,
                            [](gui::Menu* m, int row) { gCore->setVignette(m->itemAt(row).checked); });
  menu->setDescription(i, "Render a vignette effect over the screen.");
  // Runtime only: not stored.
  i = menu->addCheckBox("Show FPS", gCore->showFrameRate,
                        [](gui::Menu* m, int row) { gCore->showFrameRate = m->itemAt(row).checked; });
  menu->setDescription(i, "Show renderer stats.");
  i = menu->addCheckBox("VSync", gCore->windowSettings.vsync, [](gui::Menu* m, int row) {
    QueueWindowRequest(WindowRequestKind::SetVSync, false, m->itemAt(row).checked);
  });
  menu->setDescription(i, "Toggle VSync. This may affect performance.");
  menu->addSpacer();
  menu->addBackButton("Back", true, CallBack(std::move(back)));

  menu->setShowAction([menu] { RefreshAdditionalMenu(menu); });
  return menu;
}

void RefreshAdditionalMenu(gui::Menu* menu) { SetCheckBoxByName(menu, "Vignette Effect", gCore->vignette); }

// ---- Lookups by label ----

void SetCheckBoxByName(gui::Menu* menu, const std::string& label, bool checked) {
  if (gui::Menu::MenuItem* item = FindNamed(menu, label, kCheckBox)) menu->setCheckBox(item->index, checked);
}

void SetItemEnabledByName(gui::Menu* menu, const std::string& label, int kind, bool enabled) {
  if (gui::Menu::MenuItem* item = FindNamed(menu, label, kind)) menu->setItemEnabled(item->index, enabled);
}

}  // namespace tq
