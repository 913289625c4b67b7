#pragma once
// tq::Random: the reproducible random source of generation. Every result is
// fixed by the seed and the order of calls, on every machine: the arithmetic
// below is plain IEEE double (no library distributions, no fused
// multiply-add), so regions, plans and creatures come out the same from the
// same seed everywhere.
//
// Beside it: a few numeric helpers, and cosmetic helpers over the C-library
// style source (tq::CRand) that are not reproducible and must not be used by
// generation.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/random/noise.h"

namespace tq {

class Random;

// Parameters of a normal draw: the deviate's mean and sigma, and the range
// [lo, hi) of the two uniform draws behind it.
struct NormalParams {
  double mean;
  double sigma;
  double lo;
  double hi;
};

// Box-Muller over two draws of the generator.
double SampleNormal(const NormalParams& params, Random& random);

class Random {
 public:
  // The minimal standard generator (Park, Miller and Stockmeyer).
  static constexpr std::uint32_t kModulus = 2147483647u;  // 2^31 - 1
  static constexpr std::uint64_t kMultiplier = 48271u;
  // The double nearest to 1 / (2^31 - 2): exactly (2^30 + 1) * 2^-61.
  static constexpr double kScale = 1.0 / 2147483646.0;

  // A new source has state 1 and zero noise offsets; seed it before use.
  Random() = default;
  explicit Random(std::uint32_t seedValue) { seed(seedValue); }

  // Seeds the state (0 and multiples of 2^31 - 1 act as 1) and fixes the
  // three noise offsets: they are the first three uniform draws.
  void seed(std::uint32_t s);

  // One step; the result lies in [0, 1).
  double uniform() {
    advance();
    return static_cast<double>(state - 1) * kScale;
  }

  // One step; u * (hi - lo) + lo (hi may lie below lo).
  double uniformReal(double lo, double hi) {
    advance();
    const double u = static_cast<double>(state - 1) * kScale;
    return u * (hi - lo) + lo;
  }

  // An int in [lo, hi], both ends included; lo without a step when lo >= hi.
  // A rounding that lands on hi + 1 draws again.
  int uniformInt(int lo, int hi) {
    if (lo >= hi) {
      return lo;
    }
    const double n = static_cast<double>(static_cast<std::int64_t>(hi) - lo + 1);
    for (;;) {
      advance();
      const double u = static_cast<double>(state - 1) * kScale;
      const auto v = static_cast<std::int64_t>(std::floor(u * n + static_cast<double>(lo)));
      if (v <= hi) {
        return static_cast<int>(v);
      }
    }
  }

  // uniformInt(1, 2^31 - 1).
  int nextInt() { return uniformInt(1, 2147483647); }

  // A normal deviate: mean without a step when sigma <= 0, else two steps.
  double normal(double mean, double sigma) {
    if (sigma <= 0) {
      return mean;
    }
    return SampleNormal(NormalParams{mean, sigma, 0.0, 1.0}, *this);
  }

  // Fisher-Yates from the back: for i = n - 1 down to 1, j = uniformInt(0, i),
  // elements i and j swapped when they differ. Fewer than two elements: no
  // step.
  template <class It>
  void shuffle(It first, It last) {
    const auto n = static_cast<std::int64_t>(std::distance(first, last));
    for (std::int64_t i = n - 1; i >= 1; --i) {
      const int j = uniformInt(0, static_cast<int>(i));
      if (j != i) {
        using std::swap;
        swap(first[i], first[j]);
      }
    }
  }
  template <class Container>
  void shuffle(Container& container) {
    shuffle(std::begin(container), std::end(container));
  }

  // lo, lo + 1, ..., hi in shuffled order; empty (no step) when hi < lo.
  std::vector<int> shuffledRange(int lo, int hi);

  // The element at uniformInt(0, count - 1): one step for two or more
  // elements, none for one. The range must not be empty.
  template <class It>
  decltype(auto) pick(It first, It last) {
    const auto count = static_cast<std::int64_t>(std::distance(first, last));
    return *std::next(first, uniformInt(0, static_cast<int>(count - 1)));
  }
  template <class Container>
  decltype(auto) pick(Container& container) {
    return pick(std::begin(container), std::end(container));
  }
  template <class T>
  T pick(std::initializer_list<T> list) {
    return pick(list.begin(), list.end());
  }

