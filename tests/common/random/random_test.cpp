#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/random/noise.h"
#include "tq/common/random/random.h"

namespace {

constexpr std::uint32_t M = 2147483647u;
const double d = std::ldexp(1073741825.0, -61);  // (2^30 + 1) * 2^-61

// The state reached by stepping the minimal standard generator n times.
std::uint32_t Steps(std::uint32_t s, int n) {
  for (int i = 0; i < n; ++i) s = static_cast<std::uint32_t>(std::uint64_t{s} * 48271u % M);
  return s;
}

// FNV-1a over the bit patterns of recorded results.
struct Digest {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  }
  void add(std::int64_t v) { bytes(&v, sizeof v); }
  void add(double v) { bytes(&v, sizeof v); }
};

TEST(Random, ScaleIsTheDoubleNearestToOneOverTwoToThe31MinusTwo) {
  EXPECT_EQ(tq::Random::kScale, d);
}

TEST(Random, SeedingTakesThreeStepsWhoseValuesAreTheNoiseOffsets) {
  // 48271^2 mod M = 182605794, 48271^3 mod M = 1291394886 (worked by hand).
  tq::Random one(1);
  EXPECT_EQ(one.state, 1291394886u);
  EXPECT_EQ(one.noiseX, 48270 * d);
  EXPECT_EQ(one.noiseY, (182605794 - 1) * d);
  EXPECT_EQ(one.noiseZ, (1291394886 - 1) * d);

  // 0, M and 2^32 - 1 (which is 1 mod M) all act as seed 1.
  for (std::uint32_t seed : {0u, M, 4294967295u}) {
    tq::Random r(seed);
    EXPECT_EQ(r.state, one.state) << seed;
    EXPECT_EQ(r.noiseX, one.noiseX) << seed;
    EXPECT_EQ(r.noiseY, one.noiseY) << seed;
    EXPECT_EQ(r.noiseZ, one.noiseZ) << seed;
  }

  // The offsets are exactly the three draws uniform() would have given.
  tq::Random fresh;
  fresh.state = 12345;
  const double a = fresh.uniform(), b = fresh.uniform(), c = fresh.uniform();
  tq::Random seeded(12345);
  EXPECT_EQ(seeded.noiseX, a);
  EXPECT_EQ(seeded.noiseY, b);
  EXPECT_EQ(seeded.noiseZ, c);
  EXPECT_EQ(seeded.state, fresh.state);

  // seed() on a used generator starts over.
  seeded.uniform();
  seeded.seed(1);
  EXPECT_EQ(seeded.state, one.state);
}

TEST(Random, NewGeneratorHasStateOneAndItsFirstDrawIsKnown) {
  tq::Random r;
  EXPECT_EQ(r.state, 1u);
  EXPECT_EQ(r.uniform(), 48270 * d);
  EXPECT_EQ(r.state, 48271u);
}

TEST(Random, FirstDrawsOfASeedMatchTheFormulas) {
  // Seed 12345: state after seeding is 12345 * 48271^3 mod M.
  const std::uint32_t s0 = Steps(12345, 3);
  ASSERT_EQ(s0, 1498755989u);
  tq::Random r(12345);
  EXPECT_EQ(r.uniform(), (Steps(s0, 1) - 1) * d);
  EXPECT_DOUBLE_EQ((Steps(s0, 1) - 1) * d, 0.9412154945928748);
  EXPECT_EQ(r.uniformReal(-2.0, 3.0), ((Steps(s0, 2) - 1) * d) * 5.0 + -2.0);
  EXPECT_EQ(r.state, Steps(s0, 2));

  // uniformInt(0, 9): floor(u * 10): 0.941.. -> 9, 0.413.. -> 4, 0.720.. -> 7.
  tq::Random ints(12345);
  EXPECT_EQ(ints.uniformInt(0, 9), 9);
  EXPECT_EQ(ints.uniformInt(0, 9), 4);
  EXPECT_EQ(ints.uniformInt(0, 9), 7);
  EXPECT_EQ(ints.state, Steps(s0, 3));
  EXPECT_EQ(ints.uniformInt(-1000, 1000),
            static_cast<int>(std::floor(((Steps(s0, 4) - 1) * d) * 2001.0 + -1000.0)));

  tq::Random next(12345);
  EXPECT_EQ(next.nextInt(), 2021244883);
  EXPECT_EQ(next.nextInt(), 887213142);
}

