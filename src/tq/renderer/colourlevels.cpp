#include "tq/renderer/colourlevels.h"

#include <unordered_map>

namespace tq {

namespace {

struct RGB {
  float r, g, b;
};

ColourLevels Make(RGB inMin, RGB inGamma, RGB inMax, RGB outMin, RGB outMax, float strength) {
  ColourLevels l;
  const RGB* parts[5] = {&inMin, &inGamma, &inMax, &outMin, &outMax};
  float* targets[5] = {l.inMin, l.inGamma, l.inMax, l.outMin, l.outMax};
  for (int i = 0; i < 5; ++i) {
    targets[i][0] = parts[i]->r;
    targets[i][1] = parts[i]->g;
    targets[i][2] = parts[i]->b;
  }
  l.strength = strength;
  return l;
}

// Shapes shared by several presets, which differ only in strength.
ColourLevels Blue(float strength) {
  return Make({0, 0, 0}, {1, 1, 1.1f}, {1, 1, 0.7843f}, {0, 0, 0}, {1, 1, 1}, strength);
}
ColourLevels LunarCave(float strength) {
  return Make({0, 0, 0}, {0.9659f, 0.9659f, 1.4431f}, {1, 0.4275f, 0.7569f}, {0, 0, 0}, {1, 1, 0.4f},
              strength);
}
ColourLevels ForestBlue(float strength) {
  return Make({0, 0, 0}, {0.9659f, 0.9659f, 1.018f}, {1, 1, 0.7961f}, {0, 0, 0}, {1, 1, 1}, strength * 0.844f);
}
ColourLevels ForestGreen(float strength) {
  return Make({0, 0, 0}, {0.8019f, 0.9659f, 0.8019f}, {1, 1, 1}, {0, 0.0235f, 0}, {1, 1, 1}, strength * 0.34f);
}

const std::unordered_map<unsigned int, ColourLevels>& Presets() {
  static const std::unordered_map<unsigned int, ColourLevels> presets = {
      {CL_BLUE, Blue(1.f)},
      {CL_BLUE_SUBTLE, Blue(0.25f)},
      {CL_WARM, Make({0, 0, 0}, {1, 1, 1}, {0.5882f, 0.7216f, 1}, {0, 0, 0}, {1, 1, 0.8706f}, 1)},
      {CL_FIRE, Make({0, 0, 0}, {1, 1, 1}, {0.81f, 1, 1}, {0, 0, 0}, {1, 1, 0.87f}, 1)},
      {CL_COLD_SUBTLE, Make({0, 0, 0}, {1, 1.17f, 1.59f}, {1, 0.8314f, 0.7843f}, {0, 0, 0}, {1, 1, 1}, 0.2f)},
      {CL_FOREST_GREEN_CAVE,
       Make({0, 0, 0}, {0.75f, 0.1f, 0.1f}, {0.45f, 0.52f, 0.69f}, {0, 0, 0}, {1, 0.43f, 0.545f}, 0.25f)},
      {CL_FOREST_ICE,
       Make({0, 0, 0}, {0.965f, 0.802f, 1.25f}, {1, 0.68f, 0.65f}, {0, 0, 0}, {0.4f, 0.93f, 0.89f}, 0.35f)},
      {CL_FOREST_LUNAR_CAVE, LunarCave(0.5f * 0.354f)},
      {CL_FOREST_BLUE, ForestBlue(1.f)},
      {CL_FOREST_GREEN, ForestGreen(1.f)},
      {12, Make({0, 0, 0}, {0.97f, 1.37f, 1.1f}, {1, 1, 0.78f}, {0, 0, 0}, {1, 1, 1}, 0.5f)},
      {13, Make({0.05f, 0, 0.24f}, {2.35f, 0.97f, 1.82f}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0.16f)},
      {CL_CASTLE_GREEN,
       Make({0, 0, 0}, {1.263f, 1.263f, 1.263f}, {1, 1, 1}, {0, 0, 0}, {0.3835f, 1, 0.3686f}, 0.2f)},
      {CL_CASTLE_PURPLE, Make({0, 0, 0}, {1.4759f, 0.9659f, 1.2617f}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0.2f)},
      {CL_TOWN_DESAT, Make({0, 0, 0}, {0.2191f, 1.1711f, 0.3009f}, {0.0706f, 0.3529f, 0.0902f}, {0, 0, 0},
                           {0.749f, 0.749f, 0.749f}, 0.042f)},
      {CL_TOWN_NOCTURN, Make({0, 0, 0}, {0.9659f, 1.1139f, 1.2312f}, {0.8824f, 0.8824f, 0.8824f}, {0, 0, 0},
                             {0.8235f, 1, 0.9896f}, 0.252f)},
      {CL_CAVE_GLOWING_WINTER,
       Make({0, 0, 0}, {0.1f, 0.9659f, 0.9659f}, {0.4014f, 0.8824f, 0.4919f}, {0, 0, 0}, {1, 1, 1}, 0.2f)},
      {CL_CAVE_WARMER,
       Make({0, 0, 0}, {1.5539f, 1.4857f, 0.1f}, {0.8824f, 0.8824f, 0.8824f}, {0, 0, 0}, {1, 1, 1}, 0.1095f)},
      {CL_CAVE_SOLUS,
       Make({0, 0, 0}, {0.9659f, 0.8024f, 0.1f}, {0.4014f, 0.8824f, 0.4919f}, {0, 0, 0}, {1, 1, 1}, 0.15f)},
      {21, LunarCave(0.05f)},
      {CL_BLOOD_MOON_RED, Make({0, 0.03f, 0.02f}, {1.08f, 0.69f, 0.65f}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0.5f)},
      {23, Make({0, 0, 0}, {0.62f, 0.6f, 1.07f}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1)},
      {24, Make({0, 0, 0}, {0.97f, 0.97f, 0.97f}, {0.83f, 0.81f, 1}, {0, 0, 0}, {1, 1, 1}, 1)},
      {25, Make({0, 0, 0}, {0.85f, 0.35f, 0.69f}, {1, 1, 1}, {0.3f, 0, 0}, {1, 1, 1}, 0.6f)},
  };
  return presets;
}

}  // namespace

ColourLevels GetColourLevels(unsigned int id) {
  static const ColourLevels neutral = [] {
    ColourLevels l;
    l.strength = 1.f;
    return l;
  }();
  const auto& presets = Presets();
  const auto it = presets.find(id);
  return it != presets.end() ? it->second : neutral;
}

ColourLevels LerpColourLevels(const ColourLevels& a, float t, const ColourLevels& b) {
  ColourLevels r;
  const float* fa[5] = {a.inMin, a.inGamma, a.inMax, a.outMin, a.outMax};
  const float* fb[5] = {b.inMin, b.inGamma, b.inMax, b.outMin, b.outMax};
  float* fr[5] = {r.inMin, r.inGamma, r.inMax, r.outMin, r.outMax};
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c) fr[i][c] = fa[i][c] + (fb[i][c] - fa[i][c]) * t;
  r.strength = a.strength + (b.strength - a.strength) * t;
  return r;
}

}  // namespace tq
