// The dungeon generator's parts that are not built yet. Each group is
// replaced by the work that brings it; until the layout exists, a dungeon
// region is generated empty. Listed in core_systems.cpp with the other calls
// not built yet.

#include "tq/generator/dungeongenerator.h"
#include "tq/world/region.h"

namespace tq {


// ---- room decoration ----

void DungeonGenerator::DecorateRoom(RoomInfo&) {}

void DungeonGenerator::decorateAntechamber(const DungeonRoom&) {}

}  // namespace tq
