// The dungeon generator's parts that are not built yet. Each group is
// replaced by the work that brings it; until the class and its layout exist,
// a dungeon region abandons every attempt. Listed in core_systems.cpp with
// the other calls not built yet.

#include "tq/generator/dungeongenerator.h"
#include "tq/world/region.h"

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

bool DungeonGenerator::isTomb() const { return region().type == RegionType::SubTomb; }

bool DungeonGenerator::isRuins() const { return region().type == RegionType::SubRuins && !isCastle(); }

bool DungeonGenerator::isCastle() const {
  return region().type == RegionType::SubRuins && region().attributes.styleA == 8;
}

bool DungeonGenerator::isCathedral() const { return region().type == RegionType::SubPyreCathedral; }


// ---- room decoration ----

void DungeonGenerator::DecorateRoom(RoomInfo&) {}

void DungeonGenerator::decorateAntechamber(const DungeonRoom&) {}


}  // namespace tq
