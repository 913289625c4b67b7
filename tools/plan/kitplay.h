#pragma once
// Kitting up in the running game, as a player does before a way the hotbar's
// tools do not open: the kit planner (gathering.h) fed with the game's
// recipes, the bag's counts and the stations standing in reach, and each of
// its steps played by the autoplayer with only a player's input. Lumber is
// cut from the nearest trunk the check reaches (the tree falls and its wood
// is walked to), stone dug from the rock and soil near the body that the
// hotbar's tools break (never the floor under the body's feet, nor what
// holds a door or an object up, nor a cell beside water), items crafted at
// the inventory screen's toolkit or at a station's panel, and a station made
// for it put down beside the body. Solid blocks to place are dug the same
// way until the hotbar holds enough. All of it in the region the player is
// in.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "autoplay.h"
#include "gathering.h"
#include "reach.h"

namespace tq {
class RegionScene;
}

namespace velmora::plan {

// What the kitting up did over a game.
struct KitTally {
  int trees = 0;   // trunk cells cut
  int lumber = 0;  // lumber taken up from them
  int dug = 0;     // cells dug for stone or blocks
  int stone = 0;   // raw stone taken up from them
  int blocks = 0;  // solid blocks the digging put in the hotbar
  std::vector<std::string> crafted;
  std::vector<std::string> placed;
  int retakes = 0;
  int deaths = 0;
};

struct KitContext {
  tq::RegionScene* scene = nullptr;
  std::function<void()> frame;             // one game frame
  std::function<reach::ToolSet()> tools;   // the hotbar's tools, as the check digs with them
  float frameSeconds = 1.0f / 60.0f;       // the length of a frame
  double stepSeconds = 15.0;               // game seconds a route's step may take
  int retakes = 10;                        // plays of one route taken up again at most
  std::ostream* trace = nullptr;           // the autoplayer's line a frame, and a line a step
};

// The game's recipes as the planner reads them (item products only), and the
// items that put down are a station, with the list it offers.
std::vector<CraftRecipe> GameRecipes();
std::vector<StationItem> GameStationItems();
// Every item the player's inventory holds, by resource name.
std::map<std::string, int> BagCounts(const tq::RegionScene& scene);
// The recipe list of the station standing at a Station goal (the world
// object's own), 0 when none stands there.
int StationRecipeList(const reach::Goal& station);

// The wanted items (tools) had in the bag, one after another in the order
// given: planned and each step played.
// The wanted items crafted are moved into the hotbar, where a player digs
// with them. Empty once done, else why not: "no tree in reach", "no station
// in reach offers item/net", "craft item/minipick at the toolkit: ...".
std::string KitUp(const KitContext& context, const std::vector<std::string>& wanted, KitTally& tally);

// Soil and rock dug near the body until the hotbar holds `blocks` solid
// blocks. Empty once it does, else why not.
std::string GatherBlocks(const KitContext& context, int blocks, KitTally& tally);

}  // namespace velmora::plan
