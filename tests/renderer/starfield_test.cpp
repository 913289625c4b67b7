// The seeded night sky without a window: reproducible generation, the star
// order, the asteroid belt's odds, motion and wrapping, and hiding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/renderer/renderer.h"

namespace tq {
namespace {

// FNV-1a over field values one by one (never over whole records, whose
// padding is unspecified).
class Digest {
 public:
  template <typename T>
  void add(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
      mHash ^= b;
      mHash *= 1099511628211ull;
    }
  }
  std::uint64_t value() const { return mHash; }

 private:
  std::uint64_t mHash = 1469598103934665603ull;
};

std::uint64_t FieldDigest(const Renderer& r) {
  Digest d;
  for (const Renderer::Star& s : r.mStars) {
    d.add(s.x);
    d.add(s.y);
    d.add(s.kind);
    d.add(s.brightness);
    d.add(s.twinkleSpeed);
  }
  d.add(r.mAsteroids.size());
  for (const Renderer::Asteroid& a : r.mAsteroids) {
    d.add(a.x);
    d.add(a.y);
    d.add(a.velocityX);
    d.add(a.velocityY);
    d.add(a.angle);
    d.add(a.angularSpeed);
    d.add(a.spriteNumber);
  }
  d.add(r.mShootingStars.size());
  for (const Renderer::ShootingStar& s : r.mShootingStars) {
    d.add(s.x);
    d.add(s.y);
    d.add(s.directionX);
    d.add(s.directionY);
  }
  d.add(r.mStarClusters.size());
  for (const Renderer::StarCluster& c : r.mStarClusters) {
    d.add(c.x);
    d.add(c.y);
    d.add(c.gas);
    d.add(c.spriteNumber);
  }
  return d.value();
}

void Generate(Renderer& r, std::uint32_t seed) {
  CSrand(seed);
  r.generateStarField();
}

// The speed factor of a belt, read back from its fastest spin (0.1 times it;
// a belt of 50 or more with no spin of 0.1 is never drawn).
double SpeedFactor(const Renderer& r) {
  double most = 0.0;
  for (const Renderer::Asteroid& a : r.mAsteroids) most = std::max(most, std::fabs(a.angularSpeed));
  return std::round(most / 0.1);
}

TEST(StarField, ASeedGivesTheSameSkyOnEveryVisitAndAnotherSeedAnother) {
  struct Case {
    std::uint32_t seed;
    std::uint64_t digest;
  };
  // Recorded from this generator; a change here changes every region's sky.
  const Case cases[] = {
      {1, 0xba17669b9cd46fb7ull},
      {42, 0xbea87f739edb010eull},
      {20261218, 0x87b394b08bf0547bull},
  };
  Renderer r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Generate(r, c.seed);
    const std::uint64_t first = FieldDigest(r);
    EXPECT_EQ(first, c.digest) << std::hex << first;
    // Another visit after unrelated cosmetic draws, one of them leaving half
    // a pair of normal deviates behind.
    RandNormal(0.0, 1.0);
    CRand();
    Renderer again;
    Generate(again, c.seed);
    EXPECT_EQ(FieldDigest(again), first);
    Generate(again, c.seed + 1);
    EXPECT_NE(FieldDigest(again), first);
  }
}

