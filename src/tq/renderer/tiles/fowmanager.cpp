#include "tq/renderer/tiles/fowmanager.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSubCells = 16;
constexpr int kMaxWaves = 128;
constexpr std::uint32_t kStreamVersion = 1;
constexpr int kCellBytes = 48;

// Sides of a sub-chunk: 0 below, 1 right, 2 above, 3 left.
constexpr int kSideDx[4] = {0, 1, 0, -1};
constexpr int kSideDy[4] = {-1, 0, 1, 0};
int Opposite(int side) { return (side + 2) & 3; }

// The order a seen cell offers its visibility to its neighbours.
constexpr int kSpreadDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
constexpr int kSpreadDy[8] = {0, 0, -1, 1, 1, 1, -1, -1};

// The visibility a cell of type `to` gets from a cell of type `from` with
// state s. Solid cells pass one step less into solid and two into open
// space; snow loses a step into anything but snow; a sight blocker standing
// on the source takes one more.
int Transfer(int s, int from, int to, bool sourceBlocksSight) {
  int v = s;
  if (from == LIGHTING_TYPE_OPAQUE) {
    v = std::max(s - (to == LIGHTING_TYPE_OPAQUE ? 1 : 2), 0);
  } else if (from == LIGHTING_TYPE_SNOW) {
    v = to != LIGHTING_TYPE_SNOW ? std::max(s - 1, 0) : s;
  }
  if (v > 0 && sourceBlocksSight) --v;
  return v;
}

void EncodeCell(const FowCell& cell, char* out) {
  std::memset(out, 0, kCellBytes);
  std::memcpy(out + 0, &cell.dx, 4);
  std::memcpy(out + 4, &cell.dy, 4);
  std::memcpy(out + 8, &cell.state, 4);
  std::memcpy(out + 12, &cell.previousState, 4);
  out[28] = cell.frontier ? 1 : 0;
  std::memcpy(out + 32, &cell.extraState, 4);
}

// Any non-zero frontier byte reads as true; the spare bytes stay zero.
FowCell DecodeCell(const char* in) {
  FowCell cell;
  std::memcpy(&cell.dx, in + 0, 4);
  std::memcpy(&cell.dy, in + 4, 4);
  std::memcpy(&cell.state, in + 8, 4);
  std::memcpy(&cell.previousState, in + 12, 4);
  cell.frontier = in[28] != 0;
  std::memcpy(&cell.extraState, in + 32, 4);
  return cell;
}

