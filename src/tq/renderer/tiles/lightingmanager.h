#pragma once
// Block light and object light of the centre chunk: a level from 0 (dark) to
// 255 (full) per cell, spread from open sky and light-giving world objects.
//
// The work is incremental per 16 x 16 sub-chunk. Each sub-chunk keeps five
// layers: the internal one (its own sources, spread only inside it) and one
// per side (the light that entered through that side and spread from
// there). A cell's light is the largest of the five. Changes cross between
// sub-chunks through per-side flags, so one compute() moves light at most one
// sub-chunk further; the renderer calls it again while it reports work.

#include <cstdint>
#include <vector>

#include "tq/world/world.h"

namespace tq {

enum class BorderDirection : int { Top = 0, Bottom = 1, Right = 2, Left = 3, Unknown = 4 };

// The unit step of a direction: Top (0, +1), Bottom (0, -1), Right (+1, 0),
// Left (-1, 0), Unknown (0, 0).
int BorderDx(BorderDirection direction);
int BorderDy(BorderDirection direction);
// Top and Bottom swap, Right and Left swap, Unknown stays.
BorderDirection Opposite(BorderDirection direction);

// One cell of one layer, kept small: every compute sweeps the five layers of
// the whole chunk.
struct LightCell {
  bool seeded = false;  // border layers: lit straight across the border
  bool marked = false;  // received light in the current wave
  std::int16_t light = 0;
  // The step from this cell towards the cell its light came from; (0, 0) for
  // a source or an unlit cell.
  std::int8_t dirX = 0;
  std::int8_t dirY = 0;
};

struct LightSubChunk {
  // By BorderDirection: light near that side changed, the neighbour there
  // must take it again.
  bool outgoing[4] = {false, false, false, false};
  // The border layer of that side was re-seeded and must be spread.
  bool propagate[4] = {false, false, false, false};
  // Light must be taken from the neighbour on that side.
  bool incoming[4] = {true, true, true, true};
  // Sources and falloff must be read from the world again.
  bool dirty = true;
  // The published light changed: the light image must be rebuilt.
  bool needsRendering = false;
  // Some layer changed: the published light must be compared again.
  bool changed = false;
};

// A rectangle of sub-chunks, both corners included.
struct SubChunkRect {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;

  bool contains(int sx, int sy) const { return sx >= left && sx <= right && sy >= bottom && sy <= top; }
};

// One chunk's light. The layers and maps hold 65,536 cells each, stored
// sub-chunk by sub-chunk (see cellIndex) so that a sub-chunk's cells lie
// together; allocated once and reused through clear().
struct LightChunk {
  static constexpr int kCells = kChunkCells * kChunkCells;
  static constexpr int kSubChunkCells = 256;

  LightChunk();

  // Every layer, map and flag back to its initial value.
  void clear();

  // Chunk-local cell (x, y), 0..255 each: sub-chunk index * 256 + row * 16 +
  // column inside the sub-chunk.
  static int cellIndex(int x, int y) { return ((y >> 4) * 16 + (x >> 4)) * 256 + (y & 15) * 16 + (x & 15); }

  // The largest light of the cell's five layers, 0..255.
  int getLight(int x, int y) const;
  // Whether every cell of the sub-chunk has light 0.
  bool isSubChunkDark(int sx, int sy) const;
  // Whether an outgoing or propagate flag of the sub-chunk is set, or an
  // incoming flag whose neighbour lies inside the rectangle.
  bool hasPendingWork(int sx, int sy, const SubChunkRect& rect) const;

  // Flag access, FATAL outside 0..15 or for Unknown.
  LightSubChunk& subChunk(int scx, int scy);
  bool& outgoing(int scx, int scy, BorderDirection direction);
  bool& propagate(int scx, int scy, BorderDirection direction);
  bool& incoming(int scx, int scy, BorderDirection direction);

  // A layer's cell by chunk-local position: layers 0..3 by BorderDirection.
  const LightCell& borderCell(BorderDirection direction, int x, int y) const;
  const LightCell& internalCell(int x, int y) const { return internal[cellIndex(x, y)]; }

  std::int32_t x = 1;
  std::int32_t y = 1;
  std::vector<LightCell> internal;
  std::vector<LightCell> border[4];
  std::vector<std::uint8_t> published;
  std::vector<std::uint8_t> falloff;  // 255 blocks light, 0 passes it unchanged
  std::vector<std::uint8_t> source;   // 1 for a light source
  LightSubChunk subChunks[256];       // by sy * 16 + sx
};

// The world-object cells the manager reads (global cells). The game uses the
// world object system's queries; tests put in their own.
struct LightObjectQueries {
  bool (*objectLightAt)(unsigned x, unsigned y);  // object-light sources
  bool (*blockLightAt)(unsigned x, unsigned y);   // block-light sources (windows)
  bool (*blocksLightAt)(unsigned x, unsigned y);  // objects that stop light
};
LightObjectQueries WorldObjectLightQueries();

class LightingManager {
 public:
  static constexpr int kBlockLight = 0;
  static constexpr int kObjectLight = 1;

  // lightKind: kBlockLight (sky and windows) or kObjectLight (light-giving
  // objects while object lighting is on).
  explicit LightingManager(int lightKind);

  // Takes the core's current world (three by three chunks) and resets.
  void init();
  // Clears every chunk; all sub-chunks start dirty and take light from every
  // side.
  void reset();
  // The light chunk of a world chunk index minus one (the centre chunk is
  // (0, 0)); null outside.
  LightChunk* getChunk(int cx, int cy);
  // One update over a rectangle of sub-chunks of the centre chunk; true
  // while a further call would do more.
  bool compute(int lowerLeftX, int lowerLeftY, int upperRightX, int upperRightY);

  // What the renderer's invalidation calls: the sub-chunk holding a global
  // cell must read its sources again (nothing outside the centre chunk); and
  // every light image must be rebuilt.
  void invalidateCell(unsigned x, unsigned y);
  void invalidateAllImages();

  void setObjectQueries(const LightObjectQueries& queries) { mObjects = queries; }

  std::vector<LightChunk> mLightChunks;
  std::int32_t mLightChunksWide = 1;
  std::int32_t mLightChunksHigh = 1;
  World* mWorld = nullptr;
  std::int32_t mLightKind = 0;

 private:
  LightObjectQueries mObjects;
};

}  // namespace tq
