#include "kitplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

#include "playpieces.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::plan {

namespace {

const std::string kLumber = "item/lumber";
const std::string kStone = "item/stone_raw";

// How far from the feet stone and blocks are dug: near the body, as a
// player digs round where they stand, not across the region.
constexpr int kDigColumns = 24;
constexpr int kDigRows = 14;
// Of the cells to dig, the nearest so many are offered to the check.
constexpr std::size_t kDigChoices = 80;
// Of the flat floors a station may go down by, the nearest so many are
// offered to the check, and the cheapest so many tried.
constexpr std::size_t kSpotChoices = 30;
// Floors looked for over the whole region lie this many cells apart at least.
constexpr int kFarSpacing = 10;
// The rows open over a station's floor: the station's two and the body's
// three over it, and one to jump.
constexpr int kOverStation = 6;
constexpr std::size_t kPlaceTries = 3;
// The floor kept undug round the spot the stations are to go down by, each
// side: the spot's own and the floor under a station put down beside the
// body, and the columns a further station takes.
constexpr int kKeptFloor = 4;
constexpr int kKeptStation = 5;
// Plays given to one material beyond one a unit wanted (soil gives its
// stone three times in five, a play can go wrong).
constexpr int kSparePlays = 12;

// What a player digs a cell for.
enum class Want { Lumber, Stone, Block };

std::string ItemName(tq::ResourceID id) { return id == tq::ResourceID() ? std::string() : tq::GetResourceName(id); }

// The chance that breaking the block gives what is wanted; 0 for never.
double Gives(const tq::BlockInfo& info, Want want) {
  switch (want) {
    case Want::Lumber:
      return info.hasSpawnItem && ItemName(info.spawnItemOnDestroy) == kLumber ? info.spawnItemChance : 0.0;
    case Want::Stone:
      return info.hasSpawnItem && ItemName(info.spawnItemOnDestroy) == kStone ? info.spawnItemChance : 0.0;
    case Want::Block: {
      if (!info.spawnBlockOnDestroy) return 0.0;
      const std::uint16_t gives = info.hasSpawnFgBlock ? info.spawnFgBlock : info.id;
      return gives != 0 && tq::GetBlockInfo(gives, true).isSolid() ? 1.0 : 0.0;
    }
  }
  return 0.0;
}

bool Open(const reach::RegionMap& map, int x, int y) {
  if (!map.inside(x, y)) return false;
  const reach::Cell& cell = map.at(x, y);
  if (cell.swim || cell.beyond) return false;
  return cell.block == 0 || tq::IsPassableCollision(tq::GetBlockInfo(cell.block, true).collision);
}

// A solid block with the cell over it open: a floor's top.
bool FloorTop(const reach::RegionMap& map, int x, int y) {
  return map.inside(x, y) && map.at(x, y).block != 0 && !Open(map, x, y) && Open(map, x, y + 1);
}

// Whether digging the cell takes away what holds a world object (a door, a
// station, a chest) or the way into a door: the cells the objects stand
// in, the row under them, and round the doors.
bool HoldsAnObject(const reach::RegionMap& map, int x, int y) {
  for (const reach::ObjectBox& box : map.objects) {
    const int left = static_cast<int>(std::floor(box.left)) - (box.door ? 2 : 0);
    const int right = static_cast<int>(std::ceil(box.right)) - 1 + (box.door ? 2 : 0);
    const int bottom = static_cast<int>(std::floor(box.bottom)) - 1;
    const int top = static_cast<int>(std::ceil(box.top));
    if (x >= left && x <= right && y >= bottom && y <= top) return true;
  }
  for (const reach::Goal& goal : map.goals) {
    if (goal.kind == reach::GoalKind::Block) continue;
    if (std::abs(x - goal.x) <= 2 && y >= goal.y - 2 && y <= goal.y + 3) return true;
  }
  return false;
}

// Whether a world object's box reaches into the cells.
bool ObjectIn(const reach::RegionMap& map, int left, int bottom, int right, int top) {
  for (const reach::ObjectBox& box : map.objects) {
    if (box.right > left && box.left < right + 1 && box.top > bottom && box.bottom < top + 1) return true;
  }
  return false;
}

// Where a station goes down near the feet: the middle of a flat floor of
// full blocks five columns wide with room for the body over the station
// (a station put down in a tunnel would shut it) and no object in the way,
// nearest first.
std::vector<sf::Vector2i> PlaceSpots(const reach::RegionMap& map, sf::Vector2i feet, bool far) {
  const reach::BlockLookup blocks = reach::GameBlocks();
  std::vector<std::pair<int, sf::Vector2i>> found;
  const int columns = far ? map.width : kDigColumns;
  const int rows = far ? map.height : kDigRows;
  for (int y = std::max(1, feet.y - rows); y <= std::min(map.height - 1 - kOverStation, feet.y + rows); ++y) {
    for (int x = std::max(2, feet.x - columns); x <= std::min(map.width - 3, feet.x + columns); ++x) {
      bool flat = true;
      for (int c = x - 2; c <= x + 2 && flat; ++c) {
        const reach::Cell& floor = map.at(c, y - 1);
        flat = floor.block != 0 && !floor.swim && blocks(floor.block).isSolid() && blocks(floor.block).isFullGeometry();
        for (int r = 0; r < kOverStation && flat; ++r) {
          const reach::Cell& cell = map.at(c, y + r);
          flat = cell.block == 0 && !cell.swim && !cell.outside && !cell.beyond;
        }
      }
      if (!flat || ObjectIn(map, x - 2, y, x + 2, y + 2) || HoldsAnObject(map, x, y - 1)) continue;
      found.push_back({std::abs(x - feet.x) + 2 * std::abs(y - feet.y), {x, y}});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<sf::Vector2i> spots;
  for (const auto& [distance, spot] : found) {
    // Far afield, spots spread over the region, the nearest of each stretch.
    const auto close = [&](sf::Vector2i s) { return std::abs(s.x - spot.x) + std::abs(s.y - spot.y) < kFarSpacing; };
    if (far && std::any_of(spots.begin(), spots.end(), close)) continue;
    spots.push_back(spot);
  }
  return spots;
}

struct Choice {
  reach::Goal goal;
  double chance = 1.0;
};

// The cells worth digging for the want: a trunk's foot (the cut fells what
// stands on it) anywhere in the region, or near the feet, rock and soil the
// hotbar's tools break with an open side to swing at, never the column the
// body stands on, what holds an object, or a cell beside water; of the
// floors, only the top of the one stood on when the digging began
// (`floorRow`) or a notch in a flat floor, so that no dig leaves a pit.
// Further afield (`far`): beyond the cells near the feet, over the region.
std::vector<Choice> DigChoices(const reach::RegionMap& map, sf::Vector2i feet, Want want, const reach::ToolSet& tools,
                               const std::set<std::pair<int, int>>& tried, bool far, int floorRow) {
  const reach::BlockLookup blocks = reach::GameBlocks();
  std::vector<std::pair<int, Choice>> found;
  const bool trees = want == Want::Lumber;
  const bool whole = trees || far;
  const int x0 = whole ? 0 : std::max(0, feet.x - kDigColumns);
  const int x1 = whole ? map.width - 1 : std::min(map.width - 1, feet.x + kDigColumns);
  const int y0 = whole ? 0 : std::max(0, feet.y - kDigRows);
  const int y1 = whole ? map.height - 1 : std::min(map.height - 1, feet.y + kDigRows);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (far && std::abs(x - feet.x) <= kDigColumns && std::abs(y - feet.y) <= kDigRows) continue;
      const reach::Cell& cell = map.at(x, y);
      if (cell.block == 0 || cell.outside || cell.beyond || tried.count({x, y}) != 0) continue;
      const tq::BlockInfo& info = blocks(cell.block);
      const double chance = Gives(info, want);
      if (chance <= 0.0 || !tools.breaksBlock(cell.block)) continue;
      if (trees) {
        // The lowest cell of the wood: what stands on it comes down with it.
        if (y > 0 && map.at(x, y - 1).block != 0 && Gives(blocks(map.at(x, y - 1).block), Want::Lumber) > 0.0) {
          continue;
        }
        // A trunk has no collision and is cut standing beside it; a root
        // in the rock needs a side open to swing at.
      } else if (std::abs(x - feet.x) <= 1 && y < feet.y) {
        continue;  // the floor the body stands on
      } else if (Open(map, x, y + 1) && y != floorRow && !(FloorTop(map, x - 1, y) && FloorTop(map, x + 1, y))) {
        continue;  // a floor's top: on the row stood on, or a notch in a flat floor; a hole a step deep, never a pit
      }
      const bool solid = info.isSolid();
      if (solid && !(Open(map, x - 1, y) || Open(map, x + 1, y) || Open(map, x, y - 1) || Open(map, x, y + 1))) {
        continue;
      }
      bool wet = false;
      for (int dy = -1; dy <= 1 && !wet; ++dy) {
        for (int dx = -1; dx <= 1 && !wet; ++dx) wet = map.inside(x + dx, y + dy) && map.at(x + dx, y + dy).swim;
      }
      if (wet || (!trees && HoldsAnObject(map, x, y))) continue;
      Choice choice;
      choice.goal.kind = reach::GoalKind::Block;
      choice.goal.name = info.name;
      choice.goal.x = x;
      choice.goal.y = y;
      choice.chance = chance;
      found.push_back({std::abs(x - feet.x) + std::abs(y - feet.y), choice});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Choice> choices;
  for (const auto& [distance, choice] : found) {
    if (!trees && choices.size() >= kDigChoices) break;
    choices.push_back(choice);
  }
  return choices;
}

// The length a route walks, with what it digs and places on the way: the
// cost of going there.
double RouteCost(const reach::Route& route) {
  double cost = 0.0;
  for (const reach::RouteStep& step : route.steps) {
    const std::vector<sf::Vector2i> cells = step.feetCells();
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
      cost += std::abs(cells[i + 1].x - cells[i].x) + std::abs(cells[i + 1].y - cells[i].y);
    }
    cost += 4.0 * static_cast<double>(step.dug.size()) + 30.0 * static_cast<double>(step.placed.size());
  }
  return cost;
}

reach::Route StandingRoute(sf::Vector2i feet) {
  reach::Route route;
  route.start = feet;
  route.end = feet;
  return route;
}

// The biggest stack of solid blocks in the bag past the hotbar, by its
// autoplayer name ("block:SOIL"); empty for none.
std::string BaggedBlocks(const tq::RegionScene& scene) {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::Inventory& inventory = entities.getEntity(scene.mEventState.mPlayerEntity).get<tq::Inventory>();
  std::string best;
  int most = 0;
  for (int slot = std::clamp(static_cast<int>(inventory.hotbarSize), 0, 8); slot < inventory.size; ++slot) {
    const tq::EntityID id = inventory.slots[slot].item;
    if (id == tq::InvalidID || !entities.has(id)) continue;
    const tq::Item& item = entities.getEntity(id).get<tq::Item>();
    if (item.itemBaseType != static_cast<std::int32_t>(tq::ItemBaseType::Block) || item.isWall) continue;
    if (!tq::GetBlockInfo(item.blockType, true).isSolid() || item.count <= most) continue;
    most = item.count;
    best = "block:" + tq::GetBlockInfo(item.blockType, true).name;
  }
  return best;
}

class KitPlayer {
 public:
  KitPlayer(const KitContext& context, KitTally& tally, std::vector<std::string> wanted = {})
      : mContext(context), mTally(tally), mWanted(std::move(wanted)) {}

  tq::RegionScene& scene() const { return *mContext.scene; }

  int count(const std::string& item) const {
    const std::map<std::string, int> bag = BagCounts(scene());
    const auto it = bag.find(item);
    return it == bag.end() ? 0 : it->second;
  }

  void trace(const std::string& line) const {
    if (mContext.trace != nullptr) *mContext.trace << "kit: " << line << "\n";
  }

  // The goal played to with the options' use, taken up again where it goes
  // wrong; the autoplayer's line when the game did not answer.
  std::optional<std::string> playTo(const reach::Goal& goal, const reach::Route& route,
                                    const std::vector<std::string>& craft = {}) {
    autoplay::PlayOptions options = GoalPlayOptions(goal, mContext.frameSeconds, mContext.stepSeconds, mContext.trace);
    options.craft = craft;
    options.hotbar = toHotbar(craft);
    const Played played = PlayWithRetakes(scene(), mContext.tools(), route, goal, options,
                                          RetakeOptions{mContext.retakes, {}}, mContext.frame);
    mTally.retakes += played.retakes;
    mTally.deaths += played.deaths + (played.result.failure == autoplay::Failure::Killed ? 1 : 0);
    if (played.result.done) return std::nullopt;
    return autoplay::DescribeResult(played.result, played.route);
  }

  // A cell dug for what it gives, the one the check reaches most cheaply;
  // false with why when none is reached.
  bool digOne(Want want, std::set<std::pair<int, int>>& tried, int floorRow, std::string& why) {
    const char* what = want == Want::Lumber ? "tree" : want == Want::Stone ? "stone" : "block to dig";
    for (const bool far : {false, true}) {
      if (far && want == Want::Lumber) break;
      if (digAmong(want, tried, far, floorRow)) return true;
    }
    why = std::string("no ") + what + " in reach";
    return false;
  }

  // Of the cells near (or further afield), the one the check reaches most
  // cheaply dug; false when it reaches none.
  bool digAmong(Want want, std::set<std::pair<int, int>>& tried, bool far, int floorRow) {
    reach::RegionMap map = reach::MapOfWorld();
    const sf::Vector2i feet = PlayerMapCell(scene());
    const reach::ToolSet tools = mContext.tools();
    const std::vector<Choice> choices = DigChoices(map, feet, want, tools, tried, far, floorRow);
    if (choices.empty()) return false;
    const std::size_t first = map.goals.size();
    for (const Choice& choice : choices) map.goals.push_back(choice.goal);
    const reach::ArrivalReach here =
        CheckFromBody(map, feet, tools, HotbarSolidBlocks(scene()), PlayerBreathUsed(scene()));
    std::optional<std::size_t> best;
    double bestCost = 0.0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const reach::GoalReach& reached = here.goals[first + i];
      if (!reached.reached || !reached.route) continue;
      const reach::Route& route = *reached.route;
      const reach::Goal& goal = choices[i].goal;
      // Not the block under the feet the dig is made from.
      if (want != Want::Lumber && goal.x == route.end.x && goal.y < route.end.y) continue;
      const double cost = RouteCost(route) + (1.0 - choices[i].chance) * 6.0;
      if (!best || cost < bestCost) {
        best = i;
        bestCost = cost;
      }
    }
    if (!best) return false;
    const reach::Goal& goal = choices[*best].goal;
    tried.insert({goal.x, goal.y});
    const int lumber = count(kLumber);
    const int stone = count(kStone);
    const int blocks = HotbarSolidBlocks(scene());
    trace("dig " + GoalText(goal));
    const std::optional<std::string> failed = playTo(goal, *here.goals[first + *best].route);
    mTally.lumber += std::max(0, count(kLumber) - lumber);
    mTally.stone += std::max(0, count(kStone) - stone);
    mTally.blocks += std::max(0, HotbarSolidBlocks(scene()) - blocks);
    if (failed) {
      trace("the dig went wrong: " + *failed);
      ++mFailed;
      return true;
    }
    ++(want == Want::Lumber ? mTally.trees : mTally.dug);
    return true;
  }

  // Cells dug until `enough` says so; empty when it does.
  std::string dig(Want want, const std::function<bool()>& enough, int plays, const std::string& what) {
    std::set<std::pair<int, int>> tried = mKept;
    const int floorRow = PlayerMapCell(scene()).y - 1;
    mFailed = 0;
    for (int play = 0; !enough(); ++play) {
      if (play >= plays) return what + ": " + std::to_string(plays) + " digs did not give enough";
      if (mFailed >= 6) return what + ": the digs went wrong " + std::to_string(mFailed) + " times";
      std::string why;
      if (digOne(want, tried, floorRow, why)) continue;
      if (mKept.empty()) return why;
      // Nothing else left: the floor kept for the stations is dug after all.
      for (const std::pair<int, int>& cell : mKept) tried.erase(cell);
      mKept.clear();
      trace("the floor kept for the stations dug too: " + why);
    }
    return "";
  }

  std::string gather(const std::string& item, int target) {
    const int have = count(item);
    const int plays = std::max(0, target - have) * 2 + kSparePlays;
    if (item == kLumber) return dig(Want::Lumber, [&] { return count(kLumber) >= target; }, plays, "lumber");
    if (item == kStone) return dig(Want::Stone, [&] { return count(kStone) >= target; }, plays, "stone");
    return item + " is not gathered";
  }

  // The nearest station the check reaches offering the list.
  std::string craftAtStation(const KitStep& step) {
    const reach::RegionMap map = reach::MapOfWorld();
    const sf::Vector2i feet = PlayerMapCell(scene());
    const reach::ArrivalReach here =
        CheckFromBody(map, feet, mContext.tools(), HotbarSolidBlocks(scene()), PlayerBreathUsed(scene()));
    std::optional<std::size_t> best;
    double bestCost = 0.0;
    for (std::size_t g = 0; g < map.goals.size(); ++g) {
      const reach::Goal& goal = map.goals[g];
      if (goal.kind != reach::GoalKind::Station || StationRecipeList(goal) != step.list) continue;
      if (!here.goals[g].reached || !here.goals[g].route) continue;
      const double cost = RouteCost(*here.goals[g].route);
      if (!best || cost < bestCost) {
        best = g;
        bestCost = cost;
      }
    }
    if (!best) return "no station offering recipe list " + std::to_string(step.list) + " in reach";
    trace(DescribeKitStep(step) + " (" + GoalText(map.goals[*best]) + ")");
    const std::optional<std::string> failed = playTo(map.goals[*best], *here.goals[*best].route, step.items);
    if (failed) return *failed;
    mTally.crafted.insert(mTally.crafted.end(), step.items.begin(), step.items.end());
    return "";
  }

  // Crafted at the toolkit or put down, where the feet stand.
  // The feet's own cell as a route: a play of just the end.
  autoplay::PlayResult playHere(autoplay::PlayOptions options) {
    options.goal.reset();
    options.use.reset();
    return autoplay::PlayRoute(scene(), StandingRoute(PlayerMapCell(scene())), options, mContext.frame);
  }

  autoplay::PlayOptions endOptions() const {
    return GoalPlayOptions({}, mContext.frameSeconds, mContext.stepSeconds, mContext.trace);
  }

  std::string craftAtToolkit(const KitStep& step) {
    autoplay::PlayOptions options = endOptions();
    options.craft = step.items;
    options.hotbar = toHotbar(step.items);
    trace(DescribeKitStep(step));
    const autoplay::PlayResult result = playHere(options);
    mTally.crafted.insert(mTally.crafted.end(), result.crafted.begin(), result.crafted.end());
    if (result.crafted.size() != step.items.size()) return autoplay::DescribeResult(result, StandingRoute(result.feet));
    return "";
  }

  // A station put down out of the way, by a flat floor with room over it,
  // else where the feet stand.
  std::string placeStation(const KitStep& step) {
    const std::string& item = step.items.front();
    trace(DescribeKitStep(step));
    std::string away = placeAway(item);
    if (!away.empty()) {
      trace("no flat floor took it (" + away + "): where the feet stand");
      autoplay::PlayOptions options = endOptions();
      options.place = item;
      const autoplay::PlayResult result = playHere(options);
      if (!result.placed) return away + "; where the feet stand: " + autoplay::DescribeResult(result, StandingRoute(result.feet));
    }
    mTally.placed.push_back(item);
    return "";
  }

  std::string play(const KitStep& step) {
    switch (step.kind) {
      case KitStepKind::Gather:
        return gather(step.items.front(), step.count);
      case KitStepKind::CraftAtStation:
        return craftAtStation(step);
      case KitStepKind::CraftAtToolkit:
        return craftAtToolkit(step);
      case KitStepKind::PlaceStation:
        return placeStation(step);
    }
    return "";
  }

  // The station put down by a flat floor near the feet that the check
  // reaches, the cheapest ways first, else by one further afield; empty
  // once it stands.
  std::string placeAway(const std::string& item) {
    const std::string near = placeAway(item, false);
    if (near.rfind("no flat floor", 0) != 0) return near;
    const std::string far = placeAway(item, true);
    return far.empty() ? far : near + "; further afield: " + far;
  }
  // The flat floors near the feet (or further afield) that the check
  // reaches, with the routes there, the cheapest first.
  struct Spot {
    sf::Vector2i at;
    reach::Route route;
  };
  std::vector<Spot> floorsInReach(const std::string& item, bool far, std::string& none) const {
    reach::RegionMap map = reach::MapOfWorld();
    const sf::Vector2i feet = PlayerMapCell(scene());
    std::vector<sf::Vector2i> spots = PlaceSpots(map, feet, far);
    if (spots.size() > kSpotChoices) spots.resize(kSpotChoices);
    none = "no flat floor near";
    if (spots.empty()) return {};
    const std::size_t first = map.goals.size();
    for (const sf::Vector2i spot : spots) {
      reach::Goal goal;
      goal.kind = reach::GoalKind::Station;
      goal.name = "a floor to put " + item + " on";
      goal.x = spot.x;
      goal.y = spot.y;
      map.goals.push_back(goal);
    }
    const reach::ArrivalReach here =
        CheckFromBody(map, feet, mContext.tools(), HotbarSolidBlocks(scene()), PlayerBreathUsed(scene()));
    std::vector<std::pair<double, std::size_t>> ways;
    for (std::size_t i = 0; i < spots.size(); ++i) {
      const reach::GoalReach& reached = here.goals[first + i];
      if (reached.reached && reached.route) ways.push_back({RouteCost(*reached.route), i});
    }
    none = "no flat floor in reach";
    std::stable_sort(ways.begin(), ways.end());
    std::vector<Spot> out;
    for (const auto& [cost, i] : ways) out.push_back({spots[i], *here.goals[first + i].route});
    return out;
  }

  // The floor round the nearest spot in reach the stations may go down by,
  // left undug by the digging for stone ahead of them: dug away (the row
  // the body stands on is where stone is dug) it leaves no floor flat
  // enough, and the body in a pit puts nothing down beside it.
  void keepFloor(int stations) {
    if (stations <= 0) return;
    std::string none;
    const std::vector<Spot> spots = floorsInReach("the stations", false, none);
    if (spots.empty()) return;
    const sf::Vector2i at = spots.front().at;
    const int side = kKeptFloor + kKeptStation * (stations - 1);
    for (int x = at.x - side; x <= at.x + side; ++x) mKept.insert({x, at.y - 1});
    trace("the floor by " + std::to_string(at.x) + "," + std::to_string(at.y) + " kept for " +
          std::to_string(stations) + " station(s)");
  }

  std::string placeAway(const std::string& item, bool far) {
    std::string none;
    std::vector<Spot> spots = floorsInReach(item, far, none);
    if (spots.empty()) return none;
    // On the floor kept for the stations first.
    std::stable_partition(spots.begin(), spots.end(),
                          [&](const Spot& spot) { return mKept.count({spot.at.x, spot.at.y - 1}) != 0; });
    std::string last;
    for (std::size_t w = 0; w < spots.size() && w < kPlaceTries; ++w) {
      const reach::Route& route = spots[w].route;
      autoplay::PlayOptions options = endOptions();
      options.goal.reset();
      options.use.reset();
      options.place = item;
      trace("place " + item + " by the floor at " + std::to_string(spots[w].at.x) + "," +
            std::to_string(spots[w].at.y));
      const autoplay::PlayResult result = autoplay::PlayRoute(scene(), route, options, mContext.frame);
      if (result.placed) return "";
      last = autoplay::DescribeResult(result, route);
      if (result.failure == autoplay::Failure::Killed) break;
    }
    return "refused by the flat floors too: " + last;
  }

  // The items moved from the bag into the hotbar where the feet stand.
  std::string moveUp(const std::vector<std::string>& items) {
    autoplay::PlayOptions options = endOptions();
    options.hotbar = items;
    const autoplay::PlayResult result = playHere(options);
    return result.failure == autoplay::Failure::None ? "" : autoplay::DescribeResult(result, StandingRoute(result.feet));
  }

  // Of the items crafted, the wanted ones: a player's tools go where they
  // are used from.
  std::vector<std::string> toHotbar(const std::vector<std::string>& crafted) const {
    std::vector<std::string> moved;
    for (const std::string& item : crafted) {
      if (std::find(mWanted.begin(), mWanted.end(), item) != mWanted.end()) moved.push_back(item);
    }
    return moved;
  }

  // Dug until the hotbar holds the blocks; blocks that went into the bag
  // past a full hotbar are moved up.
  std::string blocks(int wanted) {
    const int plays = std::max(0, wanted - HotbarSolidBlocks(scene())) * 2 + kSparePlays;
    std::string failed;
    // Blocks that cannot be moved up are no use dug: the digging stops.
    const auto enough = [&] {
      if (HotbarSolidBlocks(scene()) >= wanted) return true;
      const std::string stack = BaggedBlocks(scene());
      if (!stack.empty()) failed = moveUp({stack});
      return HotbarSolidBlocks(scene()) >= wanted || !failed.empty();
    };
    const std::string dug = dig(Want::Block, enough, plays, "blocks");
    if (!failed.empty()) return "moving blocks into the hotbar: " + failed;
    return dug;
  }

 private:
  const KitContext& mContext;
  KitTally& mTally;
  const std::vector<std::string> mWanted;
  int mFailed = 0;  // digs of the material gone wrong
  std::set<std::pair<int, int>> mKept;  // cells not dug: the stations' floor
};

}  // namespace

