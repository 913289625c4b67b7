#pragma once
// Reads game plans written out in full as text: one section per plan, opened
// by a heading "# <label> <number>: Plan <name>" and closed by the next
// heading. A section gives
//   - the regions: a line "Regions ...: 0 RT_GENERIC_START, 1 RT_FOREST_NEW,
//     ..." or "Regions: as <label> <number>" (those of an earlier section);
//   - the situations: a table "| # | region | type | features |" with one row
//     per situation, its type (an ST_CHILD with "(parentIndex p)") and its
//     features "1) PFT_DOOR: toRegion 9, toRegionDoor 1, position
//     RP_ENTRANCE, wo "wo/door_internal"; 2) PFT_TREES" (field names of the
//     text, region feature types as FT_ names, items as "item/x" x n);
//   - the tags, in prose between the table and the graph: which situations
//     carry which tags ("Every situation carries the same five tags, in this
//     order: Mining SMS 2, General 97, ...", bullets, numbered lists, a
//     table, "the same four followed by Mining ORE 2");
//   - the graph: "Situation graph: vertices 0 to 53 ...: 0-28, 0-21, ..." or
//     "Situation graph: as <label> <number>".
// The plans come out built the way the plan builders build them.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Every plan of the file at path, in file order. False on the first thing it
// cannot read, with "path:line: why" in error.
bool ReadPlanText(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
