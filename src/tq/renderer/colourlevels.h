#pragma once
// Per-channel levels of the final picture (input black point, gamma, input
// white point, output black and white points) with a strength, and the fixed
// presets that regions, status effects and the helmet view pick by id.

namespace tq {

struct ColourLevels {
  float inMin[3] = {0.f, 0.f, 0.f};
  float inGamma[3] = {1.f, 1.f, 1.f};
  float inMax[3] = {1.f, 1.f, 1.f};
  float outMin[3] = {0.f, 0.f, 0.f};
  float outMax[3] = {1.f, 1.f, 1.f};
  // 0 marks an inactive record.
  float strength = 0.f;
};

enum ColourLevelsId : unsigned int {
  CL_DEFAULT = 1,
  CL_BLUE = 2,
  CL_BLUE_SUBTLE = 3,
  CL_WARM = 4,
  CL_FIRE = 5,
  CL_COLD_SUBTLE = 6,
  CL_FOREST_GREEN_CAVE = 7,
  CL_FOREST_ICE = 8,
  CL_FOREST_LUNAR_CAVE = 9,
  CL_FOREST_BLUE = 10,
  CL_FOREST_GREEN = 11,
  CL_CASTLE_GREEN = 14,
  CL_CASTLE_PURPLE = 15,
  CL_TOWN_DESAT = 16,
  CL_TOWN_NOCTURN = 17,
  CL_CAVE_GLOWING_WINTER = 18,
  CL_CAVE_WARMER = 19,
  CL_CAVE_SOLUS = 20,
  CL_BLOOD_MOON_RED = 22,
};

// A copy of the preset of the id; an id without a preset (CL_DEFAULT among
// them) gives the neutral levels at strength 1.
ColourLevels GetColourLevels(unsigned int id);

// Every one of the 16 floats as a + (b - a) * t.
ColourLevels LerpColourLevels(const ColourLevels& a, float t, const ColourLevels& b);

}  // namespace tq
