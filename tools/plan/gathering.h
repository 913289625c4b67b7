#pragma once
// What a player gathers and crafts to kit up: from the items wanted (a tool
// the way needs), the game's recipes, the stations standing in reach and
// what the bag holds, the ordered steps a player of block games takes:
// lumber cut and stone dug first, then each item crafted where its recipe
// list is offered (the inventory screen's toolkit, a station standing in
// reach, or a station the player makes, puts down and crafts at), the parts
// of a product before the product. Plain records in, plain records out: the
// whole-game play reads the game's recipes and the live world into them
// (kitplay.h) and plays the steps.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora::plan {

// A recipe as the game counts it (the basic materials' costs already
// scaled up as the game reads them).
struct CraftRecipe {
  int list = 0;      // the recipe list (tq::RecipeListType) that offers it
  std::string item;  // the product
  int count = 1;     // made by one craft
  std::vector<std::pair<std::string, int>> costs;  // item, count
};

// A station standing in reach in the region, by its recipe list.
struct StandingStation {
  int list = 0;
  std::string name;  // the world object's name, for the steps' text
};

// An item that, put down, is a station offering a recipe list.
struct StationItem {
  std::string item;
  int list = 0;
};

struct KitNeeds {
  std::vector<std::string> wanted;  // the items to have in the bag, one of each
  std::map<std::string, int> bag;   // what the bag holds, by item
  std::vector<CraftRecipe> recipes;
  std::vector<StandingStation> stations;
  std::vector<StationItem> stationItems;
  int toolkitList = 1;  // the player's own recipes (RL_PLAYER_STANDARD)
  // The materials the land gives: lumber cut from trees, stone dug.
  std::set<std::string> gathered{"item/lumber", "item/stone_raw"};
};

enum class KitStepKind { Gather, CraftAtToolkit, CraftAtStation, PlaceStation };
const char* KitStepKindName(KitStepKind kind);

struct KitStep {
  KitStepKind kind = KitStepKind::Gather;
  // Gather: the material and the count the bag is to hold once gathered.
  // Craft: the items made there in order (an item made twice is listed
  // twice). Place: the station item put down.
  std::vector<std::string> items;
  int count = 0;
  int list = 0;         // a craft: the recipe list it uses; a place: the list the station offers
  std::string station;  // a craft at a station: its name (the standing one's, or the item put down)
};
// "gather item/lumber to 13", "craft item/minipick at the toolkit",
// "place item/workbench", "craft item/toolbench at item/workbench".
std::string DescribeKitStep(const KitStep& step);

struct KitPlan {
  std::vector<KitStep> steps;  // empty with nothing to do
  std::string missing;         // why no plan: "no recipe makes item/net", "item/web is not gathered"
  int gathered = 0;            // the materials gathered, counted together
  bool ok() const { return missing.empty(); }
};

// The steps that give the bag every wanted item it lacks: of the recipes
// that make an item, the one needing the least gathered (then the fewest
// steps); the toolkit's before a standing station's before one that needs
// a station made first, where they cost alike.
KitPlan PlanKit(const KitNeeds& needs);

}  // namespace velmora::plan
