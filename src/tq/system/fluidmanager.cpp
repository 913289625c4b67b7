#include "tq/system/fluidmanager.h"

#include <stdexcept>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/system/core.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSubs = FluidChunk::kSide;

bool InSubRange(int s) { return s >= 0 && s < kSubs; }

}  // namespace

FluidManager::FluidManager() : mFluidArray(1, 1) {
  CreateFullChunk(mFluidArray, 0, 0);
  const FluidChunk* chunk = mFluidArray.get(0, 0);
  TQ_CHECK(chunk != nullptr);
  if (chunk == nullptr) return;
  for (int sx = 0; sx < kSubs; ++sx) {
    for (int sy = 0; sy < kSubs; ++sy) {
      const FluidSubChunkData* sc = chunk->getSubChunk(sx, sy);
      TQ_CHECK(sc != nullptr);
    }
  }
}

FluidManager::~FluidManager() = default;

void FluidManager::attachToRegion() {
  if (mWorld != nullptr) reset();
  mPaused = false;
  World* world = gCore != nullptr ? gCore->world : nullptr;
  // The fluid table covers the world's inner chunks.
  const int w = world != nullptr ? world->chunksWide() - 2 : 0;
  const int h = world != nullptr ? world->chunksHigh() - 2 : 0;
  TQ_CHECK(w == 1 && h == 1);
  mWorld = (w == 1 && h == 1) ? world : nullptr;
}

void FluidManager::reset() {
  for (int cdx = 0; cdx < static_cast<int>(mFluidArray.width()); ++cdx) {
    for (int cdy = 0; cdy < static_cast<int>(mFluidArray.height()); ++cdy) {
      FluidChunk* fchunk = mFluidArray.get(cdx, cdy);
      TQ_CHECK(fchunk != nullptr);
      if (fchunk == nullptr) continue;
      for (int sx = 0; sx < kSubs; ++sx) {
        for (int sy = 0; sy < kSubs; ++sy) {
          if (FluidSubChunkData* data = fchunk->getSubChunk(sx, sy)) *data = FluidSubChunkData();
        }
      }
    }
  }
  mPendingSubChunks.clear();
}

bool FluidManager::hasChunk(int cdx, int cdy) const { return mFluidArray.hasChunk(cdx, cdy); }

FluidChunk& FluidManager::getChunk(int cdx, int cdy) {
  TQ_CHECK(cdx >= 0 && cdx < (int) mFluidArray.width() && cdy >= 0 && cdy < (int) mFluidArray.height());
  FluidChunk* chunk = mFluidArray.get(cdx, cdy);  // throws outside the table
  if (chunk == nullptr) throw std::runtime_error("Fluid Chunk not initialised");
  return *chunk;
}

const FluidCell& FluidManager::getCell(int x, int y) const { return CellOfWorldCell(mFluidArray, x, y); }

bool FluidManager::hasFluidAt(int x, int y) const { return getCell(x, y).amount != 0; }

void FluidManager::wakeSubChunkAt(int x, int y) { WakeSubChunkOfWorldCell(mFluidArray, x, y); }

void FluidManager::wakeAround(int x, int y) {
  wakeSubChunkAt(x, y);
  wakeSubChunkAt(x - 1, y);
  wakeSubChunkAt(x, y + 1);
  wakeSubChunkAt(x, y - 1);
  wakeSubChunkAt(x + 1, y);
  wakeSubChunkAt(x - 1, y + 1);
  wakeSubChunkAt(x + 1, y + 1);
}

const FluidCell* FluidManager::cellNear(int cx, int cy, int x, int y) const {
  // Floor division: cell -1 lies in the chunk before.
  const int ox = x >= 0 ? x / 256 : (x - 255) / 256;
  const int oy = y >= 0 ? y / 256 : (y - 255) / 256;
  if (!mFluidArray.hasChunk(cx + ox, cy + oy)) return nullptr;
  return &mFluidArray.get(cx + ox, cy + oy)->getCell(static_cast<unsigned>(x - ox * 256), y - oy * 256);
}

void FluidManager::commitSubChunk(FluidSubChunkData& data) {
  for (FluidCell& cell : data.cells) {
    cell.lastAmount = cell.amount;
    cell.amount = cell.nextAmount;
    cell.type = cell.nextType;
  }
  data.committed = true;
}