std::vector<CraftRecipe> GameRecipes() {
  std::vector<CraftRecipe> out;
  for (const tq::Recipe& recipe : tq::gCore->itemManager->recipes()) {
    if (recipe.targetIsBlock || recipe.targetItem == tq::ResourceID()) continue;
    CraftRecipe read;
    read.list = static_cast<int>(recipe.recipeList);
    read.item = tq::GetResourceName(recipe.targetItem);
    read.count = recipe.targetCount;
    for (const tq::RecipeCost& cost : recipe.costs) {
      if (!cost.present) continue;
      // A block cost is named by its block, which no gathering here gives.
      const std::string name = cost.isBlock ? "block:" + tq::GetBlockInfo(cost.block, cost.isFg).name
                                            : tq::GetResourceName(cost.item);
      read.costs.push_back({name, cost.count});
    }
    out.push_back(std::move(read));
  }
  return out;
}

std::vector<StationItem> GameStationItems() {
  std::vector<StationItem> out;
  std::set<std::string> seen;
  for (const tq::Recipe& recipe : tq::gCore->itemManager->recipes()) {
    if (recipe.targetIsBlock || recipe.targetItem == tq::ResourceID()) continue;
    const tq::ItemInfo* item = tq::FindItemInfo(recipe.targetItem);
    if (item == nullptr || item->wo == tq::ResourceID()) continue;
    const tq::WOInfo* wo = tq::FindWOInfo(item->wo);
    if (wo == nullptr || wo->type != tq::WOType::Crafter || wo->recipeList == 0) continue;
    const std::string name = tq::GetResourceName(recipe.targetItem);
    if (seen.insert(name).second) out.push_back({name, static_cast<int>(wo->recipeList)});
  }
  return out;
}

