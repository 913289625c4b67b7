// The region editor's RE tool: the colour levels, sky, palette, background
// and fog line of the region, edited live through the renderer.

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/game/gameservices.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/editor/editorwindow.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

float GammaFromSlider(float s) {
  if (s < 0.5f) return 10.0f / (18.0f * s + 1.0f);
  return 1.0f / (18.0f * (s - 0.5f) + 1.0f);
}

float SliderFromGamma(float g) {
  if (!(g > 0.0f)) return 1.0f;
  const float s = g > 1.0f ? (10.0f / g - 1.0f) / 18.0f : (1.0f / g - 1.0f) / 18.0f + 0.5f;
  return std::clamp(s, 0.0f, 1.0f);
}

std::string ColourLevelsText(const ColourLevels& levels, float desaturation) {
  const float* rows[5] = {levels.inMin, levels.inGamma, levels.inMax, levels.outMin, levels.outMax};
  std::string text = "ColourLevels {";
  char buffer[96];
  for (const float* row : rows) {
    std::snprintf(buffer, sizeof buffer, "{ %.2ff, %.2ff, %.2ff}, ", row[0], row[1], row[2]);
    text += buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.2ff};", levels.strength);
  text += buffer;
  std::snprintf(buffer, sizeof buffer, "float desat = %.2ff;", desaturation);
  text += buffer;
  return text;
}

void CoupleLevelRange(float lo[3], float hi[3], bool lowEdited) {
  for (int i = 0; i < 3; ++i) {
    if (lowEdited) {
      hi[i] = std::max(hi[i], lo[i]);
    } else {
      lo[i] = std::min(lo[i], hi[i]);
    }
  }
}

namespace {

struct NamedValue {
  const char* name;
  int value;
};

// The presets the "levels" combo offers, ordered by name.
const std::vector<NamedValue>& LevelPresets() {
  static const std::vector<NamedValue> presets = [] {
    std::vector<NamedValue> list = {
        {"CL_DEFAULT", 1},
        {"CL_BLUE", 2},
        {"CL_BLUE_SUBTLE", 3},
        {"CL_WARM", 4},
        {"CL_FIRE", 5},
        {"CL_COLD_SUBTLE", 6},
        {"CL_FOREST_GREEN_CAVE", 7},
        {"CL_FOREST_ICE", 8},
        {"CL_FOREST_LUNAR_CAVE", 9},
        {"CL_FOREST_BLUE", 10},
        {"CL_FOREST_GREEN", 11},
        {"CL_CASTLE_GREEN", 14},
        {"CL_CASTLE_PURPLE", 15},
        {"CL_TOWN_DESAT", 16},
        {"CL_TOWN_NOCTURN", 17},
        {"CL_CAVE_GLOWING_WINTER", 18},
        {"CL_CAVE_WARMER", 19},
        {"CL_CAVE_SOLUS", 20},
        {"CL_BLOOD_MOON_RED", 22},
    };
    std::sort(list.begin(), list.end(),
              [](const NamedValue& a, const NamedValue& b) { return std::string(a.name) < b.name; });
    return list;
  }();
  return presets;
}

const std::vector<NamedValue>& Moons() {
  static const std::vector<NamedValue> moons = {
      {"pale", 8},   {"giant", 9},     {"skull", 10}, {"ice", 11},  {"water", 14},
      {"treasure", 15}, {"rock", 16}, {"frog", 17},  {"fire", 18}, {"bright", 19},
  };
  return moons;
}

const std::vector<NamedValue>& Skies() {
  static const std::vector<NamedValue> skies = {
      {"bright", 1},          {"surface_normal", 2}, {"surface_dark", 3},    {"surface_green", 4},
      {"surface_pink", 5},    {"surface_orange", 6}, {"surface_water", 7},   {"surface_blood", 8},
      {"forest_normal", 32},  {"mountain_normal", 48}, {"mountain_light", 49}, {"volcano_normal", 64},
  };
  return skies;
}

const std::vector<NamedValue>& Palettes() {
  static const std::vector<NamedValue> palettes = {
      {"default", 1},          {"surf_normal", 2},      {"surf_desat", 3},      {"surf_noct", 4},
      {"surf_dusk", 5},        {"cave_normal", 8},      {"cave_glow", 9},       {"cave_warm", 10},
      {"cave_solus", 11},      {"cave_lunar", 12},      {"forest_normal", 32},  {"forest_dusk", 33},
      {"forest_blue", 34},     {"forest_green", 35},    {"mountain_normal", 48}, {"mountain_magic", 49},
      {"mountain_cursed", 50}, {"volcano_normal", 64},  {"tomb_cold", 128},     {"castle_normal", 134},
      {"castle_green", 135},   {"castle_purple", 136},
  };
  return palettes;
}

// Background presets by id; the plain colours follow them in the combo.
const std::vector<NamedValue>& Backgrounds() {
  static const std::vector<NamedValue> backgrounds = {
      {"default", 0},         {"none", 1},          {"surface_normal", 2}, {"surface_rocky", 3},
      {"surface_bluffs", 4},  {"town_normal", 16},  {"town_alt", 17},      {"forest_normal", 32},
      {"forest_blue", 33},    {"forest_jungle", 34}, {"mountain_normal", 48}, {"mountain_stacks", 49},
      {"volcano_normal", 64},
  };
  return backgrounds;
}

struct PlainBackground {
  const char* name;
  sf::Color colour;
};
const PlainBackground kPlainBackgrounds[] = {
    {":DARK", sf::Color(20, 9, 16, 255)},
    {":BLACK", sf::Color::Black},
    {":BLUE", sf::Color(18, 20, 51, 255)},
    {":WHITE", sf::Color::White},
};

// A combo over the list; true with the new index when a different entry
// was chosen.
bool NamedCombo(const char* label, const std::vector<NamedValue>& list, int& index) {
  const char* preview = index >= 0 && index < static_cast<int>(list.size()) ? list[index].name : "";
  bool chosen = false;
  if (ImGui::BeginCombo(label, preview)) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      const bool selected = i == index;
      if (ImGui::Selectable(list[i].name, selected)) {
        index = i;
        chosen = true;
      }
      if (selected) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
  }
  return chosen;
}

}  // namespace

