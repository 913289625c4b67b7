#pragma once
// Reads game plans written as one layout's shared tables plus each variant's
// differences in prose: one section ("# ... Layout b4_5 plans") per layout with
//   - the regions: a table "| region | type |";
//   - the situations: a table "| situation | region | type | owner | features |",
//     features separated by "; " in the notation
//       door to 5/1 at RP_ENTRANCE; signpost to 2/0 at RP_SIGN_LEFT;
//       door to 3/0 at RP_NEAR_FEATURE_DOOR of feature 0; feature 0: type 64;
//       feature 2: type 67, second block 266; home 0;
//       wo "wo/bloomery" RL_BLOOMERY in home 0; npc RL_SILVERSMITH in home 1;
//       ore OT_COAL; trees; mob group; moonstone mesa; seam block 214;
//       obstruction block 81; give "item/key_iron"; none;
//     a last entry "then the ..." goes on with the variant's features, and a
//     remark "(variants 0 and 3 only)" keeps a feature to those variants;
//   - the links: one line of pairs "0-9 1-8 ..." separated by blanks;
//   - per variant ("Variant 0 (`b4_5_iron_silver_0`):"), bullets giving the
//     features that follow the shared ones ("Home groups (situation 1, after
//     the two signposts): ...", "Situation 3, after its door: ...") or a
//     situation's whole list ("Situation 6: ..."), and the tags: named lists
//     ("List A0 is: mining 7/2; general 64", "List B0 is list A0 followed by
//     ...") handed to situations ("Situations 0 to 3 and 8 to 10: list A0.").
// A stated count ("Situation 1 holds 19 features.") is checked.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds plans of this notation (a door written
// "door to 5/1 at RP_...").
bool HoldsPlanProse(const std::string& path);

// Every plan of the file, each section's in the order its variants come.
// False on the first thing it cannot read, with "path:line: why" in error.
bool ReadPlanProse(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