std::map<std::string, int> BagCounts(const tq::RegionScene& scene) {
  std::map<std::string, int> bag;
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::EntityID player = scene.mEventState.mPlayerEntity;
  if (player == tq::InvalidID || !entities.has(player) || !entities.getEntity(player).has<tq::Inventory>()) return bag;
  const tq::Inventory& inventory = entities.getEntity(player).get<tq::Inventory>();
  for (int i = 0; i < inventory.size; ++i) {
    const tq::EntityID id = inventory.slots[i].item;
    if (id == tq::InvalidID || !entities.has(id)) continue;
    const tq::Item& item = entities.getEntity(id).get<tq::Item>();
    if (item.itemInfoId == tq::ResourceID() || item.broken) continue;  // a broken tool is made again
    bag[tq::GetResourceName(item.itemInfoId)] += std::max(1, item.count);
  }
  return bag;
}

int StationRecipeList(const reach::Goal& station) {
  const tq::ResourceID type = tq::GetResourceID(station.name);
  for (const tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
    if (object.id == tq::InvalidComponentID || object.type != type) continue;
    if (static_cast<int>(object.x) - tq::kWorldFrame != station.x ||
        static_cast<int>(object.y) - tq::kWorldFrame != station.y) {
      continue;
    }
    if (object.recipeList != 0) return object.recipeList;
    break;
  }
  const tq::WOInfo* info = tq::FindWOInfo(type);
  return info == nullptr ? 0 : static_cast<int>(info->recipeList);
}