// A stream that ran out under a raw value ends the load through the
// archive's error rule.
void ReportShortRead(const Archive& archive) {
  if (gArchiveErrorsAreFatal) {
    TQ_LOG(FATAL) << archive.name() << ": Read fail! Reached end of file.";
  } else {
    TQ_LOG(WARN) << archive.name() << ": Read fail! Reached end of file.";
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// FowChunk

FowChunk::FowChunk() : columns(kCells, std::vector<FowCell>(kCells)) {}

std::uint8_t& FowChunk::outgoingAt(int scx, int scy, int border) {
  if (!(0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide && 0 <= border &&
        border < 4)) {
    TQ_CHECK(0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide && 0 <= border &&
             border < 4);
    static std::uint8_t spare;
    return spare = 0;
  }
  return outgoing[scy * 64 + scx * 4 + border];
}

std::uint8_t& FowChunk::incomingAt(int scx, int scy, int border) {
  if (!(0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide && 0 <= border &&
        border < 4)) {
    TQ_GCHECK(0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide && 0 <= border &&
              border < 4);
    static std::uint8_t spare;
    return spare = 0;
  }
  return incoming[scy * 64 + scx * 4 + border];
}

void FowChunk::serialise(Archive& archive, std::uint32_t /*version*/) {
  char bytes[kCells * kCellBytes];
  if (archive.out()) {
    std::ostream& out = archive.outStream();
    for (const std::vector<FowCell>& column : columns) {
      for (int ly = 0; ly < kCells; ++ly) EncodeCell(column[ly], bytes + ly * kCellBytes);
      out.write(bytes, sizeof bytes);
    }
  } else {
    // Whole cells only: a column cut short keeps its remaining cells.
    std::istream& in = archive.inStream();
    for (std::vector<FowCell>& column : columns) {
      in.read(bytes, sizeof bytes);
      const std::streamsize cells = in.gcount() / kCellBytes;
      for (int ly = 0; ly < cells; ++ly) column[ly] = DecodeCell(bytes + ly * kCellBytes);
      if (!in) return;
    }
  }
  archive.serialise(outgoing);
  archive.serialise(incoming);
  archive.serialise(dirty);
  archive.serialise(borderPending);
}

// ---------------------------------------------------------------------------
// FowManager: chunks and cells

std::vector<FowChunk>* FowManager::sFowChunks = nullptr;

void FowManager::createChunks() {
  TQ_CHECK(sFowChunks == nullptr);
  if (sFowChunks != nullptr) return;
  sFowChunks = new std::vector<FowChunk>(1);
  sFowChunks->front().x = 1;
  sFowChunks->front().y = 1;
}

void FowManager::destroyChunks() {
  delete sFowChunks;
  sFowChunks = nullptr;
}

void FowManager::init() {
  mWorld = gCore != nullptr ? gCore->world : nullptr;
  // Without a world the sizes fail the check below instead of being read.
  mFowChunksWide = mWorld != nullptr ? mWorld->chunksWide() - 2 : 0;
  mFowChunksHigh = mWorld != nullptr ? mWorld->chunksHigh() - 2 : 0;
  TQ_CHECK(mFowChunksWide == 1 && mFowChunksHigh == 1) << "Only supports world of size 1x1";
}

void FowManager::reset() {
  if (sFowChunks == nullptr) return;
  for (FowChunk& chunk : *sFowChunks) {
    for (std::vector<FowCell>& column : chunk.columns) std::fill(column.begin(), column.end(), FowCell());
    std::fill(std::begin(chunk.dirty), std::end(chunk.dirty), 1);
    std::fill(std::begin(chunk.borderPending), std::end(chunk.borderPending), 1);
    std::fill(std::begin(chunk.needsRendering), std::end(chunk.needsRendering), 1);
    std::fill(std::begin(chunk.outgoing), std::end(chunk.outgoing), 0);
    std::fill(std::begin(chunk.incoming), std::end(chunk.incoming), 1);
  }
}

FowChunk* FowManager::getChunk(int cx, int cy) {
  if (cx < 0 || cx >= mFowChunksWide || cy < 0 || cy >= mFowChunksHigh) return nullptr;
  const int index = cx + cy * mFowChunksWide;
  if (sFowChunks == nullptr || !(index >= 0 && index < (int) sFowChunks->size())) {
    TQ_LOG(FATAL) << "Check failed: (index >= 0 && index < (int) sFowChunks->size()): ";
    return nullptr;
  }
  return &(*sFowChunks)[static_cast<std::size_t>(index)];
}

FowChunk* FowManager::fogOfWorldChunk(int chunkX, int chunkY) { return getChunk(chunkX - 1, chunkY - 1); }

FowCell* FowManager::getCell(unsigned x, unsigned y) {
  if (x < 256 || y < 256) return nullptr;
  if (x / 256 >= static_cast<unsigned>(mFowChunksWide) + 1 || y / 256 >= static_cast<unsigned>(mFowChunksHigh) + 1) {
    return nullptr;
  }
  FowChunk* chunk = fogOfWorldChunk(static_cast<int>(x / 256), static_cast<int>(y / 256));
  return chunk != nullptr ? &chunk->cell(static_cast<int>(x & 255), static_cast<int>(y & 255)) : nullptr;
}

namespace {
int SubChunkOfCell(unsigned x, unsigned y) { return static_cast<int>((y & 0xF0) | ((x >> 4) & 0xF)); }
}  // namespace

void FowManager::reveal(unsigned x, unsigned y) {
  mLastX = x;
  mLastY = y;
  FowCell* cell = getCell(x, y);
  if (cell == nullptr || cell->state >= 2) return;
  cell->state = 2;
  getChunk(static_cast<int>(x / 256) - 1, static_cast<int>(y / 256) - 1)->dirty[SubChunkOfCell(x, y)] = 1;
}

void FowManager::revealCell(unsigned x, unsigned y, bool full) {
  FowCell* cell = getCell(x, y);
  const int level = full ? 2 : 1;
  if (cell == nullptr || cell->state >= level) return;
  cell->state = level;
  getChunk(static_cast<int>(x / 256) - 1, static_cast<int>(y / 256) - 1)->needsRendering[SubChunkOfCell(x, y)] = 1;
}

void FowManager::invalidateAt(unsigned x, unsigned y) {
  if (getCell(x, y) == nullptr) return;
  getChunk(static_cast<int>(x / 256) - 1, static_cast<int>(y / 256) - 1)->dirty[SubChunkOfCell(x, y)] = 1;
}

int FowManager::blockTypeAt(unsigned x, unsigned y) const {
  if (mWorld == nullptr) return GetBlockInfo(0, true).lightingType;
  return GetBlockInfo(mWorld->getBlock(x, y).type, true).lightingType;
}

// ---------------------------------------------------------------------------
// FowManager: spreading

FowManager::Neighbour FowManager::neighbourOf(int chunkX, int chunkY, int sx, int sy, int side) {
  Neighbour n;
  if (side < 0 || side > 3) {
    TQ_LOG(WARN) << "Unknown direction";
    return n;
  }
  n.chunkX = chunkX;
  n.chunkY = chunkY;
  n.sx = sx + kSideDx[side];
  n.sy = sy + kSideDy[side];
  if (n.sx < 0) {
    n.sx = kSubCells - 1;
    --n.chunkX;
  } else if (n.sx >= kSubCells) {
    n.sx = 0;
    ++n.chunkX;
  }
  if (n.sy < 0) {
    n.sy = kSubCells - 1;
    --n.chunkY;
  } else if (n.sy >= kSubCells) {
    n.sy = 0;
    ++n.chunkY;
  }
  n.chunk = fogOfWorldChunk(n.chunkX, n.chunkY);
  return n;
}

void FowManager::spreadVisibility(FowChunk& fog, int chunkX, int chunkY, int sx, int sy) {
  const unsigned baseX = static_cast<unsigned>(chunkX * 256 + sx * kSubCells);
  const unsigned baseY = static_cast<unsigned>(chunkY * 256 + sy * kSubCells);
  const int lx0 = sx * kSubCells;
  const int ly0 = sy * kSubCells;

  // The world does not change during a spread: look each cell up once.
  int types[kSubCells][kSubCells];
  bool blocked[kSubCells][kSubCells];
  std::vector<int> wave;
  wave.reserve(kSubCells * kSubCells);
  for (int i = 0; i < kSubCells; ++i) {
    for (int j = 0; j < kSubCells; ++j) {
      types[i][j] = blockTypeAt(baseX + static_cast<unsigned>(i), baseY + static_cast<unsigned>(j));
      blocked[i][j] = mBlocksSightAt != nullptr && mBlocksSightAt(baseX + static_cast<unsigned>(i),
                                                                    baseY + static_cast<unsigned>(j));
      FowCell& cell = fog.cell(lx0 + i, ly0 + j);
      cell.previousState = cell.state;
      cell.frontier = cell.state == 2;
      if (cell.frontier) wave.push_back(i * kSubCells + j);
    }
  }

  for (int step = 0; step < kMaxWaves && !wave.empty(); ++step) {
    for (const int index : wave) {
      const int i = index / kSubCells;
      const int j = index % kSubCells;
      FowCell& from = fog.cell(lx0 + i, ly0 + j);
      from.frontier = false;
      for (int k = 0; k < 8; ++k) {
        const int ni = i + kSpreadDx[k];
        const int nj = j + kSpreadDy[k];
        if (ni < 0 || ni >= kSubCells || nj < 0 || nj >= kSubCells) continue;
        FowCell& to = fog.cell(lx0 + ni, ly0 + nj);
        if (to.frontier) continue;
        const int v = Transfer(from.state, types[i][j], types[ni][nj], blocked[i][j]);
        if (to.state >= v) continue;
        to.state = v;
        to.dx = -kSpreadDx[k];
        to.dy = -kSpreadDy[k];
        if (v == 2) to.frontier = true;
      }
    }
    wave.clear();
    for (int i = 0; i < kSubCells; ++i) {
      for (int j = 0; j < kSubCells; ++j) {
        if (fog.cell(lx0 + i, ly0 + j).frontier) wave.push_back(i * kSubCells + j);
      }
    }
  }
}

void FowManager::recomputeSubChunk(int chunkX, int chunkY, int sx, int sy) {
  const WorldChunk* chunk = mWorld != nullptr ? mWorld->getChunk(chunkX, chunkY) : nullptr;
  TQ_CHECK(chunk != nullptr);
  FowChunk* pFowChunk = fogOfWorldChunk(chunkX, chunkY);
  TQ_CHECK(pFowChunk != nullptr);
  if (chunk == nullptr || pFowChunk == nullptr) return;

  const int sub = sy * kSubCells + sx;
  pFowChunk->dirty[sub] = 0;
  pFowChunk->needsRendering[sub] = 1;
  for (int side = 0; side < 4; ++side) pFowChunk->outgoingAt(sx, sy, side) = 0;

  spreadVisibility(*pFowChunk, chunkX, chunkY, sx, sy);
  pFowChunk->borderPending[sub] = 1;

  for (int side = 0; side < 4; ++side) {
    pFowChunk->outgoingAt(sx, sy, side) = 1;
    const Neighbour n = neighbourOf(chunkX, chunkY, sx, sy, side);
    if (n.chunk != nullptr) n.chunk->outgoingAt(n.sx, n.sy, Opposite(side)) = 1;
  }
}

void FowManager::handOverBorders(int chunkX, int chunkY, int sx, int sy) {
  FowChunk* fog = fogOfWorldChunk(chunkX, chunkY);
  if (fog == nullptr) return;
  for (int side = 0; side < 4; ++side) {
    std::uint8_t& out = fog->outgoingAt(sx, sy, side);
    if (out == 0) continue;
    fog->incomingAt(sx, sy, side) = out;
    out = 0;
    const Neighbour n = neighbourOf(chunkX, chunkY, sx, sy, side);
    if (n.chunk != nullptr) n.chunk->borderPending[n.sy * kSubCells + n.sx] = 1;
  }
}

void FowManager::pullBorders(int chunkX, int chunkY, int sx, int sy) {
  FowChunk* fog = fogOfWorldChunk(chunkX, chunkY);
  if (fog == nullptr) return;
  bool raised = false;
  bool seen = false;
  for (int side = 0; side < 4; ++side) {
    const Neighbour n = neighbourOf(chunkX, chunkY, sx, sy, side);
    if (n.chunk == nullptr) continue;
    std::uint8_t& incoming = n.chunk->incomingAt(n.sx, n.sy, Opposite(side));
    if (incoming == 0) continue;
    incoming = 0;

    // The edge runs along x for the sides below and above, else along y.
    const bool alongX = kSideDy[side] != 0;
    const int edge = side == 0 || side == 3 ? 0 : kSubCells - 1;
    const int facing = kSubCells - 1 - edge;
    for (int i = 0; i < kSubCells; ++i) {
      const int ex = (alongX ? i : edge);
      const int ey = (alongX ? edge : i);
      const unsigned gx = static_cast<unsigned>(chunkX * 256 + sx * kSubCells + ex);
      const unsigned gy = static_cast<unsigned>(chunkY * 256 + sy * kSubCells + ey);
      const int edgeType = blockTypeAt(gx, gy);
      int best = 0;
      for (int j = std::max(i - 1, 0); j <= std::min(i + 1, kSubCells - 1); ++j) {
        const int nx = (alongX ? j : facing);
        const int ny = (alongX ? facing : j);
        const unsigned ngx = static_cast<unsigned>(n.chunkX * 256 + n.sx * kSubCells + nx);
        const unsigned ngy = static_cast<unsigned>(n.chunkY * 256 + n.sy * kSubCells + ny);
        const FowCell& source = n.chunk->cell(n.sx * kSubCells + nx, n.sy * kSubCells + ny);
        if (source.state <= best) continue;
        const bool blocks = mBlocksSightAt != nullptr && mBlocksSightAt(ngx, ngy);
        best = std::max(best, Transfer(source.state, blockTypeAt(ngx, ngy), edgeType, blocks));
      }
      FowCell& cell = fog->cell(sx * kSubCells + ex, sy * kSubCells + ey);
      if (best <= cell.state) continue;
      cell.state = best;
      raised = true;
      if (best == 2) {
        cell.frontier = true;
        seen = true;
      }
    }
  }
  const int sub = sy * kSubCells + sx;
  if (raised) fog->needsRendering[sub] = 1;
  if (seen) fog->dirty[sub] = 1;
}

void FowManager::update(int firstX, int firstY, int lastX, int lastY) {
  // Bottom row first, each row left to right.
  const auto forEach = [&](auto&& visit) {
    for (int gy = std::max(firstY, 0); gy <= lastY; ++gy) {
      for (int gx = std::max(firstX, 0); gx <= lastX; ++gx) {
        const int chunkX = gx / kSubCells;
        const int chunkY = gy / kSubCells;
        FowChunk* fog = fogOfWorldChunk(chunkX, chunkY);
        if (fog != nullptr) visit(*fog, chunkX, chunkY, gx % kSubCells, gy % kSubCells);
      }
    }
  };
  forEach([&](FowChunk& fog, int cx, int cy, int sx, int sy) {
    if (fog.dirty[sy * kSubCells + sx] != 0) recomputeSubChunk(cx, cy, sx, sy);
  });
  forEach([&](FowChunk&, int cx, int cy, int sx, int sy) { handOverBorders(cx, cy, sx, sy); });
  forEach([&](FowChunk& fog, int cx, int cy, int sx, int sy) {
    if (fog.borderPending[sy * kSubCells + sx] != 0) pullBorders(cx, cy, sx, sy);
  });
  forEach([&](FowChunk& fog, int, int, int sx, int sy) {
    for (int side = 0; side < 4; ++side) fog.outgoingAt(sx, sy, side) = 0;
  });
}

// ---------------------------------------------------------------------------
// FowManager: the saved stream

bool FowManager::save(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kStreamVersion);
  archive.serialise(mFowChunksWide);
  archive.serialise(mFowChunksHigh);
  for (int x = 0; x < mFowChunksWide; ++x) {
    for (int y = 0; y < mFowChunksHigh; ++y) {
      FowChunk* chunk = getChunk(x, y);
      std::uint8_t present = chunk != nullptr ? 1 : 0;
      archive.serialise(present);
      if (chunk != nullptr) archive.serialiseStruct(*chunk);
    }
  }
  archive.serialiseMarker();
  return !archive.fail();
}

bool FowManager::load(std::istream& in) {
  Archive archive(&in, "Fog Of War");
  archive.serialiseMarker();
  if (archive.fail()) return false;
  archive.serialiseVersion(kStreamVersion);
  std::int32_t wl = 0;
  std::int32_t hl = 0;
  archive.serialise(wl);
  archive.serialise(hl);
  if (!archive.inStream()) {
    ReportShortRead(archive);
    return false;
  }
  // Checked before anything is read into the chunks.
  TQ_CHECK(wl == mFowChunksWide && hl == mFowChunksHigh) << "Fog of war serialisation error (wrong chunk sizes)";
  if (!(wl == mFowChunksWide && hl == mFowChunksHigh)) return false;

  for (int x = 0; x < wl; ++x) {
    for (int y = 0; y < hl; ++y) {
      std::uint8_t present = 0;
      archive.serialise(present);
      if (!archive.inStream()) {
        ReportShortRead(archive);
        return false;
      }
      if (present == 0) continue;
      FowChunk* chunk = getChunk(x, y);
      if (chunk == nullptr) return false;
      archive.serialiseStruct(*chunk);
      if (archive.fail()) return false;
    }
  }
  archive.serialiseMarker();
  return !archive.fail();
}

}  // namespace tq
