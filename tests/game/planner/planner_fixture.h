#pragma once
// A planner over a plan the test writes: regions of the given types (made by
// createRegions, as the planner makes them) and the situations the test
// adds, each with its own index.

#include <cstdint>
#include <iterator>
#include <vector>

#include "tq/game/planner/gameplanner.h"

namespace tq::test {

inline GameSeed PlannerSeed(std::uint32_t number, GameMode mode = GameMode::Test, int character = 0) {
  GameSeed seed;
  seed.number = number;
  seed.mode = mode;
  seed.character = static_cast<std::uint16_t>(character);
  return seed;
}

// What the plan chooser reads of a seed.
inline GameSeed ChooserSeed(GameMode mode, int character, int level, int boost) {
  GameSeed seed;
  seed.mode = mode;
  seed.character = static_cast<std::uint16_t>(character);
  seed.planLevel = static_cast<std::uint8_t>(level);
  seed.planBoost = static_cast<std::uint8_t>(boost);
  return seed;
}

inline PlanFeature DoorTo(int toRegion, int toRegionDoor, bool locked = false) {
  PlanFeature door(PlanFeatureType::Door);
  door.door.toRegion = toRegion;
  door.door.toRegionDoor = toRegionDoor;
  door.door.locked = locked;
  return door;
}

inline PlanFeature NpcSelling(RecipeListType list, int mobType = 32) {
  PlanFeature npc(PlanFeatureType::Npc);
  npc.mobType = mobType;
  npc.recipeList = list;
  return npc;
}

class PlanFixture {
 public:
  explicit PlanFixture(const std::vector<RegionType>& types, const GameSeed& seed = PlannerSeed(1))
      : planner(seed) {
    for (const RegionType type : types) {
      RegionPlan region;
      region.type = type;
      planner.mPlan.regions.push_back(region);
    }
    planner.createRegions();
  }

  Situation& add(int region, std::vector<PlanFeature> features = {}, SituationType type = ST_STANDARD) {
    Situation situation(type);
    situation.regionIndex = region;
    situation.index = static_cast<int>(planner.mPlan.situations.size());
    situation.features.assign(features.begin(), features.end());
    planner.mPlan.situations.push_back(std::move(situation));
    return planner.mPlan.situations.back();
  }

  // The n-th feature of a situation.
  static PlanFeature& feature(Situation& situation, int n) { return *std::next(situation.features.begin(), n); }

  Region& region(int index) { return planner.regionAtIndex(index); }

  GamePlanner planner;
};

}  // namespace tq::test
