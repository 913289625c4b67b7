// The overworld's construction: the same regions and seed give the same map,
// every map keeps its nodes, edges and points inside it and is wider than
// tall, the door paths (straight between neighbours, round nodes and earlier
// paths otherwise), the circle layout of a disconnected graph, crowded grids,
// pathScore, and the smoothing of the paths.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

struct OverworldKit {
  // n regions, each link a door on both sides (as planned games have them).
  static std::vector<Region> Regions(int n, const std::vector<std::pair<int, int>>& links) {
    std::vector<Region> regions(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) regions[static_cast<std::size_t>(i)].i = i;
    for (const auto& [a, b] : links) {
      regions[static_cast<std::size_t>(a)].doors.emplace_back().toRegion = b;
      regions[static_cast<std::size_t>(b)].doors.emplace_back().toRegion = a;
    }
    return regions;
  }

  static std::vector<std::pair<int, int>> Chain(int n) {
    std::vector<std::pair<int, int>> links;
    for (int i = 0; i + 1 < n; ++i) links.emplace_back(i, i + 1);
    return links;
  }

  // A game-like graph: a chain with side branches and a few cross links.
  static std::vector<std::pair<int, int>> Branching(int n) {
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i < n; ++i) links.emplace_back(i % 3 == 0 ? i - 3 : i - 1, i);
    for (int i = 4; i < n; i += 7) links.emplace_back(i - 4, i);
    return links;
  }

  static bool Inside(sf::Vector2i c, sf::Vector2i size) { return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y; }
};

using K = OverworldKit;

TEST(OverworldLayout, TheSameRegionsAndSeedGiveTheSameMap) {
  const std::vector<Region> regions = K::Regions(14, K::Branching(14));
  SetCRandState(1);
  const Overworld first(regions, 77);
  const std::uint32_t reseeded = CRandState();
  SetCRandState(12345);
  const Overworld second(regions, 77);
  // The C library generator is left reseeded from the map's seed, whatever
  // it held before.
  EXPECT_EQ(CRandState(), reseeded);

  EXPECT_EQ(first.mMapLayout, second.mMapLayout);
  EXPECT_EQ(first.mMapOffset, second.mMapOffset);
  EXPECT_EQ(first.mMapDimensions, second.mMapDimensions);
  ASSERT_EQ(first.mEdges.size(), second.mEdges.size());
  for (std::size_t e = 0; e < first.mEdges.size(); ++e) {
    EXPECT_EQ(first.mEdges[e].points, second.mEdges[e].points);
    EXPECT_EQ(first.mSplinePaths[e].points, second.mSplinePaths[e].points);
  }
  EXPECT_TRUE(first.mNodeOffsets == second.mNodeOffsets);

  // And on another thread.
  std::vector<sf::Vector2i> elsewhere;
  std::thread([&] { elsewhere = Overworld(regions, 77).mEdges.back().points; }).join();
  EXPECT_EQ(elsewhere, first.mEdges.back().points);

  const Overworld other(regions, 78);
  EXPECT_NE(first.mMapLayout, other.mMapLayout);
}

