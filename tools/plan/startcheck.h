#pragma once
// The start check: whether a new player gets out of the start region. For
// each first game of a run of seed numbers and each character, the start
// region is planned and generated as the game does (as the reach sweep
// does), and the reach check (regiongen/reach.h) runs from the spawn with
// the character's starting kit and no block to place; every door of the
// start region must be reached.
//
// The reach check reads blocks and bridges only, so the check first stands
// the region's solid world objects (those with a collision box: chests,
// beds, stations) in as unbreakable blocks over every cell their box covers,
// since a player can neither walk through them nor dig them. It also names
// every solid object that stands in a door's approach, where the generator
// never sets one down: a doorway a step too high to walk into is a trap the
// reach check can miss when another way round is open to its jumps.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "reach.h"

namespace tq {
class WorldGeneratorImpl;
}

namespace velmora::plan {

// Every cell a solid world object's collision box covers (tq::SolidObjectCells,
// as the generator reads it) becomes the given block. The number of cells
// changed.
int StandInSolidObjects(const tq::WorldGeneratorImpl& generator, reach::RegionMap& map, std::uint16_t block);
// Each solid world object whose box reaches into a door's approach
// (tq::DoorApproach), as "wo/chest_stone at 122,129 by wo/door_wooden at
// 120,129".
std::vector<std::string> SolidObjectsInDoorways(const tq::WorldGeneratorImpl& generator);

struct StartCase {
  int game = 0;
  int character = 0;
  int region = 0;
  std::string type;  // the start region type's "RT_" name
  std::uint32_t seed = 0;
  std::string error;  // not checked: why (planning or generation failed, the child died)
  sf::Vector2i spawn{0, 0};
  int doorsReached = 0;
  int doorsTotal = 0;
  std::vector<std::string> shut;  // "door 0 <what shut it>" for each door not reached
  int solidCells = 0;             // cells the solid objects stood in for
  std::vector<std::string> doorways;  // SolidObjectsInDoorways
  bool out() const { return error.empty() && doorsTotal > 0 && doorsReached == doorsTotal; }
};
std::string EncodeStartCase(const StartCase& start);
bool DecodeStartCase(const std::string& text, StartCase& start);

struct StartCheckOptions {
  std::uint32_t firstGame = 1;
  std::uint32_t games = 40;
  std::string mode = "beta";
  std::vector<int> characters{0, 1};
  bool solidObjects = true;  // stand the solid objects in (StandInSolidObjects)
  int jobs = 1;
  int timeoutMs = 120000;
  std::string package;
  std::filesystem::path scratch;  // must exist
};
struct StartCheckResult {
  std::vector<StartCase> starts;  // by game, then character
  std::string error;              // a child that failed outside any item
};
StartCheckResult StartCheck(const StartCheckOptions& options);

// One line per start not left ("game 12 character 1 region 0
// RT_SOLOMONS_HOUSE 123456 from spawn 130,129: doors 0/1; door 0 a rise of 6
// cells ...", or its error), one per solid object in a doorway's approach,
// the starts by region type, then "N of M starts reach the exit".
std::string StartCheckReport(const std::vector<StartCase>& starts);

}  // namespace velmora::plan
