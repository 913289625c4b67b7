// The dungeon generator's part that is not built yet: the furnishing of
// rooms by kind and use. Until it comes, rooms stay bare. Listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/generator/dungeongenerator.h"

namespace tq {

// ---- room decoration ----

void DungeonGenerator::DecorateRoom(RoomInfo&) {}

void DungeonGenerator::decorateAntechamber(const DungeonRoom&) {}

}  // namespace tq
