// The dungeon generator's parts that are not built yet. Each group is
// replaced by the work that brings it; until the class and its layout exist,
// a dungeon region abandons every attempt. Listed in core_systems.cpp with
// the other calls not built yet.

#include "tq/generator/dungeongenerator.h"

namespace tq {

// ---- the class (generator, kinds, positions, guards, plan file) ----

DungeonGenerator::DungeonGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

DungeonGenerator::~DungeonGenerator() = default;

void DungeonGenerator::generate() { throw WorldGeneratorError("DungeonGenerator: not built yet"); }

void DungeonGenerator::printWorld() {}

void DungeonGenerator::freePlan() {}

sf::Vector2<int> DungeonGenerator::getPosition(RegionPosition, int, int, int) { return {}; }

MobSpawnRequestList DungeonGenerator::getMobSpawnRequests(int, int, int, int) { return {}; }

void DungeonGenerator::loadPlan(std::istream&) {}

void DungeonGenerator::savePlan(std::ostream&) {}

void DungeonGenerator::onEvent(EventType kind, const void* record) { WorldGeneratorImpl::onEvent(kind, record); }

void DungeonGenerator::PlanCell::serialise(Archive&, std::uint32_t) {}

void DungeonGenerator::Plan::serialise(Archive&, std::uint32_t) {}

bool DungeonGenerator::isTomb() const { return false; }

bool DungeonGenerator::isRuins() const { return false; }

bool DungeonGenerator::isCastle() const { return false; }

bool DungeonGenerator::isCathedral() const { return false; }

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

// ---- lights and bone dust ----

void DungeonGenerator::placeLights() {}

void DungeonGenerator::scatterBoneDust() {}

// ---- wall texturing ----

void DungeonGenerator::varyBluestoneWalls() {}

void DungeonGenerator::decorateWalls() {}

}  // namespace tq