TEST(Random, UniformIntEmptyOrSingleRangesDrawNothing) {
  struct Case {
    int lo, hi, expected;
  };
  for (const Case& c : {Case{5, 5, 5}, Case{7, 3, 7}, Case{-4, -9, -4},
                        Case{2147483647, 2147483647, 2147483647}}) {
    tq::Random r(99);
    const std::uint32_t before = r.state;
    EXPECT_EQ(r.uniformInt(c.lo, c.hi), c.expected);
    EXPECT_EQ(r.state, before);
  }
}

TEST(Random, UniformIntStaysInsideItsBoundsAndCoversThem) {
  tq::Random r(7);
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) {
    const int v = r.uniformInt(0, 1);
    ASSERT_TRUE(v == 0 || v == 1);
    ++seen[v];
  }
  EXPECT_GT(seen[0], 1800);
  EXPECT_GT(seen[1], 1800);

  for (int i = 0; i < 4000; ++i) {
    const int v = r.uniformInt(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    ++seen[v + 100];
  }
  for (int v = -3; v <= 3; ++v) EXPECT_GT(seen[v + 100], 0) << v;

  // The widest range callers use stays inside and never overflows.
  for (int i = 0; i < 1000; ++i) ASSERT_GE(r.nextInt(), 1);
  tq::Random wide(3);
  for (int i = 0; i < 1000; ++i) {
    const int v = wide.uniformInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)v;  // any int is in range; the point is no undefined arithmetic
  }
}

TEST(Random, UniformRealAcceptsAnInvertedRange) {
  tq::Random r(5);
  for (int i = 0; i < 1000; ++i) {
    const double v = r.uniformReal(4.0, 1.0);
    ASSERT_GT(v, 1.0);
    ASSERT_LE(v, 4.0);
  }
}

TEST(Random, NormalWithoutSpreadIsTheMeanAndDrawsNothing) {
  tq::Random r(42);
  const std::uint32_t before = r.state;
  EXPECT_EQ(r.normal(4.0, 0.0), 4.0);
  EXPECT_EQ(r.normal(4.0, -1.0), 4.0);
  EXPECT_EQ(r.state, before);
}

TEST(Random, NormalIsBoxMullerOverTwoDraws) {
  tq::Random r(12345);
  const std::uint32_t s0 = r.state;
  const double v = r.normal(0.0, 1.0);
  EXPECT_EQ(r.state, Steps(s0, 2));
  // u = (hi - lo) / 2147483646 * (step - 1) + lo over the unit range
  const double u1 = 1.0 / 2147483646 * (Steps(s0, 1) - 1) + 0.0;
  const double u2 = 1.0 / 2147483646 * (Steps(s0, 2) - 1) + 0.0;
  EXPECT_EQ(v, std::sqrt(std::log(u1) * -2.0) * 1.0 * std::sin(u2 * 6.283185307179586) + 0.0);
  EXPECT_DOUBLE_EQ(v, 0.18067980620197055);
  EXPECT_DOUBLE_EQ(r.normal(5.0, 2.0), 6.134532644310363);

  // SampleNormal with the unit range is the same draw.
  tq::Random a(77), b(77);
  EXPECT_EQ(a.normal(3.0, 0.5), tq::SampleNormal({3.0, 0.5, 0.0, 1.0}, b));
  EXPECT_EQ(a.state, b.state);
}

