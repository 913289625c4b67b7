#pragma once
// Layouts whose features are written as calls: one section ("# ...: Layout
// b0_11 plans") per layout with
//   - "Members, in plan-table order: "b0_11_bone_silver_5" (variant 5), ...";
//   - "Regions (N):" and "| region | type |";
//   - "Situations (N):" and "| sit | type | region | parent | features (all
//     members) | tags, variant 5 | ... |", a feature written as its kind and
//     the fields that differ from the kind's defaults,
//     PFT_DOOR(door.toRegion 3, door.toRegionDoor 1, door.wo
//     rid("wo/door_internal"), door.position 22); a cell "(differ: see
//     below)" where the members differ;
//   - "| sit | member | features |" with each member's features of those
//     situations ("variant 5", "(none)" for none);
//   - "Tag sets of "<plan>":" and its labels "- T1: Mining{miningType 4,
//     miningLevel 2} General{value 64} ..." (a label names a tag set of that
//     member only);
//   - "Graph: vertices 0 to N, ...; K pairs, ...:" and the pairs "0-39 1-2 ...".

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// One feature call, "PFT_BONES" or "PFT_ORE(oreType 4)".
PlanFeature FeatureCall(const std::string& text, int line);

// The tags of a tag set, "General{value 64} Mining{miningLevel 2}".
std::vector<Tag> TagCalls(const std::string& text, int line);

// Whether the file holds such plans (a door "PFT_DOOR(door.toRegion 3").
bool HoldsPlanCalls(const std::string& path);

bool ReadPlanCalls(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
