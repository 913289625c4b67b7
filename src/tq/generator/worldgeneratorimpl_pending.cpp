// Members of the generator base whose systems are not built yet: the
// planned-object pass, region positions and features. Each does nothing until the issue that brings it replaces its
// body here; they are listed in core_systems.cpp with the other calls not built yet.

#include "tq/generator/worldgeneratorimpl.h"

namespace tq {

// Shared passes, in the front's order.                      (not built yet)
void WorldGeneratorImpl::addRegionWOs() {}

// Region positions and features.                          (not built yet)
sf::Vector2<int> WorldGeneratorImpl::resolveRegionPosition(RegionPosition /*type*/, int /*nearIndex*/, int /*x*/,
                                                           int /*y*/) {
  return {0, 0};
}
void WorldGeneratorImpl::loadFeatures() {}

}  // namespace tq
