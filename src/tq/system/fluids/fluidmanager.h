#pragma once
// tq::FluidManager, the core's fluid simulation: water, swamp water, lava and
// mud in the world's cells, kept per chunk in sub-chunks of 16 by 16 cells.
// Fluid chunk (cx, cy) covers the world's chunk (cx + 1, cy + 1): the world's
// outer ring has no fluid.
//
// Each frame every awake sub-chunk works out its cells' next amounts from
// their neighbours (flowSubChunk), then all results are committed at once.
// A pass that changes nothing puts its sub-chunk to sleep; a change on a
// sub-chunk's edge queues the sub-chunk across that edge. Lava meeting
// another fluid posts a SetBlock of the hardened block.
//
// The work is split by file: fluidmanager.cpp (lifetime, lookups, the
// frame), fluidflow.cpp (preparation and the flow pass), fluidsave.cpp (the
// save section). Main thread only; a load may run on the loading thread
// while no scene steps.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "tq/system/events/eventstreamer.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/fluids/subchunkarray.h"

namespace tq {

class World;

using FluidChunk = SubChunkArray<FluidSubChunkData, FluidCell>;

// The block that lava hardens into where it meets another fluid.
constexpr std::uint16_t kHardenedLavaBlock = 37;
// stabilise gives up after this many updates.
constexpr int kMaxStabiliseUpdates = 512;

// What one neighbour's fluid does to a cell (FlowIntoCell).
struct FluidFlowResult {
  bool moved = false;
  bool react = false;
};

// Works out how neighbour n, one step (dx, dy) from cell c, feeds c: writes
// c's nextAmount and nextType. dy = +1 is the cell above.
FluidFlowResult FlowIntoCell(FluidCell& c, const FluidCell& n, bool sideSupported, bool belowNeighbourIsSource,
                             int dx, int dy);

// One cell as saved: only whether it is a source, and its kind.
struct SerialisedFluidCell {
  std::uint8_t isSource = 0;
  std::uint8_t type = 0;

  template <class A>
  void serialise(A& archive, std::uint32_t) {
    archive.serialise(isSource);
    archive.serialise(type);
  }
};

class FluidManager : public EventStreamer {
 public:
  // Unbound and unpaused, with one chunk whose 256 sub-chunks all exist.
  FluidManager();
  ~FluidManager() override;

  // Binds the manager to the core's world (resetting it when it was bound).
  void attachToRegion();
  // Clears every sub-chunk in place and forgets pending neighbours.
  void reset();
  // While paused an update does nothing.
  void setPaused(bool paused) { mPaused = paused; }
  // One frame; true when every sub-chunk ended it asleep (and while paused).
  bool update();
  // Updates until everything sleeps, at most kMaxStabiliseUpdates times.
  void stabilise();

  // Inside the table and allocated.
  bool hasChunk(int cdx, int cdy) const;
  // FATAL outside the table (the table's own check then throws).
  FluidChunk& getChunk(int cdx, int cdy);

  // The cell at world cell (x, y); the shared empty cell below 256, beyond
  // the table, or where nothing is allocated.
  const FluidCell& getCell(int x, int y) const;
  bool hasFluidAt(int x, int y) const;

  // Clears the prepared and asleep flags of the sub-chunk holding world cell
  // (x, y), so that it runs again; ignored where there is none.
  void wakeSubChunkAt(int x, int y);
  // After a block change at (x, y): the cell, its four neighbours and the
  // two diagonals above (fluid there may now flow down into the cell).
  void wakeAround(int x, int y);

  // The fluid section of a region save.
  void save(std::ostream& out) const;
  // False on a corrupt section: the error has been logged (FATAL, or WARN
  // while archive errors are not fatal) and the manager is left reset.
  bool load(std::istream& in);

  // Works out the open, canFlow and support flags of a sub-chunk's cells
  // from the blocks of the bound world.
  void prepareSubChunk(int cx, int cy, int scx, int scy);
  // One flow pass of a sub-chunk: next amounts and kinds, its counters and
  // flows, its sleep flag, and its changed neighbours queued.
  void flowSubChunk(int cx, int cy, int scx, int scy);
  // Copies the pass's results into the cells' current fields.
  void commitSubChunk(FluidSubChunkData& data);

  World* mWorld = nullptr;
  ChunkArray<FluidChunk> mFluidArray;
  bool mPaused = false;
  std::vector<PendingSubChunk> mPendingSubChunks;

 private:
  // The cell at (x, y) relative to chunk (cx, cy)'s origin, read from
  // whichever chunk of the table holds it; null where none does.
  const FluidCell* cellNear(int cx, int cy, int x, int y) const;
  void recordStandingFlows(const FluidChunk& chunk, FluidSubChunkData& data, int sx, int sy);

  // The pending list an update works through (kept for its capacity).
  std::vector<PendingSubChunk> mTakenPending;
};

// Test seam: while set, the preparation asks this whether a world object
// blocks fluid on a world cell, instead of the core's world object system.
using FluidBlockerQuery = std::function<bool(int x, int y)>;
void SetFluidBlockersForTests(FluidBlockerQuery query);

}  // namespace tq
