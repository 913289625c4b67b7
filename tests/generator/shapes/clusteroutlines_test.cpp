// Cluster outlines of a plan grid: the walk around each cluster, the order
// of clusters, the corner flags with their draws, and the two sets' loops.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tq/common/polygonloop.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/clusteroutlines.h"

namespace tq {
namespace {

using Point = sf::Vector2<double>;
using Outline = std::vector<OutlineVertex>;

// A grid from text, top row first; '#' is marked.
Array2D<int> Marks(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  Array2D<int> marks(static_cast<int>(rows[0].size()), height, 0);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) marks.at(x, height - 1 - row) = rows[row][x] == '#';
  }
  return marks;
}

std::vector<std::pair<int, int>> Positions(const Outline& outline) {
  std::vector<std::pair<int, int>> positions;
  for (const OutlineVertex& v : outline) positions.emplace_back(v.x, v.y);
  return positions;
}

using Path = std::vector<std::pair<int, int>>;

TEST(TraceOutlinesTest, ASingleCellIsWalkedCounterClockwiseWithItsHeadings) {
  // Alone in the grid its sides are all on the grid's border; inside a
  // larger grid they border empty cells.
  const Outline corner = TraceClusterOutlines(Marks({"#"})).at(0);
  EXPECT_EQ(corner, (Outline{{1, 0, 1, 0}, {1, 1, 0, 1}, {0, 1, -1, 0}, {0, 0, 0, -1}}));

  const auto inside = TraceClusterOutlines(Marks({"....", "..#.", "...."}));
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(Positions(inside[0]), (Path{{3, 1}, {3, 2}, {2, 2}, {2, 1}}));
}

TEST(TraceOutlinesTest, ARingGivesOnlyItsOuterBoundary) {
  const auto outlines = TraceClusterOutlines(Marks({"###", "#.#", "###"}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(Positions(outlines[0]), (Path{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3},
                                          {0, 2}, {0, 1}, {0, 0}}));
}

TEST(TraceOutlinesTest, CellsTouchingAtACornerAreTwoClustersLastFoundFirst) {
  const auto outlines = TraceClusterOutlines(Marks({".#", "#."}));
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(Positions(outlines[0]), (Path{{2, 1}, {2, 2}, {1, 2}, {1, 1}}));
  EXPECT_EQ(Positions(outlines[1]), (Path{{1, 0}, {1, 1}, {0, 1}, {0, 0}}));

  // Columns outermost: the cluster holding the top of the last column comes
  // first, whatever its size.
  const auto three = TraceClusterOutlines(Marks({"#..#", "#...", "#.##"}));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].front(), (OutlineVertex{4, 2, 1, 0}));
  EXPECT_EQ(three[1].front(), (OutlineVertex{3, 0, 1, 0}));
  EXPECT_EQ(three[2].front(), (OutlineVertex{1, 0, 1, 0}));
  EXPECT_TRUE(TraceClusterOutlines(Marks({"...", "..."})).empty());
  EXPECT_TRUE(TraceClusterOutlines(Array2D<int>()).empty());
}

