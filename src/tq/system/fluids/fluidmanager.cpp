#include "tq/system/fluids/fluidmanager.h"

#include <stdexcept>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/subchunkframe.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSubs = FluidChunk::kSide;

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

void FluidManager::wakeAround(int x, int y) { WakeAroundWorldCell(mFluidArray, x, y); }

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
  for (int lx = 0; lx < kSubs; ++lx) {
    for (int ly = 0; ly < kSubs; ++ly) {
      const FluidCell& cell = data.cells[FluidChunk::cellIndex(lx, ly)];
      if (cell.amount == 0 || cell.isSource) continue;
      if (data.flows.size() >= 32) return;
      const int x = sx * kSubs + lx;
      const int y = sy * kSubs + ly;
      bool dryBeside = false;
      for (const SubChunkDirection& step : kSubChunkDirections) {
        const int nx = x + step.dx;
        const int ny = y + step.dy;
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

bool FluidManager::update() {
  ProfileScope scope("Fluid");
  if (mPaused) return true;
  return RunSubChunkFrame(
      mFluidArray, mPendingSubChunks, mTakenPending,
      "Check failed: (mFluidArray.hasChunk(cdx, cdy)): Fluid Chunk not initialised",
      [this](int cx, int cy, int sx, int sy) { prepareSubChunk(cx, cy, sx, sy); },
      [this](int cx, int cy, int sx, int sy) { flowSubChunk(cx, cy, sx, sy); },
      [this](FluidSubChunkData& data) { commitSubChunk(data); },
      [this](FluidChunk& chunk, FluidSubChunkData& data, int sx, int sy) { recordStandingFlows(chunk, data, sx, sy); },
      [](FluidSubChunkData& data) { data.empty = true; });
}

void FluidManager::stabilise() {
  for (int i = 0; i < kMaxStabiliseUpdates; ++i) {
    if (update()) return;
  }
  TQ_LOG(WARN) << "Couldn't find stable fluid state. Continuing anyway.";
}

}  // namespace tq
