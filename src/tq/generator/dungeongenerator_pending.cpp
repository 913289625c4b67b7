// The dungeon generator's parts that are not built yet. Each group is
// replaced by the work that brings it; until the layout exists, a dungeon
// region is generated empty. Listed in core_systems.cpp with the other calls
// not built yet.

#include "tq/generator/dungeongenerator.h"

namespace tq {

// ---- layout ----

void DungeonGenerator::layout() {}

void DungeonGenerator::buildFloorsAndStairs() {}

void DungeonGenerator::growRuinPlants() {}

void DungeonGenerator::decorateRooms() {}

void DungeonGenerator::placeFeatureObjects() {}

void FillMaskRect(Array2D<DungeonMask>&, const sf::IntRect&, DungeonMask) {}

// ---- room types ----

void DungeonGenerator::assignFeatureRooms() {}

bool DungeonGenerator::roomsNear(const RoomInfo&, const RoomInfo&, int) const { return false; }

// ---- block pass ----

void DungeonGenerator::rasteriseDungeon() {}

void DungeonGenerator::ruinWalls() {}

void DungeonGenerator::slopeRuinedWalls() {}

// ---- connections and tunnels ----

void DungeonGenerator::connectPaths() {}

void DungeonGenerator::digTunnel(Random&, int, int, int, int, float, float) {}

// ---- doors, ladders and trap doors ----

void DungeonGenerator::placeRoomDoors() {}

// ---- room decoration ----

void DungeonGenerator::DecorateRoom(RoomInfo&) {}

void DungeonGenerator::decorateAntechamber(const DungeonRoom&) {}

// ---- lights and bone dust ----

void DungeonGenerator::placeLights() {}

void DungeonGenerator::scatterBoneDust() {}

// ---- wall texturing ----

void DungeonGenerator::varyBluestoneWalls() {}

void DungeonGenerator::decorateWalls() {}

}  // namespace tq
