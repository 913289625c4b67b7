// The connector layouts that are not built yet: the tunnel and the two
// surface kinds. Each abandons the attempt until the issue that
// brings it replaces its body here; listed in core_systems.cpp with the other
// calls not built yet.

#include "tq/generator/connectorgenerator.h"
#include "tq/world/region.h"

namespace tq {

namespace {

[[noreturn]] void LayoutNotBuilt(const Region& region) {
  throw WorldGeneratorError("ConnectorGenerator: no layout for " + RegionTypeToString(region.type) + " yet");
}

}  // namespace

void ConnectorGenerator::generateTunnel() { LayoutNotBuilt(region()); }

void ConnectorGenerator::generateSurface() { LayoutNotBuilt(region()); }

}  // namespace tq