Region* RegionScene::editedRegion() {
  if (mGame != nullptr && mGame->currentRegion() != nullptr) return mGame->currentRegion();
  return (gCore != nullptr) && gCore->world != nullptr ? gCore->world->region : nullptr;
}

void RegionScene::drawColourLevelsEditor() {
  static float gammaSliders[3] = {0.5f, 0.5f, 0.5f};
  static int levelsChoice = -1;
  static int moonChoice = -1;
  static int skyChoice = -1;
  static int paletteChoice = -1;
  static int backgroundChoice = -1;
  Renderer* renderer = (gCore != nullptr) ? gCore->renderer : nullptr;
  auto requestStep = [this] { mEditorWorldStep = std::max(mEditorWorldStep, 0.1f); };
  auto slidersFromLevels = [this] {
    for (int i = 0; i < 3; ++i) gammaSliders[i] = SliderFromGamma(mEditLevels.inGamma[i]);
  };

  if (ImGui::Button("#reset")) {
    mEditLevels = GetColourLevels(CL_DEFAULT);
    for (float& s : gammaSliders) s = 0.5f;
    mEditLevelsValid = false;
  }
  ImGui::SameLine();
  if (ImGui::Button("#get") && renderer != nullptr) {
    mEditLevels = renderer->mColourLevels;
    slidersFromLevels();
    mEditLevelsValid = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("#save")) TQ_LOG(INFO) << ColourLevelsText(mEditLevels, mEditDesaturation);

  const std::vector<NamedValue>& presets = LevelPresets();
  if (NamedCombo("levels", presets, levelsChoice)) {
    mEditLevels = GetColourLevels(static_cast<unsigned>(presets[levelsChoice].value));
    slidersFromLevels();
    mEditLevelsValid = true;
    requestStep();
  }

  bool levelsChanged = false;
  if (ImGui::ColorEdit3("inMin", mEditLevels.inMin)) {
    CoupleLevelRange(mEditLevels.inMin, mEditLevels.inMax, true);
    levelsChanged = true;
  }
  if (ImGui::ColorEdit3("inGamma", gammaSliders)) {
    for (int i = 0; i < 3; ++i) mEditLevels.inGamma[i] = GammaFromSlider(gammaSliders[i]);
    levelsChanged = true;
  }
  if (ImGui::ColorEdit3("inMax", mEditLevels.inMax)) {
    CoupleLevelRange(mEditLevels.inMin, mEditLevels.inMax, false);
    levelsChanged = true;
  }
  if (ImGui::ColorEdit3("outMin", mEditLevels.outMin)) {
    CoupleLevelRange(mEditLevels.outMin, mEditLevels.outMax, true);
    levelsChanged = true;
  }
  if (ImGui::ColorEdit3("outMax", mEditLevels.outMax)) {
    CoupleLevelRange(mEditLevels.outMin, mEditLevels.outMax, false);
    levelsChanged = true;
  }
  levelsChanged |= ImGui::SliderFloat("strength", &mEditLevels.strength, 0.0f, 1.0f, "%.3f");
  levelsChanged |= ImGui::SliderFloat("desaturation", &mEditDesaturation, 0.0f, 1.0f, "%.3f");
  if (levelsChanged) {
    mEditLevelsValid = true;
    requestStep();
  }
  if (ImGui::SliderFloat("ambient light", &mEditAmbient, 0.0f, 1.0f, "%.3f")) mEditAmbientOverride = true;

  if (NamedCombo("moons", Moons(), moonChoice) && renderer != nullptr) renderer->setMoon(Moons()[moonChoice].value);
  if (NamedCombo("skies", Skies(), skyChoice) && renderer != nullptr) {
    // The preset's colour, read through the renderer's own table without
    // changing its sky.
    const sf::Color colour = renderer->mSkyColour;
    const float natural = renderer->mNaturalLight;
    const bool hueShift = renderer->mHueShift;
    renderer->setSkyColourById(Skies()[skyChoice].value);
    const sf::Color preset = renderer->mSkyColour;
    renderer->mSkyColour = colour;
    renderer->mNaturalLight = natural;
    renderer->mHueShift = hueShift;
    mEditSkyColour[0] = preset.r / 255.0f;
    mEditSkyColour[1] = preset.g / 255.0f;
    mEditSkyColour[2] = preset.b / 255.0f;
  }
  if (ImGui::ColorEdit3("Sky", mEditSkyColour) && renderer != nullptr) {
    auto byte = [](float v) { return static_cast<sf::Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    renderer->setSkyColour(sf::Color(byte(mEditSkyColour[0]), byte(mEditSkyColour[1]), byte(mEditSkyColour[2])),
                           renderer->mHueShift);
  }

  Region* region = editedRegion();
  if (NamedCombo("RegionPalette", Palettes(), paletteChoice)) {
    const int id = Palettes()[paletteChoice].value;
    if (region != nullptr) region->attributes.palette = id;
    if (renderer != nullptr) renderer->mColourLevelsKind = id;
    mEditLevelsValid = false;
    requestStep();
  }

  const std::vector<NamedValue>& backgrounds = Backgrounds();
  const int backgroundCount = static_cast<int>(backgrounds.size());
  const int entryCount = backgroundCount + static_cast<int>(std::size(kPlainBackgrounds));
  auto entryName = [&](int i) { return i < backgroundCount ? backgrounds[i].name : kPlainBackgrounds[i - backgroundCount].name; };
  if (ImGui::BeginCombo("Background", backgroundChoice >= 0 ? entryName(backgroundChoice) : "")) {
    for (int i = 0; i < entryCount; ++i) {
      const bool selected = i == backgroundChoice;
      if (ImGui::Selectable(entryName(i), selected)) {
        backgroundChoice = i;
        if (renderer != nullptr) renderer->clearBackground();
        if (i < backgroundCount) {
          if (region != nullptr) {
            region->attributes.background = backgrounds[i].value;
            if (renderer != nullptr) renderer->setUpBackground(*region, false);
          }
        } else if (renderer != nullptr) {
          renderer->setPlainBackground(kPlainBackgrounds[i - backgroundCount].colour);
        }
        requestStep();
      }
    }
    ImGui::EndCombo();
  }

  if (renderer != nullptr) mEditBlend = renderer->mBackgroundBlend;
  if (ImGui::SliderFloat("Blend", &mEditBlend, 0.0f, 1.0f, "%.3f") && renderer != nullptr) {
    renderer->mBackgroundBlend = mEditBlend;
  }
  World* world = (gCore != nullptr) ? gCore->world : nullptr;
  if (world != nullptr) {
    mEditHorizon = static_cast<float>(world->horizon);
    mEditFogHeight = static_cast<float>(world->fogHeight);
  }
  if (ImGui::DragFloat("Horizon", &mEditHorizon, 1.0f, 0.0f, 512.0f, "%.3f")) {
    if (world != nullptr) world->horizon = mEditHorizon;
    requestStep();
  }
  if (ImGui::DragFloat("Fog Height", &mEditFogHeight, 1.0f, 0.0f, 512.0f, "%.3f")) {
    if (world != nullptr) world->fogHeight = mEditFogHeight;
    requestStep();
  }
}

}  // namespace tq
