#pragma once
// Regions built around a hand-made template (the start houses, custom caves
// and surfaces, ruin rooms, tunnel-to-surface connectors): the template of
// each custom region type, the template feature that names it in a region,
// and the pick among candidate types that prefers those the game has not used.

#include <cstdint>
#include <list>
#include <set>
#include <span>

#include "tq/common/strongalias.h"
#include "tq/world/regiontype.h"

namespace tq {

class Random;
struct Region;

// The type's template. Solomon's house draws one of its four houses
// (uniformInt(0, 3)); Unknown gives the invalid id without a draw; a value
// without a template throws GameError.
ResourceID CustomRegionTemplate(CustomRegionType type, Random& random);

// Appends the feature that has the region built around the template.
void AddTemplateFeature(Region& region, bool flipped, ResourceID templateId);

// One of the candidates (not empty), preferring values fewer of the regions
// carry: tries uniformInt(0, n - 1) up to ten times for a value no region
// uses, then ten times for one used at most once, ten for at most twice, and
// finally takes one more draw as it comes.
std::uint8_t ChooseCustomRegionType(const std::list<Region>& regions, Random& random,
                                    std::span<const std::uint8_t> candidates);
// The same over the set's values in ascending order.
std::uint8_t ChooseCustomRegionType(const std::list<Region>& regions, Random& random,
                                    const std::set<std::uint8_t>& candidates);

}  // namespace tq
