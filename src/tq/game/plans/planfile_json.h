#pragma once
// Plan files: one JSON object per game plan (content/plans/<name>.json).
//
// A file uses the field names of the plan records (gameplan.h and the
// region records of tq/world/regionrecords.h) and leaves out every field that
// keeps its constructor's default. Enumerations are written by name (an
// unknown name is an error): region types RT_, situation types ST_ (the
// forest cave, which has no printed name, as ST_FOREST_CAVE), feature types
// PFT_, positions RP_, ores OT_, recipe lists RL_, mining and damage types by
// their codes (SMS, BSH ...), moonstones as pale, mesa or pyre and tag kinds
// as General, Mining, Damage or Item. Region feature types, blocks and every
// other number are numbers; resource ids are their names; lists are arrays;
// an offset is [x, y]. The situation graph is its vertex list and its links
// [a, b], each of which stands for the two edges a->b and b->a.
//
// The writer gives the canonical text (members sorted by the JSON library,
// tab-indented, one final newline), so writing the plan read from a
// canonical file gives that file back.

#include <string>
#include <string_view>

namespace tq {

struct GamePlan;

// Builds the plan from the text the way a plan builder does: the region
// list, then each situation from its type's constructor with its fields, its
// features (each from its type's constructor, every resource name through
// GetResourceID where it is stored) and its tags, then the graph's vertices
// in list order and for each link a->b and then b->a. False on anything the
// format does not allow (bad JSON, an unknown member, a wrong type, a name
// that is not known, a number out of its field's range, a text that is not
// UTF-8, a link of a situation to itself), with the place and the reason in
// `error`, which begins with `fileName`, and the plan left as it was. Logs
// nothing; safe on any thread.
bool ReadPlanJson(std::string_view text, const std::string& fileName, GamePlan& plan, std::string& error);

// The canonical text of the plan. False, with the reason, for what a file
// cannot hold: region attributes off their defaults, a value without a name,
// a resource id whose name was never registered, a graph edge without its
// reverse or a graph that stores edges one way only.
bool WritePlanJson(const GamePlan& plan, std::string& text, std::string& error);

}  // namespace tq
