#pragma once
// The per-chunk tables of the fluid and fire managers. Fluid and fire live in
// few places, so a chunk of 256 by 256 cells keeps a table of 16 by 16
// sub-chunks and makes a sub-chunk's record (its 256 cells and the manager's
// bookkeeping) only when something in it needs state. Reading a cell of an
// absent sub-chunk gives the table's shared default cell, which is const:
// callers write only into cells of records they created.
//
// Records come from one pool per record type for the whole program, so that
// sub-chunks made and dropped during play stay off the general heap. The
// pools take no lock: one thread at a time makes and drops sub-chunks.

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace tq {

// A sub-chunk that a pass asked to run in the same frame: slot (subX, subY)
// of chunk (chunkX, chunkY).
struct PendingSubChunk {
  int chunkX = 0;
  int chunkY = 0;
  int subX = 0;
  int subY = 0;
};

// The pool of one record type: raw storage for one record. Defined for the
// record types in subchunkarray.cpp.
template <typename Data>
struct SubChunkPool {
  static void* allocate();
  static void release(void* storage);
};

struct FireSubChunkData;
struct FluidSubChunkData;
template <>
void* SubChunkPool<FluidSubChunkData>::allocate();
template <>
void SubChunkPool<FluidSubChunkData>::release(void* storage);
template <>
void* SubChunkPool<FireSubChunkData>::allocate();
template <>
void SubChunkPool<FireSubChunkData>::release(void* storage);

template <typename Data, typename Cell>
class SubChunkArray {
 public:
  static constexpr int kSide = 16;  // sub-chunks per side, and cells per sub-chunk side
  using Record = std::unique_ptr<Data, std::function<void(Data*)>>;

  SubChunkArray() = default;
  SubChunkArray(int chunkX, int chunkY) : x(chunkX), y(chunkY) {}
  SubChunkArray(const SubChunkArray&) = delete;
  SubChunkArray& operator=(const SubChunkArray&) = delete;

  // The shared default cell of this instance.
  static const Cell& defaultCell() {
    static const Cell cell{};
    return cell;
  }

  // Cell (cx, cy) of the chunk, 0..255 each; the default cell when its
  // sub-chunk is absent.
  const Cell& getCell(unsigned cx, int cy) const {
    const Data* data = mEntries[index(static_cast<int>(cx / 16), cy / 16)].get();
    if (data == nullptr) return defaultCell();
    return data->cells[cellIndex(static_cast<int>(cx), cy)];
  }

  // The writable cell (cx, cy), or null when its sub-chunk is absent.
  Cell* findCell(unsigned cx, int cy) {
    Data* data = mEntries[index(static_cast<int>(cx / 16), cy / 16)].get();
    if (data == nullptr) return nullptr;
    return &data->cells[cellIndex(static_cast<int>(cx), cy)];
  }

  bool hasSubChunk(int sx, int sy) const { return mEntries[index(sx, sy)] != nullptr; }
  Data* getSubChunk(int sx, int sy) const { return mEntries[index(sx, sy)].get(); }

  // A fresh record for entry (sx, sy); a record the entry held before goes
  // back to its pool (pointers into it become invalid).
  Data* createSubChunk(int sx, int sy) {
    void* storage = SubChunkPool<Data>::allocate();
    Data* data = new (storage) Data();
    mEntries[index(sx, sy)] = Record(data, [](Data* record) {
      record->~Data();
      SubChunkPool<Data>::release(record);
    });
    return data;
  }

  // Entry (sx, sy) in row order.
  static int index(int sx, int sy) { return sy * kSide + sx; }
  // The index of chunk cell (cx, cy) inside its sub-chunk's record.
  static int cellIndex(int cx, int cy) { return (cy % kSide) * kSide + cx % kSide; }

  int x = 0;  // the chunk's own coordinates in its manager's table
  int y = 0;

 private:
  Record mEntries[kSide * kSide];
};

// A manager's table of chunks, row-major (x + y * width), each owned or
// absent. Every access checks its indices.
template <typename Chunk>
class ChunkArray {
 public:
  ChunkArray(std::uint32_t width, std::uint32_t height)
      : mWidth(width), mHeight(height), mChunks(static_cast<std::size_t>(width) * height) {}

  std::uint32_t width() const { return mWidth; }
  std::uint32_t height() const { return mHeight; }

  bool inside(std::int64_t cx, std::int64_t cy) const { return cx >= 0 && cy >= 0 && cx < mWidth && cy < mHeight; }
  // Inside the table and allocated.
  bool hasChunk(int cx, int cy) const { return inside(cx, cy) && mChunks[slot(cx, cy)] != nullptr; }

  // The chunk, or null when absent; throws outside the table.
  Chunk* get(int cx, int cy) const {
    checkBounds(cx, cy);
    return mChunks[slot(cx, cy)].get();
  }
  // A new chunk at (cx, cy), replacing one there; throws outside the table.
  Chunk& create(int cx, int cy) {
    checkBounds(cx, cy);
    mChunks[slot(cx, cy)] = std::make_unique<Chunk>(cx, cy);
    return *mChunks[slot(cx, cy)];
  }

 private:
  void checkBounds(int cx, int cy) const {
    if (!inside(cx, cy)) throw std::runtime_error("ChunkArray::checkBounds failed!");
  }
  std::size_t slot(int cx, int cy) const {
    return static_cast<std::size_t>(cx) + static_cast<std::size_t>(cy) * mWidth;
  }

  std::uint32_t mWidth;
  std::uint32_t mHeight;
  std::vector<std::unique_ptr<Chunk>> mChunks;
};

}  // namespace tq

namespace tq {

// Shared by the fluid and fire managers: chunk (cx, cy) of their tables lies
// at world cells (cx + 1) * 256 .. (cx + 1) * 256 + 255, and the same in y.
template <typename Chunk>
Chunk* ChunkOfWorldCell(const ChunkArray<Chunk>& table, int x, int y) {
  if (x < 256 || y < 256) return nullptr;
  const int cx = x / 256 - 1;
  const int cy = y / 256 - 1;
  if (!table.hasChunk(cx, cy)) return nullptr;
  return table.get(cx, cy);
}

// A new chunk at (cx, cy) of the table with all of its sub-chunks.
template <typename Chunk>
void CreateFullChunk(ChunkArray<Chunk>& table, int cx, int cy) {
  Chunk& chunk = table.create(cx, cy);
  for (int sy = 0; sy < Chunk::kSide; ++sy) {
    for (int sx = 0; sx < Chunk::kSide; ++sx) chunk.createSubChunk(sx, sy);
  }
}

// The cell at world cell (x, y); the chunk type's shared empty cell where the
// table holds nothing.
template <typename Chunk>
const auto& CellOfWorldCell(const ChunkArray<Chunk>& table, int x, int y) {
  const Chunk* chunk = ChunkOfWorldCell(table, x, y);
  if (chunk == nullptr) return Chunk::defaultCell();
  return chunk->getCell(static_cast<unsigned>(x % 256), y % 256);
}

// Clears the prepared and asleep flags of the sub-chunk holding world cell
// (x, y), so that it runs again; nothing where there is none.
template <typename Chunk>
void WakeSubChunkOfWorldCell(const ChunkArray<Chunk>& table, int x, int y) {
  Chunk* chunk = ChunkOfWorldCell(table, x, y);
  if (chunk == nullptr) return;
  auto* data = chunk->getSubChunk(x % 256 / 16, y % 256 / 16);
  if (data == nullptr) return;
  data->prepared = false;
  data->asleep = false;
}

}  // namespace tq