TEST(StarField, StarsAreSortedByXLargestFirstWithTheirBandsAndRanges) {
  Renderer r;
  for (std::uint32_t seed : {3u, 77u, 901u}) {
    SCOPED_TRACE(seed);
    Generate(r, seed);
    int bright = 0, normal = 0, dim = 0;
    for (std::size_t i = 0; i < Renderer::kStarCount; ++i) {
      const Renderer::Star& s = r.mStars[i];
      if (i > 0) {
        EXPECT_GE(r.mStars[i - 1].x, s.x) << i;
      }
      EXPECT_GE(s.x, -1.0 - 1.0 / 11.0);
      EXPECT_LE(s.x, 1.0);
      EXPECT_GE(s.kind, 0);
      EXPECT_LE(s.kind, 3);
      EXPECT_GE(s.twinkleSpeed, 0.2f);
      EXPECT_LE(s.twinkleSpeed, 0.4f);
      (s.brightness == 1.0f ? bright : s.brightness == 0.8f ? normal : dim)++;
    }
    EXPECT_EQ(normal, 409);
    EXPECT_EQ(bright, 46);
    EXPECT_EQ(dim, 57);
    EXPECT_GE(r.mShootingStars.size(), 1u);
    EXPECT_LE(r.mShootingStars.size(), 10u);
    for (const Renderer::ShootingStar& s : r.mShootingStars) {
      EXPECT_NEAR(std::hypot(s.directionX, s.directionY), 1.0, 1e-12);
      EXPECT_GT(s.directionX, 0.0);
      EXPECT_GT(s.directionY, 0.0);
    }
    // Every gas cloud sits on the cluster that follows it.
    for (std::size_t i = 0; i < r.mStarClusters.size(); ++i) {
      const Renderer::StarCluster& c = r.mStarClusters[i];
      if (!c.gas) continue;
      ASSERT_LT(i + 1, r.mStarClusters.size());
      EXPECT_FALSE(r.mStarClusters[i + 1].gas);
      EXPECT_EQ(r.mStarClusters[i + 1].x, c.x);
      EXPECT_EQ(r.mStarClusters[i + 1].y, c.y);
    }
  }
}

TEST(StarField, BeltsOfTwoHundredFiftyComeOnlyAtSpeedFiftyInAboutOnePercentOfRegions) {
  Renderer r;
  constexpr int kRegions = 20000;
  int fast = 0;
  int belts = 0;
  for (int seed = 1; seed <= kRegions; ++seed) {
    Generate(r, static_cast<std::uint32_t>(seed));
    const std::size_t n = r.mAsteroids.size();
    if (n == 0) continue;
    ++belts;
    ASSERT_TRUE(n == 50 || n == 200 || n == 250) << seed << ": " << n;
    const double factor = SpeedFactor(r);
    EXPECT_EQ(n == 250, factor == 50.0) << seed;
    if (n == 250) ++fast;
    for (const Renderer::Asteroid& a : r.mAsteroids) {
      EXPECT_GE(a.x, -2.0);
      EXPECT_LE(a.x, 2.0);
      EXPECT_GE(a.y, -0.5);
      EXPECT_LE(a.y, 0.5);
      EXPECT_GE(a.spriteNumber, 1);
      EXPECT_LE(a.spriteNumber, 13);
    }
  }
  // 0.95 % of the draws for the speed (0.95 x 0.01), whatever the count was.
  EXPECT_GT(fast, kRegions * 0.0095 * 0.7);
  EXPECT_LT(fast, kRegions * 0.0095 * 1.3);
  // A quarter of the regions draw a belt of their own.
  EXPECT_GT(belts, kRegions / 4 * 0.9);
  EXPECT_LT(belts, kRegions / 4 * 1.1 + fast);
}

