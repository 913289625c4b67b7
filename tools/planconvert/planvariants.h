#pragma once
// Reads game plans written as layout tables whose doors name their partner
// as "door to R9 door 1 at RP_ENTRANCE, "wo/door_internal"": one section
// ("# ... Layout b1_6 ...") per layout, naming its plans in table order, with
//   - the regions: "| Region | Type |";
//   - the situations: "| Sit | Region | Type | Owner | Features |", features
//     separated by "; ", a group as a "[2] " prefix:
//       door to R9 door 1 at RP_ENTRANCE, "wo/door_internal"[, locked, key
//       "item/key_gold"]; region feature FeatureType::Hive[ of block 266
//       ("WYRMROOT")]; ore OT_COAL; obstruction of block 214 ("STONE");
//       seam of block 35 ("CLAY"); home, homeKind 2; object "wo/bloomery",
//       RL_BLOOMERY; NPC RL_SILVERSMITH; moonstone "pale"; give to player 1
//       of "item/key_gold"; trees; mob group; (none); *by variant*;
//   - the variants' cells: "| Sit | "<plan>" | "<plan>" | ... |";
//   - the links: "Links (41 pairs, in this order): S0-S20, ...";
//   - the tags: "Tags: every situation ... carries the tag set General 64;
//     Mining CHP 2; ..." and, after "except as listed below", bullets
//     "- "<plan>" S0, S1, S14: General 64; ...". The set is given without an
//     order, so every situation lists its tags in the order written.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds such plans (a door "door to R9 door 1 at ").
bool HoldsPlanVariants(const std::string& path);

bool ReadPlanVariants(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
