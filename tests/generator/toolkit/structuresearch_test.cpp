// Structure search with a fake stamp: which columns and rows are tried, in
// which order, what is handed to the stamp, and what comes back.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

struct Call {
  int x;
  int y;
  bool flip;
};

// Records every call; succeeds where accept says so, with the given result.
struct FakeStructureStamp {
  std::vector<Call> calls;
  std::function<bool(int x, int y)> accept = [](int, int) { return false; };
  StampResult success;

  StructureStamp stamp() {
    return [this](Array2D<BlockData>&, Random&, const Template*, const StructureOptions& options, int x, int y) {
      calls.push_back({x, y, options.flip});
      if (!accept(x, y)) return StampResult();
      StampResult result;
      result.success = true;
      result.bounds = success.bounds;
      result.origin = success.origin;
      result.objects = success.objects;
      return result;
    };
  }

  std::vector<int> columns() const {
    std::vector<int> list;
    for (const Call& c : calls) {
      if (list.empty() || list.back() != c.x) list.push_back(c.x);
    }
    return list;
  }
};

Template StructureTemplate(int w, int anchorX, int version = 0) {
  Template t;
  t.w = w;
  t.h = 4;
  t.anchorX = anchorX;
  t.version = version;
  return t;
}

// A grid with stone up to floorRow in every column.
Array2D<BlockData> Ground(int width, int height, int floorRow) {
  Array2D<BlockData> grid(width, height, BlockData());
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y <= floorRow; ++y) grid.at(x, y).foreground = Block(1);
  }
  return grid;
}

std::vector<int> Range(int from, int downTo) {
  std::vector<int> list;
  for (int x = from; x >= downTo; --x) list.push_back(x);
  return list;
}