  // Weighted choice over (value, float weight) pairs. An empty list gives the
  // zero value without a step. Otherwise the weights are summed in single
  // precision, u = uniform() * sum is rounded to float, and the list is walked:
  // the first value whose weight exceeds what is left of u wins (each passed
  // weight is taken off u); the last value when rounding runs past the end.
  template <class It>
  auto chooseWeighted(It first, It last) -> std::remove_cvref_t<decltype(first->first)> {
    using Value = std::remove_cvref_t<decltype(first->first)>;
    if (first == last) {
      return Value{};
    }
    float sum = 0.0f;
    for (It it = first; it != last; ++it) {
      sum += static_cast<float>(it->second);
    }
    float u = static_cast<float>(uniform() * static_cast<double>(sum));
    It lastSeen = first;
    for (It it = first; it != last; ++it) {
      const float weight = static_cast<float>(it->second);
      if (weight > u) {
        return it->first;
      }
      u -= weight;
      lastSeen = it;
    }
    return lastSeen->first;
  }
  template <class Container>
  auto chooseWeighted(const Container& list) {
    return chooseWeighted(std::begin(list), std::end(list));
  }
  template <class T>
  T chooseWeighted(std::initializer_list<std::pair<T, float>> list) {
    return chooseWeighted(list.begin(), list.end());
  }

  // PerlinNoise at (x + noiseX, y + noiseY, z + noiseZ); no step.
  double noise(double x, double y, double z) const;
  // The same through a cell of the caller's (see PerlinCell).
  double noise(double x, double y, double z, PerlinCell& cell) const;

  // The noise at the point plus, for octaves above 2, octaves - 2 further
  // terms at frequencies 2, 4, 8, ... with weights w, w/2, ...; twice the sum.
  // No step.
  double fractalNoise(double x, double y, double z, int octaves, double weight) const;

  // The generator state, always in 1 .. 2^31 - 2.
  std::uint32_t state = 1;
  // The noise offsets, each in [0, 1), fixed at seeding.
  double noiseX = 0.0;
  double noiseY = 0.0;
  double noiseZ = 0.0;

 private:
  void advance() {
    state = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * kMultiplier) % kModulus);
  }
};

// exp(-(x - mean)^2 / (2 sigma^2)); 1 at x = mean.
double GaussianBell(double x, double mean, double sigma);

// (b - a) * t + a, truncated toward zero.
int LerpInt(int a, int b, double t);

inline int FloorToInt(double x) { return static_cast<int>(std::floor(x)); }
inline int CeilToInt(double x) { return static_cast<int>(std::ceil(x)); }

// Cosmetic helpers over the C-library style source (tq::CRand): not
// reproducible, never used by generation.

// CRand() / CRAND_MAX, in [0, 1].
double RandUnit();
// lo + RandUnit() * (hi - lo).
double RandRange(double lo, double hi);
// A normal deviate by Marsaglia's polar method; every second call returns the
// spare deviate of the pair without drawing. The spare is kept per thread, as
// the source itself is.
double RandNormal(double mean, double sigma);
// Drops RandNormal's spare deviate, so that the next call draws a fresh pair
// (for sequences that must follow from a seed alone).
void ResetRandNormal();
// lo + CRand() mod (hi - lo + 1) when lo < hi, else lo without drawing.
int RandInt(int lo, int hi);
// CRand() mod (2^31 - 1) + 1: a seed for a tq::Random.
int RandSeed();

// The element at CRand() mod count of a non-empty range; the first element,
// without drawing, when the range holds fewer than two.
template <class It>
auto RandomElement(It first, It last) -> std::remove_cvref_t<decltype(*first)> {
  const auto count = static_cast<std::int64_t>(std::distance(first, last));
  if (count < 2) {
    return *first;
  }
  return *std::next(first, static_cast<std::int64_t>(CRand()) % count);
}
template <class T>
T RandomElement(std::initializer_list<T> list) {
  return RandomElement(list.begin(), list.end());
}

// Shuffles a range of cells in place over CRand(): for i = count - 1 down to
// 1, element i is swapped with element CRand() mod (i + 1) (one draw each,
// even when that is i itself). Fewer than two elements: no draw.
template <class It>
void ShuffleCells(It first, It last) {
  const auto count = static_cast<std::int64_t>(std::distance(first, last));
  for (std::int64_t i = count - 1; i >= 1; --i) {
    const std::int64_t j = static_cast<std::int64_t>(CRand()) % (i + 1);
    using std::swap;
    swap(first[i], first[j]);
  }
}

}  // namespace tq
