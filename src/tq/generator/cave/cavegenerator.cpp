#include "tq/generator/cave/cavegenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq::cave_detail {

namespace {

// The grids the passes write, under the name the bad-seed check reports.
struct CaveGrids {
  Array2D<BlockData>& blocks;
  Array2D<CaveSubChunk>& subChunks;
  std::vector<BlockCluster>& caves;
};

void Touch(Array2D<CaveSubChunk>& subChunks, int x, int y) {
  // Worlds that are no multiple of 16 wide or high have cells past the grid.
  const int sx = x / 16;
  const int sy = y / 16;
  if (subChunks.inBounds(sx, sy)) subChunks.at(sx, sy).touched = true;
}

// Breadth-first over the open mask from the seed, closing what it takes.
// Neighbours are queued whether open or not and tested when taken.
void CollectCave(Work& work, sf::Vector2i seed, std::vector<BlockCluster>& caves, std::vector<sf::Vector2i>& queue) {
  BlockCluster cave;
  cave.cells.reserve(100);
  cave.cells.push_back(seed);
  cave.bounds = sf::IntRect(seed.x, seed.y + 1, 1, 1);
  std::int64_t sumX = 0;
  std::int64_t sumY = 0;
  int count = 0;
  queue.clear();
  queue.push_back(seed);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const sf::Vector2i pt = queue[head];
    std::uint8_t& open = work.open[static_cast<std::size_t>(pt.x) + static_cast<std::size_t>(work.width) * pt.y];
    if (open == 0) continue;
    open = 0;
    sumX += pt.x;
    sumY += pt.y;
    ++count;
    cave.bounds = UnionRect(cave.bounds, sf::IntRect(pt.x, pt.y + 1, 1, 1));
    cave.cells.push_back(pt);
    if (pt.x > 0) queue.emplace_back(pt.x - 1, pt.y);
    if (pt.x < work.width - 1) queue.emplace_back(pt.x + 1, pt.y);
    if (pt.y > 0) queue.emplace_back(pt.x, pt.y - 1);
    if (pt.y < work.height - 1) queue.emplace_back(pt.x, pt.y + 1);
  }
  if (count < 6) return;
  cave.x = static_cast<int>(sumX / count);
  cave.y = static_cast<int>(sumY / count);
  cave.count = count;
  caves.push_back(std::move(cave));
}

// The slope of a cell whose corner is the only one not solid: 1 upper left,
// 2 lower left, 3 upper right, 4 lower right missing; 0 all four solid; -1
// for two or fewer.
int CellShape(bool a, bool b, bool c, bool d) {
  const int solid = int{a} + int{b} + int{c} + int{d};
  if (solid == 4) return 0;
  if (solid != 3) return -1;
  if (!c) return 1;
  if (!a) return 2;
  if (!d) return 3;
  return 4;
}

// Each cell on its own (no draws), row by row as the grids are laid out.
void ForegroundPass(const Work& work, CaveGrids grids) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  for (int y = 0; y < work.height; ++y) {
    for (int x = 0; x < work.width; ++x) {
      const CaveCell* corners[4] = {&work.corners.at(x, y), &work.corners.at(x + 1, y), &work.corners.at(x, y + 1),
                                    &work.corners.at(x + 1, y + 1)};
      const bool solid[4] = {corners[0]->fgDensity > 0.0f, corners[1]->fgDensity > 0.0f,
                             corners[2]->fgDensity > 0.0f, corners[3]->fgDensity > 0.0f};
      const int shape = CellShape(solid[0], solid[1], solid[2], solid[3]);
      if (shape < 0) continue;
      const Block air;
      const Block* slots[4];
      for (int i = 0; i < 4; ++i) slots[i] = solid[i] ? &corners[i]->fgBlock : &air;
      // The most frequent type, ties to the earlier slot: each slot counts
      // its type from itself to the last.
      int winner = 0;
      int best = 0;
      for (int i = 0; i < 4; ++i) {
        int same = 0;
        for (int j = i; j < 4; ++j) same += slots[j]->type == slots[i]->type ? 1 : 0;
        if (same > best) {
          best = same;
          winner = i;
        }
      }
      const Block& block = *slots[winner];
      Block& foreground = grids.blocks.at(x, y).foreground;
      const std::uint16_t sloped = manager != nullptr ? manager->getSlopedVariant(block.type) : block.type;
      const BlockInfo& info = GetBlockInfo(sloped, true);
      if (shape == 0 || info.geometry == GEOMETRY_TYPE_FULL) {
        foreground = block;
      } else {
        foreground = Block(sloped);
        foreground.flipH = shape == 3 || shape == 4;
        foreground.flipV = shape == 2 || shape == 4;
        foreground.packedValid = false;
      }
      Touch(grids.subChunks, x, y);
    }
  }
}

