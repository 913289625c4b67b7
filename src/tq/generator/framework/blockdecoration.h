#pragma once
// Random decorators and sprite variants for blocks of a generator's grid, as
// each block type's table entry allows.

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
struct Block;

// Gives the block a random decorator when its type decorates randomly and a
// uniform draw is within the type's decoration probability. The vine and
// moss walls take mostly their first four decorators.
void SetRandomDecoration(Random& random, Block& block, bool foreground);
// SetRandomDecoration on the background block of cell (x, y); nothing
// outside the grid.
void SetRandomBackgroundDecoration(Array2D<BlockData>& blocks, int x, int y, Random& random);
// A random sprite variant for a type drawn with varying tiles; no draw
// otherwise.
void SetRandomVariant(Random& random, Block& block, bool foreground);

}  // namespace tq