namespace {

// One item kitted up for: planned from the bag and the stations as they are
// now, and played.
std::string KitUpFor(const KitContext& context, const std::string& wanted, KitTally& tally) {
  KitPlayer player(context, tally, {wanted});
  tq::RegionScene& scene = *context.scene;
  KitNeeds needs;
  needs.wanted = {wanted};
  needs.bag = BagCounts(scene);
  needs.recipes = GameRecipes();
  needs.stationItems = GameStationItems();
  needs.toolkitList = static_cast<int>(tq::RL_PLAYER_STANDARD);
  {
    const reach::RegionMap map = reach::MapOfWorld();
    const reach::ArrivalReach here =
        CheckFromBody(map, PlayerMapCell(scene), context.tools(), HotbarSolidBlocks(scene), PlayerBreathUsed(scene));
    for (std::size_t g = 0; g < map.goals.size(); ++g) {
      if (map.goals[g].kind != reach::GoalKind::Station || !here.goals[g].reached) continue;
      const int list = StationRecipeList(map.goals[g]);
      if (list != 0) needs.stations.push_back({list, map.goals[g].name});
    }
  }
  const KitPlan plan = PlanKit(needs);
  if (!plan.ok()) return plan.missing;
  // Stone is dug from the floor, ahead of the stations put down on it.
  const bool digs = std::any_of(plan.steps.begin(), plan.steps.end(), [](const KitStep& step) {
    return step.kind == KitStepKind::Gather && step.items.front() == kStone;
  });
  if (digs) {
    player.keepFloor(static_cast<int>(std::count_if(plan.steps.begin(), plan.steps.end(), [](const KitStep& step) {
      return step.kind == KitStepKind::PlaceStation;
    })));
  }
  for (const KitStep& step : plan.steps) {
    const std::string failed = player.play(step);
    if (!failed.empty()) return DescribeKitStep(step) + ": " + failed;
  }
  // What the bag holds already, or got past a full hotbar, moved up.
  if (Carries(scene, wanted) && !Carries(scene, wanted, true)) {
    const std::string failed = player.moveUp({wanted});
    if (!failed.empty()) return "moving " + wanted + " into the hotbar: " + failed;
  }
  if (!Carries(scene, wanted, true)) {
    return wanted + (Carries(scene, wanted) ? " is in the bag, not the hotbar" : " is not in the bag");
  }
  return "";
}

}  // namespace

std::string KitUp(const KitContext& context, const std::vector<std::string>& wanted, KitTally& tally) {
  // One at a time, in the order given: a Minipick made first digs the rock
  // that gives the next tools' stone.
  for (const std::string& item : wanted) {
    const std::string failed = KitUpFor(context, item, tally);
    if (!failed.empty()) return failed;
  }
  return "";
}

std::string GatherBlocks(const KitContext& context, int blocks, KitTally& tally) {
  KitPlayer player(context, tally);
  return player.blocks(blocks);
}

}  // namespace velmora::plan
