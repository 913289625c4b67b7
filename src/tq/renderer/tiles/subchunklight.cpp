#include "tq/renderer/tiles/subchunklight.h"

#include <algorithm>

#include "tq/common/log.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

bool inChunk(int x, int y) { return x >= 0 && x < kChunkCells && y >= 0 && y < kChunkCells; }

}  // namespace

SubChunkLight::SubChunkLight(const WorldChunk* worldChunk, const LightChunk* blockLight,
                             const LightChunk* objectLight, int subX, int subY)
    : mWorldChunk(worldChunk), mBlockLight(blockLight), mObjectLight(objectLight), mSubX(subX), mSubY(subY) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int cx = 16 * subX + x;
      const int cy = 16 * subY + y;
      if (!inChunk(cx, cy)) continue;
      if (mBlockLight != nullptr) mBlock[y * 16 + x] = mBlockLight->getLight(cx, cy);
      if (mObjectLight != nullptr) mObject[y * 16 + x] = mObjectLight->getLight(cx, cy);
    }
  }
}

std::pair<int, int> SubChunkLight::lightAt(int x, int y) const {
  TQ_CHECK(inChunk(x, y));
  if (!inChunk(x, y)) return {0, 0};
  const int lx = x - 16 * mSubX;
  const int ly = y - 16 * mSubY;
  if (lx >= 0 && lx < 16 && ly >= 0 && ly < 16) return {mBlock[ly * 16 + lx], mObject[ly * 16 + lx]};
  const int block = mBlockLight != nullptr ? mBlockLight->getLight(x, y) : 0;
  const int object = mObjectLight != nullptr ? mObjectLight->getLight(x, y) : 0;
  return {block, object};
}

std::pair<int, int> SubChunkLight::cornerOffset(int corner) {
  switch (corner) {
    case 1:
      return {1, 1};
    case 2:
      return {0, 0};
    case 3:
      return {1, 0};
    default:
      return {0, 1};
  }
}

bool SubChunkLight::isOpaque(int x, int y) const {
  if (mWorldChunk == nullptr) return false;
  const std::uint16_t id = mWorldChunk->foreground[y * kChunkCells + x].type;
  return id != 0 && GetBlockInfo(id, true).lightingType == LIGHTING_TYPE_OPAQUE;
}

std::pair<std::uint8_t, std::uint8_t> SubChunkLight::vertexLight(int x, int y, int corner) const {
  const auto [ox, oy] = cornerOffset(corner);
  const bool opaque = inChunk(x, y) && isOpaque(x, y);
  int block = 0;
  int object = 0;
  int count = 0;
  for (int dx = -1; dx <= 0; ++dx) {
    for (int dy = -1; dy <= 0; ++dy) {
      const int cx = x + ox + dx;
      const int cy = y + oy + dy;
      if (!inChunk(cx, cy) || isOpaque(cx, cy) != opaque) continue;
      const auto [b, o] = lightAt(cx, cy);
      block += b;
      object += o;
      ++count;
    }
  }
  // The cell itself is one of the four unless it lies outside the chunk.
  if (count == 0) return {0, 0};
  return {static_cast<std::uint8_t>(std::clamp(block / count, 0, 255)),
          static_cast<std::uint8_t>(std::clamp(object / count, 0, 255))};
}

}  // namespace tq
