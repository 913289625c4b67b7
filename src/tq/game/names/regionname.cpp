// Region names come from the core's name generator; a process without one
// (a tool or test that plans without a core) calls every region "Somewhere"
// without a draw.

#include "tq/game/names/regionname.h"

#include "tq/game/names/namegenerator.h"
#include "tq/system/core/core.h"

namespace tq {

std::string GenerateRegionName(const Region& region, Random& random) {
  if (gCore == nullptr || gCore->nameGenerator == nullptr) return "Somewhere";
  return gCore->nameGenerator->generateName(region, random);
}

}  // namespace tq
