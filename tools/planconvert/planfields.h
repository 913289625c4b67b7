#pragma once
// Reads game plans whose features name the fields they set: one section
// ("# ...") per layout, which gives one plan in full, the tags of every
// variant by tag list and the other variants' features where they differ.
//
// A section holds
//   - the regions: a table "| index | region type |";
//   - the situations: a table "| index | situation type | region | owner |
//     features | tags <plan> | tags <plan> | ... |", one tags column per
//     variant; the first variant is the one whose features the table gives,
//     the owner is the parentIndex ("-" for -1), and the features are
//     "PFT_X field=value ..." separated by "; " ("(none)" for none):
//     index=N (the group), door.position=RP_X, door.to=R/D, door.wo="wo/x",
//     door.locked=true, door.key="item/x", feature.type=68,
//     feature.secondaryBlock=266, oreType=OT_COAL, seamBlock=35,
//     obstructionBlock=81, recipeList=RL_X, worldObject="wo/x", homeKind=2,
//     moonstoneType=2, giveItems=(kind 2, count 1, item "item/x"), and the
//     other fields of the plan builders under their names; a field left out
//     keeps its default (a bare PFT_ORE is iron ore of rarity 2);
//   - the tag lists: bullets "- T1: Mining DIG 2, General 128, Item
//     "item/key_iron" "key_iron"";
//   - the graph: a line "Graph: vertices 0 to 40; ..." and the edges on the
//     next line with text, "0-17, 1-2, ...";
//   - the variants: after a line "Variants: ... differ from <plan> ...", a
//     line "<plan>:" per variant and bullets "- situation 1: <its whole
//     feature list>".
// Code marks are not read.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds plans whose features name their fields (a table
// "| index | situation type | region | owner | features | ...").
bool HoldsPlanFields(const std::string& path);

// Every plan of the file, each section's variants in the order of its tags
// columns. False on the first thing it cannot read, with "path:line: why" in
// error.
bool ReadPlanFields(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
