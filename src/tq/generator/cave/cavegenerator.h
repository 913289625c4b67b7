#pragma once
// The cave builder that the cave-biome generators (forest, hive, seed, stone
// cove) share: a list of rasterised shapes becomes a block grid in one call.
//
//   1. Every grid corner that a shape's raster cells ask for is handed to
//      the generator's callback, which decides whether the corner is solid,
//      which blocks and wall it carries, whether it is open cave space, and
//      fills the generator's own record for the cell (its UserBlock).
//   2. Connected open areas of 6 cells or more are kept as caves.
//   3. Marching squares over the corner grid give the foreground: a full
//      block where all four corners of a cell are solid, a slope where three
//      are.
//   4. The same over the wall densities gives the background walls.
//
// Grids are y-up (row 0 the bottom); corner (x, y) is the lower-left corner
// of cell (x, y).
//
// Use, from a generator's generate():
//
//   auto caves = GenerateCaves<UserBlock>(shapes, {mBlocks.width(), mBlocks.height()},
//       std::bind(&ForestGenerator::caveCallback, this, _1, _2, _3, _4), mRandom);
//
// where the callback is callable as
//
//   void(const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user)
//
// (its result is ignored):
//   - cell arrives as a default CaveCell and user as a zero UserBlock; set
//     what you want, leave the rest;
//   - maxShapeY is the same for every call: the greatest maxCorner.y of all
//     shapes' outlines, or 0 when that is lower or there are no shapes;
//   - it is called once per (raster cell, corner asked for) of every shape
//     with marker 0, in shape order, raster x outer, raster y inner, corners
//     (0, 0), (1, 0), (0, 1), (1, 1) of the cell; a corner can be asked many
//     times and the last answer stands. The user record is stored at the
//     raster cell's own position, so the answer of its last corner stands.
//
// The corners a raster cell asks for, by its shape:
//   Full all four; MissingTopLeft all but (0, 0); MissingBottomLeft all but
//   (1, 1); MissingTopRight all but (0, 1); MissingBottomRight all but
//   (1, 0); Empty none. (For the first three the corner left out lies
//   inside the outline: the outside corner is asked for.)
//
// A shape's marker is its action: 0 the callback decides its corners; 1 it
// clears the foreground density of its corners (walls stay) and zeroes the
// user record of a cell whose corner (0, 0) it asks for; any other value
// skips the shape. Later shapes win where shapes overlap.
//
// The caves are tq::BlockCluster records: (x, y) the truncated mean of the
// cells, count the number of cells, bounds y-up with top one above the
// highest row, cells the seed cell and then every cell of the area in the
// order reached (count + 1 entries: the seed twice).
//
// Draws from random: the shuffle of the cave seeds, then one
// SetRandomDecoration per background cell with four walled corners, x outer,
// y inner. Nothing here uses the C library's generator. Non-positive world
// dimensions fail a FATAL check.

#include <cstdint>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/generator/shapes/rasterisedshape.h"
#include "tq/generator/toolkit/blockprocess.h"
#include "tq/world/array2d.h"
#include "tq/world/sparegrids.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// What the callback learns of the corner it decides. The four distances are
// means over seven raster cells around the asking cell (x - 3 .. x + 3 of its
// row for the y runs, y - 3 .. y + 3 of its column for the x runs), of the
// runs of full cells from each; a neighbour outside the raster or empty
// counts as the asking cell.
struct CaveSample {
  sf::Vector2<double> position;  // the corner's world position (whole numbers)
  double distPosY = 0.0;
  double distNegY = 0.0;
  double distPosX = 0.0;
  double distNegX = 0.0;
};

// A 16 by 16 area of the result: touched when a pass wrote a block or a wall
// inside it. value is the generators' own (written 0 here).
struct CaveSubChunk {
  bool touched = false;
  std::int32_t value = 0;
};

template <typename UserBlock>
struct Caves {
  using SubChunk = CaveSubChunk;

  Array2D<BlockData> blocks;           // the world's size; zero except what the passes wrote
  Array2D<UserBlock> userBlocks;       // the same size; zero except the callback's records
  Array2D<SubChunk> subChunks;         // (width / 16) by (height / 16)
  std::vector<BlockCluster> caves;     // the open areas, in the order found
};

