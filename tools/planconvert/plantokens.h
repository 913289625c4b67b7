#pragma once
// Reads game plans whose features are written as short tokens: one section
// ("# ... Layout b1_9 plans") per layout, naming its plans ("b1_9_bone_gold_3",
// ...) in table order; a variant is named by its last part ("_3") or by the
// plan's quoted name. A section holds
//   - the regions: "| Region | RegionType | ... |" (RT_TOWN, "RT_TOWN (3)");
//   - the tag lists: "| List | [Count |] Tags ... |", tags separated by ", "
//     and written Mining DIG 2, General 96, Item key_gold;
//   - the situations: "| No. | Region | SituationType | Parent | tags ... |
//     Features |", one tags column per variant ("Tags _5") or one for all
//     ("Tags _5 / _4 / _3", lists split at "/"); features separated by "; ":
//       DOOR #1 10/0 RP_NEAR_FEATURE_DOOR locked "item/key_gold";
//       REGION_FEATURE #0 67 block2 266; HOME #0; WO #0 RL_BLOOMERY
//       "wo/bloomery"; NPC #0 RL_GOLDSMITH; ORE OT_COAL; SEAM 35;
//       OBSTRUCTION 81; MOONSTONE [mesa]; GIVE_TO_PLAYER "item/lumber" x16;
//       BONES; TREES; MOB_GROUP; "none";
//     a list ending in "+", "... per plan", "... by variant" or "see the next
//     table" goes on with the variant's own features;
//   - those features: "| Situation | _3 | _2 | _1 |" (or the plans' quoted
//     names), "| No. | Variant | Features |", or bullets "- "<plan>" (13):
//     ..." under a line naming "situation 14" (the count must hold);
//   - the links: one line "(0,9) (1,8) ...".
// Checked against the text: the counts table "| Plan | Regions | Situations |
// Features | Tags | [Doors |] ... edges |".

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds features written as tokens ("DOOR 4/1 ...").
bool HoldsPlanTokens(const std::string& path);

// Every plan of the file, each section's in the order it names them. False
// on the first thing it cannot read, with "path:line: why" in error.
bool ReadPlanTokens(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