void BackgroundPass(const Work& work, CaveGrids grids, Random& random) {
  for (int x = 0; x < work.width; ++x) {
    for (int y = 0; y < work.height; ++y) {
      const CaveCell& a = work.corners.at(x, y);
      const int walled = int{a.bgDensity > 0.0f} + int{work.corners.at(x + 1, y).bgDensity > 0.0f} +
                         int{work.corners.at(x, y + 1).bgDensity > 0.0f} +
                         int{work.corners.at(x + 1, y + 1).bgDensity > 0.0f};
      if (walled < 3) continue;
      Block& background = grids.blocks.at(x, y).background;
      if (walled == 4) {
        background = a.bgBlock;
        SetRandomDecoration(random, background, false);
      } else {
        background = Block();
      }
      Touch(grids.subChunks, x, y);
    }
  }
}

}  // namespace

int CornersAsked(BlockShape shape) {
  switch (shape) {
    case BlockShape::Full:
      return kCorner00 | kCorner10 | kCorner01 | kCorner11;
    case BlockShape::MissingTopLeft:
      return kCorner10 | kCorner01 | kCorner11;
    case BlockShape::MissingBottomLeft:
      return kCorner00 | kCorner10 | kCorner01;
    case BlockShape::MissingTopRight:
      return kCorner00 | kCorner10 | kCorner11;
    case BlockShape::MissingBottomRight:
      return kCorner00 | kCorner01 | kCorner11;
    default:
      return 0;
  }
}

Work Start(const std::vector<RasterisedShape>& shapes, sf::Vector2i worldDimensions, Array2D<BlockData>& blocks,
           Array2D<CaveSubChunk>& subChunks) {
  Work work;
  const bool valid = worldDimensions.x > 0 && worldDimensions.y > 0;
  TQ_CHECK(worldDimensions.x > 0 && worldDimensions.y > 0) << "GenerateCaves: Invalid worldDimensions";
  if (!valid) return work;
  work.ok = true;
  work.width = worldDimensions.x;
  work.height = worldDimensions.y;
  SpareGrids<BlockData>::take(blocks, work.width, work.height, BlockData());
  subChunks.resize(work.width / 16, work.height / 16, CaveSubChunk());
  SpareGrids<CaveCell>::take(work.corners, work.width + 1, work.height + 1, CaveCell());
  work.open.assign(static_cast<std::size_t>(work.width) * static_cast<std::size_t>(work.height), 0);
  for (const RasterisedShape& shape : shapes) work.maxShapeY = std::max(work.maxShapeY, shape.loop.maxCorner.y);
  return work;
}

CaveSample SampleOf(const RasterisedPolygon& raster, int rx, int ry) {
  const Array2D<RasterisedPolygon::BlockInfo>& cells = raster.blocks;
  const RasterisedPolygon::BlockInfo& centre = cells.at(rx, ry);
  const auto usable = [&cells](int x, int y) {
    return cells.inBounds(x, y) && cells.at(x, y).shape != BlockShape::Empty;
  };
  CaveSample sample;
  for (int i = -3; i <= 3; ++i) {
    const RasterisedPolygon::BlockInfo& row = usable(rx + i, ry) ? cells.at(rx + i, ry) : centre;
    sample.distPosY += row.upRun;
    sample.distNegY += row.downRun;
    const RasterisedPolygon::BlockInfo& column = usable(rx, ry + i) ? cells.at(rx, ry + i) : centre;
    sample.distPosX += column.rightRun;
    sample.distNegX += column.leftRun;
  }
  sample.distPosY /= 7.0;
  sample.distNegY /= 7.0;
  sample.distPosX /= 7.0;
  sample.distNegX /= 7.0;
  return sample;
}

bool RasterSamples::build(const RasterisedPolygon& raster) {
  const Array2D<RasterisedPolygon::BlockInfo>& cells = raster.blocks;
  mRaster = &raster;
  mWidth = cells.width();
  mHeight = cells.height();
  // Seven runs of at most this, and seven times that again, stay far inside
  // 32 bits and are exact in a double.
  constexpr double kLargestRun = 1 << 20;
  const auto whole = [](double run) {
    return run >= -kLargestRun && run <= kLargestRun && static_cast<double>(static_cast<std::int32_t>(run)) == run;
  };
  const std::size_t rowLength = static_cast<std::size_t>(mWidth) + 1;
  const std::size_t columnLength = static_cast<std::size_t>(mHeight) + 1;
  mRowUp.assign(rowLength * static_cast<std::size_t>(mHeight), 0);
  mRowDown.assign(mRowUp.size(), 0);
  mRowCount.assign(mRowUp.size(), 0);
  mColumnRight.assign(columnLength * static_cast<std::size_t>(mWidth), 0);
  mColumnLeft.assign(mColumnRight.size(), 0);
  mColumnCount.assign(mColumnRight.size(), 0);
  for (int x = 0; x < mWidth; ++x) {
    for (int y = 0; y < mHeight; ++y) {
      const RasterisedPolygon::BlockInfo& cell = cells.at(x, y);
      if (!whole(cell.upRun) || !whole(cell.downRun) || !whole(cell.rightRun) || !whole(cell.leftRun)) return false;
      const bool usable = cell.shape != BlockShape::Empty;
      const std::size_t r = rowLength * static_cast<std::size_t>(y) + static_cast<std::size_t>(x);
      const std::size_t c = columnLength * static_cast<std::size_t>(x) + static_cast<std::size_t>(y);
      // Row sums run along x, column sums along y; both reach this cell
      // from the one before it on their line.
      mRowUp[r + 1] = mRowUp[r] + (usable ? static_cast<std::int32_t>(cell.upRun) : 0);
      mRowDown[r + 1] = mRowDown[r] + (usable ? static_cast<std::int32_t>(cell.downRun) : 0);
      mRowCount[r + 1] = mRowCount[r] + (usable ? 1 : 0);
      mColumnRight[c + 1] = mColumnRight[c] + (usable ? static_cast<std::int32_t>(cell.rightRun) : 0);
      mColumnLeft[c + 1] = mColumnLeft[c] + (usable ? static_cast<std::int32_t>(cell.leftRun) : 0);
      mColumnCount[c + 1] = mColumnCount[c] + (usable ? 1 : 0);
    }
  }
  return true;
}

