#pragma once
// A planner over the test plan as plan() starts from it: the regions made
// and the plan's own locks gone, ready for the passes a test runs by hand.

#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/plantable.h"

namespace tq::test {

inline void StartOnTestPlan(GamePlanner& planner) {
  planner.mPlan = BuildTestPlan();
  for (Situation& situation : planner.mPlan.situations) {
    for (PlanFeature& feature : situation.features) {
      if (feature.type != PlanFeatureType::Door) continue;
      feature.door.locked = false;
      feature.door.key = ResourceID{};
    }
  }
  planner.createRegions();
}

// A row of regions, each joined to the next by one pair of doors: region i
// has its door back to i - 1 first, then its door on to i + 1.
inline void JoinInARow(GamePlan& plan, int count) {
  for (int i = 0; i < count; ++i) {
    Situation situation(ST_STANDARD);
    situation.regionIndex = i;
    situation.index = static_cast<int>(plan.situations.size());
    if (i > 0) {
      PlanFeature back(PlanFeatureType::Door);
      back.door.toRegion = i - 1;
      back.door.toRegionDoor = i - 1 > 0 ? 1 : 0;
      situation.features.push_back(back);
    }
    if (i + 1 < count) {
      PlanFeature on(PlanFeatureType::Door);
      on.door.toRegion = i + 1;
      on.door.toRegionDoor = 0;
      situation.features.push_back(on);
    }
    plan.situations.push_back(std::move(situation));
  }
}

}  // namespace tq::test
