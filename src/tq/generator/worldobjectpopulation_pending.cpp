// The population pass is not built yet: it creates nothing until the issue
// that brings the item factory's world-object builders replaces this body.
// Listed in core_systems.cpp with the other calls not built yet.

#include "tq/generator/worldobjectpopulation.h"

namespace tq {

void PopulateWorldWithWorldObjects(Random& /*random*/, EventStreamer* /*streamer*/, const Region& /*region*/,
                                   World& /*world*/, const std::vector<WorldObjectInfo>& /*objects*/) {}  // not built yet

}  // namespace tq
