// Structure stamping arrives with the generation toolkit; until then no
// structure finds ground. Listed in core_systems.cpp with the other calls
// not built yet.

#include "tq/generator/structurestamp.h"

namespace tq {

// (not built yet)
StampResult TryPlaceStructure(Array2D<BlockData>& /*blocks*/, Random& /*random*/, const Template* /*tmpl*/,
                              const StructureOptions& /*options*/, int /*x*/, int /*y*/) {
  return {};
}

}  // namespace tq
