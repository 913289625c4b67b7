#pragma once
// The frame machinery that the fluid and fire managers share over their
// sub-chunk tables: the neighbour directions, waking a block change's
// surroundings, queueing neighbour sub-chunks across changed borders, the
// frame's sweep over awake sub-chunks with its pending neighbours and
// commits, and the framing of a table's section in a region save.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/system/fluids/subchunkarray.h"

namespace tq {

// Neighbour directions, in the order every neighbour loop uses: below, left,
// right, above (rows grow upwards).
struct SubChunkDirection {
  int dx;
  int dy;
};
inline constexpr SubChunkDirection kSubChunkDirections[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

// Which edges of its sub-chunk a changed cell lies on, in direction order.
struct SubChunkBorders {
  bool edge[4] = {false, false, false, false};

  // (lx, ly): the cell inside its sub-chunk, 0..15.
  void mark(int lx, int ly) {
    if (ly == 0) edge[0] = true;
    if (lx == 0) edge[1] = true;
    if (lx == 15) edge[2] = true;
    if (ly == 15) edge[3] = true;
  }
};

// The record of slot (sx, sy) of a chunk, the slot checked for its range
// before the table is indexed; FATAL and null where the chunk has none.
template <typename Chunk>
auto* CheckedSubChunk(Chunk& chunk, int sx, int sy) {
  const bool inside = sx >= 0 && sx < Chunk::kSide && sy >= 0 && sy < Chunk::kSide;
  if (!inside || !chunk.hasSubChunk(sx, sy)) {
    TQ_LOG(FATAL) << "Check failed: (fchunk->hasSubChunk(scx, scy)): ";
    return static_cast<decltype(chunk.getSubChunk(0, 0))>(nullptr);
  }
  return chunk.getSubChunk(sx, sy);
}

// A block changed at world cell (x, y): the sub-chunks of the cell, its four
// neighbours and the two diagonals above it run again.
template <typename Chunk>
void WakeAroundWorldCell(const ChunkArray<Chunk>& table, int x, int y) {
  static constexpr int kAround[7][2] = {{0, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 1}, {1, 1}};
  for (const auto& d : kAround) WakeSubChunkOfWorldCell(table, x + d[0], y + d[1]);
}

// Queues the sub-chunks across the marked borders of sub-chunk (sx, sy) of
// chunk (cx, cy): inside the chunk the neighbouring slot, across a chunk edge
// the adjacent chunk's slot on the far side; nothing beyond the table's edge.
template <typename Chunk>
void QueueAcrossBorders(const ChunkArray<Chunk>& table, int cx, int cy, int sx, int sy, const SubChunkBorders& borders,
                        std::vector<PendingSubChunk>& pending) {
  for (int d = 0; d < 4; ++d) {
    if (!borders.edge[d]) continue;
    const SubChunkDirection dir = kSubChunkDirections[d];
    int nsx = sx + dir.dx;
    int nsy = sy + dir.dy;
    int ncx = cx;
    int ncy = cy;
    if (nsx < 0 || nsx >= Chunk::kSide || nsy < 0 || nsy >= Chunk::kSide) {
      ncx += dir.dx;
      ncy += dir.dy;
      if (!table.inside(ncx, ncy)) continue;
      nsx = (nsx + Chunk::kSide) % Chunk::kSide;
      nsy = (nsy + Chunk::kSide) % Chunk::kSide;
    }
    pending.push_back(PendingSubChunk{ncx, ncy, nsx, nsy});
  }
}

// One frame over a table: every awake sub-chunk runs (prepared first when a
// wake asked for it), then the neighbours that the passes queued, then every
// sub-chunk that ran is committed. The record type needs committed, swept,
// flowedAsNeighbour, prepared and asleep. prepare(cx, cy, sx, sy) and
// pass(cx, cy, sx, sy) do the manager's work; commit(record) copies a pass's
// results into the cells; sweptRan(chunk, record, sx, sy) and
// neighbourRan(record) add what a manager does to a record that ran in the
// sweep or as a pending neighbour. taken holds the queue while it is worked
// through (kept between frames for its capacity). missingChunk is the fatal
// text for a chunk the table lacks. Returns whether every sub-chunk ended
// asleep.
template <typename Chunk, typename Prepare, typename Pass, typename Commit, typename SweptRan,
          typename NeighbourRan>
bool RunSubChunkFrame(ChunkArray<Chunk>& table, std::vector<PendingSubChunk>& pendingList,
                      std::vector<PendingSubChunk>& taken, const char* missingChunk, Prepare&& prepare, Pass&& pass,
                      Commit&& commit, SweptRan&& sweptRan, NeighbourRan&& neighbourRan) {
  constexpr int kSide = Chunk::kSide;
  const int wide = static_cast<int>(table.width()) * kSide;
  const int high = static_cast<int>(table.height()) * kSide;
  bool allAsleep = true;

  for (int px = 0; px < wide; ++px) {
    for (int py = 0; py < high; ++py) {
      const int cdx = px / kSide;
      const int cdy = py / kSide;
      if (!table.hasChunk(cdx, cdy)) {
        TQ_LOG(FATAL) << missingChunk;
        return allAsleep;
      }
      Chunk& chunk = *table.get(cdx, cdy);
      auto* data = chunk.getSubChunk(px % kSide, py % kSide);
      if (data == nullptr || data->asleep) continue;
      data->committed = false;
      data->swept = true;
      if (!data->prepared) {
        prepare(cdx, cdy, px % kSide, py % kSide);
        data->prepared = true;
      }
      pass(cdx, cdy, px % kSide, py % kSide);
      if (!data->asleep) allAsleep = false;
      sweptRan(chunk, *data, px % kSide, py % kSide);
    }
  }

  // Passes below queue for the next frame.
  std::vector<PendingSubChunk>& pending = taken;
  pending.clear();
  pending.swap(pendingList);
  const auto recordOf = [&](const PendingSubChunk& entry) -> Chunk* {
    if (!table.hasChunk(entry.chunkX, entry.chunkY)) return nullptr;
    if (entry.subX < 0 || entry.subX >= kSide || entry.subY < 0 || entry.subY >= kSide) return nullptr;
    return table.get(entry.chunkX, entry.chunkY);
  };
  for (const PendingSubChunk& entry : pending) {
    Chunk* chunk = recordOf(entry);
    if (chunk == nullptr) continue;
    auto* data = chunk->getSubChunk(entry.subX, entry.subY);
    if (data != nullptr && !data->asleep) continue;
    if (data != nullptr && data->swept) {
      data->asleep = false;  // runs in the next frame's sweep
      continue;
    }
    if (data == nullptr) data = chunk->createSubChunk(entry.subX, entry.subY);
    data->committed = false;
    data->flowedAsNeighbour = true;
    data->prepared = true;
    prepare(entry.chunkX, entry.chunkY, entry.subX, entry.subY);
    pass(entry.chunkX, entry.chunkY, entry.subX, entry.subY);
    allAsleep = false;
    data->asleep = false;
    neighbourRan(*data);
  }
  for (const PendingSubChunk& entry : pending) {
    Chunk* chunk = recordOf(entry);
    if (chunk == nullptr) continue;
    auto* data = chunk->getSubChunk(entry.subX, entry.subY);
    if (data == nullptr || data->committed || !data->flowedAsNeighbour) continue;
    commit(*data);
    data->committed = true;
    data->flowedAsNeighbour = false;
  }

  for (int px = 0; px < wide; ++px) {
    for (int py = 0; py < high; ++py) {
      Chunk* chunk = table.get(px / kSide, py / kSide);
      if (chunk == nullptr) continue;
      auto* data = chunk->getSubChunk(px % kSide, py % kSide);
      if (data == nullptr || data->committed || data->asleep) continue;
      commit(*data);
      data->committed = true;
    }
  }
  return allAsleep;
}

// ---------------------------------------------------------------------------
// A table's section of a region save, little-endian:
//   uint32 marker, uint32 version 1, uint32 width and height (chunks, both 1),
//   three uint32 0; for each chunk, x outer then y inner, uint8 present and,
//   when present, for each of its slots, x outer then y inner, uint8 present
//   and, when present, its cells, x outer then y inner, each a sized record;
//   uint32 end marker.

inline constexpr std::uint32_t kSubChunkSectionVersion = 1;

// writeCell(archive, cell) writes one cell's record. The section is built in
// memory and written with one call: tens of thousands of small records.
template <typename Chunk, typename WriteCell>
void SaveSubChunkSection(const ChunkArray<Chunk>& table, std::ostream& out, WriteCell&& writeCell) {
  constexpr int kSide = Chunk::kSide;
  std::string bytes;
  Archive archive(&bytes, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kSubChunkSectionVersion);
  archive.serialise(table.width());
  archive.serialise(table.height());
  for (int i = 0; i < 3; ++i) archive.serialise(std::uint32_t{0});
  for (int cx = 0; cx < static_cast<int>(table.width()); ++cx) {
    for (int cy = 0; cy < static_cast<int>(table.height()); ++cy) {
      const Chunk* chunk = table.get(cx, cy);
      archive.serialise(static_cast<std::uint8_t>(chunk != nullptr ? 1 : 0));
      if (chunk == nullptr) continue;
      for (int sx = 0; sx < kSide; ++sx) {
        for (int sy = 0; sy < kSide; ++sy) {
          const auto* data = chunk->getSubChunk(sx, sy);
          archive.serialise(static_cast<std::uint8_t>(data != nullptr ? 1 : 0));
          if (data == nullptr) continue;
          for (int lx = 0; lx < kSide; ++lx) {
            for (int ly = 0; ly < kSide; ++ly) writeCell(archive, data->cells[Chunk::cellIndex(lx, ly)]);
          }
        }
      }
    }
  }
  archive.serialiseMarker();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace detail {
// Short data ends a section's load through the archive's error rule.
inline void ReportShortSection(const std::string& name) {
  if (gArchiveErrorsAreFatal) {
    TQ_LOG(FATAL) << name << ": Read fail! Reached end of file.";
  } else {
    TQ_LOG(WARN) << name << ": Read fail! Reached end of file.";
  }
}

// Runs a reset when a load leaves before it finished, even through a FATAL
// that threw, so that the table is never left half loaded.
template <typename Reset>
class ResetUnlessDone {
 public:
  explicit ResetUnlessDone(Reset& reset) : mReset(reset) {}
  ~ResetUnlessDone() {
    if (mDone) return;
    try {
      mReset();
    } catch (...) {
      // Only the first FATAL throws; that one is already on its way out.
    }
  }
  ResetUnlessDone(const ResetUnlessDone&) = delete;
  ResetUnlessDone& operator=(const ResetUnlessDone&) = delete;
  void done() { mDone = true; }

 private:
  Reset& mReset;
  bool mDone = false;
};
}  // namespace detail

// Reads a section written by SaveSubChunkSection through an archive named
// name. reset() empties the table; every chunk and slot marked present is
// then made (or kept) and cleared, and readCell(archive, cell) reads one
// cell's sized record (Archive::serialiseStruct, which reports its own
// failures) into its freshly cleared cell. A bad marker, a size other
// than one by one or short data logs through the FATAL path and leaves the
// table reset; returns whether the section loaded.
template <typename Chunk, typename Reset, typename ReadCell>
bool LoadSubChunkSection(ChunkArray<Chunk>& table, std::istream& in, const char* name, Reset&& reset,
                         ReadCell&& readCell) {
  constexpr int kSide = Chunk::kSide;
  detail::ResetUnlessDone<std::remove_reference_t<Reset>> guard(reset);
  Archive archive(&in, name);
  archive.serialiseMarker();
  if (archive.fail()) return false;
  archive.serialiseVersion(kSubChunkSectionVersion);
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  std::uint32_t unused[3] = {};
  archive.serialise(w);
  archive.serialise(h);
  archive.serialise(unused);
  if (!archive.inStream()) {
    detail::ReportShortSection(name);
    return false;
  }
  if (!(w == 1 && h == 1)) {
    TQ_LOG(FATAL) << "Check failed: (w == 1 && h == 1): ";
    return false;
  }
  reset();
  for (int cx = 0; cx < static_cast<int>(w); ++cx) {
    for (int cy = 0; cy < static_cast<int>(h); ++cy) {
      std::uint8_t present = 0;
      archive.serialise(present);
      if (!archive.inStream()) {
        detail::ReportShortSection(name);
        return false;
      }
      if (present == 0) continue;
      Chunk* fchunk = table.get(cx, cy);
      if (fchunk == nullptr) fchunk = &table.create(cx, cy);
      if (fchunk == nullptr) {
        TQ_LOG(FATAL) << "Check failed: (fchunk != nullptr): ";
        return false;
      }
      for (int sx = 0; sx < kSide; ++sx) {
        for (int sy = 0; sy < kSide; ++sy) {
          archive.serialise(present);
          if (!archive.inStream()) {
            detail::ReportShortSection(name);
            return false;
          }
          if (present == 0) continue;
          auto* data = fchunk->getSubChunk(sx, sy);
          if (data == nullptr) {
            data = fchunk->createSubChunk(sx, sy);
          } else {
            *data = std::remove_reference_t<decltype(*data)>();
          }
          for (int lx = 0; lx < kSide; ++lx) {
            for (int ly = 0; ly < kSide; ++ly) {
              readCell(archive, data->cells[Chunk::cellIndex(lx, ly)]);
              if (archive.fail()) return false;  // the record's read reported it
            }
          }
        }
      }
    }
  }
  archive.serialiseMarker();
  if (archive.fail()) return false;
  guard.done();
  return true;
}

}  // namespace tq
