#pragma once
// A generated name for a region: what the planner's naming pass and the
// free-play and test level builders call every region without a name.

#include <string>

namespace tq {

class Random;
struct Region;

// Draws from random only as the name needs.
std::string GenerateRegionName(const Region& region, Random& random);

}  // namespace tq
