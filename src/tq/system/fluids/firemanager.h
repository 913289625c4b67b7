#pragma once
// tq::FireManager, the core's fire simulation over the same chunk and
// sub-chunk layout as the fluid manager: fire spreads between neighbouring
// flammable blocks, burns a block's health away and then breaks the block
// (a MineBlock event), melts meltable blocks into water, dies down where
// there is nothing to burn and goes out in fluid and, in rain, under the open
// sky. The burning work runs on one frame in five; the frames between only
// put fires out. Sub-chunks sleep while nothing in them changes.

#include <iosfwd>
#include <vector>

#include "tq/system/events/eventstreamer.h"
#include "tq/system/fluids/firecell.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/fluids/subchunkarray.h"

namespace tq {

class World;

using FireChunk = SubChunkArray<FireSubChunkData, FireCell>;

// A cell as it is stored in a region save: its fire level.
struct SerialisedFireCell {
  std::uint32_t fire = 0;

  template <class A>
  void serialise(A& archive, std::uint32_t /*version*/) {
    archive.serialise(fire);
  }
};

class FireManager : public EventStreamer {
 public:
  // Unbound and unpaused, with one chunk whose 256 sub-chunks all exist.
  FireManager();
  ~FireManager() override;

  // Binds the manager to gCore->world (a world of 3 x 3 chunks), resetting
  // it first when it was bound; unpauses it.
  void attachToRegion();
  // Clears every sub-chunk in place and restarts the frame counter.
  void reset();
  // While paused an update does nothing.
  void setPaused(bool paused) { mPaused = paused; }
  // One frame; true when every sub-chunk ended it asleep, and when paused.
  bool update();

  bool hasChunk(int cdx, int cdy) const;
  // FATAL outside the table (the table's own check then throws).
  FireChunk& getChunk(int cdx, int cdy);
  // The cell at world cell (x, y); the shared empty cell where there is none.
  const FireCell& getCell(int x, int y) const;
  // The sub-chunk holding world cell (x, y) is prepared again and runs.
  void wakeSubChunkAt(int x, int y);
  // After a block change at (x, y): the cell's sub-chunk, its four
  // neighbours' and the two upper diagonals' wake.
  void wakeAround(int x, int y);

  // The fire section of a region save. A corrupt section ends in the FATAL
  // path and leaves the manager reset; load returns whether it loaded.
  void save(std::ostream& out) const;
  bool load(std::istream& in);

  // Reads every block flag of a sub-chunk's cells from the world.
  void prepareSubChunk(int cx, int cy, int sx, int sy);
  // One pass of a sub-chunk in the current phase of the frame counter.
  void burnSubChunk(int cx, int cy, int sx, int sy);

  World* mWorld = nullptr;
  ChunkArray<FireChunk> mFireArray;
  int mFrameCounter = 0;  // 0..4; the burning work runs at 0
  bool mPaused = false;
  std::vector<PendingSubChunk> mPendingSubChunks;

 private:
  // The pending list an update works through (kept for its capacity).
  std::vector<PendingSubChunk> mTakenPending;

  void quenchPass(int cx, int cy, int sx, int sy, FireSubChunkData& data, const FluidSubChunkData* fluid);
  void burnPass(int cx, int cy, int sx, int sy, FireChunk& chunk, FireSubChunkData& data,
                const FluidSubChunkData* fluid);
  void burnOut(FireCell& cell, int x, int y, const World& world);
  const FireCell* neighbourCell(const FireChunk& chunk, int cx, int cy, int x, int y, int direction) const;
};

}  // namespace tq
