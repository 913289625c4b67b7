#include "tq/generator/toolkit/snowmoss.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

struct SnowMossBlocks {
  std::uint16_t snowCover = FindForegroundBlockId("SNOW_COVER");
  std::uint16_t graystoneArch = FindForegroundBlockId("GRAYSTONE_ARCH");
  std::uint16_t graystoneArchSlope = FindForegroundBlockId("GRAYSTONE_ARCH_SLOPE");
  std::uint16_t graystoneSlope4East = FindForegroundBlockId("GRAYSTONE_SLOPE4_EAST");
  std::uint16_t moss = FindForegroundBlockId("MOSS");
  std::uint16_t mossCover = FindForegroundBlockId("MOSS_COVER");
  std::uint16_t stone = FindForegroundBlockId("STONE");
  std::uint16_t stoneWithLichen = FindForegroundBlockId("STONE_W_LICHEN");
  std::uint16_t mossWall = FindWallBlockId("MOSS_WALL");
  // Blocks that grow a moss cover on top.
  std::array<std::uint16_t, 12> mossHosts = {
      FindForegroundBlockId("BOOKSHELF"),      FindForegroundBlockId("BRASS"),
      FindForegroundBlockId("CLAY"),           FindForegroundBlockId("GRAYSTONE"),
      FindForegroundBlockId("MUDSTONE"),       FindForegroundBlockId("SNAKE_STONE"),
      FindForegroundBlockId("STONE_BRICK"),    FindForegroundBlockId("STONE_RAILING"),
      FindForegroundBlockId("WOOD_BEAM"),      FindForegroundBlockId("WOOD_BEAM_DARK"),
      FindForegroundBlockId("WOOD_PLANKS"),    FindForegroundBlockId("WOOD_RAILING")};
};

const SnowMossBlocks& Blocks() {
  static const SnowMossBlocks blocks;
  return blocks;
}

// A moss host, or a flat solid member of a host's family.
bool GrowsMossCover(std::uint16_t type) {
  const SnowMossBlocks& ids = Blocks();
  if (type == 0) return false;
  if (std::find(ids.mossHosts.begin(), ids.mossHosts.end(), type) != ids.mossHosts.end()) return true;
  const bool family = std::any_of(ids.mossHosts.begin(), ids.mossHosts.end(),
                                  [type](std::uint16_t host) { return BlocksMatch(host, type, true); });
  if (!family) return false;
  const BlockInfo& info = GetBlockInfo(type, true);
  return info.id != 0 && info.geometry == GEOMETRY_TYPE_FULL && !IsPassableCollision(info.collision);
}

// Chessboard distance from the seed cells, capped: seeds hold 0, every other
// cell cap. Two raster passes over the 8-neighbourhood give the exact
// distance.
std::vector<int> CappedChessboardDistance(int width, int height, std::vector<int> d) {
  const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int v = d[at(x, y)];
      if (x > 0) v = std::min(v, d[at(x - 1, y)] + 1);
      if (y > 0) {
        if (x > 0) v = std::min(v, d[at(x - 1, y - 1)] + 1);
        v = std::min(v, d[at(x, y - 1)] + 1);
        if (x + 1 < width) v = std::min(v, d[at(x + 1, y - 1)] + 1);
      }
      d[at(x, y)] = v;
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = width - 1; x >= 0; --x) {
      int v = d[at(x, y)];
      if (x + 1 < width) v = std::min(v, d[at(x + 1, y)] + 1);
      if (y + 1 < height) {
        if (x + 1 < width) v = std::min(v, d[at(x + 1, y + 1)] + 1);
        v = std::min(v, d[at(x, y + 1)] + 1);
        if (x > 0) v = std::min(v, d[at(x - 1, y + 1)] + 1);
      }
      d[at(x, y)] = v;
    }
  }
  return d;
}

template <typename IsSeed>
std::vector<int> DistanceGrid(const Array2D<BlockData>& blocks, int cap, IsSeed isSeed) {
  const int width = blocks.width();
  const int height = blocks.height();
  std::vector<int> d(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), cap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (isSeed(blocks.at(x, y))) d[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] = 0;
    }
  }
  return CappedChessboardDistance(width, height, std::move(d));
}

}  // namespace

