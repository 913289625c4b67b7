#pragma once
// Level ground in a generator test's block grid.

#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/wgarch.h"

namespace tq::test {

// Fills every column with the named foreground block from row 0 up to top.
inline void FillGround(Array2D<BlockData>& grid, int top, const char* name) {
  for (int x = 0; x < grid.width(); ++x) {
    for (int y = 0; y <= top; ++y) grid.at(x, y).foreground = Block(FindForegroundBlockId(name));
  }
}

}  // namespace tq::test
