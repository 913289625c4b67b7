#include "tq/generator/toolkit/blockpainting.h"

#include <algorithm>
#include <cstdint>

#include "tq/common/random/random.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::uint16_t kHangingMoss = 95;
constexpr std::uint16_t kStalactite = 213;
constexpr std::uint16_t kRoots = 172;
constexpr std::uint16_t kRootsEnd = 173;

// Calls paint(cell) for each cell of the y-up rectangle inside the grid,
// column by column, each from the top down.
template <typename Paint>
void ForEachCell(Array2D<BlockData>& blocks, int left, int top, int width, int height, Paint paint) {
  const int right = left + width;
  const int bottom = top - height;
  for (int x = std::max(left, 0); x < std::min(right, blocks.width()); ++x) {
    for (int y = std::min(top, blocks.height() - 1); y > bottom && y >= 0; --y) paint(blocks.at(x, y));
  }
}

int ColumnLength(Random& random) {
  const double deviate = SampleNormal(NormalParams{4.0, 2.0, 0.0, 1.0}, random);
  return std::max(0, static_cast<int>(deviate));
}

}  // namespace

void FillRect(Array2D<BlockData>& blocks, bool overwrite, int left, int top, int width, int height,
              const Block& block) {
  ForEachCell(blocks, left, top, width, height, [&](BlockData& cell) {
    if (!overwrite && cell.foreground != Block()) return;
    cell.foreground = block;
    cell.foregroundExtra = 0;
  });
}

void FillRectBackground(Array2D<BlockData>& blocks, bool overwrite, int left, int top, int width, int height,
                        const Block& block) {
  ForEachCell(blocks, left, top, width, height, [&](BlockData& cell) {
    if (!overwrite && cell.background != Block()) return;
    cell.background = block;
    cell.backgroundExtra = 0;
  });
}

void FillRectBlockData(Array2D<BlockData>& blocks, int left, int top, int width, int height, const BlockData& data) {
  ForEachCell(blocks, left, top, width, height, [&](BlockData& cell) { cell = data; });
}

void GrowBlockColumn(const WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int x, int y,
                     int kind) {
  Block body;
  Block end;
  int length = 0;
  switch (kind) {
    case 1:
      body = end = Block(kHangingMoss);
      length = ColumnLength(random);
      break;
    case 2:
      body = end = Block(kStalactite);
      length = random.uniformInt(1, 3);
      break;
    case 3:
      body = Block(kRoots);
      body.variant = static_cast<std::uint8_t>(random.uniformInt(0, 3));
      end = Block(kRootsEnd);
      length = ColumnLength(random);
      break;
    default:
      return;
  }
  if (length <= 0) return;

  if (blocks.inBounds(x, y + 1)) {
    Block& ceiling = blocks.at(x, y + 1).foreground;
    if (GetBlockInfo(ceiling.type, true).isSloped()) {
      ceiling = Block(ResolveSlopedBlock(ceiling.type));
      blocks.at(x, y + 1).foregroundExtra = 0;
    }
  }

  for (int i = 0; i < length && y >= 0; ++i, --y) {
    if (!blocks.inBounds(x, y)) return;
    BlockData& cell = blocks.at(x, y);
    if (cell.foreground != Block() || generator.isOccupied(x, y)) return;
    cell.foreground = i == length - 1 ? end : body;
    cell.foregroundExtra = 0;
  }
}

}  // namespace tq