void PlaceSnowCover(Array2D<BlockData>& blocks, Random& random, int x, int y) {
  if (!blocks.inBounds(x, y) || !blocks.inBounds(x, y - 1)) return;
  const SnowMossBlocks& ids = Blocks();
  BlockData& cell = blocks.at(x, y);
  if (!cell.empty()) return;
  const std::uint16_t below = blocks.at(x, y - 1).foreground.type;
  const BlockInfo& info = GetBlockInfo(below, true);
  if (info.id == 0 || info.geometry != GEOMETRY_TYPE_FULL || info.collision != COLLISION_TYPE_FULL ||
      info.isPorous) {
    return;
  }
  if (below == ids.graystoneArch || below == ids.graystoneArchSlope || below == ids.graystoneSlope4East) return;
  // The block table is read-only once loaded, so its variation count is
  // looked up here rather than kept from an earlier call.
  const int variations = GetBlockInfo(ids.snowCover, true).sprite.variationCount;
  cell.foreground = Block(ids.snowCover);
  cell.foreground.variant = static_cast<std::uint8_t>(random.uniformInt(0, variations - 1));
  cell.foreground.packedValid = false;
  cell.foregroundExtra = 0;
}

void CoverSurfaceWithSnow(Array2D<BlockData>& blocks, Random& random) {
  const SnowMossBlocks& ids = Blocks();
  for (int x = 0; x < blocks.width(); ++x) {
    for (int y = blocks.height() - 1; y >= 1; --y) {
      if (!blocks.at(x, y).empty()) continue;
      const std::uint16_t below = blocks.at(x, y - 1).foreground.type;
      if (IsPassableCollision(GetBlockInfo(below, true).collision)) continue;
      if (below != ids.snowCover && random.noise(0.1 * x, 0.1 * y, 0.0) > -0.3) {
        PlaceSnowCover(blocks, random, x, y);
      }
      break;
    }
  }
}

void FinishBlockDecoration(Array2D<BlockData>& blocks, Random& random, BlockDecorationFlags flags) {
  if (!flags.nearWater && !flags.nearMoss && !flags.patches) return;
  const SnowMossBlocks& ids = Blocks();
  const int width = blocks.width();
  const int height = blocks.height();

  constexpr int kWaterCap = 16;
  constexpr int kMossCap = 2;
  std::vector<int> water;
  if (flags.nearWater) {
    water = DistanceGrid(blocks, kWaterCap,
                         [](const BlockData& c) { return c.fluid && (c.fluidKind == 0 || c.fluidKind == 1); });
  }
  std::vector<int> moss;
  if (flags.nearMoss) {
    moss = DistanceGrid(blocks, kMossCap, [&ids](const BlockData& c) {
      return c.foreground.type == ids.moss || (c.foreground.type == 0 && c.background.type == ids.mossWall);
    });
  }

  // Whether each block type grows a moss cover, worked out on first sight.
  std::vector<signed char> grows(65536, -1);
  const BlockSprite& coverSprite = GetBlockInfo(ids.mossCover, true).sprite;

  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      BlockData& cell = blocks.at(x, y);
      const std::uint16_t type = cell.foreground.type;
      const bool lichen = type == ids.stone;
      BlockData* above = nullptr;
      if (!lichen) {
        if (grows[type] < 0) grows[type] = GrowsMossCover(type) ? 1 : 0;
        if (grows[type] == 0) continue;
        above = &blocks.at(x, y + 1);
        if (!above->empty()) continue;
      }
      // Only cells that would change get their noise evaluated.
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x;
      const bool grow =
          (flags.nearWater && water[i] <= kWaterCap - 1 && random.fractalNoise(0.7, 0.2 * x, 0.2 * y, 2, 1.0) > 0.1) ||
          (flags.nearMoss && moss[i] < kMossCap && random.fractalNoise(1.1, 0.3 * x, 0.3 * y, 2, 1.0) > 0.1) ||
          (flags.patches && random.fractalNoise(0.2 * x, 0.2 * y, 0.7, 3, 1.0) +
                                    random.fractalNoise(0.1 * x, 0.1 * y, 0.7, 2, 1.0) >
                                0.8);
      if (!grow) continue;
      if (lichen) {
        cell.foreground = Block(ids.stoneWithLichen);
        continue;
      }
      Block cover(ids.mossCover);
      if (coverSprite.type == BLOCK_TYPE_SIMPLE_VARYING) {
        cover.variant = static_cast<std::uint8_t>(random.uniformInt(0, coverSprite.variationCount - 1));
      }
      // Above the top row the cover would land in the grid's shared outside
      // cell, which every later read beyond the edge sees: drawn, not kept.
      if (y + 1 >= height) continue;
      above->foreground = cover;
      above->foregroundExtra = 0;
    }
  }
}

}  // namespace tq