TEST(StructureSearchTest, ColumnsRunFromTheMiddleLeftwardsWhereTheTemplateFits) {
  struct Case {
    const char* what;
    int gridWidth;
    int w, ax;
    unsigned left, right;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {"span 40 from the middle: 120 down to 81", 256, 5, 2, 100, 140, Range(120, 81)},
      {"right edge: x + (w - ax) <= width - 1", 64, 10, 2, 50, 70, Range(55, 41)},
      {"left edge: x - ax >= 0, no wrap below column 0", 64, 3, 2, 0, 10, Range(5, 2)},
      {"anchor 0 at the left edge", 64, 1, 0, 0, 10, Range(5, 0)},
      {"left equal to right tries nothing", 64, 1, 0, 20, 20, {}},
      {"a range far past the grid tries nothing", 64, 1, 0, 4000000000u, 4000000100u, {}},
      {"a range wider than the int range starts at the last fitting column", 64, 3, 1, 0, UINT_MAX, Range(61, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Array2D<BlockData> grid = Ground(c.gridWidth, 32, 9);
    Random random(7);
    const Template t = StructureTemplate(c.w, c.ax);
    FakeStructureStamp fake;
    const StructurePlacement placement =
        PlaceStructureInRegion(grid, random, c.left, c.right, 0, 12, &t, false, StructureOptions(), fake.stamp());
    EXPECT_FALSE(placement.placed);
    EXPECT_EQ(fake.columns(), c.columns);
  }
}

TEST(StructureSearchTest, RowsAreTheEmptyCellsFromTheBottomAndFormatOneStandsOneHigher) {
  Array2D<BlockData> grid = Ground(64, 32, 9);
  grid.at(30, 12).foreground = Block(1);  // a block in the way at row 12
  grid.at(30, 11).fluid = true;           // fluid is still an empty cell
  Random random(7);
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    const Template t = StructureTemplate(3, 1, version);
    FakeStructureStamp fake;
    PlaceStructureInRegion(grid, random, 20, 40, 5, 15, &t, false, StructureOptions(), fake.stamp());
    std::vector<int> rows;
    for (const Call& call : fake.calls) {
      if (call.x == 30) rows.push_back(call.y);
    }
    const std::vector<int> expected = version == 1 ? std::vector<int>{11, 12, 14, 15} : std::vector<int>{10, 11, 13, 14};
    EXPECT_EQ(rows, expected);
  }
}

TEST(StructureSearchTest, TheFirstAcceptedStampIsTheResult) {
  Array2D<BlockData> grid = Ground(64, 48, 9);
  Random random(7);
  const Template t = StructureTemplate(3, 1, 1);
  FakeStructureStamp fake;
  fake.accept = [](int x, int y) { return x == 28 && y == 12; };
  fake.success.bounds = {15, 20, 1, 3};  // columns 15..16, rows 20..23
  fake.success.origin = {27, 12};
  WorldObjectInfo object;
  object.kind = WorldObjectType::WorldObject;
  object.x = 28;
  object.y = 13;
  fake.success.objects = {object};
  StructureOptions options;
  options.attempts = 9;
  options.flip = false;

  const StructurePlacement placement =
      PlaceStructureInRegion(grid, random, 20, 40, 10, 20, &t, true, options, fake.stamp());
  ASSERT_TRUE(placement.placed);
  EXPECT_EQ(placement.x, 28);
  EXPECT_EQ(placement.y, 12);
  EXPECT_EQ(placement.originX, 27);
  EXPECT_EQ(placement.originY, 12);
  EXPECT_EQ(placement.bounds, sf::IntRect(15, 23, 1, 3));
  ASSERT_EQ(placement.objects.size(), 1u);
  EXPECT_EQ(placement.objects[0].y, 13);
  // The mirror becomes the stamp's flip; the search stops at the first success.
  for (const Call& call : fake.calls) EXPECT_TRUE(call.flip);
  EXPECT_EQ(fake.calls.back().x, 28);
  EXPECT_EQ(fake.calls.back().y, 12);
  EXPECT_EQ(fake.calls.front().x, 30);

  // Coverage: one cell per 16 by 16 blocks; columns 15..16 span two cells.
  ASSERT_EQ(placement.coverage.width(), 4);
  ASSERT_EQ(placement.coverage.height(), 3);
  for (int cx = 0; cx < 4; ++cx) {
    for (int cy = 0; cy < 3; ++cy) {
      EXPECT_EQ(placement.coverage.at(cx, cy), (cx <= 1 && cy == 1) ? 1 : 0) << cx << "," << cy;
    }
  }
}

TEST(StructureSearchTest, CoverageCellsOffTheGridAreIgnored) {
  Array2D<BlockData> grid = Ground(64, 32, 9);
  Random random(7);
  const Template t = StructureTemplate(3, 1);
  FakeStructureStamp fake;
  fake.accept = [](int, int) { return true; };
  fake.success.bounds = {50, 20, 30, 40};  // reaches columns 80 and rows 60
  const StructurePlacement placement =
      PlaceStructureInRegion(grid, random, 20, 40, 10, 20, &t, false, StructureOptions(), fake.stamp());
  ASSERT_TRUE(placement.placed);
  ASSERT_EQ(placement.coverage.width(), 4);
  ASSERT_EQ(placement.coverage.height(), 2);
  for (int cx = 0; cx < 4; ++cx) {
    for (int cy = 0; cy < 2; ++cy) {
      EXPECT_EQ(placement.coverage.at(cx, cy), (cx == 3 && cy == 1) ? 1 : 0) << cx << "," << cy;
    }
  }
  EXPECT_EQ(placement.coverage.at(-1, -1), 0);  // nothing spilled outside
}

TEST(StructureSearchTest, InvertedRangesWarnAndNothingFoundIsEmpty) {
  Array2D<BlockData> grid = Ground(64, 32, 9);
  Random random(7);
  const Template t = StructureTemplate(3, 1);
  struct Case {
    unsigned left, right, bottom, top;
    bool warns;
  };
  const Case cases[] = {{30, 20, 0, 12, true}, {20, 30, 12, 0, true}, {20, 30, 0, 12, false}};
  for (const Case& c : cases) {
    test::LogCapture log;
    FakeStructureStamp fake;
    const StructurePlacement placement =
        PlaceStructureInRegion(grid, random, c.left, c.right, c.bottom, c.top, &t, false, StructureOptions(),
                               fake.stamp());
    EXPECT_EQ(log.count("PlaceStructureInRegion got invalid parameters: left > right or bottom > top"),
              c.warns ? 1 : 0);
    EXPECT_EQ(fake.calls.empty(), c.warns);
    EXPECT_FALSE(placement.placed);
    EXPECT_EQ(placement.x, 0);
    EXPECT_EQ(placement.bounds, sf::IntRect());
    EXPECT_EQ(placement.coverage.width(), 0);
    EXPECT_EQ(placement.coverage.height(), 0);
    EXPECT_TRUE(placement.objects.empty());
  }
}

TEST(StructureSearchTest, ANullTemplateIsNotTried) {
  Array2D<BlockData> grid = Ground(64, 32, 9);
  Random random(7);
  FakeStructureStamp fake;
  fake.accept = [](int, int) { return true; };
  const StructurePlacement placement =
      PlaceStructureInRegion(grid, random, 20, 40, 0, 20, nullptr, false, StructureOptions(), fake.stamp());
  EXPECT_FALSE(placement.placed);
  EXPECT_TRUE(fake.calls.empty());
}

TEST(StructureSearchTest, TheStructureStampIsNotBuiltYetAndPlacesNothing) {
  Array2D<BlockData> grid = Ground(64, 32, 9);
  const Array2D<BlockData> before = grid;
  Random random(7);
  const Template t = StructureTemplate(3, 1);
  const StructurePlacement placement = PlaceStructureInRegion(grid, random, 20, 40, 0, 20, &t, false, {});
  EXPECT_FALSE(placement.placed);
  for (int x = 0; x < grid.width(); ++x) {
    for (int y = 0; y < grid.height(); ++y) ASSERT_EQ(grid.at(x, y).foreground, before.at(x, y).foreground);
  }
}

}  // namespace
}  // namespace tq
