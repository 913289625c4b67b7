#pragma once
// Helpers of the generator tests: regions to generate, a generator whose
// generate() is a test's function, and fluid and fire managers to generate
// into.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/region.h"

namespace tq::test {

inline Region MakeRegion(RegionType type, std::uint32_t seed, const std::string& name = "The Test Meadow") {
  Region region;
  region.i = 3;
  region.type = type;
  region.seed = seed;
  region.name = name;
  return region;
}

// A generator whose generate() runs a test's function.
class ScriptedGenerator : public WorldGeneratorImpl {
 public:
  using Body = std::function<void(ScriptedGenerator&)>;
  ScriptedGenerator(WorldGenerator* front, Random* random, Body body)
      : WorldGeneratorImpl(front, random), mBody(std::move(body)) {}
  void generate() override {
    if (mBody) mBody(*this);
  }

 private:
  Body mBody;
};

// While it lives, every front makes ScriptedGenerators with the body.
class ScopedScriptedGenerators {
 public:
  explicit ScopedScriptedGenerators(ScriptedGenerator::Body body) {
    SetWorldGeneratorFactoryForTests([body](WorldGenerator& front, Random* random, RegionType) {
      return std::unique_ptr<WorldGeneratorImpl>(new ScriptedGenerator(&front, random, body));
    });
  }
  ~ScopedScriptedGenerators() { SetWorldGeneratorFactoryForTests(nullptr); }
  ScopedScriptedGenerators(const ScopedScriptedGenerators&) = delete;
  ScopedScriptedGenerators& operator=(const ScopedScriptedGenerators&) = delete;
};

// A fluid and a fire manager for generating into a world.
struct StandInManagers {
  FluidManager fluidManager;
  FireManager fireManager;
  FluidManager* fluid() { return &fluidManager; }
  FireManager* fire() { return &fireManager; }
};

// A generator's plan string, and reading one back into a generator.
// How many objects on all layers of the generator are of one of the types.
inline int CountObjectsOfType(const WorldGeneratorImpl& generator, std::initializer_list<const char*> types) {
  int count = 0;
  for (const auto& layer : generator.mObjects) {
    for (const WorldObjectInfo& woi : layer) {
      const std::string name = GetResourceName(woi.type);
      for (const char* type : types) count += name == type;
    }
  }
  return count;
}

inline std::string SavedPlan(WorldGeneratorImpl& generator) {
  std::ostringstream out(std::ios::binary);
  generator.savePlan(out);
  return out.str();
}
inline void LoadPlan(WorldGeneratorImpl& generator, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  generator.loadPlan(in);
}

// Makes `front` the front of the region and answers the generator it made,
// which must be a G. The front reads the region: keep it alive and in place.
template <class G>
G& MakeFrontGenerator(std::unique_ptr<WorldGenerator>& front, Region& region) {
  front = std::make_unique<WorldGenerator>(region);
  auto* generator = dynamic_cast<G*>(front->impl());
  if (generator == nullptr) throw std::runtime_error("the front made another generator");
  return *generator;
}

}  // namespace tq::test
