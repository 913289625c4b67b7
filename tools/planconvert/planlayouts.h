#pragma once
// Reads game plans written as layout tables: one section ("# ... Layout
// b1_3") per layout, which names its plans ("b1_3_gold_iron_5", ...) in
// table order and gives
//   - the regions: a table "| Region | Type |" (R0 RT_GENERIC_START, ...);
//   - the situations with the features every variant shares: a table
//     "| Situation | Region | Type | parent | Features |" (parent "-" or S4),
//     features separated by "; ":
//       door to R7/0, "wo/door_internal", RP_NEAR_FEATURE_DOOR #2, locked
//       ("item/key_gold"); region feature #2 FT_FOREST_HIVE (fillBlock
//       WYRMROOT); home #0 (homeType 2); world object #0 "wo/bloomery"
//       (RL_BLOOMERY); NPC #2 (RL_GOLDSMITH); give "item/lumber" x16;
//       ore (OT_COAL); seam (CLAY); obstruction (STONE); trees; mob group;
//       moonstone (pale); moonstone (mesa); "-" for none;
//     a cell ending in "variant features below" (or "then the variant's
//     features") goes on with the variant's own features;
//   - those features: a table "| Situation | variant 5 | variant 4 | ... |"
//     (a column per plan, headed "variant <n>" or by the plan's quoted name,
//     in any order), or a table "| Position | <plan> | ... |" after a line
//     "... S1 after its four shared features ...", one feature a row by its
//     place in the list counted from 1 ("-" once a plan's list has ended);
//   - the tags: bullets "- variant 5:" (or "- "<plan>":") over
//     "  - S0-S2, S13-S16: Item "key_gold", Mining SMS 2, General 97", or a
//     table "| Variant | Situations | Tags, in order |";
//   - the links: one line "S0-S14, S1-S2, ..." (after an optional "...: ").
// Checked against the text where it states them: the counts of a sentence
// "13 region plans, 31 situations and 30 links; the plans hold 60, 60 and
// 68 features", and a table "| Region | door 0 | door 1 | ... |" whose
// cells read "S0, to R7/0, locked".

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds plans written as layout tables (a door written
// "door to R7/0, "wo/...").
bool HoldsPlanLayouts(const std::string& path);

// Every plan of the file, each section's in the order it names them. False
// on the first thing it cannot read, with "path:line: why" in error.
bool ReadPlanLayouts(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
