#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "tq/common/polygonloop.h"
#include "tq/common/random/random.h"

namespace {

using P = sf::Vector2<double>;
using Points = std::vector<P>;

void ExpectPoints(const Points& actual, const Points& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << "point " << i;
  }
}

const Points kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST(PolygonLoop, SubdivideMovesOldPointsTowardsNewMidpoints) {
  ExpectPoints(tq::SubdivideLoop(kSquare),
               {{0.25, 0.25}, {1, 0}, {1.75, 0.25}, {2, 1}, {1.75, 1.75}, {1, 2}, {0.25, 1.75}, {0, 1}});
  EXPECT_TRUE(tq::SubdivideLoop({}).empty());
}

TEST(PolygonLoop, SmoothRepeatsSubdivision) {
  ExpectPoints(tq::SmoothLoop(kSquare, 0), kSquare);
  const Points twice = tq::SmoothLoop(kSquare, 2);
  EXPECT_EQ(twice.size(), 16u);
  ExpectPoints(twice, tq::SubdivideLoop(tq::SubdivideLoop(kSquare)));
}

TEST(PolygonLoop, RoughenPushesEdgesOutAndSmoothsInsidePoints) {
  // Width 10, no jitter.
  const Points loop = {
      {0, 5},      // left edge: pushed to x = -1, not smoothed
      {5, 0.005},  // bottom edge: pushed to y = -0.995
      {5, 100},    // far above the region: still inside, smoothed
      {9.95, 50},  // right edge (beyond width - 0.1): pushed to x = 10.95
      {0.05, 20},  // not pushed (>= 0.01) but not inside either (<= 0.1)
  };
  tq::Random random(1234);
  const tq::Random before = random;
  const Points result = tq::RoughenLoop(loop, 0.2, 10.0, random, 0.0);
  EXPECT_EQ(random.state, before.state) << "sigma 0 draws nothing";

  // The inside point moves by t / 2 towards prev + next - 2p of the pushed
  // points: (5, 100) + 0.1 * ((5, -0.995) + (10.95, 50) - (10, 200)).
  ExpectPoints(result, {{-1, 5}, {5, -0.995}, {5.595, 84.9005}, {10.95, 50}, {0.05, 20}});
  EXPECT_TRUE(tq::RoughenLoop({}, 0.2, 10.0, random, 1.0).empty());
}

TEST(PolygonLoop, RoughenJittersInsidePointsInOrderXThenY) {
  const Points loop = {{0, 0}, {3, 4}, {6, 4}, {3, 8}};  // the first point is on the edge
  const double sigma = 0.5;
  tq::Random random(77);
  tq::Random twin(77);
  const Points result = tq::RoughenLoop(loop, 0.0, 10.0, random, sigma);

  // With t = 0 nothing is smoothed, so the result is the jittered points.
  Points expected = {{-1, -1}};
  for (std::size_t i = 1; i < loop.size(); ++i) {
    const double dx = twin.normal(0.0, sigma);
    const double dy = twin.normal(0.0, sigma);
    expected.push_back(loop[i] + P(dx, dy));
  }
  ExpectPoints(result, expected);
  EXPECT_EQ(random.state, twin.state);
}

TEST(PolygonLoop, UpdateBuildsPolygonBoundsAndCentroid) {
  tq::PolygonLoop two(Points{{1, 5}, {-2, 3}});
  two.update();
  ASSERT_NE(two.polygon, nullptr);
  EXPECT_FALSE(two.polygon->valid());
  EXPECT_EQ(two.minCorner, P(-2, 3));
  EXPECT_EQ(two.maxCorner, P(1, 5));
  EXPECT_EQ(two.centroid, P(0, 0));

  tq::PolygonLoop none;
  none.update();
  EXPECT_EQ(none.minCorner, P(0, 0));
  EXPECT_EQ(none.maxCorner, P(0, 0));

  tq::PolygonLoop triangle(Points{{0, 0}, {3, 0}, {0, 6}});
  triangle.update();
  ASSERT_TRUE(triangle.polygon->valid());
  EXPECT_EQ(triangle.polygon->points, triangle.points.data());
  EXPECT_EQ(triangle.polygon->indices, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(triangle.polygon->closed);
  EXPECT_EQ(triangle.centroid, P(1, 2));
  EXPECT_EQ(triangle.maxCorner, P(3, 6));
}

TEST(PolygonLoop, CopiesOwnTheirPolygon) {
  tq::PolygonLoop source(kSquare);
  source.update();

  tq::PolygonLoop copy(source);
  tq::PolygonLoop assigned;
  assigned = source;
  for (tq::PolygonLoop* loop : {&copy, &assigned}) {
    ASSERT_NE(loop->polygon, nullptr);
    EXPECT_EQ(loop->polygon->points, loop->points.data());
    EXPECT_EQ(loop->centroid, P(1, 1));
    EXPECT_EQ(loop->maxCorner, P(2, 2));
    loop->points = Points{{10, 10}, {20, 10}, {20, 20}};
    loop->update();
  }

  EXPECT_EQ(source.polygon->points, source.points.data());
  EXPECT_EQ(source.polygon->centroid(), P(1, 1));
  EXPECT_EQ(source.centroid, P(1, 1));
  EXPECT_EQ(copy.centroid, P(50.0 / 3.0, 40.0 / 3.0));

  // A loop never updated copies without a polygon.
  const tq::PolygonLoop raw(kSquare);
  EXPECT_EQ(tq::PolygonLoop(raw).polygon, nullptr);

  // Moving keeps the polygon over the moved points.
  tq::PolygonLoop moved(std::move(source));
  EXPECT_EQ(moved.polygon->points, moved.points.data());
  EXPECT_EQ(moved.polygon->centroid(), P(1, 1));
}

TEST(PolygonLoop, PointIndexSetNeedsThreeDistinctIndices) {
  const P points[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  struct Case {
    std::vector<int> indices;
    bool valid;
    P centroid;
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, true, {2, 2}},  {{3, 1, 2}, true, {8.0 / 3.0, 8.0 / 3.0}},
      {{0, 1}, false, {0, 0}},       {{0, 1, 1}, false, {0, 0}},
      {{2, 0, 1, 2}, false, {0, 0}}, {{0, -1, 2}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    const tq::PointIndexSet set(points, static_cast<int>(c.indices.size()), c.indices.data(), true);
    EXPECT_EQ(set.valid(), c.valid) << ::testing::PrintToString(c.indices);
    EXPECT_EQ(set.closed, c.valid);
    EXPECT_EQ(set.indices, c.valid ? c.indices : std::vector<int>());
    EXPECT_EQ(set.indexSet.size(), c.valid ? c.indices.size() : 0u);
    EXPECT_NEAR(set.centroid().x, c.centroid.x, 1e-12);
    EXPECT_NEAR(set.centroid().y, c.centroid.y, 1e-12);
  }
}

TEST(PolygonLoop, PointHelpers) {
  EXPECT_EQ(tq::LerpPoint(P(1, 2), 0.25, P(5, -2)), P(2, 1));
  EXPECT_EQ(tq::MakeVector2d({3.0, 4.0, 5.0}), P(3, 4));
  EXPECT_EQ(tq::MakeVector2d({7.0}), P(7, 0));
  EXPECT_EQ(tq::MakeVector2d(std::vector<double>()), P(0, 0));
  EXPECT_EQ(tq::MakeVector2d(std::vector<float>{1.5f, 2.5f}), P(1.5, 2.5));
}

}  // namespace
