#pragma once
// The start check: whether a new player gets out of the start region. For
// each first game of a run of seed numbers and each character, the start
// region is planned and generated as the game does (as the reach sweep
// does), and the reach check (regiongen/reach.h) runs from the spawn with
// the character's starting kit and no block to place; every door of the
// start region must be reached.
//
// The reach check meets the region's solid world objects as the body does.
// The start check also names every solid object (a chest, a bed, a station)
// that stands in a door's approach, where the generator never sets one
// down: a doorway a step too high to walk into is a trap the reach check can
// miss when another way round lies open to its jumps.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "reach.h"

namespace tq {
class WorldGeneratorImpl;
}

namespace velmora::plan {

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
