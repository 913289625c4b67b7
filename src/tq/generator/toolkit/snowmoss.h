#pragma once
// The last dressing of a finished block grid: a thin snow cover on the
// highest ground of each column and above frozen water, and moss and lichen
// that grow near water, near moss, or in noise-chosen patches.

#include <cstdint>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// Which kinds of growth FinishBlockDecoration makes; one byte each.
struct BlockDecorationFlags {
  std::uint8_t nearWater = 0;  // within 15 cells (chessboard) of water
  std::uint8_t nearMoss = 0;   // next to moss blocks or moss walls
  std::uint8_t patches = 0;    // where two noise layers agree
};

// SNOW_COVER with a random variant at the empty cell (x, y) when the block
// below is a flat, solid, non-porous block other than the graystone arches;
// nothing when either cell lies off the grid.
void PlaceSnowCover(Array2D<BlockData>& blocks, Random& random, int x, int y);

// In every column, the highest empty cell above a solid block gets snow where
// the noise allows, unless that block is snow cover already.
void CoverSurfaceWithSnow(Array2D<BlockData>& blocks, Random& random);

// Stone near the chosen growth turns into lichen stone; moss hosts grow a moss
// cover into the empty cell above. Changed cells are seen by later ones.
// Nothing is drawn when every switch is off.
void FinishBlockDecoration(Array2D<BlockData>& blocks, Random& random, BlockDecorationFlags flags);

}  // namespace tq