TEST(OverworldLayout, EveryMapHoldsItsNodesAndPathsAndIsWiderThanTall) {
  struct Case {
    const char* what;
    int n;
    std::vector<std::pair<int, int>> links;
  };
  const std::vector<Case> cases = {
      {"chain", 9, K::Chain(9)},
      {"star", 8, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}},
      {"branching", 25, K::Branching(25)},
      {"twice linked", 3, {{0, 1}, {0, 1}, {1, 2}}},
      {"forty", 40, K::Branching(40)},
  };
  for (const Case& c : cases) {
    for (const int seed : {1, 2, 3, 1000, 2147483647}) {
      SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
      const std::vector<Region> regions = K::Regions(c.n, c.links);
      const Overworld map(regions, seed);
      ASSERT_EQ(map.mMapLayout.size(), static_cast<std::size_t>(c.n));
      EXPECT_EQ(map.mRegionCount, c.n);

      std::set<std::pair<int, int>> cells;
      sf::Vector2i lo = map.mMapLayout.front();
      sf::Vector2i hi = lo;
      for (const sf::Vector2i& cell : map.mMapLayout) {
        EXPECT_TRUE(cells.insert({cell.x, cell.y}).second) << "two regions on one cell";
        EXPECT_TRUE(K::Inside(cell - map.mMapOffset, map.mMapDimensions));
        lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
        hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
      }
      EXPECT_LE(hi.y - lo.y, hi.x - lo.x) << "a tall layout is turned";

      // One edge per link, joining the two nodes through touching cells.
      ASSERT_EQ(map.mEdges.size(), c.links.size());
      ASSERT_EQ(map.mSplinePaths.size(), c.links.size());
      sf::Vector2i first{1000, 1000};
      sf::Vector2i last{-1000, -1000};
      for (const Overworld::Edge& edge : map.mEdges) {
        EXPECT_LT(edge.regionFrom, edge.regionTo);
        EXPECT_EQ(edge.from, map.mMapLayout[static_cast<std::size_t>(edge.regionFrom)] - map.mMapOffset);
        EXPECT_EQ(edge.to, map.mMapLayout[static_cast<std::size_t>(edge.regionTo)] - map.mMapOffset);
        ASSERT_GE(edge.points.size(), 2u);
        EXPECT_EQ(edge.points.front(), edge.from);
        EXPECT_EQ(edge.points.back(), edge.to);
        for (std::size_t p = 0; p < edge.points.size(); ++p) {
          const sf::Vector2i point = edge.points[p];
          EXPECT_TRUE(K::Inside(point, map.mMapDimensions)) << point.x << "," << point.y;
          first = {std::min(first.x, point.x), std::min(first.y, point.y)};
          last = {std::max(last.x, point.x), std::max(last.y, point.y)};
          if (p > 0 && edge.points.size() > 2) {
            const sf::Vector2i step = point - edge.points[p - 1];
            EXPECT_TRUE(std::abs(step.x) <= 1 && std::abs(step.y) <= 1 && step != sf::Vector2i()) << "a gap";
          }
        }
      }
      // The map is cut to its paths.
      EXPECT_EQ(first, sf::Vector2i(0, 0));
      EXPECT_EQ(last + sf::Vector2i(1, 1), map.mMapDimensions);
      // Short links are routed first.
      for (std::size_t e = 1; e < map.mEdges.size(); ++e) {
        auto length = [](const Overworld::Edge& edge) {
          return std::abs(edge.from.x - edge.to.x) + std::abs(edge.from.y - edge.to.y);
        };
        EXPECT_LE(length(map.mEdges[e - 1]), length(map.mEdges[e]));
      }
    }
  }
}

TEST(OverworldLayout, ASingleRegionIsAOneNodeMapAndNoRegionsNoMap) {
  const Overworld one(K::Regions(1, {}), 5);
  ASSERT_EQ(one.mMapLayout.size(), 1u);
  EXPECT_TRUE(one.mEdges.empty());
  EXPECT_EQ(one.mMapDimensions, sf::Vector2i(1, 1));
  EXPECT_EQ(one.mMapLayout[0] - one.mMapOffset, sf::Vector2i(0, 0));
  EXPECT_EQ(one.pathScore(), 0.0f);

  try {
    const Overworld none(std::vector<Region>(), 5);
    ADD_FAILURE() << "no regions made a map";
  } catch (const OverworldError& error) {
    EXPECT_STREQ(error.what(), "Couldn't find a valid map layout!");
  }
}

TEST(OverworldLayout, ADisconnectedGraphStillGetsAMapOnTheCircle) {
  LogCapture log;
  // Two separate pairs and a region without doors.
  const std::vector<Region> regions = K::Regions(5, {{0, 1}, {2, 3}});
  const Overworld map(regions, 9);
  EXPECT_EQ(log.count("Couldn't lay map out properly. Defaulting to circle layout."), 1);
  ASSERT_EQ(map.mMapLayout.size(), 5u);
  // Even the node without a path stays on the map.
  for (const sf::Vector2i& cell : map.mMapLayout) EXPECT_TRUE(K::Inside(cell - map.mMapOffset, map.mMapDimensions));
  EXPECT_EQ(map.mEdges.size(), 2u);

  log.clear();
  const Overworld connected(K::Regions(5, K::Chain(5)), 9);
  EXPECT_FALSE(log.contains("Defaulting to circle layout"));
}

