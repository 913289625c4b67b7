#pragma once
// A test-only region generator: a small region built from the front's random
// source alone (terrain, walls, a little water, objects in all four layers,
// NPCs, features, debug labels and a plan of its own), with switches for the
// front's failure paths. Shared by the generator tests and benchmarks; no
// test framework inside.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {
class WorldGenerator;
}

namespace tq::test {

struct TestGeneratorOptions {
  int failingAttempts = 0;   // attempts below this throw WorldGeneratorError
  std::string failureText = "the test generator gave up";
  bool throwOther = false;   // throws std::logic_error instead of generating
  bool drawCosmetic = false; // draws tq::CRand once while generating
  bool internalDoors = true;
  bool build = true;         // false: an empty region (nothing placed, no NPCs)
};

// One call of generate: which generator object, which attempt, which seed.
struct TestGeneratorCall {
  int instance = 0;
  int attempt = 0;
  std::uint32_t seed = 0;
};

// What the generators of one test did; shared by every generator it made.
struct TestGeneratorLog {
  int made = 0;
  int destroyed = 0;
  std::vector<TestGeneratorCall> calls;
  // The planned blocks and object layers of the last successful attempt, as
  // bytes (taken in freePlan, before the front shrinks the grids).
  std::string layerBytes;
};

class TestRegionGenerator : public WorldGeneratorImpl {
 public:
  TestRegionGenerator(WorldGenerator* front, Random* random, TestGeneratorOptions options,
                      std::shared_ptr<TestGeneratorLog> log);
  ~TestRegionGenerator() override;

  void generate() override;
  void freePlan() override;
  void savePlan(std::ostream& out) override;
  void loadPlan(std::istream& in) override;

  // The generator's own coarse plan, kept for its save.
  Array2D<TerrainCell> mTerrain;

 private:
  TestGeneratorOptions mOptions;
  std::shared_ptr<TestGeneratorLog> mLog;
  int mInstance = 0;
};

// While it lives, every front makes TestRegionGenerators (for any region
// type) with the options, all reporting into one log.
class ScopedTestGenerators {
 public:
  explicit ScopedTestGenerators(TestGeneratorOptions options = {});
  ~ScopedTestGenerators();
  ScopedTestGenerators(const ScopedTestGenerators&) = delete;
  ScopedTestGenerators& operator=(const ScopedTestGenerators&) = delete;

  TestGeneratorLog& log() { return *mLog; }

 private:
  std::shared_ptr<TestGeneratorLog> mLog;
};

}  // namespace tq::test
