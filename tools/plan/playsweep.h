#pragma once
// The play sweep: in a run of planned first games, the start region and the
// regions a door or two from it are entered in the real region scene, from
// the start's spawn and from every door; from each arrival the reach check
// (regiongen/reach.h) runs on the world as entered, and every route it
// claims to a door or a goal is played by the autoplayer (autoplay/autoplay.h)
// in a fresh entry of the same region, with only a player's input. Per region
// type: the routes claimed, the routes whose goal was done at their end as a
// player does it (a door used, a station opened, a moonstone found, the
// machine filled, and the game's answer seen), and each disagreement with
// its step and cause. Each region plays in a forked child
// (common/childruns.h), N at a time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tq {
struct Region;
}

namespace velmora::plan {

struct PlaySweepOptions {
  std::uint32_t firstGame = 1;
  std::uint32_t games = 20;
  std::string mode = "beta";
  int character = 0;
  // A game's seed text (as the game shows it) in place of the game number,
  // mode and character: the sweep plays that one game.
  std::string seedText;
  int doorsFromStart = 2;  // the regions this many doors or fewer from the start
  bool startOnly = false;  // only the start region's spawn, to its exit doors
  bool creatures = true;   // the region's creatures as it makes them; off: none spawn and the planned ones go
  double secondsPerStep = 15.0;  // game seconds a step may take before the route counts as stuck
  // A play that goes wrong is taken up again this many times from where the
  // body ended, by the check's route from there (as a player who misses a
  // jump looks for the way on from where they fell, with the blocks dug so
  // far, and goes another way than the move that failed); a player killed
  // takes the respawn page's choice first and goes on from where the new
  // body stands. 0 plays each claimed route once.
  int retakes = 10;
  // The tool set carried (a name of the reach check's sets: "kit",
  // "minipick", "pickaxe", ... "hammer"); empty: the kit at the start and a
  // Minipick besides further on.
  std::string toolSet;
  int jobs = 1;
  int timeoutMs = 900000;  // per region
  std::string package;
  std::filesystem::path scratch;  // must exist
};

// One route claimed and played.
struct RoutePlay {
  std::string from;  // "spawn" or "door N"
  int goal = -1;     // the goal's index in the region's map
  std::string goalText;  // "door 3 wo/door_cave at 40,77"
  int steps = 0;
  bool reached = false;  // the goal done at the route's end, as a player does it, and the game answered
  std::string failure;  // the step, its cell and the cause, when not done
  double gameSeconds = 0.0;
  int retakes = 0;        // plays taken up again from where one went wrong
  std::string firstMiss;  // where the first play went wrong, when it did
  int deaths = 0;         // of the retakes, those after the player died and respawned
};

struct RegionPlays {
  int game = 0;
  int region = 0;
  std::string type;  // the region type's "RT_" name
  bool start = false;
  std::string error;  // why it was not played
  int arrivals = 0;
  std::vector<RoutePlay> plays;
};
std::string EncodeRegionPlays(const RegionPlays& region);
bool DecodeRegionPlays(const std::string& text, RegionPlays& region);

struct PlaySweepResult {
  std::vector<RegionPlays> regions;
  std::string error;
  double wallSeconds = 0.0;
};
PlaySweepResult PlaySweep(const PlaySweepOptions& options);

// One route played in this process, for finding out why it went wrong:
// game options.firstGame's region entered at `from` ("spawn" or "door N"),
// the route claimed to the goal whose text starts with `goal` ("door 3"),
// printed with the map round it, then played with a line a frame.
std::string TraceRoute(const PlaySweepOptions& options, int region, const std::string& from,
                       const std::string& goal);

// Per region type: regions, arrivals, routes claimed, goals done (and the
// share), then every disagreement.
std::string PlayTable(const PlaySweepResult& result);

// Of the seconds the check lets a way stay under water (a full lung and the
// drowning the health lives through), those a player with this breath left,
// these seconds since the last drowning hit and this health has spent: the
// breath gone (and, out of breath, the time towards the next hit), and the
// drowning the health lost no longer lives through.
std::pair<double, double> BreathUsed(double breath, double drownTimer, double health);

// The indices of the regions at most `hops` doors from the start (the start
// first, then by the doors' order, each region once).
std::vector<int> RegionsNear(const std::vector<tq::Region>& regions, int start, int hops);

}  // namespace velmora::plan
