#pragma once
// How the two debug views sort placed objects: the few world-object types
// they name, the world-object table's answer for the others, and the plant
// species they colour. Shared by the glyph picture and the HTML dump.

#include "tq/common/strongalias.h"

namespace tq {

// World-object types the views know by name.
enum class NamedObject { None, DoorOrSign, GlowWyrm, BluecapSide, Stone, Torch, TorchWall, Spike };
NamedObject FindNamedObject(ResourceID type);

// A world-object type by its table entry, in the order the views test it.
enum class TableObject {
  Unknown,       // no entry
  WallAttached,  // attaches to a wall (internal doors among them)
  VerticalDoor,  // interactive and attached as a door; spans door_size cells
  Special,       // any other interactive type
  Plain,         // "normal" and "moonstone" types
};
// doorSize is set for a vertical door.
TableObject ClassifyByTable(ResourceID type, int& doorSize);

enum class PlantSpecies { Lunarbuds, Bluecap, Other };
// The species of a plant by the core's plant table (Other without one).
PlantSpecies ClassifyPlant(int plantId);

}  // namespace tq
