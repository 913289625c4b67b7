#pragma once
// Painting blocks into a generator's grid: filling y-up rectangles and
// hanging short columns of moss, stalactites or roots from a ceiling.

#include "tq/world/array2d.h"
#include "tq/world/block.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
class WorldGeneratorImpl;

// Rectangles are y-up: columns left .. left + width - 1, rows top down to
// top - height + 1. Cells outside the grid are skipped. Without overwrite
// only cells whose layer holds the empty block change.
void FillRect(Array2D<BlockData>& blocks, bool overwrite, int left, int top, int width, int height,
              const Block& block);
void FillRectBackground(Array2D<BlockData>& blocks, bool overwrite, int left, int top, int width, int height,
                        const Block& block);
// Replaces every cell of the rectangle.
void FillRectBlockData(Array2D<BlockData>& blocks, int left, int top, int width, int height, const BlockData& data);

// Hangs a column down from the ceiling cell (x, y + 1), starting at (x, y):
// kind 1 hanging moss, 2 stalactites, 3 roots ending in a root tip. The
// column stops at the first cell that is not empty or holds a world object
// of the generator, and at the grid's bottom.
void GrowBlockColumn(const WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int x, int y,
                     int kind);

}  // namespace tq
