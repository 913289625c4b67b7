#pragma once
// tq::FluidManager, the core's fluid simulation: water, swamp water, lava and
// mud in the world's cells, kept per chunk in sub-chunks of 16 by 16 cells
// that exist only where there is fluid. Fluid chunk (cx, cy) covers the
// world's chunk (cx + 1, cy + 1): the world's outer ring has no fluid. This
// build holds the storage (the world generator fills it); the simulation
// comes later.

#include <vector>

#include "tq/system/eventstreamer.h"
#include "tq/system/fluidcell.h"
#include "tq/system/subchunkarray.h"

namespace tq {

class World;

using FluidChunk = SubChunkArray<FluidSubChunkData, FluidCell>;

// A neighbour sub-chunk that a pass asked to run.
struct PendingSubChunk {
  int chunkX = 0;
  int chunkY = 0;
  int subX = 0;
  int subY = 0;
};

class FluidManager : public EventStreamer {
 public:
  // Unbound and unpaused, with one chunk whose 256 sub-chunks all exist.
  FluidManager();
  ~FluidManager() override;

  // Inside the table and allocated.
  bool hasChunk(int cdx, int cdy) const;
  // FATAL outside the table (the table's own check then throws).
  FluidChunk& getChunk(int cdx, int cdy);

  // The cell at world cell (x, y); the shared empty cell below 256, beyond
  // the table, or where nothing is allocated.
  const FluidCell& getCell(int x, int y) const;

  // Clears the prepared and asleep flags of the sub-chunk holding world cell
  // (x, y), so that it runs again; ignored where there is none.
  void wakeSubChunkAt(int x, int y);

  World* mWorld = nullptr;
  ChunkArray<FluidChunk> mFluidArray;
  bool mPaused = false;
  std::vector<PendingSubChunk> mPendingSubChunks;
};

}  // namespace tq
