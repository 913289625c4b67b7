#pragma once
// The pieces the corridor and tunnel obstructions share: a plug of a block
// across a passage (solid core, rounded lumps, two crooked passages), the
// discs its lumps are made of, and the wyrmroot tangle grown from a mask.

#include <cstdint>

#include "tq/generator/shapes/maskpaths.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
class WorldGeneratorImpl;

// Sets every empty cell (x + dx, y + dy) of the grid with dx^2 + dy^2 <=
// radius^2 to a fresh block of the type; dx outermost.
void FillDisc(Array2D<BlockData>& blocks, int x, int y, int radius, std::uint16_t block);

// Where a plug goes. The core covers thickness columns from x - thickness/2
// and the rows top down to top - span + 1, whatever they held; the lumps
// one column and one row more. The passages are looked for in the columns
// x - thickness/2 .. x + thickness/2, around passageRow +- passageSpread
// (then +- 4 more), and each clears at most thickness cells to either side.
struct PlugShape {
  int x = 0;
  int thickness = 1;
  int top = 0;
  int span = 0;
  int passageRow = 0;
  int passageSpread = 0;
};

// Builds the plug: one uniform draw per lump cell (more for a lump's
// radius), then the two passages; a passage whose start is not found in
// 500 tries is left out.
void BuildPlug(Array2D<BlockData>& blocks, Random& random, const PlugShape& shape, std::uint16_t block);

// Writes wyrmroot into every filled cell of the mask (columns outermost)
// that holds no world object of the generator (on occupiedLayer, or on any
// layer when it is -1), then hangs moss under each of them.
void GrowRootTangle(const WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random,
                    const Array2D<WyrmRoot>& mask, int occupiedLayer);

}  // namespace tq