TEST(Random, NormalStaysFiniteWhenTheFirstDrawIsZero) {
  // 44372356 = 48271^-4 mod M: after seeding, the next step lands on state 1,
  // which would be u1 = 0 and an infinite deviate.
  tq::Random r(44372356);
  ASSERT_EQ(Steps(r.state, 1), 1u);
  const double v = r.normal(0.0, 1.0);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_LT(std::fabs(v), 7.0);
  EXPECT_EQ(r.state, 48271u);
}

TEST(Random, ShuffleIsFisherYatesFromTheBack) {
  tq::Random r(12345);
  std::vector<int> values = r.shuffledRange(0, 9);
  EXPECT_EQ(values, (std::vector<int>{8, 0, 1, 4, 7, 6, 2, 5, 3, 9}));
  // nine draws, uniformInt(0, i) for i = 9 .. 1
  EXPECT_EQ(r.state, Steps(Steps(12345, 3), 9));

  // The same shuffle on other element types and containers.
  tq::Random rv(12345), rd(12345);
  std::vector<std::pair<int, int>> pairs;
  std::deque<int> deque;
  for (int i = 0; i < 10; ++i) {
    pairs.emplace_back(i, -i);
    deque.push_back(i);
  }
  rv.shuffle(pairs);
  rd.shuffle(deque.begin(), deque.end());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(pairs[i].first, values[i]);
    EXPECT_EQ(deque[i], values[i]);
  }
}

TEST(Random, ShortRangesAreLeftAloneWithoutDrawing) {
  tq::Random r(3);
  const std::uint32_t before = r.state;
  EXPECT_TRUE(r.shuffledRange(3, 2).empty());
  EXPECT_EQ(r.shuffledRange(1, 1), std::vector<int>{1});
  std::vector<int> none, one{9};
  r.shuffle(none);
  r.shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
  EXPECT_EQ(r.state, before);
}

TEST(Random, PickTakesTheElementAtUniformInt) {
  const std::array<int, 5> values{10, 20, 30, 40, 50};
  tq::Random r(12345), ref(12345);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.pick(values), values[ref.uniformInt(0, 4)]);
  EXPECT_EQ(r.state, ref.state);

  // One element: no draw. Braced lists and iterator pairs work alike.
  const std::uint32_t before = r.state;
  const std::vector<const char*> single{"only"};
  EXPECT_STREQ(r.pick(single), "only");
  EXPECT_EQ(r.pick({-1.0f}), -1.0f);
  EXPECT_EQ(r.state, before);
  const int fromList = r.pick({1, 2});
  EXPECT_EQ(fromList, ref.uniformInt(1, 2));
  EXPECT_EQ(r.pick(values.begin() + 1, values.begin() + 3), values[1 + ref.uniformInt(0, 1)]);

  // The element itself is returned, so callers may take its address.
  std::vector<int> mutableValues{1, 2};
  r.pick(mutableValues) = 7;
  EXPECT_TRUE(mutableValues[0] == 7 || mutableValues[1] == 7);
}