TEST(StarField, AsteroidsWrapAtTheirEdgeWithANewHeightAndShootingStarsDrift) {
  struct Case {
    const char* what;
    double x, velocityX;
    double expectedX;
    bool wraps;
  };
  const Case cases[] = {
      {"moving left past -2", -1.999, -0.1, 2.0, true},
      {"moving right past 2", 1.999, 0.1, -2.0, true},
      {"moving left, still inside", -1.0, -0.1, -1.0 - 0.1 * 1.0 * 0.1, false},
      {"moving right beyond -2 comes back on its own", -2.5, 0.1, -2.5 + 0.01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renderer r;
    Renderer::Asteroid a;
    a.x = c.x;
    a.y = 0.25;
    a.velocityX = c.velocityX;
    a.angularSpeed = 0.1;
    r.mAsteroids.push_back(a);
    CSrand(99);
    const double nextHeight = CRand() / static_cast<double>(CRAND_MAX) - 0.5;
    CSrand(99);
    r.moveStarField(1.0);
    EXPECT_DOUBLE_EQ(r.mAsteroids[0].x, c.expectedX);
    EXPECT_DOUBLE_EQ(r.mAsteroids[0].y, c.wraps ? nextHeight : 0.25);
    EXPECT_DOUBLE_EQ(r.mAsteroids[0].angle, 0.1 * 50.0);
  }

  Renderer r;
  r.mShootingStars.push_back({0.5, -0.5, 0.6, 0.8});
  r.moveStarField(2.0);
  // Field x runs right to left on screen: it falls while the star moves right.
  EXPECT_DOUBLE_EQ(r.mShootingStars[0].x, 0.5 - 0.6 * 2.0 * 0.01);
  EXPECT_DOUBLE_EQ(r.mShootingStars[0].y, -0.5 + 0.8 * 2.0 * 0.01);
}

TEST(StarField, HidingMovesEveryStarOutOfViewAndDropsTheRest) {
  Renderer r;
  Generate(r, 5);
  r.mAsteroids.resize(3);
  r.hideStarField();
  for (const Renderer::Star& s : r.mStars) {
    EXPECT_EQ(s.x, -DBL_MAX);
    EXPECT_EQ(s.y, -DBL_MAX);
  }
  EXPECT_TRUE(r.mShootingStars.empty());
  EXPECT_TRUE(r.mAsteroids.empty());
  EXPECT_TRUE(r.mStarClusters.empty());
}

TEST(StarField, ParallaxPointFollowsTheCameraFromTheTargetsCentre) {
  // Half of an odd width is floored; y is lifted 8 blocks and 64 pixels per zoom.
  const sf::Vector2f p =
      Renderer::parallaxScreenPosition({228.0, 58.0}, 2.0f, 128.0, 40.0, {101.0f, 51.0f}, 0.5, 0.25);
  EXPECT_FLOAT_EQ(p.x, 100.0f * 0.5f * 16.0f + 50.0f);
  EXPECT_FLOAT_EQ(p.y, 10.0f * 0.25f * 16.0f + 25.0f + 128.0f);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The first star replayed draw by draw from the seed: the grid shuffle, then
// its x and y jitter, its kind and its twinkle, in that order.
TEST(StarFieldOrder, TheFirstStarFollowsTheDrawOrder) {
  for (const std::uint32_t seed : {7u, 123456u}) {
    CSrand(seed);
    std::vector<std::pair<double, double>> grid(512);
    for (int i = 0; i < 512; ++i) grid[i] = {(i % 22) / 22.0 * 2.0 - 1.0, (i / 22) / 22.0 * 2.0 - 1.0};
    for (int i = 511; i >= 1; --i) std::swap(grid[i], grid[CRand() % (i + 1)]);
    const double x = grid[0].first + (CRand() / 32767.0 * 2.0 / 11.0 - 1.0 / 11.0);
    const double y = grid[0].second + (CRand() / 32767.0 * 2.0 / 11.0 - 1.0 / 11.0);
    int kind = 0;
    if (CRand() / 32767.0 < 0.2) {
      const double second = CRand() / 32767.0;
      kind = second < 0.2 ? 1 : second < 0.6 ? 2 : 3;
    }
    const double twinkle = CRand() / 32767.0 * 0.2 + 0.2;

    Renderer r;
    CSrand(seed);
    r.generateStarField();
    const auto found = std::find_if(std::begin(r.mStars), std::end(r.mStars), [&](const Renderer::Star& s) {
      return std::abs(s.x - x) < 1e-9 && std::abs(s.y - y) < 1e-9;
    });
    ASSERT_NE(found, std::end(r.mStars)) << seed;
    EXPECT_EQ(found->kind, kind) << seed;
    EXPECT_FLOAT_EQ(found->brightness, 0.8f) << seed;
    EXPECT_NEAR(found->twinkleSpeed, twinkle, 1e-6) << seed;
  }
}

}  // namespace
}  // namespace tq
