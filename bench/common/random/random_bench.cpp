// Inner-loop draws of region generation: plain arithmetic, no allocation.
#include <benchmark/benchmark.h>

#include "tq/common/random/noise.h"
#include "tq/common/random/random.h"

namespace {

void BM_RandomUniform(benchmark::State& state) {
  tq::Random random(12345);
  for (auto _ : state) benchmark::DoNotOptimize(random.uniform());
}
BENCHMARK(BM_RandomUniform);

void BM_RandomUniformInt(benchmark::State& state) {
  tq::Random random(12345);
  const int hi = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(random.uniformInt(0, hi));
}
BENCHMARK(BM_RandomUniformInt)->Arg(1)->Arg(99)->Arg(2147483646);

void BM_RandomNoise(benchmark::State& state) {
  tq::Random random(12345);
  double x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(random.noise(x, x * 0.5, 0.25));
    x += 0.173;
  }
}
BENCHMARK(BM_RandomNoise);

void BM_RandomFractalNoise(benchmark::State& state) {
  tq::Random random(12345);
  const int octaves = static_cast<int>(state.range(0));
  double x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(random.fractalNoise(x, x * 0.5, 0.25, octaves, 0.5));
    x += 0.173;
  }
}
BENCHMARK(BM_RandomFractalNoise)->Arg(2)->Arg(6);

void BM_PerlinNoise(benchmark::State& state) {
  double x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tq::PerlinNoise(x, 3.7, -x));
    x += 0.173;
  }
}
BENCHMARK(BM_PerlinNoise);

}  // namespace
