#include "tq/system/fluidmanager.h"

#include <stdexcept>

#include "tq/common/log.h"

namespace tq {

FluidManager::FluidManager() : mFluidArray(1, 1) {
  FluidChunk* chunk = &mFluidArray.create(0, 0);
  TQ_CHECK(chunk != nullptr);
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) {
      FluidSubChunkData* sc = chunk->createSubChunk(sx, sy);
      TQ_CHECK(sc != nullptr);
    }
  }
}

FluidManager::~FluidManager() = default;

bool FluidManager::hasChunk(int cdx, int cdy) const { return mFluidArray.hasChunk(cdx, cdy); }

FluidChunk& FluidManager::getChunk(int cdx, int cdy) {
  TQ_CHECK(cdx >= 0 && cdx < (int) mFluidArray.width() && cdy >= 0 && cdy < (int) mFluidArray.height());
  FluidChunk* chunk = mFluidArray.get(cdx, cdy);  // throws outside the table
  if (chunk == nullptr) throw std::runtime_error("Fluid Chunk not initialised");
  return *chunk;
}

const FluidCell& FluidManager::getCell(int x, int y) const {
  const FluidChunk* chunk = ChunkOfWorldCell(mFluidArray, x, y);
  if (chunk == nullptr) return FluidChunk::defaultCell();
  return chunk->getCell(static_cast<unsigned>(x % 256), y % 256);
}

void FluidManager::wakeSubChunkAt(int x, int y) {
  FluidChunk* chunk = ChunkOfWorldCell(mFluidArray, x, y);
  if (chunk == nullptr) return;
  FluidSubChunkData* data = chunk->getSubChunk(x % 256 / 16, y % 256 / 16);
  if (data == nullptr) return;
  data->prepared = false;
  data->asleep = false;
}

}  // namespace tq
