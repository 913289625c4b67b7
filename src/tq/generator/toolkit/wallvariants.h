#pragma once
// Background wall variation shared by the connectors and the dungeons: plain
// blue-stone walls broken up into raised and wide tiles, and moss and clay
// walls varied by noise and by their distance to the rock. Each generator
// keeps its own thresholds and chances; the noise is the generator's own.

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// Every plain blue-stone wall (12) of the grid becomes raised (10) where the
// coarse noise is above raisedAbove, else wide (13) where the fine noise is
// above wideAbove, else gets a random decorator.
void VaryBluestoneWalls(Array2D<BlockData>& blocks, Random& random, double raisedAbove, double wideAbove);

struct WallVariantRules {
  // Whether a plain moss wall that stays plain takes a random decorator.
  bool decoratePlainMoss = false;
  // The chance of an object on a cell that passes the noise test.
  double mushroomChance = 0.5;
  double crystalChance = 0.5;
};

// Varies the moss (moss true) or clay wall of (x, y) and answers whether the
// cell takes its wall object: mushrooms on moss, crystals on clay. Draws
// only for a decorator and for the object chance.
bool VaryWallCell(Array2D<BlockData>& blocks, Random& random, int x, int y, bool moss, const WallVariantRules& rules);

}  // namespace tq