TEST(OverworldLayout, ACrowdedGridTakesTheLastFreeCellAndAFullOneFails) {
  LogCapture log;
  // Without doors every node starts on the circle and most collide.
  const Overworld full(K::Regions(17 * 17, {}), 3);
  std::set<std::pair<int, int>> cells;
  for (const sf::Vector2i& cell : full.mMapLayout) {
    EXPECT_TRUE(cell.x >= 0 && cell.y >= 0 && cell.x < 17 && cell.y < 17);
    cells.insert({cell.x, cell.y});
  }
  EXPECT_EQ(cells.size(), 17u * 17u);

  log.clear();
  try {
    const Overworld overfull(K::Regions(17 * 17 + 1, {}), 3);
    ADD_FAILURE() << "a region found no cell but the map was made";
  } catch (const OverworldError& error) {
    EXPECT_STREQ(error.what(), "Couldn't find a valid map layout!");
  }
  EXPECT_TRUE(log.contains("Couldn't find a nearby position!"));
}

// Routing over a layout placed by hand: the map of one region, given new
// cells and routed again.
struct HandRouted {
  Overworld map{K::Regions(1, {}), 11};

  HandRouted(const std::vector<Region>& regions, const std::vector<sf::Vector2i>& cells, sf::Vector2i size) {
    map.mRegionCount = static_cast<int>(regions.size());
    map.mMapLayout = cells;
    map.mMapOffset = {0, 0};
    map.mMapDimensions = size;
    map.routeEdges(regions);
    map.computeNodeOffsets();
    map.createSplines();
  }
};

TEST(OverworldPaths, NeighboursGetTwoPointEdgesSmoothedToTheMiddleHalf) {
  // 0 and 1 side by side, 1 and 2 diagonal neighbours.
  const std::vector<Region> regions = K::Regions(3, {{0, 1}, {1, 2}});
  HandRouted routed(regions, {{2, 2}, {3, 2}, {4, 3}}, {7, 6});
  const Overworld& map = routed.map;
  ASSERT_EQ(map.mEdges.size(), 2u);
  for (std::size_t e = 0; e < 2; ++e) {
    const Overworld::Edge& edge = map.mEdges[e];
    ASSERT_EQ(edge.points.size(), 2u);
    const sf::Vector2f p0 = sf::Vector2f(edge.from) + map.mNodeOffsets.at(edge.from);
    const sf::Vector2f p1 = sf::Vector2f(edge.to) + map.mNodeOffsets.at(edge.to);
    const std::vector<sf::Vector2f>& samples = map.mSplinePaths[e].points;
    ASSERT_EQ(samples.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const sf::Vector2f expected = p0 + (p1 - p0) * (0.25f * static_cast<float>(k + 1));
      EXPECT_NEAR(samples[static_cast<std::size_t>(k)].x, expected.x, 1e-5f);
      EXPECT_NEAR(samples[static_cast<std::size_t>(k)].y, expected.y, 1e-5f);
    }
  }
  EXPECT_EQ(map.pathScore(), 0.0f);
}

TEST(OverworldPaths, LongPathsGoRoundNodesAndEarlierPaths) {
  // 0 - 2 has node 1 in the way; 3 - 4 crosses below and must not reuse
  // the 0 - 2 path's steps.
  const std::vector<Region> regions = K::Regions(5, {{0, 2}, {0, 1}, {3, 4}});
  HandRouted routed(regions, {{1, 3}, {4, 3}, {7, 3}, {4, 1}, {4, 6}}, {9, 8});
  const Overworld& map = routed.map;
  ASSERT_EQ(map.mEdges.size(), 3u);
  const std::vector<sf::Vector2i> nodes = map.mMapLayout;
  for (const Overworld::Edge& edge : map.mEdges) {
    SCOPED_TRACE(std::to_string(edge.regionFrom) + "-" + std::to_string(edge.regionTo));
    for (std::size_t p = 1; p + 1 < edge.points.size(); ++p) {
      for (const sf::Vector2i& node : nodes) EXPECT_NE(edge.points[p], node) << "a path crosses a node";
    }
  }
  // Each path's length in steps stays near the distance: detours, not
  // wanderings.
  for (const Overworld::Edge& edge : map.mEdges) {
    EXPECT_LE(edge.points.size(), 12u);
  }
  // The 3 - 4 path crosses the 0 - 2 one but never walks along it.
  std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> steps;
  for (const Overworld::Edge& edge : map.mEdges) {
    for (std::size_t p = 0; p + 1 < edge.points.size(); ++p) {
      const sf::Vector2i a = edge.points[p];
      const sf::Vector2i b = edge.points[p + 1];
      EXPECT_TRUE(steps.insert({{a.x, a.y}, {b.x, b.y}}).second && steps.insert({{b.x, b.y}, {a.x, a.y}}).second)
          << "a step walked twice";
    }
  }
}