TEST(Random, ChooseWeightedWalksTheListWithOneDraw) {
  const std::vector<std::pair<int, float>> list{{10, 0.5f}, {20, 1.25f}, {30, 0.33f}, {40, 2.0f}};
  tq::Random r(12345);
  std::vector<int> chosen;
  for (int i = 0; i < 8; ++i) chosen.push_back(r.chooseWeighted(list));
  EXPECT_EQ(chosen, (std::vector<int>{40, 20, 40, 20, 20, 40, 40, 30}));
  EXPECT_EQ(r.state, Steps(Steps(12345, 3), 8));

  // The first draw of seed 12345 is u = 0.94121...; sum = 4.08 so v = 3.840..:
  // 0.5, 1.25 and 0.33 are taken off and 2.0 > 1.760.. wins.
  EXPECT_EQ(chosen[0], 40);

  struct Case {
    std::vector<std::pair<int, float>> list;
    int expected;
  };
  const Case cases[] = {
      {{{1, 0.0f}, {2, 1.0f}}, 2},             // a zero weight is never chosen
      {{{1, 0.0f}, {2, 0.0f}, {3, 0.0f}}, 3},  // nothing exceeds 0: the last entry
      {{{5, 1.0f}}, 5},
  };
  for (const Case& c : cases) {
    tq::Random rc(8);
    const std::uint32_t before = rc.state;
    EXPECT_EQ(rc.chooseWeighted(c.list), c.expected);
    EXPECT_EQ(rc.state, Steps(before, 1));
  }

  // An empty list gives the zero value without a draw.
  tq::Random re(8);
  const std::uint32_t before = re.state;
  EXPECT_EQ(re.chooseWeighted(std::vector<std::pair<int, float>>{}), 0);
  EXPECT_EQ(re.chooseWeighted(std::vector<std::pair<const char*, float>>{}), nullptr);
  EXPECT_EQ(re.state, before);

  // Literal lists.
  tq::Random rl(12345);
  EXPECT_EQ(rl.chooseWeighted<int>({{10, 0.5f}, {20, 1.25f}, {30, 0.33f}, {40, 2.0f}}), 40);
}

TEST(Random, CopiesAndEqualSeedsGiveTheSameSequence) {
  tq::Random a(555), b(555);
  a.uniform();
  b.uniform();
  tq::Random c = a;
  for (int i = 0; i < 50; ++i) {
    const double ua = a.uniform();
    EXPECT_EQ(ua, b.uniform());
    EXPECT_EQ(ua, c.uniform());
    const int ia = a.uniformInt(-20, 20);
    EXPECT_EQ(ia, b.uniformInt(-20, 20));
    EXPECT_EQ(ia, c.uniformInt(-20, 20));
    const double na = a.normal(1.0, 3.0);
    EXPECT_EQ(na, b.normal(1.0, 3.0));
    EXPECT_EQ(na, c.normal(1.0, 3.0));
    const auto sa = a.shuffledRange(0, 6);
    EXPECT_EQ(sa, b.shuffledRange(0, 6));
    EXPECT_EQ(sa, c.shuffledRange(0, 6));
  }
}

TEST(PerlinNoise, ReferenceValueAndZeroOnLatticePoints) {
  // The value the reference implementation gives at this point.
  EXPECT_DOUBLE_EQ(tq::PerlinNoise(3.14, 42.0, 7.0), 0.13691995878400012);

  for (int x : {-300, -1, 0, 1, 2, 17, 255, 256, 1000}) {
    for (int y : {-2, 0, 5, 300}) {
      for (int z : {-7, 0, 3}) {
        ASSERT_EQ(tq::PerlinNoise(x, y, z), 0.0) << x << "," << y << "," << z;
      }
    }
  }

  // The lattice repeats every 256 cells; 2D is the slice z = 0.
  EXPECT_EQ(tq::PerlinNoise(0.25, 0.5, 0.75), tq::PerlinNoise(256.25, -255.5, 512.75));
  EXPECT_NE(tq::PerlinNoise(0.25, 0.5, 0.75), 0.0);
  EXPECT_EQ(tq::PerlinNoise2D(1.7, -3.2), tq::PerlinNoise(1.7, -3.2, 0.0));
}

