#include "tq/common/random/random.h"

#include <numeric>

#include "tq/common/random/noise.h"

namespace tq {

namespace {

constexpr double kTwoPi = 6.283185307179586;  // the double nearest to 2 pi

std::uint32_t Step(std::uint32_t value) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * Random::kMultiplier) %
                                    Random::kModulus);
}

// The spare deviate of RandNormal's last pair.
thread_local bool tHasSpareNormal = false;
thread_local double tSpareNormal = 0.0;

}  // namespace

void Random::seed(std::uint32_t s) {
  std::uint32_t a = s % kModulus;
  if (a == 0) {
    a = 1;
  }
  const std::uint32_t b = Step(a);
  const std::uint32_t c = Step(b);
  const std::uint32_t e = Step(c);
  state = e;
  noiseX = static_cast<double>(b - 1) * kScale;
  noiseY = static_cast<double>(c - 1) * kScale;
  noiseZ = static_cast<double>(e - 1) * kScale;
}

std::vector<int> Random::shuffledRange(int lo, int hi) {
  if (hi < lo) {
    return {};
  }
  std::vector<int> values(static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1));
  std::iota(values.begin(), values.end(), lo);
  shuffle(values);
  return values;
}

double Random::noise(double x, double y, double z) const {
  return PerlinNoise(x + noiseX, y + noiseY, z + noiseZ);
}

double Random::noise(double x, double y, double z, PerlinCell& cell) const {
  return PerlinNoise(x + noiseX, y + noiseY, z + noiseZ, cell);
}

double Random::fractalNoise(double x, double y, double z, int octaves, double weight) const {
  double sum = PerlinNoise(x + noiseX, y + noiseY, z + noiseZ);
  if (octaves > 2) {
    double f = 2.0;
    for (int i = 0; i < octaves - 2; ++i) {
      sum += PerlinNoise(f * x + noiseX, f * y + noiseY, f * z + noiseZ) * weight;
      f *= 2.0;
      weight *= 0.5;
    }
  }
  return 2.0 * sum;
}

double SampleNormal(const NormalParams& params, Random& random) {
  random.uniform();
  const double c = static_cast<double>(random.state);
  random.uniform();
  const double f = static_cast<double>(random.state);
  const double scale = (params.hi - params.lo) / 2147483646.0;
  double u1 = scale * (c - 1) + params.lo;
  const double u2 = scale * (f - 1) + params.lo;
  // A first draw of exactly 0 would make the logarithm, and so the deviate,
  // infinite (or NaN); it stands for the smallest step above 0 instead.
  if (u1 == 0.0) {
    u1 = scale;
  }
  const double r = std::sqrt(std::log(u1) * -2.0);
  const double s = std::sin(u2 * kTwoPi);
  return r * params.sigma * s + params.mean;
}

double GaussianBell(double x, double mean, double sigma) {
  const double d = x - mean;
  return std::exp(d * d / (sigma * -2.0 * sigma));
}

int LerpInt(int a, int b, double t) {
  return static_cast<int>((static_cast<double>(b) - static_cast<double>(a)) * t + static_cast<double>(a));
}

double RandUnit() { return static_cast<double>(CRand()) / static_cast<double>(CRAND_MAX); }

double RandRange(double lo, double hi) { return lo + RandUnit() * (hi - lo); }

double RandNormal(double mean, double sigma) {
  if (tHasSpareNormal) {
    tHasSpareNormal = false;
    return mean + tSpareNormal * sigma;
  }
  double e = 0.0;
  double f = 0.0;
  double q = 0.0;
  do {
    e = 2.0 * RandUnit() - 1.0;
    f = 2.0 * RandUnit() - 1.0;
    q = f * f + e * e;
  } while (q >= 1.0 || q == 0.0);
  const double g = std::sqrt(-2.0 * std::log(q) / q);
  tSpareNormal = g * f;
  tHasSpareNormal = true;
  return mean + g * e * sigma;
}

void ResetRandNormal() {
  tHasSpareNormal = false;
  tSpareNormal = 0.0;
}

int RandInt(int lo, int hi) {
  if (lo >= hi) {
    return lo;
  }
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  return static_cast<int>(lo + CRand() % span);
}

int RandSeed() { return CRand() % 2147483647 + 1; }

}  // namespace tq
