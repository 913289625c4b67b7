#pragma once
// The win check: whether a planned game is won by a player's own means, from
// the reach sweep's per-region results (reachsweep.h). From the start
// region's spawn the player goes through every door reached with the tool
// set and the blocks carried (each arrival gets its own count: a player
// digs soil and cuts lumber on the way) to the arrival by the door it leads
// to; a door locked with a key of its own opens once the key is held (from a
// chest reached, or from the person by that door), one locked with none (a
// keyed door's far side) opens on entry. The game is won when the three
// moonstones are reached and, from each, the start region's moon machine.
// For a game not won it names the first region and door on the way to what
// is missing that shut it, and why.

#include <string>
#include <vector>

#include "reachsweep.h"

namespace velmora::plan {

struct DoorLock {
  int region = 0;
  int door = 0;
  std::string key;
  int keyRegion = -1;   // where a chest or a person holds it; -1 for nowhere
  bool keyHeld = false;  // reached from the start
  bool passed = false;   // the door reached with its key held
};

struct GameWin {
  int game = 0;
  std::string toolSet;
  int blocks = 0;
  int moonstones = 0;       // moonstones reached from the start
  int moonstonesTotal = 0;  // the game's
  bool machine = false;     // the start's moon machine reached from the start
  bool back = false;        // and from every moonstone reached
  bool won = false;
  std::vector<DoorLock> locks;
  // Not won: the region and door that shut the way and why ("-1" when no
  // door is to blame, e.g. a goal in a region reached but not itself).
  int shutRegion = -1;
  std::string shutType;
  int shutDoor = -1;
  std::string why;
};

// One game's regions (all of them, any order) with the named tool set and
// blocks carried.
GameWin CheckWin(const std::vector<RegionReach>& game, const std::string& toolSet, int blocks);

// The fewest carried blocks with which the game is won with the tool set, up
// to the most any door or goal needs; -1 when no number wins it.
int LeastBlocksToWin(const std::vector<RegionReach>& game, const std::string& toolSet);

// The table: per game the fewest blocks that win it with each tool set, and
// with the last tool set and the blocks given, the moonstones, the machine,
// the locked doors, won or not and what shut it; then per region type the
// games it shut.
std::string WinTable(const std::vector<RegionReach>& regions, int blocks);

}  // namespace velmora::plan
