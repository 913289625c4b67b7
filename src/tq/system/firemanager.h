#pragma once
// tq::FireManager, the core's fire simulation over the same chunk and
// sub-chunk layout as the fluid manager. This build holds the storage (the
// world generator fills it); the simulation comes later.

#include <vector>

#include "tq/system/eventstreamer.h"
#include "tq/system/firecell.h"
#include "tq/system/fluidmanager.h"
#include "tq/system/subchunkarray.h"

namespace tq {

class World;

using FireChunk = SubChunkArray<FireSubChunkData, FireCell>;

class FireManager : public EventStreamer {
 public:
  // Unbound and unpaused, with one chunk whose 256 sub-chunks all exist.
  FireManager();
  ~FireManager() override;

  bool hasChunk(int cdx, int cdy) const;
  FireChunk& getChunk(int cdx, int cdy);
  const FireCell& getCell(int x, int y) const;
  void wakeSubChunkAt(int x, int y);

  World* mWorld = nullptr;
  ChunkArray<FireChunk> mFireArray;
  int mFrameCounter = 0;
  bool mPaused = false;
  std::vector<PendingSubChunk> mPendingSubChunks;
};

}  // namespace tq
