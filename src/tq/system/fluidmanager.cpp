#include "tq/system/fluidmanager.h"

#include <stdexcept>

#include "tq/common/log.h"

namespace tq {

FluidManager::FluidManager() : mFluidArray(1, 1) { CreateFullChunk(mFluidArray, 0, 0); }

FluidManager::~FluidManager() = default;

bool FluidManager::hasChunk(int cdx, int cdy) const { return mFluidArray.hasChunk(cdx, cdy); }

FluidChunk& FluidManager::getChunk(int cdx, int cdy) {
  TQ_CHECK(cdx >= 0 && cdx < (int) mFluidArray.width() && cdy >= 0 && cdy < (int) mFluidArray.height());
  FluidChunk* chunk = mFluidArray.get(cdx, cdy);  // throws outside the table
  if (chunk == nullptr) throw std::runtime_error("Fluid Chunk not initialised");
  return *chunk;
}

const FluidCell& FluidManager::getCell(int x, int y) const { return CellOfWorldCell(mFluidArray, x, y); }

void FluidManager::wakeSubChunkAt(int x, int y) { WakeSubChunkOfWorldCell(mFluidArray, x, y); }

}  // namespace tq
