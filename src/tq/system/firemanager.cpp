#include "tq/system/firemanager.h"

#include <stdexcept>

#include "tq/common/log.h"

namespace tq {

FireManager::FireManager() : mFireArray(1, 1) {
  FireChunk* chunk = &mFireArray.create(0, 0);
  TQ_CHECK(chunk != nullptr);
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) {
      FireSubChunkData* sc = chunk->createSubChunk(sx, sy);
      TQ_CHECK(sc != nullptr);
    }
  }
}

FireManager::~FireManager() = default;

bool FireManager::hasChunk(int cdx, int cdy) const { return mFireArray.hasChunk(cdx, cdy); }

FireChunk& FireManager::getChunk(int cdx, int cdy) {
  TQ_CHECK(cdx >= 0 && cdx < (int) mFireArray.width() && cdy >= 0 && cdy < (int) mFireArray.height());
  FireChunk* chunk = mFireArray.get(cdx, cdy);  // throws outside the table
  if (chunk == nullptr) throw std::runtime_error("Fire Chunk not initialised");
  return *chunk;
}

const FireCell& FireManager::getCell(int x, int y) const {
  const FireChunk* chunk = ChunkOfWorldCell(mFireArray, x, y);
  if (chunk == nullptr) return FireChunk::defaultCell();
  return chunk->getCell(static_cast<unsigned>(x % 256), y % 256);
}

void FireManager::wakeSubChunkAt(int x, int y) {
  FireChunk* chunk = ChunkOfWorldCell(mFireArray, x, y);
  if (chunk == nullptr) return;
  FireSubChunkData* data = chunk->getSubChunk(x % 256 / 16, y % 256 / 16);
  if (data == nullptr) return;
  data->prepared = false;
  data->asleep = false;
}

}  // namespace tq