void FluidManager::recordStandingFlows(const FluidChunk& chunk, FluidSubChunkData& data, int sx, int sy) {
  static constexpr int kSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  for (int lx = 0; lx < kSubs; ++lx) {
    for (int ly = 0; ly < kSubs; ++ly) {
      const FluidCell& cell = data.cells[FluidChunk::cellIndex(lx, ly)];
      if (cell.amount == 0 || cell.isSource) continue;
      if (data.flows.size() >= 32) return;
      const int x = sx * kSubs + lx;
      const int y = sy * kSubs + ly;
      bool dryBeside = false;
      for (const auto& step : kSteps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        // Beyond the chunk's edge there is nothing to look at.
        if (nx < 0 || nx > 255 || ny < 0 || ny > 255) continue;
        if (chunk.getCell(static_cast<unsigned>(nx), ny).amount == 0) dryBeside = true;
      }
      if (dryBeside) {
        data.flows.push_back({cell.type, cell.fedFromAbove, x, y, cell.amount, cell.fedFromRight, cell.fedFromLeft});
      }
    }
  }
}

void FluidManager::runPending(const PendingSubChunk& entry, bool& allAsleep) {
  if (!mFluidArray.hasChunk(entry.chunkX, entry.chunkY) || !InSubRange(entry.subX) || !InSubRange(entry.subY)) return;
  FluidChunk& chunk = *mFluidArray.get(entry.chunkX, entry.chunkY);
  FluidSubChunkData* data = chunk.getSubChunk(entry.subX, entry.subY);
  if (data != nullptr && !data->asleep) return;
  if (data != nullptr && data->swept) {
    // It runs in the next frame's sweep.
    data->asleep = false;
    return;
  }
  if (data == nullptr) data = chunk.createSubChunk(entry.subX, entry.subY);
  data->committed = false;
  data->flowedAsNeighbour = true;
  data->prepared = true;
  prepareSubChunk(entry.chunkX, entry.chunkY, entry.subX, entry.subY);
  flowSubChunk(entry.chunkX, entry.chunkY, entry.subX, entry.subY);
  allAsleep = false;
  data->asleep = false;
  data->empty = true;
}

bool FluidManager::update() {
  ProfileScope scope("Fluid");
  if (mPaused) return true;

  bool allAsleep = true;
  const int subsWide = static_cast<int>(mFluidArray.width()) * kSubs;
  const int subsHigh = static_cast<int>(mFluidArray.height()) * kSubs;
  for (int gx = 0; gx < subsWide; ++gx) {
    for (int gy = 0; gy < subsHigh; ++gy) {
      const int cdx = gx / kSubs;
      const int cdy = gy / kSubs;
      if (!mFluidArray.hasChunk(cdx, cdy)) {
        TQ_CHECK(mFluidArray.hasChunk(cdx, cdy)) << "Fluid Chunk not initialised";
        continue;
      }
      FluidChunk& chunk = *mFluidArray.get(cdx, cdy);
      const int sx = gx % kSubs;
      const int sy = gy % kSubs;
      FluidSubChunkData* data = chunk.getSubChunk(sx, sy);
      if (data == nullptr || data->asleep) continue;
      data->committed = false;
      data->swept = true;
      if (!data->prepared) {
        prepareSubChunk(cdx, cdy, sx, sy);
        data->prepared = true;
      }
      flowSubChunk(cdx, cdy, sx, sy);
      if (!data->asleep) allAsleep = false;
      recordStandingFlows(chunk, *data, sx, sy);
    }
  }

  // Passes below queue for the next frame.
  mTakenPending.clear();
  mTakenPending.swap(mPendingSubChunks);
  for (const PendingSubChunk& entry : mTakenPending) runPending(entry, allAsleep);
  for (const PendingSubChunk& entry : mTakenPending) {
    if (!mFluidArray.hasChunk(entry.chunkX, entry.chunkY) || !InSubRange(entry.subX) || !InSubRange(entry.subY)) continue;
    FluidSubChunkData* data = mFluidArray.get(entry.chunkX, entry.chunkY)->getSubChunk(entry.subX, entry.subY);
    if (data == nullptr || data->committed || !data->flowedAsNeighbour) continue;
    commitSubChunk(*data);
    data->flowedAsNeighbour = false;
  }

  for (int gx = 0; gx < subsWide; ++gx) {
    for (int gy = 0; gy < subsHigh; ++gy) {
      if (!mFluidArray.hasChunk(gx / kSubs, gy / kSubs)) continue;
      FluidSubChunkData* data = mFluidArray.get(gx / kSubs, gy / kSubs)->getSubChunk(gx % kSubs, gy % kSubs);
      if (data != nullptr && !data->committed && !data->asleep) commitSubChunk(*data);
    }
  }
  return allAsleep;
}

void FluidManager::stabilise() {
  for (int i = 0; i < kMaxStabiliseUpdates; ++i) {
    if (update()) return;
  }
  TQ_LOG(WARN) << "Couldn't find stable fluid state. Continuing anyway.";
}

}  // namespace tq
