#pragma once
// The way through a planned game, over its door graph as the reach sweep
// checked it (reachsweep.h, per region and arrival what is reached with a
// tool set and the blocks carried): from where the player is, region by
// region through the doors reached, to each moonstone, to the key chests
// whose keys open locked doors, then back to the start's moon machine. A door
// locked with a key of its own is passed only once the key is held (from a
// chest, or from the person standing by that door, as the win check has it);
// one locked with none (a keyed door's far side) opens on entry. Each step
// goes to the nearest goal still wanted, counted in doors passed: a moonstone
// not taken, or a chest holding a key that some locked door wants and no
// other chest on the way gives sooner; with the three stones, the machine.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reach.h"
#include "reachsweep.h"

namespace velmora::plan {

// One leg of the way: in the region, the goal a player uses there.
struct WayLeg {
  int region = -1;
  int goal = -1;  // its index among the region's goals
  reach::GoalKind kind = reach::GoalKind::Door;
  int door = -1;  // a door: its index, where it leads and the key it takes
  int toRegion = -1;
  int toDoor = -1;
  std::string key;
};

// Where the way starts and what the player has done by then.
struct WayStart {
  int region = -1;  // -1: the start region
  int door = -1;    // the arrival: the door arrived by, -1 the spawn
  std::set<std::string> keys;          // held
  std::set<std::pair<int, int>> used;  // moonstones taken and chests emptied (region, goal)
};

struct Way {
  std::vector<WayLeg> legs;
  bool complete = false;  // it ends at the machine with the three stones
  std::string missing;    // not complete: what it found no way to
};

Way PlanWay(const std::vector<RegionReach>& game, const std::string& toolSet, int blocks, const WayStart& from = {});

// "r0 door 1 > r1.0", "r3 moonstone", "r2 chest (item/key_bone)", "r0 machine".
std::string DescribeLeg(const WayLeg& leg);

}  // namespace velmora::plan