CaveSample RasterSamples::at(int rx, int ry) const {
  const RasterisedPolygon::BlockInfo& centre = mRaster->blocks.at(rx, ry);
  // The seven cells either way: those off the raster or empty count as the
  // centre.
  const std::size_t rowStart = (static_cast<std::size_t>(mWidth) + 1) * static_cast<std::size_t>(ry);
  const std::size_t rowLo = rowStart + static_cast<std::size_t>(std::max(rx - 3, 0));
  const std::size_t rowHi = rowStart + static_cast<std::size_t>(std::min(rx + 3, mWidth - 1)) + 1;
  const std::int32_t rowStandIns = 7 - (mRowCount[rowHi] - mRowCount[rowLo]);
  const std::size_t columnStart = (static_cast<std::size_t>(mHeight) + 1) * static_cast<std::size_t>(rx);
  const std::size_t columnLo = columnStart + static_cast<std::size_t>(std::max(ry - 3, 0));
  const std::size_t columnHi = columnStart + static_cast<std::size_t>(std::min(ry + 3, mHeight - 1)) + 1;
  const std::int32_t columnStandIns = 7 - (mColumnCount[columnHi] - mColumnCount[columnLo]);
  const auto sum = [](const std::vector<std::int32_t>& sums, std::size_t lo, std::size_t hi, std::int32_t standIns,
                      double own) {
    return static_cast<double>(sums[hi] - sums[lo] + standIns * static_cast<std::int32_t>(own));
  };
  CaveSample sample;
  sample.distPosY = sum(mRowUp, rowLo, rowHi, rowStandIns, centre.upRun) / 7.0;
  sample.distNegY = sum(mRowDown, rowLo, rowHi, rowStandIns, centre.downRun) / 7.0;
  sample.distPosX = sum(mColumnRight, columnLo, columnHi, columnStandIns, centre.rightRun) / 7.0;
  sample.distNegX = sum(mColumnLeft, columnLo, columnHi, columnStandIns, centre.leftRun) / 7.0;
  return sample;
}

void MarkCave(Work& work, int x, int y) {
  const CaveCell& corner = work.corners.at(x, y);
  if (!corner.isCave) return;
  if (corner.fgDensity < -0.4f) work.seeds.emplace_back(x, y);
  if (corner.fgDensity < -0.15f) work.open[static_cast<std::size_t>(x) + static_cast<std::size_t>(work.width) * y] = 1;
}

void Finish(Work& work, Array2D<BlockData>& blocks, Array2D<CaveSubChunk>& subChunks,
            std::vector<BlockCluster>& caves, Random& random) {
  const CaveGrids cavesResult{blocks, subChunks, caves};
  random.shuffle(work.seeds);
  std::vector<sf::Vector2i> queue;
  while (!work.seeds.empty()) {
    const sf::Vector2i pt = work.seeds.back();
    work.seeds.pop_back();
    const bool inside = cavesResult.blocks.inBounds(pt.x, pt.y);
    TQ_CHECK(cavesResult.blocks.inBounds(pt.x, pt.y)) << "Bad cave position: " << pt.x << "," << pt.y;
    if (!inside) continue;
    if (work.open[static_cast<std::size_t>(pt.x) + static_cast<std::size_t>(work.width) * pt.y] == 0) continue;
    CollectCave(work, pt, cavesResult.caves, queue);
  }
  ForegroundPass(work, cavesResult);
  BackgroundPass(work, cavesResult, random);
  SpareGrids<CaveCell>::give(work.corners);
  std::vector<std::uint8_t>().swap(work.open);
  std::vector<sf::Vector2i>().swap(work.seeds);
}

}  // namespace tq::cave_detail
