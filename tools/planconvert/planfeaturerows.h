#pragma once
// Reads layouts written one feature a row, each variant but one as a table of
// changes in words. One section ("# ... layout b5_13") per layout, with
//   - the regions: "| Region | Region type | Attributes |" (attributes
//     "defaults");
//   - the tag lists: "| List | Tags |" (one table or more), tags as
//     "Mining SMS 2; General 64; Item "item/key_gold" named "key_gold"";
//   - the situations: "| Situation | Situation type | Region | Tags |", the
//     type as its name, as a number (5) or as "ST_CHILD, parent 2", the tags
//     as "list A" or written out;
//   - the features: "| Situation | # | Feature | Settings |", one row a
//     feature, # counted from 0 within its situation; settings such as
//     "to region 6 door 0, RP_ENTRANCE, "wo/door_internal"[, locked, key
//     "item/key_gold"]", "feature type 67 (hive), second block type 266
//     (WYRMROOT)", "OT_COAL, rarity 2 (common)", "home kind 2",
//     ""wo/bloomery", RL_BLOOMERY", "RL_SILVERSMITH", "seam block 35 (CLAY)",
//     "obstruction block 81 (GRAYSTONE)", "moonstone type 2 (mesa)", "gives
//     1 x "item/key_gold"" or "-", a group as a trailing "; group 2";
//   - the links: a line "Links ... 0 to 37 in order ... (0,12), (1,2), ...";
//   - the variants: "| Variant | Differences from variant 2 |", each row one
//     change of one variant: its name and counts, a situation's features
//     (one changed, some added, some dropped, a situation's new list), or
//     some situations' tags.
//
// A variant's features of a changed situation are made by one rule: a
// feature given at a position takes that position in the variant's list and
// replaces the base feature there, unless its row adds it ("one more
// feature", "two more features"); features dropped by number ("without # 3",
// "no features 4 and 5", "instead of features 1 to 7", "only the two doors")
// leave the list; where the rows state the list's length ("has 13 features",
// "after the door, five features", "one PFT_ORE fewer") the base features
// that remain beyond it leave too, from the end; the base features that
// remain fill the free positions in their order, and features added without
// a position follow them.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds such layouts (a table "| Situation | # | Feature |").
bool HoldsPlanFeatureRows(const std::string& path);

bool ReadPlanFeatureRows(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
