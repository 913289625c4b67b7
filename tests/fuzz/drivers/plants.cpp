// The plant table (PlantManager::load over the "plants-yaml" resource). Plant
// ids are positions + 1 and every plant is listed under its species once.

#include <algorithm>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"

namespace tq::fuzz {

namespace {

class PlantsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 200; }

  std::vector<Seed> seeds() override {
    return {{"built plants-yaml.json", ReadFile(PackageFolder() + "plants-yaml.json"), 0, 0},
            {"plants as an object", R"({"data": {"a": {"species": "x", "sprite": "sprite/wo/plant_x", "glow": 2},
                                                  "b": {"type": "fruit", "species": "x", "blood": "#ff00ff80"}}})",
             0, 0}};
  }

  void setUp() override {
    UseScratchFolders();
    StartCore();
  }
  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    Dictionary table;
    JsonTools::LoadString(&table, input.bytes);
    ScopedCoreResources resources(false);
    resources.add("plants-yaml", table);
    PlantManager manager;
    manager.load();

    if (input.bytes == input.seed->bytes && manager.plants.empty()) return "an undamaged table gave no plants";
    std::size_t listed = 0;
    for (std::size_t i = 0; i < manager.plants.size(); ++i) {
      const PlantInfo& plant = manager.plants[i];
      if (plant.id != static_cast<int>(i) + 1 || manager.getInfo(plant.id) != &plant) return "plant ids are not positions + 1";
      const std::vector<int>& same = manager.plantsOfSpecies(plant.species);
      if (std::count(same.begin(), same.end(), plant.id) != 1) return "a plant is not listed once under its species";
    }
    for (const std::string& species : manager.speciesNames) listed += manager.plantsOfSpecies(species).size();
    if (listed != manager.plants.size()) return "the species lists do not hold every plant once";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakePlantsDriver() { return std::make_unique<PlantsDriver>(); }

}  // namespace tq::fuzz
