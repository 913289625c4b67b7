// The push apart of blob centres over its grid of squares against the walk
// over every pair it replaces: the same centres, bit for bit, from sparse
// scatters to crowded ones where centres travel across squares.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/shapes/glooperfield.h"

namespace tq {
namespace {

// The scatter and the ten passes over every pair, as the blob field's
// contract states them.
std::vector<sf::Vector2<double>> CentresPushedOverEveryPair(unsigned seed, double radius, double density,
                                                            double width, double height) {
  Random random(seed);
  const int count = static_cast<int>(height * width * (density * 3.0) / (radius * 3.141592653589793 * radius));
  std::vector<sf::Vector2<double>> centres;
  for (int i = 0; i < count; ++i) {
    const double x = random.uniform() * width;
    const double y = random.uniform() * height;
    centres.emplace_back(x, y);
  }
  const double reach = 1.5 * radius;
  for (int f = 9; f >= 0; --f) {
    const double t = f * 0.04 / 9.0;
    for (sf::Vector2<double>& p : centres) {
      for (const sf::Vector2<double>& q : centres) {
        if (std::abs(q.x - p.x) >= reach || std::abs(q.y - p.y) >= reach) continue;
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (d >= reach) continue;
        const double k = reach - d;
        p.x = std::clamp(p.x - k * (q.x - p.x) * t, 0.0, width);
        p.y = std::clamp(p.y - k * (q.y - p.y) * t, 0.0, height);
      }
    }
  }
  return centres;
}

TEST(BlobCentreBuckets, PushApartGivesTheCentresOfTheWalkOverEveryPair) {
  struct Case {
    unsigned seed;
    double radius, density, width, height;
  };
  const Case cases[] = {
      {1, 8.0, 1.0, 256, 170},   // the seed region's scatter
      {2, 8.0, 1.0, 512, 340},
      {3, 16.0, 0.5, 100, 100},  // the hive's large blobs
      {4, 8.0, 0.3, 100, 100},   // and its small ones
      {5, 4.0, 3.0, 60, 40},     // crowded: centres travel across squares
      {6, 20.0, 10.0, 10, 10},   // every pair in reach, pressed to the sides
      {7, 2.0, 0.2, 300, 7},     // a thin strip
      {8, 3.0, 1.0, 1, 1},
      {9, 6.0, 8.0, 120, 90},    // so crowded that pushes outrun the squares' margin
      {10, 10.0, 6.0, 200, 60},
  };
  for (const Case& c : cases) {
    Random random(c.seed);
    Glooper glooper;
    glooper.random = &random;
    ScatterBlobCentres(glooper, c.radius, c.density, c.width, c.height);
    const std::vector<sf::Vector2<double>> expected =
        CentresPushedOverEveryPair(c.seed, c.radius, c.density, c.width, c.height);
    ASSERT_EQ(glooper.centres.size(), expected.size()) << c.seed;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(glooper.centres[i].x, expected[i].x) << "case " << c.seed << " centre " << i;
      ASSERT_EQ(glooper.centres[i].y, expected[i].y) << "case " << c.seed << " centre " << i;
    }
  }
}

}  // namespace
}  // namespace tq
