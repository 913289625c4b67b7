#pragma once
// The block world of the current region: two layers of cells (foreground
// blocks and background walls) in a frame of three by three chunks of 256 by
// 256 cells, of which only the centre chunk holds cells. World cells run from
// 0 to 767 on both axes; the playable cells are 256..511. Rows grow upwards.
//
// The chunk storage is one table for the whole program (the frame size is
// fixed): the core allocates it at start-up and frees it at shutdown, and the
// one World of the region being played uses it. Reads outside the inner
// chunks give air; writes there are ignored.

#include <cstdint>
#include <iosfwd>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/block.h"

namespace tq {

class Archive;
struct BlockDatabase;
struct Region;

// This build plays worlds of exactly three by three chunks.
constexpr int WorldWidth = 3;
constexpr int WorldHeight = 3;
constexpr int kChunkCells = 256;
// Sub-chunks of 16 by 16 cells along each side of a chunk.
constexpr int NumberOfSubChunksWide = 16;

struct WorldChunk {
  int chunkX = 0;
  int chunkY = 0;
  // Cell (lx, ly) of the chunk at ly * 256 + lx.
  Block foreground[kChunkCells * kChunkCells];
  Block background[kChunkCells * kChunkCells];
  // One flag per sub-chunk of 16 by 16 cells, (sx, sy) at sy * 16 + sx. The
  // world sets them; the tile renderer clears them.
  std::uint8_t dirty[256] = {};
};

// The chunk table, entry chunkX * 3 + chunkY; null where no chunk exists.
extern WorldChunk* gWorldChunks[WorldWidth * WorldHeight];

// Empties the table and allocates the centre chunk (1, 1), all air, nothing
// dirty.
void AllocateWorldChunks();
// Frees every allocated chunk and empties the table.
void FreeWorldChunks();

// The header of a saved world.
struct WorldHeader {
  std::int32_t chunksWide = 0;
  std::int32_t chunksHigh = 0;
  double horizon = 0.0;
  double fogHeight = 0.0;
  std::uint32_t spawnX = 0;
  std::uint32_t spawnY = 0;
  sf::IntRect bounds;
  std::int64_t saveTime = 0;  // seconds since 1970 (UTC)

  // File order: dimensions, horizon, spawn cell, bounds, then saveTime from
  // version 3 and fogHeight from version 4.
  void serialise(Archive& archive, std::uint32_t version);
};

// The header version this build writes.
constexpr std::uint32_t kWorldHeaderVersion = 4;

class World {
 public:
  // w and h must be 3 (the FATAL check otherwise; the world is three by three
  // regardless).
  World(int w, int h);

  int chunksWide() const { return mWidth; }
  int chunksHigh() const { return mHeight; }

  // The chunk of an inner chunk position, else null.
  WorldChunk* getChunk(int chunkX, int chunkY) const;

  Block getBlock(std::uint32_t x, std::uint32_t y) const;
  Block getBackgroundBlock(std::uint32_t x, std::uint32_t y) const;
  Block getBlockInLayer(std::uint32_t x, std::uint32_t y, bool foreground) const;
  // Write the whole cell and mark its sub-chunk dirty; nothing outside the
  // inner cells.
  void setBlock(std::uint32_t x, std::uint32_t y, const Block& block);
  void setBackgroundBlock(std::uint32_t x, std::uint32_t y, const Block& block);
  void markDirty(std::uint32_t x, std::uint32_t y);
  // Fills both layers of an inner chunk with air; dirty flags stay.
  void clearChunk(int chunkX, int chunkY);

  // The region type of the world's region, 0 without one.
  int getRegionType() const;

  // Writes the world in the current format (header version 4).
  void save(std::ostream& out) const;
  // Replaces the header fields and the inner chunks' cells from a saved
  // world, filling database with the stored block names. Only three by three
  // worlds are accepted. False when the save is corrupt: the error has been
  // logged (FATAL for bad dimensions and misplaced chunks; a bad marker or
  // short data through the archive's error rule) and loading stopped.
  bool load(std::istream& in, BlockDatabase& database);

 private:
  WorldChunk* chunkOfCell(std::uint32_t x, std::uint32_t y) const;

  int mWidth;
  int mHeight;

 public:
  double horizon;
  double fogHeight = 0.0;
  std::uint32_t spawnX;
  std::uint32_t spawnY;
  // Columns left..left + width - 1, rows r with top - height < r <= top.
  sf::IntRect bounds;
  // The cells the editor has painted around, read the same way; width 0
  // while nothing was painted.
  sf::IntRect editedArea;
  Region* region = nullptr;
};

// A position in cells: the cell and the fraction inside it.
struct WorldPosition {
  int x = 0;
  int y = 0;
  float fx = 0.0f;
  float fy = 0.0f;

  WorldPosition() = default;
  explicit WorldPosition(sf::Vector2<double> point);
};

}  // namespace tq
