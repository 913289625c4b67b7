// Blob fields: scattering and relaxing the centres, the nearest-centre
// field, the cell kinds by level and bias, and the pattern tiles.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/glooperfield.h"

namespace tq {
namespace {

using Point = sf::Vector2<double>;

TEST(GlooperTest, CentreCountComesFromAreaDensityAndRadiusWithTwoDrawsEach) {
  struct Case {
    double radius, density, width, height;
    int count;
  };
  const Case cases[] = {
      {5, 0.5, 40, 30, 22},    // 1800 / (25 pi) = 22.9
      {10, 0.15, 30, 30, 1},   // 405 / (100 pi) = 1.29
      {10, 0.1, 30, 30, 0},    // 0.86
      {3, 0.0, 100, 100, 0},
  };
  for (const Case& c : cases) {
    Random random(42);
    Glooper glooper;
    glooper.random = &random;
    ScatterBlobCentres(glooper, c.radius, c.density, c.width, c.height);
    EXPECT_EQ(static_cast<int>(glooper.centres.size()), c.count) << c.radius << " " << c.density;
    Random twin(42);
    for (int i = 0; i < 2 * c.count; ++i) twin.uniform();
    EXPECT_EQ(random.state, twin.state) << c.radius << " " << c.density;
    EXPECT_EQ(glooper.radius, c.radius);
    EXPECT_EQ(glooper.width, c.width);
    EXPECT_EQ(glooper.height, c.height);
    ASSERT_TRUE(glooper.field);
  }

  // A lone centre is not moved: x is drawn first.
  Random random(42);
  Glooper lone;
  lone.random = &random;
  ScatterBlobCentres(lone, 10, 0.15, 30, 30);
  Random twin(42);
  const double x = twin.uniform() * 30;
  const double y = twin.uniform() * 30;
  ASSERT_EQ(lone.centres.size(), 1u);
  EXPECT_EQ(lone.centres[0], Point(x, y));
}

TEST(GlooperTest, RelaxationPushesCloseCentresApartAndKeepsThemInTheArea) {
  // Radius 20 over a 10 x 10 area: the two centres are always in reach and
  // are pushed against the area's sides.
  for (unsigned seed : {1u, 2u, 3u, 7u, 99u}) {
    Random random(seed);
    Glooper glooper;
    glooper.random = &random;
    ScatterBlobCentres(glooper, 20, 10, 10, 10);
    ASSERT_EQ(glooper.centres.size(), 2u);

    Random twin(seed);
    Point before[2];
    for (Point& p : before) {
      p.x = twin.uniform() * 10;
      p.y = twin.uniform() * 10;
    }
    const Point* after = glooper.centres.data();
    EXPECT_GT(std::hypot(after[0].x - after[1].x, after[0].y - after[1].y),
              std::hypot(before[0].x - before[1].x, before[0].y - before[1].y))
        << seed;
    bool clamped = false;
    for (int i = 0; i < 2; ++i) {
      EXPECT_GE(after[i].x, 0.0);
      EXPECT_LE(after[i].x, 10.0);
      EXPECT_GE(after[i].y, 0.0);
      EXPECT_LE(after[i].y, 10.0);
      clamped = clamped || after[i].x == 0.0 || after[i].x == 10.0 || after[i].y == 0.0 || after[i].y == 10.0;
    }
    EXPECT_TRUE(clamped) << seed;
  }

  // Many centres: all stay inside, and the field is built over them.
  Random random(5);
  Glooper glooper;
  glooper.random = &random;
  ScatterBlobCentres(glooper, 4, 1.0, 64, 48);
  ASSERT_GT(glooper.centres.size(), 50u);
  for (const Point& p : glooper.centres) {
    EXPECT_TRUE(p.x >= 0.0 && p.x <= 64.0 && p.y >= 0.0 && p.y <= 48.0) << p.x << "," << p.y;
  }
  for (const Point& p : glooper.centres) EXPECT_EQ(glooper.field(p).nearest, 0.0);
}

TEST(GlooperTest, FieldKeepsTheEarlierCentreOnTiesAndOwnsItsCentres) {
  std::vector<Point> centres = {{0, 0}, {4, 0}, {2, 10}};
  const Glooper::Field field = MakeGlooper(centres);
  centres.clear();

  struct Case {
    Point p;
    double nearest, second;
    int nearestIndex, secondIndex;
  };
  const Case cases[] = {
      {{2, 0}, 2, 2, 0, 1},     // a tie: the earlier is nearest
      {{3, 0}, 1, 3, 1, 0},     // a later, closer centre takes over
      {{0, 0}, 0, 4, 0, 1},
      {{2, 5}, 5, std::hypot(2.0, 5.0), 2, 0},  // the tied pair's first becomes second
      {{2, 9}, 1, std::hypot(2.0, 9.0), 2, 0},
  };
  for (const Case& c : cases) {
    const Glooper::CellResult r = field(c.p);
    EXPECT_EQ(r.nearest, c.nearest) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.second, c.second) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.nearestIndex, c.nearestIndex) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.secondIndex, c.secondIndex) << c.p.x << "," << c.p.y;
  }

  const Glooper::CellResult none = MakeGlooper({})({3, 3});
  EXPECT_EQ(none.nearest, std::numeric_limits<double>::max());
  EXPECT_EQ(none.second, std::numeric_limits<double>::max());
  EXPECT_EQ(none.nearestIndex, 0);
  EXPECT_EQ(none.secondIndex, 0);
}

