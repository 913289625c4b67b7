// The fluid section of a region save. Only whether each cell is a source,
// and its kind, is kept: flowing fluid is rebuilt by running the simulation
// after loading.

#include <istream>
#include <ostream>

#include "tq/common/archive.h"
#include "tq/common/log.h"
#include "tq/system/fluidmanager.h"

namespace tq {

namespace {

constexpr std::uint32_t kFluidSectionVersion = 1;
constexpr int kSide = FluidChunk::kSide;

// Short data ends the load through the archive's error rule.
void ReportShortRead() {
  if (gArchiveErrorsAreFatal) {
    TQ_LOG(FATAL) << "Fluid: Read fail! Reached end of file.";
  } else {
    TQ_LOG(WARN) << "Fluid: Read fail! Reached end of file.";
  }
}

// One presence byte; false (reported) when the section ends before it.
bool ReadPresent(Archive& archive, bool& present) {
  std::uint8_t flag = 0;
  archive.serialise(flag);
  if (!archive.inStream()) {
    ReportShortRead();
    return false;
  }
  present = flag != 0;
  return true;
}

}  // namespace

void FluidManager::save(std::ostream& out) const {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kFluidSectionVersion);
  archive.serialise(mFluidArray.width());
  archive.serialise(mFluidArray.height());
  const std::uint32_t unused[3] = {0, 0, 0};
  for (std::uint32_t value : unused) archive.serialise(value);

  for (int cx = 0; cx < static_cast<int>(mFluidArray.width()); ++cx) {
    for (int cy = 0; cy < static_cast<int>(mFluidArray.height()); ++cy) {
      const FluidChunk* chunk = mFluidArray.get(cx, cy);
      archive.serialise(static_cast<std::uint8_t>(chunk != nullptr ? 1 : 0));
      if (chunk == nullptr) continue;
      for (int sx = 0; sx < kSide; ++sx) {
        for (int sy = 0; sy < kSide; ++sy) {
          const FluidSubChunkData* data = chunk->getSubChunk(sx, sy);
          archive.serialise(static_cast<std::uint8_t>(data != nullptr ? 1 : 0));
          if (data == nullptr) continue;
          for (int lx = 0; lx < kSide; ++lx) {
            for (int ly = 0; ly < kSide; ++ly) {
              const FluidCell& cell = data->cells[FluidChunk::cellIndex(lx, ly)];
              SerialisedFluidCell record{static_cast<std::uint8_t>(cell.isSource ? 1 : 0), cell.type};
              archive.serialiseStruct(record);
            }
          }
        }
      }
    }
  }
  archive.serialiseMarker();
}

bool FluidManager::load(std::istream& in) {
  // Whatever stops the load, nothing half loaded stays behind.
  try {
    Archive archive(&in, "Fluid");
    archive.serialiseMarker();
    if (!archive.fail()) {
      archive.serialiseVersion(kFluidSectionVersion);
      std::uint32_t w = 0;
      std::uint32_t h = 0;
      std::uint32_t unused[3] = {};
      archive.serialise(w);
      archive.serialise(h);
      archive.serialise(unused);
      if (!archive.inStream()) {
        ReportShortRead();
      } else if (!(w == 1 && h == 1)) {
        TQ_CHECK(w == 1 && h == 1);
      } else {
        reset();
        if (loadChunks(archive)) {
          archive.serialiseMarker();
          if (!archive.fail()) return true;
        }
      }
    }
  } catch (...) {
    reset();
    throw;
  }
  reset();
  return false;
}

bool FluidManager::loadChunks(Archive& archive) {
  for (int cx = 0; cx < static_cast<int>(mFluidArray.width()); ++cx) {
    for (int cy = 0; cy < static_cast<int>(mFluidArray.height()); ++cy) {
      bool present = false;
      if (!ReadPresent(archive, present)) return false;
      if (!present) continue;
      FluidChunk* fchunk = mFluidArray.get(cx, cy);
      if (fchunk == nullptr) fchunk = &mFluidArray.create(cx, cy);
      TQ_CHECK(fchunk != nullptr);
      if (fchunk == nullptr) return false;
      for (int sx = 0; sx < kSide; ++sx) {
        for (int sy = 0; sy < kSide; ++sy) {
          if (FluidSubChunkData* data = fchunk->getSubChunk(sx, sy)) *data = FluidSubChunkData();
        }
      }
      for (int sx = 0; sx < kSide; ++sx) {
        for (int sy = 0; sy < kSide; ++sy) {
          if (!ReadPresent(archive, present)) return false;
          if (!present) continue;
          FluidSubChunkData* data = fchunk->getSubChunk(sx, sy);
          if (data == nullptr) {
            data = fchunk->createSubChunk(sx, sy);
          } else {
            *data = FluidSubChunkData();
          }
          for (int lx = 0; lx < kSide; ++lx) {
            for (int ly = 0; ly < kSide; ++ly) {
              SerialisedFluidCell record;
              archive.serialiseStruct(record);
              if (archive.fail()) return false;
              if (record.isSource != 0) {
                data->cells[FluidChunk::cellIndex(lx, ly)].set(record.type, FluidCell::kFull, true);
              }
            }
          }
        }
      }
    }
  }
  return true;
}

}  // namespace tq