// The improved noise in its branching textbook form: the gradient picks of
// the game's table-driven form must give its values bit for bit.
double TextbookNoise(double x, double y, double z) {
  static const std::vector<int> p = [] {
    // The reference permutation.
    const int perm[256] = {
        151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
        8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
        117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
        71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
        55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
        18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
        124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
        28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
        129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
        242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
        181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
        67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
    std::vector<int> table(512);
    for (int i = 0; i < 512; ++i) table[i] = perm[i % 256];
    return table;
  }();
  const auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const auto lerp = [](double t, double a, double b) { return a + t * (b - a); };
  const auto grad = [](int hash, double gx, double gy, double gz) {
    const int h = hash & 15;
    const double u = h < 8 ? gx : gy;
    const double v = h < 4 ? gy : (h == 12 || h == 14 ? gx : gz);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
  };
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255, Z = static_cast<int>(fz) & 255;
  x -= fx;
  y -= fy;
  z -= fz;
  const double u = fade(x), v = fade(y), w = fade(z);
  const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
  const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
  return lerp(w,
              lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                   lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
              lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                   lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
}

TEST(PerlinNoise, GivesTheTextbookValuesBitForBitWithOrWithoutACell) {
  // Slow walks that stay in one lattice cube for many calls, fast ones that
  // change cube nearly every call, across zero and the 256-cell wrap; one
  // cell shared by all of them (so it also comes from "another caller").
  tq::PerlinCell cell;
  struct Walk {
    double x, y, z, dx, dy, dz;
  };
  const Walk walks[] = {
      {0.05, 0.3, 0.7, 0.013, 0.0, 0.0},        {-3.2, 1.1, 0.0, 0.0, -0.021, 0.0},
      {250.5, -2.5, 0.25, 0.37, 0.41, 0.0},     {-0.9, -0.9, -0.9, 0.0071, 0.0093, 0.0117},
      {1e3 + 0.5, -7e2, 3.75, 1.618, -2.71, 0.5}, {0.0, 0.0, 0.0, 0.125, 0.0625, 0.0},
  };
  for (const Walk& walk : walks) {
    for (int i = 0; i < 2000; ++i) {
      const double x = walk.x + i * walk.dx, y = walk.y + i * walk.dy, z = walk.z + i * walk.dz;
      const double expected = TextbookNoise(x, y, z);
      ASSERT_EQ(tq::PerlinNoise(x, y, z), expected) << x << "," << y << "," << z;
      ASSERT_EQ(tq::PerlinNoise(x, y, z, cell), expected) << x << "," << y << "," << z;
    }
  }
  tq::Random r(777);
  tq::PerlinCell other;
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(r.noise(i * 0.1, 3.0, 0.0, other), r.noise(i * 0.1, 3.0, 0.0)) << i;
  }
}

TEST(PerlinNoise, StaysRoughlyInTheUnitRangeAndVariesSmoothly) {
  double lowest = 0, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const double v = tq::PerlinNoise(i * 0.0731, i * -0.0457, i * 0.0193);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    ASSERT_NEAR(tq::PerlinNoise(i * 0.0731 + 1e-6, i * -0.0457, i * 0.0193), v, 1e-4);
  }
  EXPECT_GE(lowest, -1.05);
  EXPECT_LE(highest, 1.05);
  EXPECT_LT(lowest, -0.5);
  EXPECT_GT(highest, 0.5);
}

TEST(Random, NoiseIsPerlinNoiseAtTheSeedsOffsetsAndDrawsNothing) {
  tq::Random r(12345);
  const std::uint32_t before = r.state;
  EXPECT_EQ(r.noise(0.5, 0.25, 0.125), tq::PerlinNoise(0.5 + r.noiseX, 0.25 + r.noiseY, 0.125 + r.noiseZ));
  EXPECT_DOUBLE_EQ(r.noise(0.5, 0.25, 0.125), 0.15234389483669758);
  EXPECT_EQ(r.state, before);

  // Different seeds see different fields.
  tq::Random other(54321);
  EXPECT_NE(r.noise(0.5, 0.25, 0.125), other.noise(0.5, 0.25, 0.125));
}

