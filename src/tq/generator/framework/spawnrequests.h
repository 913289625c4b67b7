#pragma once
// What the spawn requests of a generated region use beside the generator
// base's members: the fluid cells of one sub-chunk by kind (for creatures
// that live in water or lava), the weighted pick and the rectangle overlap
// test.

#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "vek/inlined_vector.h"

namespace tq {

// The fluid cells of one sub-chunk: per fluid kind 0 to 4 the number of cells
// holding it and the first 16 of them (world cells, in column order).
struct FluidCellsByKind {
  static constexpr int kKinds = 5;
  static constexpr int kListed = 16;

  vek::inlined_vector<sf::Vector2<int>, kListed> cells[kKinds];
  int counts[kKinds] = {0, 0, 0, 0, 0};
};

// The count over a fluid store with the fluid manager's chunk access:
// hasChunk(cx, cy) (inside its table and allocated), getChunk(cx, cy) ->
// chunk, and on a chunk hasSubChunk(sx, sy) and getCell(x, y) -> a cell with
// type and amount. The
// store numbers the generated chunks from 0, so world chunk (chunkX, chunkY)
// is its chunk (chunkX - 1, chunkY - 1). A missing chunk or sub-chunk has no
// fluid.
template <class Store>
FluidCellsByKind CountFluidCellsIn(Store& store, int chunkX, int chunkY, int subX, int subY) {
  FluidCellsByKind result;
  const int cx = chunkX - 1;
  const int cy = chunkY - 1;
  if (subX < 0 || subX > 15 || subY < 0 || subY > 15) return result;
  if (!store.hasChunk(cx, cy)) return result;
  auto& chunk = store.getChunk(cx, cy);
  if (!chunk.hasSubChunk(subX, subY)) return result;
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const auto& cell = chunk.getCell(static_cast<unsigned>(subX * 16 + lx), subY * 16 + ly);
      if (cell.amount == 0) continue;
      const int kind = cell.type;
      // Kinds outside the five known ones have no list to go in.
      if (kind < 0 || kind >= FluidCellsByKind::kKinds) continue;
      ++result.counts[kind];
      if (result.cells[kind].size() < FluidCellsByKind::kListed) {
        result.cells[kind].push_back(sf::Vector2<int>(chunkX * 256 + subX * 16 + lx, chunkY * 256 + subY * 16 + ly));
      }
    }
  }
  return result;
}

// The fluid cells of one sub-chunk of the core's fluid manager (none without
// one).
FluidCellsByKind CountFluidCellsByKind(int chunkX, int chunkY, int subX, int subY);

}  // namespace tq
