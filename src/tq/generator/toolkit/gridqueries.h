#pragma once
// Small questions about the solid rock around a cell of a block grid, asked
// by the wall decorations of connectors and dungeons. A cell is solid when
// its foreground block collides in any way; a cell outside the grid reads as
// the grid's outside cell.

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

// The distance from (x, y) to the nearest solid cell within squared distance
// 5: 0 when the cell itself is solid, -1 when none is that close.
double DistanceToSolid(const Array2D<BlockData>& blocks, int x, int y);

// Whether (x, y) and the whole 5 x 5 square centred on it are solid.
bool IsSolidSquare(const Array2D<BlockData>& blocks, int x, int y);

}  // namespace tq