TEST(Random, FractalNoiseSumsOctavesAboveTwo) {
  tq::Random r(12345);
  const double x = 0.5, y = 0.25, z = 0.125;
  const double base = r.noise(x, y, z);
  for (int octaves : {-1, 0, 1, 2}) EXPECT_EQ(r.fractalNoise(x, y, z, octaves, 0.7), 2 * base) << octaves;

  // The frequency multiplies the coordinates before the offsets are added.
  const double at2 = tq::PerlinNoise(2 * x + r.noiseX, 2 * y + r.noiseY, 2 * z + r.noiseZ);
  const double at4 = tq::PerlinNoise(4 * x + r.noiseX, 4 * y + r.noiseY, 4 * z + r.noiseZ);
  EXPECT_EQ(r.fractalNoise(x, y, z, 3, 0.5), 2 * (base + at2 * 0.5));
  EXPECT_EQ(r.fractalNoise(x, y, z, 4, 0.5), 2 * (base + at2 * 0.5 + at4 * 0.25));
  EXPECT_DOUBLE_EQ(r.fractalNoise(x, y, z, 4, 0.5), -0.11682668950170358);
  EXPECT_DOUBLE_EQ(r.fractalNoise(x, y, z, 3, 0.5), -0.14460996108628554);
  EXPECT_EQ(r.state, Steps(12345, 3));
}

// A long mixed run of every draw; its digest is recorded so that any change in
// results or in the number of steps a call takes shows up.
TEST(Random, LongMixedSequenceKeepsItsRecordedDigest) {
  tq::Random r(20240611);
  Digest g;
  const std::array<int, 8> values{3, 1, 4, 1, 5, 9, 2, 6};
  const std::vector<std::pair<int, float>> weights{{10, 0.5f}, {20, 1.25f}, {30, 0.33f}, {40, 2.0f}};
  for (int k = 0; k < 4000; ++k) {
    switch (k % 8) {
      case 0: g.add(r.uniform()); break;
      case 1: g.add(std::int64_t{r.uniformInt(-50, 50 + k % 7)}); break;
      case 2: g.add(r.uniformReal(-3.5, 7.25)); break;
      case 3: g.add(r.normal(10.0, 2.5)); break;
      case 4:
        for (int v : r.shuffledRange(0, k % 9)) g.add(std::int64_t{v});
        break;
      case 5: g.add(std::int64_t{r.pick(values)}); break;
      case 6: g.add(std::int64_t{r.chooseWeighted(weights)}); break;
      default:
        g.add(r.noise(k * 0.37, k * -0.11, 1.5));
        g.add(r.fractalNoise(k * 0.05, 2.25, -k * 0.013, 4, 0.5));
        break;
    }
    if (k % 50 == 49) g.add(std::int64_t{r.nextInt()});
  }
  EXPECT_EQ(g.h, 0x4d8aeeb11a507cb4ull);
  EXPECT_EQ(r.state, 1959442791u);
}

