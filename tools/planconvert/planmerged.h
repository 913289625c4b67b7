#pragma once
// Reads the gold/silver layouts written as shared tables: one section
// ("# ... Plan layout b0_8") per layout, naming its plans in table order, with
//   - the regions "| Region | Region type |" and the situations
//     "| Situation | Type | Region | Parent |";
//   - a doors table "| Situation | Door | To region | To door | Object |
//     Position | Feature | Lock |" and a region-feature table "| Situation |
//     Feature index | Kind | block2 |", shared by the variants;
//   - the other features "| Situation | Variant 4 | Variant 3 | ... |" (a
//     cell "town: table below" points to "| Group | Variant 4 | ... |") or
//     "| Situation | Features |" for all variants;
//   - the tag lists ("- tag list A: ...", "| Tag list | Tags in order |" with
//     A1/A2 for A with Mining ORE 2 after/before, or "| Variant | Base list
//     A, in order |" with B/C likewise) and the lists of each situation
//     "| Situations | Variant 4 | ... |" or "| Situations | Tag list |";
//   - the graph: "... 0 to N" and the pairs "(0, 31), ...".
// No situation lists its features: the doors and region features are merged
// by MergeDoors, the other features follow them.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

struct DoorRow {
  int line = 0;
  int situation = 0;
  int number = 0;  // the door's number within its region, as written
  PlanFeature door;
};

struct RegionFeatureRow {
  int line = 0;
  int situation = 0;
  PlanFeature feature;
};

// Each situation's doors and region features in list order: first any door
// whose region feature stands in an earlier situation of its region, then
// each region feature followed by its door when that stands in the same
// situation, then the other doors in table order. The doors are then
// numbered over each region's situations in list order; a number that
// differs from the written one fails with the plan, situation and door.
std::vector<std::vector<PlanFeature>> MergeDoors(const std::string& plan, const std::vector<Situation>& situations,
                                                 const std::vector<DoorRow>& doors,
                                                 const std::vector<RegionFeatureRow>& features);

// Whether the file holds such plans (a table "| Situation | Feature index |").
bool HoldsPlanMerged(const std::string& path);

bool ReadPlanMerged(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