// The field over many centres answers what the walk over every centre in
// index order answers, ties and points outside the centres' box included.
TEST(GlooperTest, ManyCentresAnswerAsTheWalkOverEveryCentre) {
  const auto walk = [](const std::vector<Point>& centres, Point p) {
    Glooper::CellResult r;
    r.nearest = r.second = std::numeric_limits<double>::max();
    for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
      const double d = std::hypot(p.x - centres[static_cast<std::size_t>(i)].x,
                                  p.y - centres[static_cast<std::size_t>(i)].y);
      if (d < r.nearest) {
        r.second = r.nearest, r.secondIndex = r.nearestIndex;
        r.nearest = d, r.nearestIndex = i;
      } else if (d < r.second) {
        r.second = d, r.secondIndex = i;
      }
    }
    return r;
  };
  Random random(7);
  std::vector<std::vector<Point>> sets;
  std::vector<Point> scattered;  // spread over a wide, low area
  for (int i = 0; i < 700; ++i) scattered.emplace_back(random.uniform() * 512, random.uniform() * 160);
  sets.push_back(scattered);
  std::vector<Point> lattice;  // whole numbers, repeated: ties everywhere
  for (int i = 0; i < 300; ++i) lattice.emplace_back(random.uniformInt(0, 20) * 2.0, random.uniformInt(0, 5) * 3.0);
  sets.push_back(lattice);
  std::vector<Point> line;  // a box without height
  for (int i = 0; i < 100; ++i) line.emplace_back(i * 1.5, 4.0);
  sets.push_back(line);
  for (const std::vector<Point>& centres : sets) {
    const Glooper::Field field = MakeGlooper(centres);
    for (int n = 0; n < 4000; ++n) {
      const Point p(random.uniform() * 600 - 40, random.uniform() * 220 - 30);
      const Point q(std::round(p.x), std::round(p.y));  // on the lattice's rows and columns
      for (const Point& at : {p, q}) {
        const Glooper::CellResult want = walk(centres, at);
        const Glooper::CellResult got = field(at);
        ASSERT_EQ(got.nearest, want.nearest) << at.x << "," << at.y;
        ASSERT_EQ(got.second, want.second) << at.x << "," << at.y;
        ASSERT_EQ(got.nearestIndex, want.nearestIndex) << at.x << "," << at.y;
        ASSERT_EQ(got.secondIndex, want.secondIndex) << at.x << "," << at.y;
      }
    }
  }
}

TEST(GlooperTest, CellKindFollowsTheLevelUnlessTheBiasOverrides) {
  // Probed at (0, 0), where the wobble is nil: level = (d - 10) / 3.2 for the
  // nearest centre at distance d.
  struct Case {
    const char* what;
    double d;
    bool probedFirst;  // the probed centre is centre 0 (else centre 1)
    double bias;
    int kind;
    int index;
  };
  const Case cases[] = {
      {"deep inside, centre 0", 0, true, 0.0, 5, 0},
      {"deep inside, centre 1", 0, false, 0.0, 0, 1},
      {"inside near the rim", 9, false, 0.0, 0, 1},
      {"on the edge", 10, false, 0.0, 0, 1},
      {"deep rim", 5, false, 0.0, 1, 1},
      {"outer rim", 8, true, 0.0, 4, 0},
      {"band outside", 12, false, 0.0, 2, 0},
      {"outside", 14, false, 0.0, 12, 0},
      {"bias 0.5 still reads the level", 5, false, 0.5, 1, 1},
      {"bias 0.7: rim everywhere", 0, false, 0.7, 4, 0},
      {"bias 0.7 outside too", 14, false, 0.7, 4, 0},
      {"bias 0.9: outside everywhere", 0, false, 0.9, 12, 0},
      {"bias 0.95", 5, true, 0.95, 12, 0},
  };
  for (const Case& c : cases) {
    Glooper glooper;
    glooper.radius = 10;
    const Point probed(0, -c.d);
    glooper.centres = c.probedFirst ? std::vector<Point>{probed, {500, 500}} : std::vector<Point>{{500, 500}, probed};
    glooper.field = MakeGlooper(glooper.centres);
    const GlooperCell cell = glooper.cellKindAt(0, 0, c.bias);
    EXPECT_EQ(cell.kind, c.kind) << c.what;
    EXPECT_EQ(cell.index, c.index) << c.what;
    EXPECT_NEAR(cell.level, (c.d - 10) / 3.2, 1e-12) << c.what;
    EXPECT_EQ(cell.value, c.kind == 2 ? cell.level : 0.0) << c.what;
  }
}

