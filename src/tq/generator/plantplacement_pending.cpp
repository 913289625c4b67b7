// The ray-cast placement of stuck arrows is not built yet: it places nothing
// until the issue that brings it replaces this body. Listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/generator/plantplacement.h"

namespace tq {

int PlaceStuckArrows(WorldGeneratorImpl& /*generator*/, Array2D<BlockData>& /*blocks*/, Random& /*random*/,
                     int /*cx*/, int /*cy*/, int /*count*/) {
  return 0;  // not built yet
}

}  // namespace tq
