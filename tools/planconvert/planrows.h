#pragma once
// Reads game plans written as rows: one section ("# ...") per layout, which
// gives one plan in full and its other variants by their differences.
//
// A section holds
//   - the regions: a table "| region | type | ... |" (several region and
//     type column pairs side by side; the regions as R12 or 12; a column
//     "situations" beside a pair, S1 to S4, S7, must agree with the rows);
//   - the tag sets: a table "| set | tags in order | used by |" (columns in
//     any order; "carried by" for "used by"). Tags read General 96, Mining
//     SMS 2 and Item key_bone; a Mining tag without its level takes the one
//     a sentence "A Mining tag has ... miningLevel 2" gives. A set may be
//     "A1 followed by <tags>", "<tags> followed by B", or "B2 without its
//     last tag (General 128)". "Used by" names the plans and their
//     situations: "plan: S0 to S2, S7", "situations 0-3, 17 and 32-37 of
//     plan", "every situation of plan" or the plan alone (all of them);
//   - the key a "give key" feature hands out, from the notation table's row
//     "| give key | ... "item/key_bone" |";
//   - the plan given in full: a line "Situations of <plan>" (with "tags is
//     T5" or "carries tag set A" when every situation carries one set) and
//     its table, either
//       "| S | region | type | parent | tags | features in list order |"
//     with features separated by "; " (g0: door->R2/0 RP_NEAR_FEATURE_DOOR,
//     locked, key "item/key_bone"; feature FeatureType::Hive, hiveBlock
//     WYRMROOT (266); ore OT_COAL; seam CLAY (35); obstruction GRAYSTONE
//     (81); trees; bones; mobs; moonstone; moonstone mesa; home; wo
//     RL_BLOOMERY "wo/bloomery"; npc RL_GOLDSMITH; give key; a door at a
//     signpost position is a signpost), or
//       "| index | regionIndex | type | features in list order |"
//     with features separated by ", " (D[0] 2/0 RP_NEAR_FEATURE_DOOR, D 9/0
//     RP_SIGN_LEFT sign, RF g1 FeatureType::Cove, RF FeatureType::Hive
//     hiveBlock 266, ORE OT_IRON_ORE, SEAM 35, OBST 214, TREES, MOBS, MOON 2,
//     HOME[1], WO g0 "wo/bloomery" RL_BLOOMERY, NPC[2] RL_GOLDSMITH; a
//     group as [g] or g<n>; "(none)" for no features);
//   - the links: a line "... vertex ids 0 to 48 ... the 48 links below ..."
//     followed by a table "| links | pairs |" whose rows are numbered "1 to
//     10", or by one line "0-2, 1-16, ...";
//   - the variants, each opened by "*Variant <plan>.*" and "those of
//     <plan>" or "as above", then either a table of whole rows of the
//     situations that differ, or bullets: "Every situation carries tag set
//     T2.", "Situations carry ... as the tag-set table gives.", "Situation 16
//     (the town), 19 features: <its whole feature list>.", "... <list>
//     only (no trees).", "... no features.", and a list that keeps the
//     first entries: "its first six entries unchanged, then <list>" or "the
//     six ores come in the order <list>; its first six entries are
//     unchanged".
// Each situation's tag set is the one the tag-set table gives it; a row's
// tags column or a sentence that names a set must agree with the table.
// Prose after a variant's rows or bullets (its summary) is not read.
// The code marks and the arrows and dashes of the text may be typographic.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds plans written as rows (a line "Situations of
// <plan>").
bool HoldsPlanRows(const std::string& path);

// Every plan of the file, each section's plan in full first, then its
// variants in text order. False on the first thing it cannot read, with
// "path:line: why" in error.
bool ReadPlanRows(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
