#pragma once
// Turning planned world objects into live ones, and the rule that derives a
// world object's block span from its sprite (which the generator base uses
// when it places objects).

#include <functional>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class EventStreamer;
class Random;
class World;
struct Region;

// The cells an object covers, relative to its anchor cell (x, y): columns
// x + left .. x + left + width - 1, rows y + top - height .. y + top - 1.
struct BlockSpan {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const BlockSpan&, const BlockSpan&) = default;
};

// The span of an object of attachment `attachment` drawn with `sprite`,
// attached in direction (dx, dy); doorSize is the type's length (doors and
// hatches). Standing objects are measured by the sprite's collision
// rectangle, hanging and leaning ones by the attach point of their direction
// (the sprite mode "n___", "e___", "s___" or "w___"), doors by their length.
// A sprite that does not exist warns and gives the empty span.
BlockSpan BlockSpanFromSprite(AttachmentType attachment, ResourceID sprite, int doorSize, int dx, int dy);

// Creates the live counterparts of the records (generator cells) in the
// world through the item factory, in list order: world objects with their
// inventories (one EvSetItem per filled slot, posted to streamer), plants,
// bridges and stuck items. Records outside the region are skipped; failures
// are logged and the next record follows.
void PopulateWorldWithWorldObjects(Random& random, EventStreamer* streamer, const Region& region, World& world,
                                   const std::vector<WorldObjectInfo>& objects);

// Copies the item into the record's first empty slot; with all slots used it
// warns and drops the item.
void AddItemToWorldObjectInfo(WorldObjectInfo& info, const RegionWOItem& item);
// The record's filled inventory slots.
int CountWorldObjectItems(const WorldObjectInfo& info);

// Test seam: while set, every call also hands its records to the hook (set it
// before generation starts; it is read by the generating thread).
using WorldObjectPopulationHook = std::function<void(const std::vector<WorldObjectInfo>& objects)>;
void SetWorldObjectPopulationHookForTests(WorldObjectPopulationHook hook);

}  // namespace tq
