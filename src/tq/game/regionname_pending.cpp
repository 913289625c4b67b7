// The name generator is not built yet (see core_systems.cpp): every region
// is "Somewhere", without a draw.

#include "tq/game/regionname.h"

namespace tq {

std::string GenerateRegionName(const Region&, Random&) { return "Somewhere"; }

}  // namespace tq