TEST(GlooperTest, TheBlobEdgeWobblesAlongX) {
  // Radius 12: where sin(0.06 x) peaks (x = 26) the edge lies 2 further out,
  // so a point 13.5 above its centre is inside; at x = 0 it is in the band.
  struct Case {
    double x;
    int kind;
  };
  for (const Case& c : {Case{26, 5}, Case{0, 2}}) {
    Glooper glooper;
    glooper.radius = 12;
    glooper.centres = {{c.x, 0}};
    glooper.field = MakeGlooper(glooper.centres);
    EXPECT_EQ(glooper.cellKindAt(c.x, 13.5, 0.0).kind, c.kind) << c.x;
  }
}

TEST(GlooperTest, AnEmptyAreaIsOutsideUnlessTheBiasSaysRim) {
  Random random(8);
  Glooper glooper;
  glooper.random = &random;
  ScatterBlobCentres(glooper, 50, 0.1, 20, 20);
  ASSERT_TRUE(glooper.centres.empty());
  EXPECT_EQ(random.state, Random(8).state);
  for (double x : {0.0, 7.5, 19.0}) {
    EXPECT_EQ(glooper.cellKindAt(x, x, 0.0).kind, 12);
    EXPECT_EQ(glooper.cellKindAt(x, x, 0.6).kind, 4);
    EXPECT_EQ(glooper.cellKindAt(x, x, 1.0).kind, 12);
  }
}

TEST(GlooperTest, AskingBeforeScatteringIsAnError) {
  const Glooper glooper;
  EXPECT_THROW(glooper.cellKindAt(1, 1, 0.0), std::bad_function_call);
  EXPECT_THROW(glooper.field(Point(1, 1)), std::bad_function_call);
}

TEST(GlooperDeathTest, ScatteringWithoutARandomSourceIsAFailedCheck) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 Glooper glooper;
                 ScatterBlobCentres(glooper, 5, 0.5, 40, 30);
               }),
               "Check failed: \\(glooper.random != nullptr\\)");
}

TEST(PatternTileTest, TilesHoldOneOfTheFourPatternsTopRowFirst) {
  const std::vector<std::string> patterns = {
      "1122211222342225553455543",
      "1222332224122235533455333",
      "1123311433431255524455344",
      "1212323335133342333545454",
  };
  std::vector<bool> seen(patterns.size(), false);
  for (int tx = -2; tx < 10; ++tx) {
    for (int ty = -2; ty < 10; ++ty) {
      std::string text;
      for (int row = 4; row >= 0; --row) {
        for (int col = 0; col < 5; ++col) text += static_cast<char>('0' + PatternTileAt(tx * 5 + col, ty * 5 + row));
      }
      bool matched = false;
      for (std::size_t p = 0; p < patterns.size(); ++p) {
        if (text == patterns[p]) {
          matched = true;
          seen[p] = true;
        }
      }
      EXPECT_TRUE(matched) << tx << "," << ty << ": " << text;
    }
  }
  for (std::size_t p = 0; p < patterns.size(); ++p) EXPECT_TRUE(seen[p]) << "pattern " << p;
}

TEST(PatternTileTest, NegativeCoordinatesFoldIntoTheFirstTile) {
  struct Case {
    int x, y, sameX, sameY;
  };
  const Case cases[] = {
      {-1, -1, 4, 4}, {-5, -5, 0, 0}, {-6, 2, 4, 2}, {3, -12, 3, 3}, {-2147483647 - 1, 7, 2, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(PatternTileAt(c.x, c.y), PatternTileAt(c.sameX, c.sameY)) << c.x << "," << c.y;
}

}  // namespace
}  // namespace tq
