#pragma once
// Networks of linked blocks such as wyrm roots: winding paths grown from
// seed cells of a mask, and the block tile that follows each cell's links so
// that runs, corners and ends are drawn with matching tiles.

#include <cstdint>

#include "tq/world/array2d.h"
#include "tq/world/block.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// One cell of a path mask, the size of the block grid.
struct WyrmRoot {
  std::uint8_t marked = 0;     // a path starts here
  std::uint8_t filled = 0;     // a path passes through: the caller writes a block
  std::uint8_t linkUp = 0;     // to (x, y + 1)
  std::uint8_t linkDown = 0;   // to (x, y - 1)
  std::uint8_t linkRight = 0;  // to (x + 1, y)
  std::uint8_t linkLeft = 0;   // to (x - 1, y)

  friend bool operator==(const WyrmRoot&, const WyrmRoot&) = default;
};

// Grows one random winding path through every marked cell not yet filled
// (columns outermost), filling the cells it passes and linking consecutive
// ones. Paths avoid indestructible blocks, filled cells and, with airOnly,
// every cell whose foreground is not the empty block.
void PlaceBoulders(Random& random, const Array2D<BlockData>& blocks, Array2D<WyrmRoot>& mask, bool airOnly);

// The block of type `id` for a mask cell at (column, row), its variant
// chosen by the cell's links; all other state zero.
void MakeBoulderBlock(std::uint16_t id, Block& block, const WyrmRoot& cell, int column, int row);

}  // namespace tq
