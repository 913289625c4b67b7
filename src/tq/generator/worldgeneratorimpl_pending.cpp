// Members of the generator base whose systems are not built yet: the shared
// passes the front runs after every generation, doors, features and
// flooding. Each does nothing until the issue that brings it replaces its
// body here; they are listed in core_systems.cpp with the other calls not built yet.

#include "tq/generator/worldgeneratorimpl.h"

namespace tq {

// Shared passes, in the front's order.                      (not built yet)
void WorldGeneratorImpl::placeMoonstones() {}
void WorldGeneratorImpl::buildRegionBorder() {}

// Doors, region positions, features, moonstones, flooding.  (not built yet)
void WorldGeneratorImpl::placeDoors() {}
void WorldGeneratorImpl::addDoor(const RegionDoor& /*door*/, int /*doorIndex*/, int /*x*/, int /*y*/) {}
void WorldGeneratorImpl::buildMoonstoneShrine(ResourceID /*moonstoneType*/, int /*x*/, int /*y*/) {}
void WorldGeneratorImpl::floodColumns(int /*offset*/, sf::IntRect /*floodRect*/, sf::IntRect /*surfaceRect*/) {}

}  // namespace tq
