// Members of the generator base whose systems are not built yet: the shared
// passes the front runs after every generation, doors, features and
// flooding. Each does nothing until the issue that brings it replaces its
// body here; they are listed in core_systems.cpp with the other calls not built yet.

#include "tq/generator/worldgeneratorimpl.h"

namespace tq {

// Shared passes, in the front's order.                      (not built yet)
void WorldGeneratorImpl::addRegionWOs() {}
void WorldGeneratorImpl::placeMoonstones() {}
void WorldGeneratorImpl::buildRegionBorder() {}

// Doors, region positions, features, moonstones, flooding.  (not built yet)
sf::Vector2<int> WorldGeneratorImpl::resolveRegionPosition(RegionPosition /*type*/, int /*nearIndex*/, int /*x*/,
                                                           int /*y*/) {
  return {0, 0};
}
void WorldGeneratorImpl::loadFeatures() {}
void WorldGeneratorImpl::buildMoonstoneShrine(ResourceID /*moonstoneType*/, int /*x*/, int /*y*/) {}
void WorldGeneratorImpl::floodColumns(int /*offset*/, sf::IntRect /*floodRect*/, sf::IntRect /*surfaceRect*/) {}

}  // namespace tq
