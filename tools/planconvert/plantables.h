#pragma once
// Reads game plans given as a layout's tables: one section ("# ...") per
// layout, whose tables give every variant of it at once.
//
// A section holds
//   - the regions: "| Region | Type | Attributes |", attributes "defaults";
//   - the tag lists: "| Tag list | Tags, in ... order |", tags separated by
//     "; " or ", " and written Mining DIG 2, General 128, Item "key_iron"
//     (the item "item/key_iron" named "key_iron");
//   - the situations: "| Situation | Link id | Type | Region | Owning
//     situation | Tags (variant 5 / 4 / 1) |", one tag list per variant (a
//     plain "Tags" column when the layout has one variant); the link id is
//     the situation's index, the owner "-", "-1" or a number;
//   - the features all variants share: "| Situation | Feature | Type |
//     Settings |", positions from 0; a row "| 1 | all | *by variant* |" or
//     "| 2 | 7 and later | *by variant* |" marks where the variants part;
//   - the features of the variants, behind the shared ones (or from a
//     *by variant* mark):
//       "| Situation | Variant | Features after the shared ones, in order |"
//       with cells "PFT_TREES; PFT_ORE (oreType 3 OT_COAL)" or "none";
//       "| Situation | Variant(s) | Feature | Type | Settings |", a row whose
//       feature is "-" (type "-" or "none") ending the list;
//       "| Variant | Feature | Type | Settings |" for the one situation its
//       caption names ("The town (situation 14): after the seven shared
//       features ...").
//     Each situation a table names continues in every variant, unless the
//     caption says that what is not named adds nothing;
//   - the variants: "| Variant | Plan name | Differences |"; a difference
//     "77 features, 245 tags" must hold, and tags told as sets ("near set as
//     T1 in situations 0 to 2 and 5; middle set as ...") must be what the
//     situation table gives, over all situations; the sets themselves ("the
//     near set (T1, T2)") hold lists of the same tags;
//   - the links: "N. Links ... ids are 0 to 50 ... The 50 edges ..." and on
//     the next line "0-11, 1-2, ..." or "(0, 14), (1, 2), ...".
// Settings name fields as "toRegion 6", "wo "wo/door_internal"", "locked",
// "key "item/key_iron"", "group 3", "feature type 64" or "feature.type 64",
// "feature secondaryBlock 266 WYRMROOT", "seamBlock 35 (CLAY)", "oreType
// OT_COAL (3)", "recipeList 65 (RL_TOOLBENCH_BONES)", "homeType 2",
// "moonstoneType 2 mesa", "giveItems: one item "item/key_iron", count 1";
// "defaults", whose remark "(moonstoneType 1, pale)" must be the defaults.
// Where a value has its number and its name, they must agree.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Whether the file holds a layout's tables (a table "| Situation | Link id |
// ...").
bool HoldsPlanTables(const std::string& path);

// Every plan of the file, section by section, each layout's variants in the
// order of its variant table. False on the first thing it cannot read, with
// "path:line: why" in error.
bool ReadPlanTables(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