namespace cave_detail {

// Bits of the corners a raster cell asks for, in visiting order.
constexpr int kCorner00 = 1;
constexpr int kCorner10 = 2;
constexpr int kCorner01 = 4;
constexpr int kCorner11 = 8;
int CornersAsked(BlockShape shape);

// The state of one call besides the user records: the corner grid, the cave
// mask and the seeds. Made by Start (which checks the dimensions and sizes
// the result's grids), used by the shape pass, consumed by Finish.
struct Work {
  bool ok = false;
  int width = 0;
  int height = 0;
  double maxShapeY = 0.0;
  Array2D<CaveCell> corners;
  std::vector<std::uint8_t> open;  // the cave mask, x + width * y
  std::vector<sf::Vector2i> seeds;
};

Work Start(const std::vector<RasterisedShape>& shapes, sf::Vector2i worldDimensions, Array2D<BlockData>& blocks,
           Array2D<CaveSubChunk>& subChunks);
// The sample of the raster cell (rx, ry) without its position.
CaveSample SampleOf(const RasterisedPolygon& raster, int rx, int ry);

// SampleOf for every cell of one raster at a time, from running sums along
// its rows and columns. The rasteriser's runs are whole numbers, and sums of
// whole numbers come out the same in any order, so the answers are
// SampleOf's bit for bit; a raster with any other run is left to SampleOf.
class RasterSamples {
 public:
  // False (and at() not to be asked) when the raster has a run that is
  // not a small whole number.
  bool build(const RasterisedPolygon& raster);
  CaveSample at(int rx, int ry) const;

 private:
  const RasterisedPolygon* mRaster = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  // Running sums over the usable cells (not empty), the first entry of each
  // line 0: along each row of the up and down runs and of the cells
  // themselves, index (width + 1) * ry + rx; along each column of the right
  // and left runs and of the cells, index (height + 1) * rx + ry.
  std::vector<std::int32_t> mRowUp, mRowDown, mRowCount;
  std::vector<std::int32_t> mColumnRight, mColumnLeft, mColumnCount;
};
// After the corners of world cell (x, y) were decided: its seed and mask.
void MarkCave(Work& work, int x, int y);
// Steps 2 to 4 of the header comment: caves, foreground, background.
void Finish(Work& work, Array2D<BlockData>& blocks, Array2D<CaveSubChunk>& subChunks,
            std::vector<BlockCluster>& caves, Random& random);

}  // namespace cave_detail

template <typename UserBlock, typename Callback>
Caves<UserBlock> GenerateCaves(const std::vector<RasterisedShape>& shapes, sf::Vector2<int> worldDimensions,
                               Callback callback, Random& random) {
  Caves<UserBlock> result;
  cave_detail::Work work = cave_detail::Start(shapes, worldDimensions, result.blocks, result.subChunks);
  if (!work.ok) return result;
  SpareGrids<UserBlock>::take(result.userBlocks, work.width, work.height, UserBlock{});

  static constexpr int kCornerBits[4] = {cave_detail::kCorner00, cave_detail::kCorner10, cave_detail::kCorner01,
                                         cave_detail::kCorner11};
  static constexpr int kCornerDx[4] = {0, 1, 0, 1};
  static constexpr int kCornerDy[4] = {0, 0, 1, 1};
  cave_detail::RasterSamples samples;
  for (const RasterisedShape& shape : shapes) {
    if (shape.marker != 0 && shape.marker != 1) continue;
    const RasterisedPolygon& raster = shape.raster;
    const bool summed = shape.marker == 0 && samples.build(raster);
    for (int rx = 0; rx < raster.width; ++rx) {
      const int x = rx + raster.x;
      if (x < 0 || x >= work.width) continue;
      for (int ry = 0; ry < raster.height; ++ry) {
        const int y = ry + raster.y;
        if (y < 0 || y >= work.height) continue;
        const int asked = cave_detail::CornersAsked(raster.blocks.at(rx, ry).shape);
        if (asked == 0) continue;
        if (shape.marker == 1) {
          if ((asked & cave_detail::kCorner00) != 0) result.userBlocks.at(x, y) = UserBlock{};
          for (int c = 0; c < 4; ++c) {
            if ((asked & kCornerBits[c]) != 0) work.corners.at(x + kCornerDx[c], y + kCornerDy[c]).fgDensity = -1.0f;
          }
          continue;
        }
        const CaveSample means = summed ? samples.at(rx, ry) : cave_detail::SampleOf(raster, rx, ry);
        for (int c = 0; c < 4; ++c) {
          if ((asked & kCornerBits[c]) == 0) continue;
          CaveSample sample = means;
          sample.position = sf::Vector2<double>(x + kCornerDx[c], y + kCornerDy[c]);
          CaveCell cell;
          UserBlock user{};
          callback(static_cast<const CaveSample&>(sample), static_cast<const double&>(work.maxShapeY), cell, user);
          result.userBlocks.at(x, y) = user;
          work.corners.at(x + kCornerDx[c], y + kCornerDy[c]) = cell;
        }
        cave_detail::MarkCave(work, x, y);
      }
    }
  }

  cave_detail::Finish(work, result.blocks, result.subChunks, result.caves, random);
  return result;
}

}  // namespace tq
