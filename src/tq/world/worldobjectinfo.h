#pragma once
// One thing to be put into a region before it exists as an entity: a world
// object, a plant, a bridge or another factory-built object, with its anchor
// cell, the cell it hangs on, its block span, texts, inventory and door or
// checkpoint data. Coordinates are generator cells; the populating pass adds
// 256 to reach world cells.

#include <cstdint>
#include <string>

#include "tq/common/strongalias.h"
#include "tq/world/regionrecords.h"
#include "vek/fixed_string.h"

namespace tq {

enum class WorldObjectType : std::int32_t {
  Invalid = 0,
  Removed = 1,      // skipped by every insertion and creation step
  WorldObject = 2,  // an object of the world-object table named by type
  Plant = 3,
  Bridge = 4,       // built between cliff points at the anchor
  Directed = 5,     // an item stuck in the block at attachX, attachY
};

// An empty inventory slot of a world object.
inline RegionWOItem EmptyWorldObjectSlot() {
  RegionWOItem slot;
  slot.kind = 0;
  return slot;
}

struct WorldObjectInfo {
  static constexpr int kInventorySize = 16;

  // Defined in worldobjectinfo.cpp: inline, the sixteen slots' set-up was
  // compiled again in every file that makes or copies a record.
  WorldObjectInfo();
  WorldObjectInfo(const WorldObjectInfo&);
  WorldObjectInfo(WorldObjectInfo&&) noexcept;
  WorldObjectInfo& operator=(const WorldObjectInfo&);
  WorldObjectInfo& operator=(WorldObjectInfo&&) noexcept;
  ~WorldObjectInfo();

  WorldObjectType kind = WorldObjectType::Invalid;
  ResourceID type;
  ResourceID sprite;  // invalid: placement picks one
  int seed = 0;  // the object's own seed (sign texts); 0: none
  std::string text;
  bool serialise = true;  // belongs to the region's saved state
  int x = 0;
  int y = 0;
  int attachX = 0;
  int attachY = 0;
  std::uint8_t flipped = 0;  // 1: mirrored, when its type can be
  int layer = 0;  // the generator object layer, 0..3
  std::string name;
  ResourceID plant;
  float plantValue = 0.5f;
  int plantExtra = 0;
  vek::fixed_string<128> fixedText;  // the created object's text (epitaphs, signs)
  RegionWOItem items[kInventorySize] = {
      EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(),
      EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(),
      EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(),
      EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot(), EmptyWorldObjectSlot()};
  std::uint8_t woFlag = 0;  // a chest placed open
  int bridgeValue = 0;
  bool isDoor = false;
  int doorIndex = 0;
  int toRegion = -1;
  int toRegionDoor = -1;
  ResourceID lockedSprite;  // the lock shown on a locked door
  ResourceID keyItem;
  bool locked = false;
  bool openAtStart = false;  // a door opened as soon as the region runs
  std::uint8_t openLeft = 0;  // ... and then opened to the left
  EntityID notifyEntity;  // told by the object's sensor; invalid: the nearest door
  int woValue = 0;  // the recipe list; 0: the world-object type's own applies
  // A stuck item's position within its cell (fractions) and its direction.
  float linkA = 0.0f;
  float linkB = 0.0f;
  float dirX = 0.0f;
  float dirY = 0.0f;
  int checkpointIndex = 0;  // the checkpoint's id
  bool checkpointFlag = false;  // the checkpoint starts active
  std::uint8_t statCounted = 0;  // already counted in the statistics
  int spanX = 0;
  int spanY = 0;
  int spanWidth = 0;  // 0: the span has not been computed
  int spanHeight = 0;
};

// A world object of the type at (x, y), attached to (attachX, attachY),
// meant for the layer; every other field at its default.
inline WorldObjectInfo MakeWorldObject(ResourceID type, int x, int y, int attachX, int attachY, int layer = 0) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.type = type;
  woi.x = x;
  woi.y = y;
  woi.attachX = attachX;
  woi.attachY = attachY;
  woi.layer = layer;
  return woi;
}

}  // namespace tq
