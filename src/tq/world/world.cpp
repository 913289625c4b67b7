#include "tq/world/world.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"

namespace tq {

WorldChunk* gWorldChunks[WorldWidth * WorldHeight] = {};

void AllocateWorldChunks() {
  for (int cx = 0; cx < WorldWidth; ++cx) {
    for (int cy = 0; cy < WorldHeight; ++cy) gWorldChunks[cx * WorldHeight + cy] = nullptr;
  }
  // Value-initialised: every cell the default (air) block, no dirty flags.
  auto* chunk = new WorldChunk();
  chunk->chunkX = 1;
  chunk->chunkY = 1;
  gWorldChunks[1 * WorldHeight + 1] = chunk;
}

void FreeWorldChunks() {
  for (WorldChunk*& chunk : gWorldChunks) {
    delete chunk;
    chunk = nullptr;
  }
}

namespace {

constexpr std::uint32_t kCellsPerChunk = kChunkCells * kChunkCells;
// A cell record is the foreground layer's 8 bytes, then the background's.
constexpr std::size_t kCellRecordBytes = 16;
constexpr std::size_t kChunkRecordBytes = kCellsPerChunk * kCellRecordBytes;
// Header versions below 2 stored cells in the v1 format when the database
// stamp is newer than this, else in the v0 format.
constexpr std::uint32_t kBlockFormatV1Stamp = 0x599100F3u;

enum class CellFormat { Current, V1, V0 };

std::uint16_t CellIndex(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>((y << 8) | (x & 255u));
}

std::size_t DirtyIndex(std::uint32_t x, std::uint32_t y) { return ((y % 256u) / 16u) * 16u + (x % 256u) / 16u; }

template <typename T>
T Load(const char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <typename T>
void Store(char* bytes, T value) {
  std::memcpy(bytes, &value, sizeof(T));
}

Block DecodeLayer(const char* bytes, CellFormat format) {
  Block block(Load<std::uint16_t>(bytes));
  switch (format) {
    case CellFormat::Current:
      block.setPackedState(Load<std::uint32_t>(bytes + 2));
      break;
    case CellFormat::V0: {
      const std::uint32_t s = Load<std::uint32_t>(bytes + 4);
      block.flipH = (s & 1u) != 0;
      block.flipV = ((s >> 1) & 1u) != 0;
      block.variant = static_cast<std::uint8_t>((s >> 2) & 15u);
      block.aux1 = static_cast<std::uint8_t>((s >> 6) & 15u);
      block.locked = ((s >> 10) & 1u) != 0;
      block.aux2 = static_cast<std::uint8_t>((s >> 11) & 15u);
      block.aux3 = static_cast<std::uint8_t>((s >> 15) & 15u);
      break;
    }
    case CellFormat::V1: {
      const auto b4 = static_cast<std::uint8_t>(bytes[4]);
      block.flipH = (b4 & 1u) != 0;
      block.flipV = ((b4 >> 1) & 1u) != 0;
      block.variant = static_cast<std::uint8_t>((b4 >> 2) & 15u);
      break;
    }
  }
  return block;
}

void EncodeLayer(char* bytes, const Block& block) {
  Store<std::uint16_t>(bytes, block.type);
  Store<std::uint32_t>(bytes + 2, block.packedState());
  Store<std::uint16_t>(bytes + 6, 0);
}

// Short data ends the load through the archive's error rule.
void ReportShortRead() {
  if (gArchiveErrorsAreFatal) {
    TQ_LOG(FATAL) << "World: Read fail! Reached end of file.";
  } else {
    TQ_LOG(WARN) << "World: Read fail! Reached end of file.";
  }
}

// Whether the header's spawn cell lies in the frame of three by three chunks
// and its bounds (columns left..left + width - 1, rows top - height + 1..top)
// are a rectangle inside it, counted in 64 bits.
bool SpawnAndBoundsInFrame(const WorldHeader& header) {
  constexpr std::int64_t kFrame = std::int64_t{WorldWidth} * kChunkCells;
  static_assert(WorldWidth == WorldHeight);
  const sf::IntRect& b = header.bounds;
  const std::int64_t right = std::int64_t{b.left} + b.width;
  const std::int64_t bottom = std::int64_t{b.top} - b.height;
  return header.spawnX < kFrame && header.spawnY < kFrame && b.width >= 0 && b.height >= 0 && b.left >= 0 &&
         right <= kFrame && bottom >= -1 && b.top < kFrame;
}

}  // namespace

// ---------------------------------------------------------------------------

void WorldHeader::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(chunksWide);
  archive.serialise(chunksHigh);
  archive.serialise(horizon);
  archive.serialise(spawnX);
  archive.serialise(spawnY);
  archive.serialise(bounds.left);
  archive.serialise(bounds.top);
  archive.serialise(bounds.width);
  archive.serialise(bounds.height);
  if (version >= 3) archive.serialise(saveTime);
  if (version >= 4) archive.serialise(fogHeight);
}

// ---------------------------------------------------------------------------

World::World(int w, int h)
    : mWidth(w),
      mHeight(h),
      horizon(h * 128 - 10),
      spawnX(static_cast<std::uint32_t>(w * 128)),
      spawnY(static_cast<std::uint32_t>(h * 128)),
      bounds(256, (h - 1) * 256, (w - 2) * 256, (h - 2) * 256) {
  if (!(w == WorldWidth && h == WorldHeight)) {
    // The chunk table is three by three: any other size would address
    // entries outside it once the check no longer throws.
    mWidth = WorldWidth;
    mHeight = WorldHeight;
    TQ_CHECK(w == WorldWidth && h == WorldHeight) << "World must be exactly 3 chunks wide and high for this build. ";
  }
}

WorldChunk* World::getChunk(int chunkX, int chunkY) const {
  if (chunkX > 0 && chunkX < mWidth - 1 && chunkY > 0 && chunkY < mHeight - 1) {
    return gWorldChunks[chunkX * WorldHeight + chunkY];
  }
  return nullptr;
}

WorldChunk* World::chunkOfCell(std::uint32_t x, std::uint32_t y) const {
  if (x > 255 && x / 256 < static_cast<std::uint32_t>(mWidth - 1) && y > 255 &&
      y / 256 < static_cast<std::uint32_t>(mHeight - 1)) {
    return gWorldChunks[(x / 256) * WorldHeight + (y / 256)];
  }
  return nullptr;
}

Block World::getBlock(std::uint32_t x, std::uint32_t y) const { return getBlockInLayer(x, y, true); }

Block World::getBackgroundBlock(std::uint32_t x, std::uint32_t y) const { return getBlockInLayer(x, y, false); }

Block World::getBlockInLayer(std::uint32_t x, std::uint32_t y, bool foreground) const {
  const WorldChunk* chunk = chunkOfCell(x, y);
  if (!chunk) return Block();
  const std::uint16_t i = CellIndex(x, y);
  return foreground ? chunk->foreground[i] : chunk->background[i];
}

void World::setBlock(std::uint32_t x, std::uint32_t y, const Block& block) {
  WorldChunk* chunk = chunkOfCell(x, y);
  if (!chunk) return;
  chunk->foreground[CellIndex(x, y)] = block;
  chunk->dirty[DirtyIndex(x, y)] = 1;
}

void World::setBackgroundBlock(std::uint32_t x, std::uint32_t y, const Block& block) {
  WorldChunk* chunk = chunkOfCell(x, y);
  if (!chunk) return;
  chunk->background[CellIndex(x, y)] = block;
  chunk->dirty[DirtyIndex(x, y)] = 1;
}

void World::markDirty(std::uint32_t x, std::uint32_t y) {
  WorldChunk* chunk = chunkOfCell(x, y);
  if (chunk) chunk->dirty[DirtyIndex(x, y)] = 1;
}

void World::clearChunk(int chunkX, int chunkY) {
  WorldChunk* chunk = getChunk(chunkX, chunkY);
  if (!chunk) return;
  for (Block& block : chunk->foreground) block = Block();
  for (Block& block : chunk->background) block = Block();
}

int World::getRegionType() const { return region ? static_cast<int>(region->type) : 0; }

// ---------------------------------------------------------------------------

void World::save(std::ostream& out) const {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();

  WorldHeader header;
  header.chunksWide = mWidth;
  header.chunksHigh = mHeight;
  header.horizon = horizon;
  header.fogHeight = fogHeight;
  header.spawnX = spawnX;
  header.spawnY = spawnY;
  header.bounds = bounds;
  header.saveTime = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  archive.serialiseVersion(kWorldHeaderVersion);
  archive.serialise(header);

  WriteBlockDatabase(archive);
  archive.serialiseMarker();

  std::vector<char> cells;
  for (int cx = 0; cx < mWidth; ++cx) {
    for (int cy = 0; cy < mHeight; ++cy) {
      const WorldChunk* chunk = getChunk(cx, cy);
      archive.serialise(static_cast<std::uint8_t>(chunk ? 1 : 0));
      if (!chunk) continue;
      cells.resize(kChunkRecordBytes);
      char* record = cells.data();
      for (std::uint32_t lx = 0; lx < kChunkCells; ++lx) {
        for (std::uint32_t ly = 0; ly < kChunkCells; ++ly) {
          const std::uint32_t i = ly * kChunkCells + lx;
          EncodeLayer(record, chunk->foreground[i]);
          EncodeLayer(record + 8, chunk->background[i]);
          record += kCellRecordBytes;
        }
      }
      archive.outStream().write(cells.data(), static_cast<std::streamsize>(cells.size()));
    }
  }
  archive.serialiseMarker();
}

bool World::load(std::istream& in, BlockDatabase& database) {
  Archive archive(&in, "World");
  archive.serialiseMarker();
  if (archive.fail()) return false;

  WorldHeader header;
  archive.serialiseVersion(kWorldHeaderVersion);
  const std::uint32_t version = archive.version();
  archive.serialise(header);
  if (archive.fail()) {
    // A sized record reports its own short read; a version 0 header has no
    // size.
    if (version == 0 && !archive.inStream()) ReportShortRead();
    return false;
  }

  // Checked before anything is copied: the chunk storage is three by three.
  if (!(header.chunksWide == WorldWidth && header.chunksHigh == WorldHeight)) {
    TQ_LOG(FATAL) << "Check failed: (header.chunksWide == WorldWidth && header.chunksHigh == WorldHeight): "
                  << "Save file corrupt! World dimensions are: " << header.chunksWide << ", "
                  << header.chunksHigh;
    return false;
  }
  // The spawn and the bounds are summed in int where the player is put down
  // and the camera is held: both must lie in the frame of cells.
  if (!SpawnAndBoundsInFrame(header)) {
    TQ_LOG(WARN) << "Save file corrupt! The spawn " << header.spawnX << "," << header.spawnY << " or the bounds "
                 << header.bounds.left << "," << header.bounds.top << " " << header.bounds.width << "x"
                 << header.bounds.height << " lie outside the world";
    return false;
  }
  mWidth = header.chunksWide;
  mHeight = header.chunksHigh;
  horizon = header.horizon;
  fogHeight = header.fogHeight;
  spawnX = header.spawnX;
  spawnY = header.spawnY;
  bounds = header.bounds;

  for (int cx = 1; cx < mWidth - 1; ++cx) {
    for (int cy = 1; cy < mHeight - 1; ++cy) clearChunk(cx, cy);
  }

  database.reset();
  database.serialise(archive);
  if (archive.fail()) {
    // An over-long name has been reported by the archive; a stream that ran
    // out under a raw value has not.
    if (!archive.inStream()) ReportShortRead();
    return false;
  }

  CellFormat format = CellFormat::Current;
  if (version > kWorldHeaderVersion) {
    TQ_LOG(WARN) << "Unknown world header version: " << version;
  } else if (version < 2) {
    if (database.version > kBlockFormatV1Stamp) {
      format = CellFormat::V1;
      TQ_LOG(WARN) << "World uses old block format (v1). This world may need manual patching. Converting...";
    } else {
      format = CellFormat::V0;
      TQ_LOG(WARN) << "World uses old block format (v0). Converting...";
    }
  }

  archive.serialiseMarker();
  if (archive.fail()) return false;

  std::istream& stream = archive.inStream();
  std::vector<char> cells;
  for (int cx = 0; cx < mWidth; ++cx) {
    for (int cy = 0; cy < mHeight; ++cy) {
      char present = 0;
      if (!stream.read(&present, 1)) {
        ReportShortRead();
        return false;
      }
      if (present == 0) continue;
      const bool inner = cx > 0 && cx < mWidth - 1 && cy > 0 && cy < mHeight - 1;
      if (!inner) {
        TQ_LOG(FATAL) << "Found a populated chunk in the invalid chunk zone!\n";
        return false;
      }
      cells.resize(kChunkRecordBytes);
      if (!stream.read(cells.data(), static_cast<std::streamsize>(cells.size()))) {
        ReportShortRead();
        return false;
      }
      WorldChunk* chunk = getChunk(cx, cy);
      if (!chunk) continue;  // no storage for it: its cells are read past
      const char* record = cells.data();
      for (std::uint32_t lx = 0; lx < kChunkCells; ++lx) {
        for (std::uint32_t ly = 0; ly < kChunkCells; ++ly) {
          Block foreground = DecodeLayer(record, format);
          Block background = DecodeLayer(record + 8, format);
          record += kCellRecordBytes;
          if (database.remap) {
            foreground.type = database.map(foreground.type, false);
            background.type = database.map(background.type, true);
          }
          const std::uint32_t i = ly * kChunkCells + lx;
          chunk->foreground[i] = foreground;
          chunk->background[i] = background;
        }
      }
      // Every cell of the chunk was written.
      for (std::uint8_t& flag : chunk->dirty) flag = 1;
    }
  }

  archive.serialiseMarker();
  return !archive.fail();
}

// ---------------------------------------------------------------------------

WorldPosition::WorldPosition(sf::Vector2<double> point) {
  double whole = 0.0;
  fx = static_cast<float>(std::modf(point.x, &whole));
  x = static_cast<int>(whole);
  fy = static_cast<float>(std::modf(point.y, &whole));
  y = static_cast<int>(whole);
  if (fx < 0) {
    x -= 1;
    fx += 1;
  }
  if (fy < 0) {
    y -= 1;
    fy += 1;
  }
}

}  // namespace tq
