#include "tq/system/firemanager.h"

#include <stdexcept>

#include "tq/common/log.h"

namespace tq {

FireManager::FireManager() : mFireArray(1, 1) { CreateFullChunk(mFireArray, 0, 0); }

FireManager::~FireManager() = default;

bool FireManager::hasChunk(int cdx, int cdy) const { return mFireArray.hasChunk(cdx, cdy); }

FireChunk& FireManager::getChunk(int cdx, int cdy) {
  TQ_CHECK(cdx >= 0 && cdx < (int) mFireArray.width() && cdy >= 0 && cdy < (int) mFireArray.height());
  FireChunk* chunk = mFireArray.get(cdx, cdy);  // throws outside the table
  if (chunk == nullptr) throw std::runtime_error("Fire Chunk not initialised");
  return *chunk;
}

const FireCell& FireManager::getCell(int x, int y) const { return CellOfWorldCell(mFireArray, x, y); }

void FireManager::wakeSubChunkAt(int x, int y) { WakeSubChunkOfWorldCell(mFireArray, x, y); }

}  // namespace tq