TEST(OverworldPaths, PathScoreCountsTheCellsBeyondTheEnds) {
  const std::vector<Region> regions = K::Regions(3, {{0, 1}, {0, 2}});
  HandRouted routed(regions, {{1, 1}, {2, 1}, {5, 1}}, {7, 3});
  const Overworld& map = routed.map;
  ASSERT_EQ(map.mEdges.size(), 2u);
  const std::size_t longer = map.mEdges[1].points.size();
  ASSERT_GT(longer, 2u);
  EXPECT_FLOAT_EQ(map.pathScore(), static_cast<float>(longer - 2) / (4.0f * 7.0f * 3.0f));
}

TEST(OverworldPaths, LongerPathsAreSampledThreeTimesPerKeyIntervalFromEndToEnd) {
  const Overworld map(K::Regions(12, K::Branching(12)), 21);
  bool sawSpline = false;
  for (std::size_t e = 0; e < map.mEdges.size(); ++e) {
    const std::size_t n = map.mEdges[e].points.size();
    const std::vector<sf::Vector2f>& samples = map.mSplinePaths[e].points;
    if (n == 2) continue;
    sawSpline = true;
    ASSERT_EQ(samples.size(), 2 * (n - 1) + 1);
    const sf::Vector2i from = map.mEdges[e].from;
    const sf::Vector2i to = map.mEdges[e].to;
    EXPECT_EQ(samples.front(), sf::Vector2f(from) + map.mNodeOffsets.at(from));
    EXPECT_EQ(samples.back(), sf::Vector2f(to) + map.mNodeOffsets.at(to));
    for (const sf::Vector2f& s : samples) {
      EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
      EXPECT_GT(s.x, -1.5f);
      EXPECT_LT(s.x, static_cast<float>(map.mMapDimensions.x) + 0.5f);
    }
  }
  EXPECT_TRUE(sawSpline);
}

TEST(OverworldPaths, NodeOffsetsAreSmallAndNeverPointAtANeighbour) {
  int nudged = 0;
  int nodes = 0;
  for (const int seed : {4, 5, 6, 7}) {
    const Overworld map(K::Regions(30, K::Branching(30)), seed);
    std::set<std::pair<int, int>> cells;
    for (const sf::Vector2i& cell : map.mMapLayout) cells.insert({cell.x - map.mMapOffset.x, cell.y - map.mMapOffset.y});
    for (int x = 0; x < map.mMapDimensions.x; ++x) {
      for (int y = 0; y < map.mMapDimensions.y; ++y) {
        const sf::Vector2f o = map.mNodeOffsets.at(x, y);
        const bool node = cells.count({x, y}) != 0;
        nodes += node ? 1 : 0;
        if (!node) {
          EXPECT_EQ(o, sf::Vector2f());
          continue;
        }
        if (o != sf::Vector2f()) ++nudged;
        EXPECT_LT(std::abs(o.x), 1.0f);
        if (o.x < 0) {
          EXPECT_EQ(cells.count({x - 1, y}), 0u);
        }
        if (o.x > 0) {
          EXPECT_EQ(cells.count({x + 1, y}), 0u);
        }
        if (o.y < 0) {
          EXPECT_EQ(cells.count({x, y - 1}), 0u);
        }
        if (o.y > 0) {
          EXPECT_EQ(cells.count({x, y + 1}), 0u);
        }
      }
    }
  }
  // About one node in five.
  EXPECT_GT(nudged, nodes / 12);
  EXPECT_LT(nudged, nodes / 3);
}

}  // namespace
}  // namespace tq::test