TEST(NumericHelpers, BellLerpFloorAndCeil) {
  EXPECT_EQ(tq::GaussianBell(2.0, 2.0, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(tq::GaussianBell(3.0, 2.0, 1.0), std::exp(-0.5));
  EXPECT_DOUBLE_EQ(tq::GaussianBell(0.0, 2.0, 1.0), std::exp(-2.0));

  struct LerpCase {
    int a, b;
    double t;
    int expected;
  };
  for (const LerpCase& c : {LerpCase{0, 10, 0.55, 5}, LerpCase{10, 0, 0.55, 4}, LerpCase{-10, 0, 0.55, -4},
                            LerpCase{3, 3, 0.9, 3}, LerpCase{0, 10, 1.0, 10}}) {
    EXPECT_EQ(tq::LerpInt(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }

  EXPECT_EQ(tq::FloorToInt(2.7), 2);
  EXPECT_EQ(tq::FloorToInt(-2.2), -3);
  EXPECT_EQ(tq::FloorToInt(-3.0), -3);
  EXPECT_EQ(tq::CeilToInt(2.2), 3);
  EXPECT_EQ(tq::CeilToInt(-2.7), -2);
  EXPECT_EQ(tq::CeilToInt(4.0), 4);
}

TEST(CosmeticRandom, HelpersFollowTheFifteenBitSource) {
  tq::CSrand(1);  // 41, 18467, 6334, 26500, 19169, ...
  EXPECT_EQ(tq::RandUnit(), 41.0 / 32767.0);
  EXPECT_EQ(tq::RandRange(2.0, 4.0), 2.0 + 18467.0 / 32767.0 * 2.0);
  EXPECT_EQ(tq::RandInt(10, 19), 10 + 6334 % 10);
  EXPECT_EQ(tq::RandSeed(), 26500 + 1);
  const float signs[] = {-1.0f, 1.0f};
  EXPECT_EQ(tq::RandomElement(signs, signs + 2), signs[19169 % 2]);

  // Empty and single ranges draw nothing.
  const std::uint32_t before = tq::CRandState();
  EXPECT_EQ(tq::RandInt(5, 5), 5);
  EXPECT_EQ(tq::RandInt(7, 3), 7);
  EXPECT_EQ(tq::RandomElement({42}), 42);
  EXPECT_EQ(tq::CRandState(), before);

  for (int i = 0; i < 10000; ++i) {
    const double u = tq::RandUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LE(u, 1.0);
    const int v = tq::RandInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    const int s = tq::RandSeed();
    ASSERT_GE(s, 1);
    ASSERT_LE(s, 32768);
  }
}

TEST(CosmeticRandom, ShuffleCellsSwapsFromTheBackWithOneDrawEach) {
  tq::CSrand(1);  // 41, 18467, 6334, 26500, ...
  // i = 3 swaps with 41 % 4 = 1, i = 2 with 18467 % 3 = 2 (itself), i = 1 with 6334 % 2 = 0.
  std::vector<sf::Vector2i> cells = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  tq::ShuffleCells(cells.begin(), cells.end());
  EXPECT_EQ(cells, (std::vector<sf::Vector2i>{{3, 0}, {0, 0}, {2, 0}, {1, 0}}));
  EXPECT_EQ(tq::CRand(), 26500);

  // One cell or none: no draw.
  const std::uint32_t before = tq::CRandState();
  tq::ShuffleCells(cells.begin(), cells.begin() + 1);
  tq::ShuffleCells(cells.begin(), cells.begin());
  EXPECT_EQ(tq::CRandState(), before);
}

TEST(CosmeticRandom, RandNormalReturnsTheSpareOfEachPairWithoutDrawing) {
  tq::CSrand(2024);
  // Leave no spare pending on this thread: a call that draws keeps one,
  // which the next call uses up.
  std::uint32_t before = tq::CRandState();
  tq::RandNormal(0.0, 1.0);
  if (tq::CRandState() != before) tq::RandNormal(0.0, 1.0);

  before = tq::CRandState();
  const double first = tq::RandNormal(10.0, 2.0);
  EXPECT_NE(tq::CRandState(), before);

  // Marsaglia's polar method by hand from the same draws.
  tq::SetCRandState(before);
  double e, f, q;
  do {
    e = 2.0 * (tq::CRand() / 32767.0) - 1.0;
    f = 2.0 * (tq::CRand() / 32767.0) - 1.0;
    q = f * f + e * e;
  } while (q >= 1.0);
  const double g = std::sqrt(-2.0 * std::log(q) / q);
  EXPECT_DOUBLE_EQ(first, 10.0 + g * e * 2.0);

  const std::uint32_t afterPair = tq::CRandState();
  EXPECT_DOUBLE_EQ(tq::RandNormal(1.0, 3.0), 1.0 + g * f * 3.0);
  EXPECT_EQ(tq::CRandState(), afterPair);
  // The spare is used once.
  tq::RandNormal(0.0, 1.0);
  EXPECT_NE(tq::CRandState(), afterPair);
}

}  // namespace
