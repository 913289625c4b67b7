#pragma once
// Basalt columns: stacks of one to three segments growing upwards from a base
// cell, solid with a cap in the foreground or plain in the wall layer. Each
// segment shades from its top down, so a tall column reads as stacked parts.

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// A column of `height` cells from (x, y) upwards, split into segments at
// random; stops early against occupied cells.
void PlaceBasaltColumn(Array2D<BlockData>& blocks, Random& random, int x, int y, int height, bool foreground);

// One segment of up to `length` cells from (x, y) upwards, ending below the
// first occupied cell of its layer; the base cell is always written (when
// inside the grid). A foreground segment ends in a cap. Returns true.
bool PlaceColumnSegment(Array2D<BlockData>& blocks, Random& random, int length, bool foreground, int x, int y);

}  // namespace tq