TEST(TraceOutlinesTest, WhereTheClusterTouchesItselfTheTurnTableChooses) {
  // The hole's corner meets the outside at vertex (1, 2): coming down the
  // left side of the top cell the walk turns along the hole, and coming up
  // out of the hole it turns left along the outside.
  const auto outlines = TraceClusterOutlines(Marks({".##", "#.#", "###"}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(Positions(outlines[0]), (Path{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2},
                                          {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
}

// A plan from text, top row first: '#' main set, '+' secondary set, '*' both;
// corner flags are set afterwards.
Array2D<TerrainCell> Plan(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  Array2D<TerrainCell> plan(static_cast<int>(rows[0].size()), height, TerrainCell());
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
      TerrainCell& cell = plan.at(x, height - 1 - row);
      cell.flag1 = rows[row][x] == '#' || rows[row][x] == '*';
      cell.flag2 = rows[row][x] == '+' || rows[row][x] == '*';
    }
  }
  return plan;
}

std::vector<Point> Scaled(const Path& path, int scale) {
  std::vector<Point> points;
  for (const auto& [x, y] : path) points.emplace_back(x * scale, y * scale);
  return points;
}

TEST(ExtractOutlinesTest, MainLoopsComeFirstSmoothedAndSecondaryLoopsExactWithTheirFlag) {
  const Array2D<TerrainCell> plan = Plan({
      "......",
      ".+..#.",
      ".+....",
      "..##..",
      "......",
  });
  Random random(5);
  const std::vector<ClusterOutline> loops = ExtractClusterOutlines(plan, 4, random, 0.0, 0.0);
  ASSERT_EQ(loops.size(), 3u);
  // Nothing to roughen and no flagged corner: nothing is drawn.
  EXPECT_EQ(random.state, Random(5).state);

  // Main set: still smoothed twice, four points per vertex.
  EXPECT_EQ(loops[0].flag, 0);
  EXPECT_EQ(loops[0].loop.points, SmoothLoop(Scaled({{5, 3}, {5, 4}, {4, 4}, {4, 3}}, 4), 2));
  EXPECT_EQ(loops[1].flag, 0);
  EXPECT_EQ(loops[1].loop.points.size(), 24u);  // six vertices

  // Secondary set: the vertices scaled, bounds and centroid set.
  const ClusterOutline& secondary = loops[2];
  EXPECT_EQ(secondary.flag, 1);
  EXPECT_EQ(secondary.loop.points, Scaled({{2, 2}, {2, 3}, {2, 4}, {1, 4}, {1, 3}, {1, 2}}, 4));
  EXPECT_EQ(secondary.loop.minCorner, Point(4, 8));
  EXPECT_EQ(secondary.loop.maxCorner, Point(8, 16));
  EXPECT_EQ(secondary.loop.centroid, Point(6, 12));
  ASSERT_TRUE(secondary.loop.polygon);
  EXPECT_EQ(secondary.loop.polygon->indices.size(), 6u);

  EXPECT_TRUE(ExtractClusterOutlines(Plan({"...", "..."}), 4, random, 0.1, 0.4).empty());
  EXPECT_TRUE(ExtractClusterOutlines(Array2D<TerrainCell>(), 4, random, 0.1, 0.4).empty());
}

TEST(ExtractOutlinesTest, RougheningGetsDisplacementWidthAndSixteenTimesTheRoughness) {
  const Array2D<TerrainCell> plan = Plan({
      "........",
      "..###...",
      "..####..",
      "........",
  });
  Random random(11);
  const std::vector<ClusterOutline> loops = ExtractClusterOutlines(plan, 8, random, 0.05, 0.1);
  ASSERT_EQ(loops.size(), 1u);

  Random twin(11);
  const std::vector<Point> corners =
      Scaled({{3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {5, 2}, {5, 3}, {4, 3}, {3, 3}, {2, 3}, {2, 2}, {2, 1}}, 8);
  const std::vector<Point> expected = SmoothLoop(RoughenLoop(corners, 0.1, 64.0, twin, 0.8), 2);
  EXPECT_EQ(loops[0].loop.points, expected);
  EXPECT_EQ(random.state, twin.state);
  EXPECT_NE(random.state, Random(11).state);
}

TEST(ExtractOutlinesTest, CornerFlagsReshapeLoneCornersWithTwoDrawsPerMovedCorner) {
  // One cell (3, 3) of an 8 x 8 plan; its outline is (4, 3), (4, 4), (3, 4),
  // (3, 3). Flag 8 moves (4, 3), 2 drops (4, 4), 1 takes (3, 3) for (3, 4)
  // and 4 moves (3, 3); u1, u2 are drawn per moved corner, in walking order.
  constexpr int kScale = 4;
  struct Case {
    const char* what;
    int flags;
    int neighbourX;  // a second main cell, or -1
    int draws;
  };
  const Case cases[] = {
      {"no flags", 0, -1, 0},
      {"take the next vertex", 1, -1, 0},
      {"drop", 2, -1, 0},
      {"move up and right", 4, -1, 2},
      {"move up and left", 8, -1, 2},
      {"all four", 15, -1, 4},
      {"high bits are not flags", 0x100, -1, 0},
      {"a neighbour shares the corners", 15, 4, 2},
  };
  for (const Case& c : cases) {
    Array2D<TerrainCell> plan(8, 8, TerrainCell());
    plan.at(3, 3).flag1 = true;
    plan.at(3, 3).value = c.flags;
    if (c.neighbourX >= 0) plan.at(c.neighbourX, 3).flag1 = true;

    Random random(21);
    const std::vector<ClusterOutline> loops = ExtractClusterOutlines(plan, kScale, random, 0.0, 0.0);
    ASSERT_EQ(loops.size(), 1u) << c.what;

    Random twin(21);
    const auto moved = [&](double x, double y, double dx) {
      const double u1 = twin.uniform();
      const double u2 = twin.uniform();
      return Point((x + dx * u1) * kScale, (y + 0.25 * u2) * kScale);
    };
    std::vector<Point> corners;
    if (c.neighbourX >= 0) {
      // Outline (4, 3), (5, 3), (5, 4), (4, 4), (3, 4), (3, 3): only (3, 4)
      // and (3, 3) are lone corners of the flagged cell.
      corners = {{16, 12}, {20, 12}, {20, 16}, {16, 16}, {12, 12}, moved(3, 3, 0.5)};
    } else {
      if (c.flags & 8) {
        corners.push_back(moved(4, 3, -0.5));
      } else {
        corners.emplace_back(16, 12);
      }
      if (!(c.flags & 2)) corners.emplace_back(16, 16);
      if (c.flags & 1) {
        corners.emplace_back(12, 12);
      } else {
        corners.emplace_back(12, 16);
      }
      if (c.flags & 4) {
        corners.push_back(moved(3, 3, 0.5));
      } else {
        corners.emplace_back(12, 12);
      }
    }
    EXPECT_EQ(loops[0].loop.points, SmoothLoop(corners, 2)) << c.what;
    Random counted(21);
    for (int i = 0; i < c.draws; ++i) counted.uniform();
    EXPECT_EQ(random.state, counted.state) << c.what;
  }
}

TEST(ExtractOutlinesTest, FlagsOnThePlansBorderAreIgnored) {
  // Cell (0, 3) lies on the border: its left corners (flags 1 and 4) are
  // taken as they are, and the roughening pushes them outwards.
  Array2D<TerrainCell> plan(6, 6, TerrainCell());
  plan.at(0, 3).flag1 = true;
  plan.at(0, 3).value = 1 | 4;
  Random random(3);
  const std::vector<ClusterOutline> loops = ExtractClusterOutlines(plan, 2, random, 0.0, 0.0);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(random.state, Random(3).state);
  Random unused(3);
  const std::vector<Point> pushed = RoughenLoop(Scaled({{1, 3}, {1, 4}, {0, 4}, {0, 3}}, 2), 0.0, 12.0, unused, 0.0);
  EXPECT_EQ(pushed[2], Point(-1, 8));
  EXPECT_EQ(loops[0].loop.points, SmoothLoop(pushed, 2));
}

}  // namespace
}  // namespace tq
