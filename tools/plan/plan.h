#pragma once
// Plans one game outside the game, for developers: the planned regions as
// text (doors, NPCs, objects, items, features and notes), their region specs
// for velmora_regiongen --spec, and a digest that changes whenever a planned
// region does.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tq/game/planner/gameplanner.h"

namespace velmora::plan {

// Each region's spec as written into a save (JSON text), in index order.
// Writing a spec settles a few fields of the records (see
// tq::Region::writeSpec), which is why the game is not const.
std::vector<std::string> RegionSpecTexts(tq::PlannedGame& game);

// Of every region's spec and notes, in index order.
std::uint64_t PlannedGameDigest(tq::PlannedGame& game);

// The plan's name, the start region and every region with its records, one
// line each.
std::string DescribePlannedGame(const tq::PlannedGame& game);

// One file per region, "region_<index>.json", into the folder (made when
// missing); the paths written, or an error text.
struct WrittenSpecs {
  std::vector<std::filesystem::path> paths;
  std::string error;
};
WrittenSpecs WriteRegionSpecs(tq::PlannedGame& game, const std::filesystem::path& folder);

}  // namespace velmora::plan
