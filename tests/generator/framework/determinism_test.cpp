// The same seed gives the same region: byte-identical plans and planned
// layers, also when generation runs on another thread while the main thread
// draws from its own cosmetic source.

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "generator/support/generator_fixture.h"
#include "generator/support/test_region_generator.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScopedTestGenerators;

struct Generated {
  bool ok = false;
  std::string plan;
  std::string layers;
};

Generated Generate(std::uint32_t seed) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, seed);
  WorldGenerator front(region);
  Generated result;
  result.ok = front.generate(nullptr, nullptr, nullptr, true);
  std::ostringstream out(std::ios::binary);
  front.savePlan(out);
  result.plan = out.str();
  result.layers = generators.log().layerBytes;
  return result;
}

TEST(Determinism, OneSeedGivesTheSameRegionTwice) {
  test::LogCapture quiet;
  for (std::uint32_t seed : {1u, 977u, 4000000000u}) {
    SCOPED_TRACE(seed);
    const Generated first = Generate(seed);
    const Generated second = Generate(seed);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_TRUE(first.plan == second.plan);
    EXPECT_TRUE(first.layers == second.layers);
    EXPECT_FALSE(first.layers.empty());
  }
  // And another seed another region.
  EXPECT_FALSE(Generate(1).layers == Generate(2).layers);
}

TEST(Determinism, OnAWorkerThreadWhileTheMainThreadDrawsCosmeticNumbers) {
  test::LogCapture quiet;
  const Generated reference = Generate(31415);
  ASSERT_TRUE(reference.ok);

  std::atomic<bool> done{false};
  Generated worker;
  std::thread thread([&] {
    worker = Generate(31415);
    done = true;
  });
  long draws = 0;
  while (!done) {
    (void)CRand();
    ++draws;
  }
  thread.join();
  EXPECT_GT(draws, 0);
  EXPECT_TRUE(worker.ok);
  EXPECT_TRUE(worker.plan == reference.plan);
  EXPECT_TRUE(worker.layers == reference.layers);
}

}  // namespace
}  // namespace tq
