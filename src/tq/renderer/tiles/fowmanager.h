#pragma once
// Fog of war: which block cells of the centre chunk the player has seen.
// Every cell has a visibility (0 hidden, 1 dim, 2 seen) that only grows until
// reset. Seen cells spread through open space one 16 x 16 sub-chunk at a
// time; per-side flags carry visibility across sub-chunk borders, so a
// sub-chunk off screen catches up once it is seen again.
//
// The fog data lives in one static chunk array made when the renderer starts;
// the manager made for each region works on it. Only worlds of three by three
// chunks (one inner chunk) are supported.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "tq/world/worldobjectsystem.h"

namespace tq {

class Archive;
class World;

// One cell's fog, 48 bytes with the padding spelled out (saves store it raw).
struct FowCell {
  std::int32_t dx = 0;  // step towards the neighbour that made it seen or dim
  std::int32_t dy = 0;
  std::int32_t state = 0;          // 0 hidden, 1 dim, 2 seen
  std::int32_t previousState = 0;  // state when its sub-chunk last began a spread
  std::uint8_t unused0[12] = {};
  bool frontier = false;  // in the current wave of a spread
  std::uint8_t unused1[3] = {};
  std::int32_t extraState = 0;  // added to state by the vertex-array tiles
  std::uint8_t unused2[12] = {};
};
static_assert(sizeof(FowCell) == 48, "fog cells are stored as 48 raw bytes");

// The fog of one world chunk.
struct FowChunk {
  static constexpr int kCells = 256;
  static constexpr int kSubChunks = 256;

  FowChunk();

  std::int32_t x = 0;  // the world chunk covered
  std::int32_t y = 0;
  // Cell (lx, ly) is columns[lx][ly].
  std::vector<std::vector<FowCell>> columns;
  // Per sub-chunk side, index sy * 64 + sx * 4 + side: the side changed and
  // must be handed over / the neighbour on that side must take it again.
  std::uint8_t outgoing[kSubChunks * 4] = {};
  std::uint8_t incoming[kSubChunks * 4] = {};
  // Per sub-chunk, index sy * 16 + sx.
  std::uint8_t dirty[kSubChunks] = {};           // spread again
  std::uint8_t borderPending[kSubChunks] = {};   // takes part in the border pass
  std::uint8_t needsRendering[kSubChunks] = {};  // fog image to rebuild

  FowCell& cell(int lx, int ly) { return columns[lx][ly]; }
  const FowCell& cell(int lx, int ly) const { return columns[lx][ly]; }

  // Side flags by sub-chunk and side 0..3. Out of range: FATAL for outgoing,
  // G_FATAL for incoming; a spare byte is returned once the check no longer
  // throws.
  std::uint8_t& outgoingAt(int scx, int scy, int border);
  std::uint8_t& incomingAt(int scx, int scy, int border);

  // The saved record: the cells column by column as raw 48-byte records,
  // then outgoing, incoming, dirty and borderPending. Read in place.
  void serialise(Archive& archive, std::uint32_t version);
};

class FowManager {
 public:
  // The fog data of the running game; made once by createChunks.
  static std::vector<FowChunk>* sFowChunks;
  // FATAL when the array exists; one zeroed chunk covering world chunk (1, 1).
  static void createChunks();
  // Frees the array (the renderer's destructor).
  static void destroyChunks();

  FowManager() = default;

  // Takes the core's current world; anything but three by three chunks is
  // FATAL ("Only supports world of size 1x1").
  void init();
  // Everything hidden; every sub-chunk spreads, renders and takes its
  // neighbours' borders again.
  void reset();

  // By fog chunk index (0 .. chunks - 1); null outside.
  FowChunk* getChunk(int cx, int cy);
  // The fog of a global cell; null outside the inner chunks.
  FowCell* getCell(unsigned x, unsigned y);

  // Makes the cell seen and lets it spread on the next update. Outside the
  // inner chunks nothing happens (the point is still remembered).
  void reveal(unsigned x, unsigned y);
  // Raises the cell to seen (full) or dim without spreading it.
  void revealCell(unsigned x, unsigned y, bool full);
  // The world changed at the cell: its sub-chunk spreads again.
  void invalidateAt(unsigned x, unsigned y);

  // The per-sub-chunk steps of the fog update, by world chunk and sub-chunk.
  void recomputeSubChunk(int chunkX, int chunkY, int sx, int sy);
  void handOverBorders(int chunkX, int chunkY, int sx, int sy);
  void pullBorders(int chunkX, int chunkY, int sx, int sy);

  // The fog update over a rectangle of visible sub-chunks in global
  // sub-chunk units (chunk * 16 + sub-chunk, bounds included); sub-chunks
  // without fog are passed over.
  void update(int firstX, int firstY, int lastX, int lastY);

  // The fog stream of saved games. False when the stream was bad (reported
  // through the archive's error rule; FATAL for other chunk counts).
  bool save(std::ostream& out);
  bool load(std::istream& in);

  // Where closed doors and other sight blockers are looked up; the world
  // object system by default.
  using SightQuery = bool (*)(unsigned x, unsigned y);
  void setSightQuery(SightQuery query) { mBlocksSightAt = query; }

  std::int32_t mFowChunksWide = 1;
  std::int32_t mFowChunksHigh = 1;
  World* mWorld = nullptr;
  std::uint32_t mLastX = 0;
  std::uint32_t mLastY = 0;

 private:
  struct Neighbour {
    FowChunk* chunk = nullptr;
    int chunkX = 0;
    int chunkY = 0;
    int sx = 0;
    int sy = 0;
  };
  // The sub-chunk on a side; no chunk when it lies beyond the inner chunks.
  Neighbour neighbourOf(int chunkX, int chunkY, int sx, int sy, int side);
  FowChunk* fogOfWorldChunk(int chunkX, int chunkY);
  int blockTypeAt(unsigned x, unsigned y) const;
  void spreadVisibility(FowChunk& fog, int chunkX, int chunkY, int sx, int sy);

  SightQuery mBlocksSightAt = &WorldObjectBlocksFogAt;
};

}  // namespace tq
