#pragma once
// The dungeon layouts the dungeon generator asks for, by kind and size, for
// the layout engine's tests and benchmark.

#include "tq/generator/toolkit/dungeonlayout.h"

namespace tq::test {

struct DungeonLayoutCase {
  const char* name;
  int width;
  int height;
  double stopChance;
  double archChance;
  double bandMean;
  double bandSigma;
  double ruinThreshold;
  double fillChance;
};

// Ruins, tombs and cathedrals in their three sizes (both shapes of the small
// ones, both threshold draws of the ruined ones).
inline constexpr DungeonLayoutCase kDungeonLayouts[] = {
    {"ruins small wide", 32, 20, 0.2, 0.0, 8, 4, -0.5, 0.2},
    {"ruins small tall", 20, 32, 0.2, 0.0, 8, 4, -0.5, 0.2},
    {"ruins medium", 48, 24, 0.1, 0.1, 8, 4, -0.1, 0.5},
    {"ruins medium dry", 48, 24, 0.1, 0.1, 8, 4, -0.5, 0.2},
    {"ruins large", 96, 48, 0.1, 0.1, 16, 4, -0.1, 0.5},
    {"tomb small", 32, 20, 0.2, 0.0, 10, 0, -1.1, 0.0},
    {"tomb medium", 48, 36, 0.3, 0.1, 16, 4, -1.1, 0.0},
    {"tomb large", 96, 48, 0.5, 0.1, 16, 4, -1.1, 0.0},
    {"cathedral medium", 48, 24, 0.1, 0.1, 8, 4, -0.5, 0.2},
};

// The generator's spec for a case, with a free mask of the grid's size.
inline DungeonSpec LayoutSpec(const DungeonLayoutCase& c) {
  DungeonSpec spec;
  spec.dimensions = {c.width, c.height};
  spec.minRoomWidth = 6;
  spec.minRoomHeight = 4;
  spec.maxRoomWidth = 24;
  spec.maxRoomHeight = 12;
  spec.stopChance = c.stopChance;
  spec.connectPasses = 2;
  spec.archChance = c.archChance;
  spec.orphanChance = 0.5;
  spec.ruinThreshold = c.ruinThreshold;
  spec.wallsIntoMask = false;
  spec.snapToFour = true;
  spec.bandMean = c.bandMean;
  spec.bandSigma = c.bandSigma;
  spec.fillChance = c.fillChance;
  spec.corridorWidth = 3;
  spec.dropOrphans = true;
  spec.mask.resize(c.width, c.height, DungeonMask::Free);
  return spec;
}

// The generator's blocked bands across ruins and cathedrals: a quarter of the
// width down the middle, or a quarter of the height across it.
inline void BlockMiddleBand(DungeonSpec& spec, bool vertical) {
  const int w = spec.dimensions.x;
  const int h = spec.dimensions.y;
  if (vertical) {
    const int left = w / 2 - (w / 4) / 2;
    for (int x = left; x < left + w / 4; ++x) {
      for (int y = 0; y < h; ++y) spec.mask.at(x, y) = DungeonMask::Blocked;
    }
  } else {
    const int top = h / 2 + (h / 4) / 2 - 1;
    for (int x = 0; x < w; ++x) {
      for (int y = top; y > top - h / 4; --y) spec.mask.at(x, y) = DungeonMask::Blocked;
    }
  }
}

}  // namespace tq::test
