#pragma once
// The light of one sub-chunk of the centre chunk, cached for a renderer's
// light update (made on the stack, lives for one sub-chunk), and the corner
// light of a cell's quad averaged over the cells around the corner.

#include <cstdint>
#include <utility>

namespace tq {

struct LightChunk;
struct WorldChunk;

class SubChunkLight {
 public:
  // objectLight may be null (object lighting off); worldChunk may be null
  // (every cell reads as air).
  SubChunkLight(const WorldChunk* worldChunk, const LightChunk* blockLight, const LightChunk* objectLight, int subX,
                int subY);

  // (block light, object light) of a chunk-local cell, 0..255 each; FATAL
  // outside 0..255.
  std::pair<int, int> lightAt(int x, int y) const;
  // (block light, object light) of one corner of cell (x, y)'s quad: the
  // average over the cells around the corner that are inside the chunk and
  // as opaque as the cell itself.
  std::pair<std::uint8_t, std::uint8_t> vertexLight(int x, int y, int corner) const;
  // Corner 1 (1, 1), 2 (0, 0), 3 (1, 0), any other (0, 1): the grid point
  // (x + ox, y + oy) of the cell's corner.
  static std::pair<int, int> cornerOffset(int corner);

 private:
  bool isOpaque(int x, int y) const;

  const WorldChunk* mWorldChunk;
  const LightChunk* mBlockLight;
  const LightChunk* mObjectLight;
  int mSubX;
  int mSubY;
  // Row by row from the bottom row.
  std::int32_t mBlock[16 * 16] = {};
  std::int32_t mObject[16 * 16] = {};
};

}  // namespace tq
