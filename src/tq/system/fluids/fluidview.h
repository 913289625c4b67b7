#pragma once
// How the renderer and bullets read fluids: one small interface over the
// fluid manager's storage, so that readers do not depend on the simulation's
// bookkeeping and tests can hand them fluids of their own.
//
// Chunk arguments are world chunks; cell coordinates are chunk-local, 0..255,
// with y growing upward.

#include <cstdint>

namespace tq {

class FluidManager;

// One cell as it is drawn.
struct FluidCellView {
  std::uint8_t kind = 0;    // 1 swamp, 2 lava, 4 mud, any other value water
  std::uint8_t amount = 0;  // column height in pixels: 0 dry .. 8
  bool full = false;        // drawn as a full cell
  bool fall = false;        // fluid moved down out of the cell
  bool leftSide = false;    // fluid moved out to the left neighbour
  bool rightSide = false;   // fluid moved out to the right neighbour
  bool open = false;        // the cell can hold fluid
};

// A sub-chunk's cell counters of the last flow pass; both 0: no fluid.
struct FluidSubChunkCounts {
  int fluidCells = 0;  // cells holding fluid other than lava
  int lavaCells = 0;
};

class FluidView {
 public:
  virtual ~FluidView() = default;
  // The fluid chunk of world chunk (chunkX, chunkY) exists.
  virtual bool hasChunk(int chunkX, int chunkY) const = 0;
  // Its sub-chunk table: (subX, subY), 0..15 each, exists.
  virtual bool hasSubChunk(int chunkX, int chunkY, int subX, int subY) const = 0;
  // Zero counts for an absent sub-chunk.
  virtual FluidSubChunkCounts counts(int chunkX, int chunkY, int subX, int subY) const = 0;
  // A dry, closed cell where nothing is stored or outside 0..255.
  virtual FluidCellView cell(int chunkX, int chunkY, int x, int y) const = 0;
};

// The view of the fluid manager's storage. Its cells hold amounts 0..7 (7
// full); a wet cell of amount a is drawn a + 1 pixels high, so the thinnest
// film shows 2 pixels and a full cell all 8. The storage keeps where fluid
// came from (fed from above, left or right) on the receiving cell, so a
// cell's fall and side flags are read from the neighbour that received its
// fluid: fall from the cell below's fed-from-above, left from the left
// neighbour's fed-from-right, right from the right neighbour's fed-from-left
// (nothing across the chunk's edges).
class FluidManagerView final : public FluidView {
 public:
  explicit FluidManagerView(const FluidManager& manager) : mManager(manager) {}

  bool hasChunk(int chunkX, int chunkY) const override;
  bool hasSubChunk(int chunkX, int chunkY, int subX, int subY) const override;
  FluidSubChunkCounts counts(int chunkX, int chunkY, int subX, int subY) const override;
  FluidCellView cell(int chunkX, int chunkY, int x, int y) const override;

 private:
  const FluidManager& mManager;
};

}  // namespace tq
