#pragma once
// Reads game plans whose features are written as short words: one section
// ("# ...: Plan layout b3_5") per layout, with
//   - the regions: "| R | RegionType |";
//   - one situation table in full, "| S | region | type | features | tags |"
//     (a child written "ST_CHILD of S3"), named by the plan in the line
//     before it ("Situations of "b3_5_bone_silver_5", ...");
//   - features separated by "; ": door R5.1 at RP_ENTRANCE wo/door_internal
//     [link 1] [locked key_iron]; feature 68 block 238 link 1; ore
//     OT_COAL 2; seam block 35; obstruction block 81; bones; trees; mob
//     group; moonstone 1; give 1 x item/key_iron; home link 0; wo
//     wo/bloomery (32) link 1; npc 533 link 0; none;
//   - tag lists "- T1 = Mining DIG 2; General 64; Item key_iron." (or
//     "- T1: ..."), named in the tags cells or written out there;
//   - the edges: "Edges, in the builder's order ... (27 pairs ...): 0-10,
//     1-9, ..." (or the pairs on the next line);
//   - each other variant as a table of the situations in which it differs
//     from the full one, named by the plan that leads the line before it:
//     either the five columns or "| S | features | tags |", whose S may be a
//     range ("6 to 9") and whose features may read "as in variant 5";
//   - optionally "| region | doors |" ("0: S0 to R6.0; ..."), the doors of
//     each region in number order, checked against the situations.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds such plans (a door "door R5.1 at RP_").
bool HoldsPlanWords(const std::string& path);

bool ReadPlanWords(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
