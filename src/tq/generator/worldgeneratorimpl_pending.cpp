// Members of the generator base whose systems are not built yet: the shared
// passes the front runs after every generation, the copy into the world, the
// spawn requests and the placement machinery. Each does nothing (or answers
// an empty list) until the issue that brings it replaces its body here; they
// are listed in core_systems.cpp with the other calls not built yet.

#include "tq/generator/worldgeneratorimpl.h"

namespace tq {

// Shared passes, in the front's order.                      (not built yet)
void WorldGeneratorImpl::decorateRegion() {}
void WorldGeneratorImpl::addRegionWOs() {}
void WorldGeneratorImpl::placeMoonstones() {}
void WorldGeneratorImpl::buildRegionBorder() {}

// Spawn requests.                                           (not built yet)
MobSpawnRequestList WorldGeneratorImpl::getNPCSpawnRequests() { return {}; }
MobSpawnRequestList WorldGeneratorImpl::getSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/,
                                                         int /*subY*/) {
  return {};
}
MobSpawnRequestList WorldGeneratorImpl::spawnRequestsFromSpawnSet(int /*setId*/) { return {}; }

// World-object layers and placement.                        (not built yet)
void WorldGeneratorImpl::updateBlockSpan(WorldObjectInfo& /*woi*/) {}
void WorldGeneratorImpl::insertWorldObject(int /*layer*/, const WorldObjectInfo& /*woi*/) {}
void WorldGeneratorImpl::insertWorldObjects(const std::vector<WorldObjectInfo>& /*list*/) {}
void WorldGeneratorImpl::removeWorldObject(int /*layer*/, int /*index*/) {}
void WorldGeneratorImpl::removeObjectsInRect(int /*layer*/, sf::IntRect /*rect*/) {}
void WorldGeneratorImpl::clearAroundWorldObject(int /*mode*/, WorldObjectInfo& /*woi*/, int /*margin*/) {}
void WorldGeneratorImpl::clearBlocksInRect(sf::IntRect /*rect*/, bool /*force*/) {}

// Doors, region positions, features, moonstones, flooding.  (not built yet)
void WorldGeneratorImpl::placeDoors() {}
void WorldGeneratorImpl::addDoor(const RegionDoor& /*door*/, int /*doorIndex*/, int /*x*/, int /*y*/) {}
void WorldGeneratorImpl::loadFeatures() {}
void WorldGeneratorImpl::buildMoonstoneShrine(ResourceID /*moonstoneType*/, int /*x*/, int /*y*/) {}
void WorldGeneratorImpl::floodColumns(int /*offset*/, sf::IntRect /*floodRect*/, sf::IntRect /*surfaceRect*/) {}

}  // namespace tq
