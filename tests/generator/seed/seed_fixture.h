#pragma once
// Seed generators over the game's block table and a small plant table of the
// tests' own: one plant of each coral species and of the flower, two pods
// and two cups so that picking among them draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/generator/seed/seedgenerator.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq::test {

// Plant ids from 1 in this order.
inline const char* const kSeedPlantSpecies[] = {"coral1",   "coral2",    "coral3",    "coral4",   "coral5",
                                                "seed_flower", "seed_wpod", "seed_wpod", "seed_wcup", "seed_wcup"};

class SeedTest : public ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    std::string data;
    for (const char* species : kSeedPlantSpecies) {
      if (!data.empty()) data += ", ";
      data += std::string(R"({"species": ")") + species + R"(", "desc": ")" + species + R"( plant"})";
    }
    p.add("json", "plants-yaml", "{\"data\": [" + data + "]}");
  }

  // A seed generator before generation, as the front leaves it for an
  // attempt.
  SeedGenerator& make(std::uint32_t seed = 77) {
    mRegions.push_back(std::make_unique<Region>(MakeRegion(RegionType::Seed, seed, "The Seed Hollow")));
    mFronts.emplace_back();
    SeedGenerator& g = MakeFrontGenerator<SeedGenerator>(mFronts.back(), *mRegions.back());
    g.resetForAttempt();
    return g;
  }
  SeedGenerator& generated(std::uint32_t seed = 77) {
    SeedGenerator& g = make(seed);
    g.generate();
    return g;
  }

  // The species of a plant record.
  static std::string SpeciesOf(const WorldObjectInfo& woi) {
    const PlantInfo* info = GetPlantInfo(static_cast<int>(woi.plant.value));
    return info != nullptr ? info->species : "?";
  }

  std::vector<std::unique_ptr<Region>> mRegions;
  std::vector<std::unique_ptr<WorldGenerator>> mFronts;
};

}  // namespace tq::test
