#pragma once
// Plans one game outside the game, for developers: the regions a seed sets
// up in the game (through the game's own tq::PlanNewGame) as text (doors,
// NPCs, objects, items, features and notes), their region specs for
// velmora_regiongen --spec, and a digest that changes whenever a planned
// region does.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tq/game/gameseed.h"
#include "tq/game/newgameplan.h"
#include "tq/game/planner/gameplanner.h"

namespace velmora::plan {

// The seed named on the command line: either one argument, the seed's text
// as the game copies it (Copy Seed, or the log's "Seed: " line), read as the
// main menu reads it; or three, the seed number, the mode ("beta", "test" or
// their numbers 1 and 100) and the character id, which make the seed of a
// first game (plan level 0, nothing unlocked or completed).
struct SeedArguments {
  tq::GameSeed seed;
  std::string error;  // why the arguments give no seed; empty when they do
};
SeedArguments ReadSeedArguments(const std::vector<std::string>& arguments);

// The fields of a line of a child's answer; a separator at the end gives an
// empty last field.
std::vector<std::string> Split(const std::string& line, char separator);
// The share as the sweeps' tables print it: "37%", or "-" of nothing.
std::string Percent(int part, int whole);

// Each region's spec as written into a save (JSON text), in index order.
// Writing a spec settles a few fields of the records (see
// tq::Region::writeSpec), which is why the game is not const.
std::vector<std::string> RegionSpecTexts(tq::PlannedGame& game);

// Of every region's spec and notes, in index order.
std::uint64_t PlannedGameDigest(tq::PlannedGame& game);

// The plan's name, the start region and every region with its records, one
// line each.
std::string DescribePlannedGame(const tq::PlannedGame& game);
// The seed's text and the fields that choose the plan, the game's name, then
// the planned game as above.
std::string DescribeNewGame(const tq::GameSeed& seed, const tq::NewGamePlan& plan);

// One file per region, "region_<index>.json", into the folder (made when
// missing); the paths written, or an error text.
struct WrittenSpecs {
  std::vector<std::filesystem::path> paths;
  std::string error;
};
WrittenSpecs WriteRegionSpecs(tq::PlannedGame& game, const std::filesystem::path& folder);

}  // namespace velmora::plan
