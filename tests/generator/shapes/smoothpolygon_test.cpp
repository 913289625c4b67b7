// Rasterising outlines into full, sloped and empty cells: the corner rules,
// the two inside tests, the bounds, the surface heights and the runs; and the
// shape record that keeps an outline with its cells.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/polygonloop.h"
#include "tq/generator/shapes/rasterisedshape.h"
#include "tq/generator/shapes/smoothpolygon.h"

namespace tq {
namespace {

using Point = sf::Vector2<double>;

PolygonLoop Loop(std::vector<Point> points) {
  PolygonLoop loop(std::move(points));
  loop.update();
  return loop;
}

// The shapes as text, top row first: the shape's digit, '.' for empty.
std::vector<std::string> Picture(const RasterisedPolygon& raster) {
  std::vector<std::string> rows;
  for (int j = raster.height - 1; j >= 0; --j) {
    std::string row;
    for (int i = 0; i < raster.width; ++i) {
      const BlockShape shape = raster.blocks.at(i, j).shape;
      row += shape == BlockShape::Empty ? '.' : static_cast<char>('0' + static_cast<int>(shape));
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(CornerMaskTest, OneCornerOutsideNamesTheSlopeAndTwoEmptyTheCell) {
  struct Case {
    bool bl, br, tl, tr;
    BlockShape expected;
  };
  const Case cases[] = {
      {true, true, true, true, BlockShape::Full},
      {true, true, false, true, BlockShape::MissingTopLeft},
      {false, true, true, true, BlockShape::MissingBottomLeft},
      {true, true, true, false, BlockShape::MissingTopRight},
      {true, false, true, true, BlockShape::MissingBottomRight},
      {false, false, true, true, BlockShape::Empty},
      {true, false, false, true, BlockShape::Empty},
      {false, true, true, false, BlockShape::Empty},
      {true, false, false, false, BlockShape::Empty},
      {false, false, false, false, BlockShape::Empty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyCornerMask(c.bl, c.br, c.tl, c.tr), c.expected) << c.bl << c.br << c.tl << c.tr;
  }
}

TEST(InsideTest, PolygonCountsItsLowAndLeftEdgesOnly) {
  // A square as a five-point loop, and an L whose notch is outside.
  const std::vector<Point> square = {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<Point> ell = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  struct Case {
    const std::vector<Point>* loop;
    Point p;
    bool expected;
  };
  const Case cases[] = {
      {&square, {2, 2}, true},   {&square, {2, 0}, true},   {&square, {0, 2}, true},  {&square, {0, 0}, true},
      {&square, {2, 4}, false},  {&square, {4, 2}, false},  {&square, {5, 2}, false}, {&square, {2, -0.1}, false},
      {&ell, {1, 3}, true},      {&ell, {3, 1}, true},      {&ell, {3, 3}, false},    {&ell, {2, 3}, false},
      {&ell, {3, 2}, false},    {&ell, {1, 2}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInPolygon(static_cast<int>(c.loop->size()), c.loop->data(), c.p), c.expected)
        << c.p.x << "," << c.p.y;
  }
  EXPECT_FALSE(PointInPolygon(0, nullptr, {0, 0}));
}

TEST(InsideTest, QuadCountsEveryEdgeAndOnlyTakesFourPoints) {
  const std::vector<Point> diamond = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
  struct Case {
    Point p;
    bool expected;
  };
  const Case cases[] = {
      {{4, 4}, true}, {{2, 2}, true},  {{6, 6}, true},  {{6, 2}, true},   {{2, 6}, true},  {{4, 0}, true},
      {{4, 8}, true}, {{1, 1}, false}, {{7, 7}, false}, {{8.1, 4}, false}, {{4, -0.1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInQuad(4, diamond.data(), c.p), c.expected) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(PointInQuad(3, diamond.data(), {4, 4}));
  EXPECT_FALSE(PointInQuad(5, diamond.data(), {4, 4}));
}

TEST(RasteriseTest, FourPointLoopsUseTheQuadTest) {
  // (6, 6) lies on the diamond's upper right edge: the quad test counts it,
  // the polygon test of the same outline with a fifth point does not.
  const RasterisedPolygon quad = RasteriseSmooth(Loop({{4, 0}, {8, 4}, {4, 8}, {0, 4}}));
  const RasterisedPolygon five = RasteriseSmooth(Loop({{4, 0}, {6, 2}, {8, 4}, {4, 8}, {0, 4}}));
  EXPECT_EQ(quad.blocks.at(5, 5).shape, BlockShape::Full);
  EXPECT_EQ(five.blocks.at(5, 5).shape, BlockShape::MissingTopRight);
}

TEST(RasteriseTest, CornersOnTheStoredBoundsAreNeverInside) {
  // The quad test would take the whole square; its rim lies on the bounds.
  const RasterisedPolygon raster = RasteriseSmooth(Loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
  ASSERT_TRUE(raster.valid);
  EXPECT_EQ(Picture(raster), (std::vector<std::string>{"....", ".00.", ".00.", "...."}));
}

TEST(RasteriseTest, BoundsStartAtZeroAndEndAtOneBelowTheGrid) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    int x, y, width, height;
  };
  const std::vector<Case> cases = {
      {"fractional", {{1.5, 2.2}, {6.1, 2.2}, {6.1, 7.9}, {1.5, 7.9}, {1.5, 5}}, 1, 2, 6, 6},
      {"negative minimum", {{-3, -2}, {4, 1}, {0, 5}}, 0, 0, 4, 5},
      {"negative maximum", {{-5, -5}, {-1, -5}, {-1, -1}}, 0, 0, 1, 1},
      {"mixed", {{2.5, -7}, {9, -7}, {9, -0.5}}, 2, 0, 7, 1},
      {"no points", {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const RasterisedPolygon raster = RasteriseSmooth(Loop(c.points));
    EXPECT_TRUE(raster.valid) << c.what;
    EXPECT_EQ(raster.x, c.x) << c.what;
    EXPECT_EQ(raster.y, c.y) << c.what;
    EXPECT_EQ(raster.width, c.width) << c.what;
    EXPECT_EQ(raster.height, c.height) << c.what;
    EXPECT_EQ(raster.blocks.width(), c.width) << c.what;
    EXPECT_EQ(raster.blocks.height(), c.height) << c.what;
  }
  // Wholly below the grid: one empty cell.
  const RasterisedPolygon below = RasteriseSmooth(Loop({{-5, -5}, {-1, -5}, {-1, -1}}));
  EXPECT_EQ(below.blocks.at(0, 0), RasterisedPolygon::BlockInfo());
}

TEST(RasteriseTest, ReversedBoundsWarnAndGiveNoRaster) {
  PolygonLoop loop = Loop({{0, 0}, {4, 0}, {4, 4}});
  loop.minCorner = {5, 0};
  loop.maxCorner = {-1, 4};
  test::LogCapture log;
  const RasterisedPolygon raster = RasteriseSmooth(loop);
  EXPECT_FALSE(raster.valid);
  EXPECT_EQ(raster.width, 0);
  EXPECT_EQ(raster.blocks.width(), 0);
  EXPECT_EQ(raster.blocks.at(0, 0).shape, BlockShape::Empty);
  EXPECT_EQ(log.count("RasteriseSmooth() was given a bad polygon"), 1);
}

TEST(RasteriseTest, ADiagonalCutsOneCornerOffInEachOrientation) {
  // A right triangle whose long side x + y = 10.5 misses every corner; the
  // other three are its mirror images, with the probed cells mirrored too.
  struct Case {
    bool mirrorX, mirrorY;
    BlockShape slope;
  };
  const Case cases[] = {
      {false, false, BlockShape::MissingTopRight},
      {true, false, BlockShape::MissingTopLeft},
      {false, true, BlockShape::MissingBottomRight},
      {true, true, BlockShape::MissingBottomLeft},
  };
  for (const Case& c : cases) {
    std::vector<Point> points = {{-1, -1}, {11.5, -1}, {-1, 11.5}};
    for (Point& p : points) {
      if (c.mirrorX) p.x = 11 - p.x;
      if (c.mirrorY) p.y = 11 - p.y;
    }
    const RasterisedPolygon raster = RasteriseSmooth(Loop(points));
    const auto at = [&](int i, int j) {
      return raster.blocks.at((c.mirrorX ? 10 - i : i) - raster.x, (c.mirrorY ? 10 - j : j) - raster.y).shape;
    };
    EXPECT_EQ(at(4, 5), c.slope) << c.mirrorX << c.mirrorY;  // corner (5, 6) is past the long side
    EXPECT_EQ(at(5, 4), c.slope) << c.mirrorX << c.mirrorY;
    EXPECT_EQ(at(5, 5), BlockShape::Empty) << c.mirrorX << c.mirrorY;  // two corners past it
    EXPECT_EQ(at(2, 3), BlockShape::Full) << c.mirrorX << c.mirrorY;
  }
}

// A T: a bar two cells high over a stem one cell wide, with its corners
// between the grid points.
//   row 6  ......
//       5  .0000.
//       4  .0000.
//       3  .204..
//       2  ..0...
//       1  ..0...
//       0  ......
PolygonLoop TShape() {
  return Loop({{1.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {5.5, 3.5}, {5.5, 6.5}, {0.5, 6.5}, {0.5, 3.5}, {1.5, 3.5}});
}

TEST(RasteriseTest, RunsCountTheCellAndTheFullCellsAfterIt) {
  const RasterisedPolygon raster = RasteriseSmooth(TShape());
  ASSERT_EQ(Picture(raster),
            (std::vector<std::string>{"......", ".0000.", ".0000.", ".204..", "..0...", "..0...", "......"}));
  struct Case {
    int i, j;
    double up, right, left, down;
  };
  const Case cases[] = {
      {2, 2, 4, 1, 1, 2},  // the stem: a full cell between two empty ones
      {2, 1, 5, 1, 1, 1},
      {1, 3, 3, 2, 1, 1},  // a slope counts itself, then the full cells
      {3, 3, 3, 1, 2, 1},
      {1, 4, 2, 4, 1, 1},
      {4, 5, 1, 1, 4, 2},
      {0, 0, 0, 0, 0, 0},  // empty cells keep 0
      {5, 4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const RasterisedPolygon::BlockInfo& cell = raster.blocks.at(c.i, c.j);
    EXPECT_EQ(cell.upRun, c.up) << c.i << "," << c.j;
    EXPECT_EQ(cell.rightRun, c.right) << c.i << "," << c.j;
    EXPECT_EQ(cell.leftRun, c.left) << c.i << "," << c.j;
    EXPECT_EQ(cell.downRun, c.down) << c.i << "," << c.j;
  }
}

TEST(RasteriseTest, SurfaceIsTheFirstRightToLeftEdgeOverTheCentre) {
  const RasterisedPolygon raster = RasteriseSmooth(TShape());
  // Every column meets the bar's top (y 6.5) first. Column 3's centre line
  // runs along the stem's upright side, which comes earlier and is passed
  // over.
  EXPECT_DOUBLE_EQ(raster.blocks.at(2, 1).surfaceOffset, 5.0);
  EXPECT_DOUBLE_EQ(raster.blocks.at(2, 5).surfaceOffset, 1.0);
  EXPECT_DOUBLE_EQ(raster.blocks.at(3, 3).surfaceOffset, 3.0);
  EXPECT_DOUBLE_EQ(raster.blocks.at(1, 3).surfaceOffset, 3.0);
  EXPECT_EQ(raster.blocks.at(2, 0).surfaceOffset, 0.0);  // empty

  // A sloped top: the offset follows the edge across the cell's centre.
  const RasterisedPolygon slope = RasteriseSmooth(Loop({{0.5, 0.5}, {6.5, 0.5}, {6.5, 4.5}, {0.5, 2.5}}));
  EXPECT_DOUBLE_EQ(slope.blocks.at(3, 1).surfaceOffset, 3.5 - 1.5);
  EXPECT_DOUBLE_EQ(slope.blocks.at(5, 1).surfaceOffset, 3.5 + 2.0 / 6.0 * 2.0 - 1.5);
}

TEST(RasteriseTest, RowByRowInsideTestsMatchTestingEveryCornerAlone) {
  // Rough loops with many points, corners falling on points and edges: every
  // cell's shape is the one its four corners give one by one.
  for (int variant = 0; variant < 3; ++variant) {
    std::vector<Point> points;
    for (int i = 0; i < 90; ++i) {
      const double a = 6.283185307179586 * i / 90;
      const double r = 12 + 4 * std::sin(3 * a + variant) + (i % 7 == 0 ? 3 : 0);
      Point p(20 + r * std::cos(a), 18 + r * std::sin(a));
      if (variant == 1) p = Point(std::round(p.x), std::round(p.y));  // points on corners
      if (variant == 2 && i % 2 == 0) p.y = std::round(p.y);           // level edges on rows
      points.push_back(p);
    }
    const PolygonLoop loop = Loop(points);
    const RasterisedPolygon raster = RasteriseSmooth(loop);
    const auto inside = [&](int gx, int gy) {
      const Point c(gx, gy);
      return loop.minCorner.x < c.x && c.x < loop.maxCorner.x && loop.minCorner.y < c.y && c.y < loop.maxCorner.y &&
             PointInPolygon(static_cast<int>(points.size()), points.data(), c);
    };
    int full = 0;
    for (int i = 0; i < raster.width; ++i) {
      for (int j = 0; j < raster.height; ++j) {
        const int gx = raster.x + i;
        const int gy = raster.y + j;
        const BlockShape expected =
            ClassifyCornerMask(inside(gx, gy), inside(gx + 1, gy), inside(gx, gy + 1), inside(gx + 1, gy + 1));
        ASSERT_EQ(raster.blocks.at(i, j).shape, expected) << variant << ": " << gx << "," << gy;
        full += expected == BlockShape::Full;
      }
    }
    EXPECT_GT(full, 100) << variant;
  }
}

TEST(RasterisedShapeTest, CopiesAndGrowingVectorsKeepTheLoopOnItsOwnPoints) {
  PolygonLoop loop = TShape();
  RasterisedPolygon raster = RasteriseSmooth(loop);
  const RasterisedPolygon expected = raster;

  std::vector<RasterisedShape> shapes;
  shapes.emplace_back(1, loop, std::move(raster));
  for (int i = 0; i < 20; ++i) shapes.emplace_back(0, loop, RasteriseSmooth(loop));  // reallocates
  const RasterisedShape copy = shapes.front();
  shapes.clear();

  EXPECT_EQ(copy.marker, 1);
  EXPECT_EQ(copy.loop.points, loop.points);
  ASSERT_TRUE(copy.loop.polygon);
  EXPECT_EQ(copy.loop.polygon->points, copy.loop.points.data());
  EXPECT_EQ(copy.loop.polygon->indices.size(), loop.points.size());
  EXPECT_EQ(copy.loop.minCorner, loop.minCorner);
  EXPECT_EQ(copy.loop.maxCorner, loop.maxCorner);
  EXPECT_TRUE(copy.raster.valid);
  EXPECT_EQ(copy.raster.blocks, expected.blocks);
  EXPECT_EQ(copy.raster.width, expected.width);
  EXPECT_EQ(copy.raster.x, expected.x);
}

}  // namespace
}  // namespace tq
