#include "tq/system/fluids/firemanager.h"

#include <istream>
#include <ostream>
#include <stdexcept>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/subchunkframe.h"
#include "tq/world/world.h"

namespace tq {

FireManager::FireManager() : mFireArray(1, 1) { CreateFullChunk(mFireArray, 0, 0); }

FireManager::~FireManager() = default;

void FireManager::attachToRegion() {
  TQ_CHECK(gCore->world != nullptr);
  if (gCore->world == nullptr) return;
  if (mWorld != nullptr) {
    reset();
  } else {
    mFrameCounter = 0;
  }
  mPaused = false;
  mWorld = gCore->world;
  const int w = mWorld->chunksWide() - 2;
  const int h = mWorld->chunksHigh() - 2;
  TQ_CHECK(w == 1 && h == 1);
}

void FireManager::reset() {
  mFrameCounter = 0;
  for (int cx = 0; cx < static_cast<int>(mFireArray.width()); ++cx) {
    for (int cy = 0; cy < static_cast<int>(mFireArray.height()); ++cy) {
      FireChunk* fchunk = mFireArray.get(cx, cy);
      TQ_CHECK(fchunk != nullptr);
      if (fchunk == nullptr) continue;
      for (int sx = 0; sx < FireChunk::kSide; ++sx) {
        for (int sy = 0; sy < FireChunk::kSide; ++sy) {
          if (FireSubChunkData* data = fchunk->getSubChunk(sx, sy)) *data = FireSubChunkData();
        }
      }
    }
  }
  // The pending list stays: its entries name sub-chunks that exist and are
  // now cleared, so running them changes nothing.
}

bool FireManager::update() {
  ProfileScope scope("Fire");
  if (mPaused) return true;
  if (mWorld == nullptr) return true;  // not bound to a region: nothing to burn
  mFrameCounter = mFrameCounter >= 4 ? 0 : mFrameCounter + 1;
  return RunSubChunkFrame(
      mFireArray, mPendingSubChunks, mTakenPending, "Check failed: (mFireArray.hasChunk(cdx, cdy)): Fire Chunk not initialised",
      [this](int cx, int cy, int sx, int sy) { prepareSubChunk(cx, cy, sx, sy); },
      [this](int cx, int cy, int sx, int sy) { burnSubChunk(cx, cy, sx, sy); },
      [](FireSubChunkData& data) {
        for (FireCell& cell : data.cells) cell.fire = cell.nextFire;
      },
      [](FireChunk&, FireSubChunkData&, int, int) {}, [](FireSubChunkData&) {});
}

bool FireManager::hasChunk(int cdx, int cdy) const { return mFireArray.hasChunk(cdx, cdy); }

FireChunk& FireManager::getChunk(int cdx, int cdy) {
  TQ_CHECK(cdx >= 0 && cdx < (int) mFireArray.width() && cdy >= 0 && cdy < (int) mFireArray.height());
  FireChunk* chunk = mFireArray.get(cdx, cdy);  // throws outside the table
  if (chunk == nullptr) throw std::runtime_error("Fire Chunk not initialised");
  return *chunk;
}

const FireCell& FireManager::getCell(int x, int y) const { return CellOfWorldCell(mFireArray, x, y); }

void FireManager::wakeSubChunkAt(int x, int y) { WakeSubChunkOfWorldCell(mFireArray, x, y); }

void FireManager::wakeAround(int x, int y) { WakeAroundWorldCell(mFireArray, x, y); }

void FireManager::save(std::ostream& out) const {
  SaveSubChunkSection(mFireArray, out, [](Archive& archive, const FireCell& cell) {
    SerialisedFireCell record;
    record.fire = cell.fire;
    archive.serialiseStruct(record);
  });
}

bool FireManager::load(std::istream& in) {
  // Loaded cells are not prepared: the next update reads their blocks
  // before anything burns. A level above the highest is no fire.
  int unknownLevels = 0;
  const bool loaded = LoadSubChunkSection(
      mFireArray, in, "Fire", [this] { reset(); },
      [&unknownLevels](Archive& archive, FireCell& cell) {
        SerialisedFireCell record;
        archive.serialiseStruct(record);
        if (archive.fail()) return;
        if (record.fire > kMaxFireLevel) {
          ++unknownLevels;
          record.fire = 0;
        }
        cell.fire = cell.nextFire = static_cast<std::uint8_t>(record.fire);
      });
  if (unknownLevels > 0) {
    TQ_LOG(WARN) << "Fire section has " << unknownLevels << " cells above level " << int{kMaxFireLevel}
                 << "; they do not burn";
  }
  return loaded;
}

}  // namespace tq
