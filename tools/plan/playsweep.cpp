#include "playsweep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "autoplay.h"
#include "game/support/game_region.h"
#include "plan.h"
#include "planitems.h"
#include "playpieces.h"
#include "reach.h"
#include "route.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/mob.h"
#include "tq/controllers/aipath.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/game/game.h"
#include "tq/game/items/itemfactory.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace velmora::plan {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after an entry before the player moves: landed, and the arrival's
// iris open.
constexpr int kLandingFrames = 80;

// The seed arguments of the sweep's game `number` (its seed text, if given).
std::vector<std::string> GameSeedArguments(const PlaySweepOptions& options, std::uint32_t number) {
  if (!options.seedText.empty()) return {options.seedText};
  return {std::to_string(number), options.mode, std::to_string(options.character)};
}

// The tools a player has made by now, into the inventory as a pickup puts
// them (the kit's own are there already).
void GiveTools(const tq::RegionScene& scene, const std::vector<std::string>& tools) {
  const tq::EntityID player = scene.mEventState.mPlayerEntity;
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  for (const std::string& tool : tools) {
    if (Carries(scene, tool)) continue;
    const tq::ResourceID id = tq::GetResourceID(tool);
    tq::EntityID item;
    tq::CreateItem(item, id);
    int index = 0;
    bool joined = false;
    if (!tq::AddOtherItemToInventory(player, entities.getEntity(item), false, false, index, joined)) {
      entities.removeEntity(item, 0);
    }
  }
}

// No creature made from now on, and none of those the region made.
void RemoveCreatures(const tq::RegionScene& scene) {
  tq::gCore->mobSpawner->mSpawningEnabled = false;
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  std::vector<tq::EntityID> creatures;
  for (tq::Mob& mob : entities.getComponentArray<tq::Mob>()) {
    if (mob.entityId != scene.mEventState.mPlayerEntity && entities.has(mob.entityId)) creatures.push_back(mob.entityId);
  }
  for (const tq::EntityID id : creatures) entities.removeEntity(id, 0);
}

// The game time the sweep has played, in seconds. The game times a few
// things by the running clock (creatures' bites, the retry of a queued
// player action); played far faster than real time they would come a
// hundred times too seldom, and differently each run, so the sweep's
// clock stands in for it.
double gPlayedSeconds = 0.0;
double PlayedSeconds() { return gPlayedSeconds; }
// With creatures off, none that a spawner, a grave or a summons brings in
// while the route plays stays either.
bool gNoCreatures = false;
void PlayFrame(tq::RegionScene& scene, bool drawn = false) {
  gPlayedSeconds += kFrame;
  if (gNoCreatures) RemoveCreatures(scene);
  tq::test::RunRegionFrame(scene, kFrame, drawn);
}

// The map round a cell as the check sees it, the top row first: # a
// solid block, / a slope rising to the right, \ one rising to the left, = a platform, H a ladder, ~ water, B a solid
// object, and the route's feet cells numbered by step (0-9, then a-z), S the
// arrival, x a cell dug, + a block placed.
std::string DrawRoute(const reach::RegionMap& map, const reach::Route& route, sf::Vector2i centre, bool marked) {
  int left = centre.x - 20;
  int right = centre.x + 20;
  int bottom = centre.y - 8;
  int top = centre.y + 8;
  left = std::max(0, left);
  right = std::min(map.width - 1, right);
  bottom = std::max(0, bottom);
  top = std::min(map.height - 1, top);
  std::map<std::pair<int, int>, char> marks;
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < route.steps.size(); ++i) {
    const reach::RouteStep& step = route.steps[i];
    for (const sf::Vector2i& c : step.dug) marks[{c.x, c.y}] = 'x';
    for (const sf::Vector2i& c : step.placed) marks[{c.x, c.y}] = '+';
    marks[{step.to.x, step.to.y}] = digits[std::min<std::size_t>(i, 35)];
  }
  marks[{route.start.x, route.start.y}] = 'S';
  std::map<char, std::set<std::string>> names;  // the blocks drawn as each sign
  std::ostringstream out;
  for (int y = top; y >= bottom; --y) {
    out << std::setw(4) << y << " ";
    for (int x = left; x <= right; ++x) {
      const auto mark = marks.find({x, y});
      if (marked && mark != marks.end()) {
        out << mark->second;
        continue;
      }
      bool object = false;
      for (const reach::ObjectBox& box : map.objects) {
        object = object || (box.solid && x + 0.5 > box.left && x + 0.5 < box.right && y + 0.5 > box.bottom &&
                            y + 0.5 < box.top);
      }
      const reach::Cell& cell = map.at(x, y);
      char c = cell.swim ? '~' : cell.floor ? '=' : '.';
      if (cell.block != 0) {
        const tq::BlockInfo& info = tq::GetBlockInfo(cell.block, true);
        tq::Block block(cell.block);
        block.flipH = cell.flipH;
        block.flipV = cell.flipV;
        const char slope = tq::SlopeStateOf(info, block) != 0 ? '\\' : '/';
        c = info.isSloped() && info.isSolid()             ? slope
            : info.isSolid()                              ? '#'
            : info.collision == tq::COLLISION_TYPE_PLATFORM ? '='
            : info.collision == tq::COLLISION_TYPE_LADDER   ? 'H'
                                                            : ',';
      }
      out << (object && c == '.' ? 'B' : c);
      if (cell.block != 0 && !marked) names[c].insert(tq::GetBlockInfo(cell.block, true).name);
    }
    out << "\n";
  }
  out << "     x from " << left << ", the first column\n";
  for (const auto& [c, seen] : names) {
    out << "     " << c << ":";
    for (const std::string& name : seen) out << " " << name;
    out << "\n";
  }
  if (!marked) {
    for (const reach::ObjectBox& box : map.objects) {
      if (!box.solid || box.right < left || box.left > right + 1 || box.top < bottom || box.bottom > top + 1) continue;
      out << "     " << box.name << " " << box.left << "," << box.bottom << " to " << box.right << "," << box.top
          << "\n";
    }
  }
  return out.str();
}

// The map round a cell under a heading, plain and then with the route's
// cells marked.
std::string MapsRound(const std::string& heading, const reach::RegionMap& map, const reach::Route& route,
                      sf::Vector2i centre) {
  return heading + "\n" + DrawRoute(map, route, centre, false) + "\nthe route's cells\n" +
         DrawRoute(map, route, centre, true);
}

// One region of one game in a child: its game planned once per child, the
// regions entered on a real game's region scene.
class RegionPlayer {
 public:
  explicit RegionPlayer(const PlaySweepOptions& options) : mOptions(options) {
    gNoCreatures = !options.creatures;
    tq::SetAnimalClockForTests(&PlayedSeconds);
    tq::SetQueuedActionClockForTests(&PlayedSeconds);
  }
  ~RegionPlayer() {
    drop();
    tq::SetAnimalClockForTests(nullptr);
    tq::SetQueuedActionClockForTests(nullptr);
  }

  // The routes the check claims from every arrival of the region, not yet
  // played (each entry's check, on the world as entered).
  RegionPlays claim(std::uint32_t game, int region) {
    RegionPlays out;
    out.game = static_cast<int>(game);
    out.region = region;
    const tq::Region* record = setUp(game, region, out.error);
    if (record == nullptr) return out;
    out.type = tq::RegionTypeToString(record->type);
    out.start = region == mStart;
    std::vector<Arrival> arrivals;
    if (out.start) arrivals.push_back({"spawn", -1});
    if (!mOptions.startOnly || !out.start) {
      for (std::size_t d = 0; d < record->doors.size(); ++d) {
        arrivals.push_back({"door " + std::to_string(d), static_cast<int>(d)});
      }
    }
    for (const Arrival& arrival : arrivals) {
      std::string why;
      const std::optional<Claims> claims = enterAndCheck(region, arrival, out.start, why);
      if (!claims) {
        out.plays.push_back({arrival.from, -1, "", 0, false, "not entered: " + why, 0.0, 0, ""});
        continue;
      }
      ++out.arrivals;
      for (const auto& [goal, route] : claims->routes) {
        out.plays.push_back({arrival.from, goal, GoalText(claims->map.goals[static_cast<std::size_t>(goal)]),
                             static_cast<int>(route.steps.size()), false, "", 0.0, 0, ""});
      }
      mRegions->leave();
    }
    return out;
  }

  // The route to the goal whose text starts with `goalText`, claimed from
  // the arrival, printed with the map round it and played with a line a
  // frame. False when the region or the route is not there.
  bool trace(std::uint32_t game, int region, const std::string& from, const std::string& goalText,
             std::ostream& out) {
    std::string why;
    if (setUp(game, region, why) == nullptr) {
      out << why << "\n";
      return false;
    }
    const Arrival arrival{from, from == "spawn" ? -1 : std::stoi(from.substr(5))};
    const std::optional<Claims> claims = enterAndCheck(region, arrival, region == mStart, why);
    if (!claims) {
      out << "not entered: " << why << "\n";
      return false;
    }
    for (const auto& [goal, route] : claims->routes) {
      const reach::Goal& target = claims->map.goals[static_cast<std::size_t>(goal)];
      if (GoalText(target).rfind(goalText, 0) != 0) continue;
      out << "route to " << GoalText(target) << " from " << from << "\n" << DescribeWithStops(route) << "\n";
      const Played played = playWithRetakes(*claims, route, target, &out);
      const autoplay::PlayResult& result = played.result;
      out << autoplay::DescribeResult(result, played.route) << "\n";
      const reach::Route& last = played.route;
      const sf::Vector2i centre = result.step >= 0 && result.step < static_cast<int>(last.steps.size())
                                      ? last.steps[static_cast<std::size_t>(result.step)].to
                                      : last.end;
      out << "\n" << MapsRound("the map round the end, as the check has it", claims->map, last, centre);
      // Where the step began and where the body ended, when far from the
      // step's landing.
      std::vector<std::pair<std::string, sf::Vector2i>> more;
      if (result.step >= 0 && result.step < static_cast<int>(last.steps.size())) {
        more.emplace_back("the step began", last.steps[static_cast<std::size_t>(result.step)].from);
      }
      more.emplace_back("the body ended", result.cell);
      for (const auto& [what, where] : more) {
        if (std::abs(where.x - centre.x) <= 12 && std::abs(where.y - centre.y) <= 6) continue;
        out << "\n" << MapsRound("the map round where " + what + ", as the check has it", claims->map, last, where);
      }
      mRegions->leave();
      return true;
    }
    out << "no route claimed to a goal \"" << goalText << "\" from " << from << "\n";
    mRegions->leave();
    return false;
  }

  // One claimed route played by the autoplayer in a fresh entry.
  RoutePlay play(std::uint32_t game, int region, const RoutePlay& claimed) {
    RoutePlay out = claimed;
    std::string why;
    const tq::Region* record = setUp(game, region, why);
    if (record == nullptr) {
      out.failure = why;
      return out;
    }
    const Arrival arrival{claimed.from, claimed.from == "spawn" ? -1 : std::stoi(claimed.from.substr(5))};
    const std::optional<Claims> claims = enterAndCheck(region, arrival, region == mStart, why);
    if (!claims) {
      out.failure = "not entered: " + why;
      return out;
    }
    const auto found = std::find_if(claims->routes.begin(), claims->routes.end(),
                                    [&](const auto& route) { return route.first == claimed.goal; });
    if (found == claims->routes.end()) {
      out.failure = "not claimed again from where the player arrived this time";
      mRegions->leave();
      return out;
    }
    const reach::Route& route = found->second;
    const reach::Goal& goal = claims->map.goals[static_cast<std::size_t>(claimed.goal)];
    const Played played = playWithRetakes(*claims, route, goal, nullptr);
    const autoplay::PlayResult& result = played.result;
    out.steps = static_cast<int>(route.steps.size());
    out.reached = result.done;
    out.failure = result.done ? "" : Flat(autoplay::DescribeResult(result, played.route));
    if (!result.done && played.drownedHealth > 0.0f) {
      out.failure += " (" + std::to_string(std::lround(played.drownedHealth)) +
                     " health lost drowning on the way)";
    }
    out.gameSeconds = result.gameSeconds;
    out.retakes = played.retakes;
    out.firstMiss = Flat(played.firstMiss);
    out.deaths = played.deaths;
    mRegions->leave();
    return out;
  }

 private:
  struct Arrival {
    std::string from;
    int door = -1;
  };

  struct Claims {
    reach::RegionMap map;
    reach::ToolSet tools;
    std::vector<std::pair<int, reach::Route>> routes;  // by goal index
  };

  // One claimed route played, taken up again where it goes wrong, at most
  // mOptions.retakes times; with a trace, the map round where each play went
  // wrong as the check then has it.
  Played playWithRetakes(const Claims& claims, const reach::Route& claimed, const reach::Goal& goal,
                         std::ostream* trace) {
    const autoplay::PlayOptions options = GoalPlayOptions(goal, kFrame, mOptions.secondsPerStep, trace);
    RetakeOptions retakes;
    retakes.retakes = mOptions.retakes;
    if (trace != nullptr) {
      retakes.retaken = [trace](const reach::RegionMap& now, const reach::Route& failed, sf::Vector2i at,
                                const std::string&, const reach::Route&) {
        *trace << MapsRound("the map round where the play went wrong, as the check has it now", now, failed, at)
               << "\n";
      };
    }
    tq::RegionScene& scene = mRegions->scene();
    return PlayWithRetakes(scene, claims.tools, claimed, goal, options, retakes, [&scene] { PlayFrame(scene, true); });
  }

  const tq::Region* setUp(std::uint32_t game, int region, std::string& error) {
    if (!setUpGame(game, error)) return nullptr;
    const tq::Region* record = mRegions->game->region(region);
    if (record == nullptr) error = "no region " + std::to_string(region);
    return record;
  }

  // The region entered at the arrival and checked from where the player
  // landed: the kit at the start, a Minipick besides further on (a player
  // makes one before leaving the start's neighbours), no carried blocks.
  std::optional<Claims> enterAndCheck(int region, const Arrival& arrival, bool start, std::string& why) {
    const std::vector<reach::ToolSet>& sets = toolSets();
    const reach::ToolSet* chosen = start || sets.size() < 2 ? &sets.front() : &sets[1];
    if (!mOptions.toolSet.empty()) {
      const auto named = std::find_if(sets.begin(), sets.end(),
                                      [&](const reach::ToolSet& set) { return set.name == mOptions.toolSet; });
      if (named == sets.end()) {
        why = "no tool set " + mOptions.toolSet;
        return std::nullopt;
      }
      chosen = &*named;
    }
    const reach::ToolSet& tools = *chosen;
    if (!enter(region, arrival, tools, why)) return std::nullopt;
    Claims claims;
    claims.map = reach::MapOfWorld();
    claims.tools = tools;
    const reach::ArrivalReach reach = CheckHere(claims.map, PlayerMapCell(mRegions->scene()), tools);
    for (std::size_t g = 0; g < reach.goals.size() && g < claims.map.goals.size(); ++g) {
      const reach::Goal& goal = claims.map.goals[g];
      if (mOptions.startOnly && goal.kind != reach::GoalKind::Door) continue;
      if (!reach.goals[g].reached || !reach.goals[g].route) continue;
      // The door arrived by is stood at already.
      if (goal.kind == reach::GoalKind::Door && goal.door == arrival.door) continue;
      // A locked door is used only with its key in the bag.
      if (goal.kind == reach::GoalKind::Door && goal.locked &&
          (goal.key.empty() || !Carries(mRegions->scene(), goal.key, false))) {
        continue;
      }
      claims.routes.emplace_back(static_cast<int>(g), *reach.goals[g].route);
    }
    return claims;
  }

  bool setUpGame(std::uint32_t game, std::string& error) {
    if (mRegions != nullptr && mGame == game) return true;
    drop();
    const SeedArguments read =
        ReadSeedArguments(GameSeedArguments(mOptions, game));
    if (!read.error.empty()) {
      error = read.error;
      return false;
    }
    tq::CSrand(game);
    // The camera, and so the pointer's cell, is sized by the window.
    tq::gRenderHost.windowSize = sf::Vector2u(1280, 720);
    mBlockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
    mRegions = std::make_unique<tq::test::GameRegions>();
    mRegions->game->mGameProperties.seed = read.seed;
    mRegions->game->newGame();
    mStart = mRegions->game->mCurrentRegionIndex;
    mGame = game;
    return true;
  }

  void drop() {
    mRegions.reset();
    if (mBlockSprites != nullptr && tq::gCore != nullptr) tq::gCore->blockSprites = mBlockSprites;
    mBlockSprites = nullptr;
  }

  const std::vector<reach::ToolSet>& toolSets() {
    if (mToolSets.empty()) {
      mToolSets = reach::PlayerToolSets(mOptions.character, reach::GameBlockCount(), reach::GameBlocks());
    }
    return mToolSets;
  }

  // The region entered fresh at the arrival, the player landed, carrying
  // the set's tools.
  bool enter(int region, const Arrival& arrival, const reach::ToolSet& tools, std::string& why) {
    // Each entry generates the region anew, with a generator of its own.
    tq::Region* record = mRegions->game->region(region);
    record->generator = tq::CreateWorldGenerator(*record);
    tq::test::Arrival how;
    how.door = arrival.door;
    // The game's random numbers start where they start for every play from
    // this arrival: a play does not depend on what the process played before,
    // nor on the second it starts in (the game reseeds them from the clock
    // once the region is made).
    const std::uint32_t seed =
        mGame * 1000003u + static_cast<std::uint32_t>(region) * 1009u + static_cast<std::uint32_t>(arrival.door + 1);
    tq::CSrand(seed);
    tq::FixCFreshSeed(seed);
    if (!mRegions->enter(region, &why, how)) return false;
    tq::RegionScene& scene = mRegions->scene();
    for (int i = 0; i < kLandingFrames; ++i) PlayFrame(scene);
    GiveTools(scene, tools.tools);
    for (int i = 0; i < 10; ++i) PlayFrame(scene);
    return true;
  }

  const PlaySweepOptions& mOptions;
  std::unique_ptr<tq::test::GameRegions> mRegions;
  tq::BlockSpriteManager* mBlockSprites = nullptr;
  std::uint32_t mGame = 0;
  int mStart = 0;
  std::vector<reach::ToolSet> mToolSets;
};

}  // namespace

std::string TraceRoute(const PlaySweepOptions& options, int region, const std::string& from,
                       const std::string& goal) {
  ItemRunOptions items{options.scratch, options.package, options.timeoutMs, 1};
  std::string text;
  std::string stoppedBy;
  RunPlanItems(
      items, 1,
      [&](std::uint64_t) {
        std::ostringstream out;
        RegionPlayer player(options);
        player.trace(options.firstGame, region, from, goal, out);
        return out.str();
      },
      [&](std::uint64_t, const std::string& message, bool) { text = message; }, stoppedBy);
  return stoppedBy.empty() ? text : text + stoppedBy + "\n";
}

std::vector<int> RegionsNear(const std::vector<tq::Region>& regions, int start, int hops) {
  std::vector<int> order;
  std::vector<int> distance(regions.size(), -1);
  if (start < 0 || start >= static_cast<int>(regions.size())) return order;
  std::deque<int> queue{start};
  distance[static_cast<std::size_t>(start)] = 0;
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    order.push_back(at);
    if (distance[static_cast<std::size_t>(at)] == hops) continue;
    for (const tq::RegionDoor& door : regions[static_cast<std::size_t>(at)].doors) {
      const int to = door.toRegion;
      if (to < 0 || to >= static_cast<int>(regions.size()) || distance[static_cast<std::size_t>(to)] >= 0) continue;
      distance[static_cast<std::size_t>(to)] = distance[static_cast<std::size_t>(at)] + 1;
      queue.push_back(to);
    }
  }
  return order;
}

std::string EncodeRegionPlays(const RegionPlays& region) {
  std::ostringstream out;
  out << "R\t" << region.game << "\t" << region.region << "\t" << region.type << "\t" << (region.start ? 1 : 0)
      << "\t" << region.arrivals << "\t" << Flat(region.error) << "\n";
  for (const RoutePlay& play : region.plays) {
    out << "P\t" << play.from << "\t" << play.goal << "\t" << Flat(play.goalText) << "\t" << play.steps << "\t"
        << (play.reached ? 1 : 0) << "\t" << std::setprecision(6) << play.gameSeconds << "\t" << Flat(play.failure)
        << "\t" << play.retakes << "\t" << Flat(play.firstMiss) << "\t" << play.deaths << "\n";
  }
  return out.str();
}

bool DecodeRegionPlays(const std::string& text, RegionPlays& region) {
  std::istringstream in(text);
  std::string line;
  bool header = false;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = Split(line, '\t');
    try {
      if (fields.size() == 7 && fields[0] == "R") {
        region.game = std::stoi(fields[1]);
        region.region = std::stoi(fields[2]);
        region.type = fields[3];
        region.start = fields[4] == "1";
        region.arrivals = std::stoi(fields[5]);
        region.error = fields[6];
        header = true;
      } else if (fields.size() == 11 && fields[0] == "P" && header) {
        region.plays.push_back({fields[1], std::stoi(fields[2]), fields[3], std::stoi(fields[4]), fields[5] == "1",
                                fields[7], std::stod(fields[6]), std::stoi(fields[8]), fields[9],
                                std::stoi(fields[10])});
      } else {
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  return header;
}

PlaySweepResult PlaySweep(const PlaySweepOptions& options) {
  PlaySweepResult result;
  const auto began = std::chrono::steady_clock::now();
  const ItemRunOptions items{options.scratch, options.package, options.timeoutMs, options.jobs};

  // Which regions of each game are played: planned in a child each.
  std::vector<std::pair<std::uint32_t, int>> chosen;
  std::string stoppedBy;
  std::vector<std::string> planErrors;
  RunPlanItems(
      items, options.games,
      [&options](std::uint64_t index) {
        const std::uint32_t number = options.firstGame + static_cast<std::uint32_t>(index);
        const SeedArguments read =
            ReadSeedArguments(GameSeedArguments(options, number));
        if (!read.error.empty()) return "!" + read.error;
        const tq::NewGamePlan plan = tq::PlanNewGame(read.seed);
        const int hops = options.startOnly ? 0 : options.doorsFromStart;
        std::ostringstream out;
        for (const int region : RegionsNear(plan.game.regions, plan.game.startRegionIndex, hops)) out << region << " ";
        return out.str();
      },
      [&](std::uint64_t index, const std::string& message, bool ok) {
        const std::uint32_t number = options.firstGame + static_cast<std::uint32_t>(index);
        if (!ok) {
          planErrors.push_back("game " + std::to_string(number) + ": " + message);
          return;
        }
        std::istringstream in(message);
        int region = 0;
        while (in >> region) chosen.emplace_back(number, region);
      },
      stoppedBy);
  if (!stoppedBy.empty() || !planErrors.empty()) {
    result.error = !stoppedBy.empty() ? stoppedBy : planErrors.front();
    return result;
  }
  std::sort(chosen.begin(), chosen.end());

  // What the check claims from every arrival, a region an item.
  std::unique_ptr<RegionPlayer> player;
  result.regions.resize(chosen.size());
  RunPlanItems(
      items, chosen.size(),
      [&](std::uint64_t index) {
        if (player == nullptr) player = std::make_unique<RegionPlayer>(options);
        const auto& [game, region] = chosen[static_cast<std::size_t>(index)];
        return EncodeRegionPlays(player->claim(game, region));
      },
      [&](std::uint64_t index, const std::string& message, bool ok) {
        RegionPlays& region = result.regions[static_cast<std::size_t>(index)];
        if (!ok || !DecodeRegionPlays(message, region)) {
          region = RegionPlays();
          region.error = ok ? "an answer that does not read" : message.substr(message.rfind('!', 0) == 0);
        }
        region.game = static_cast<int>(chosen[static_cast<std::size_t>(index)].first);
        region.region = chosen[static_cast<std::size_t>(index)].second;
      },
      stoppedBy);
  if (!stoppedBy.empty()) {
    result.error = stoppedBy;
    return result;
  }

  // Every claimed route played in a process of its own, in the region as a
  // player first meets it: nothing an earlier play dug, placed, opened or
  // woke carries over.
  std::vector<std::pair<std::size_t, std::size_t>> routes;  // region, play
  for (std::size_t r = 0; r < result.regions.size(); ++r) {
    for (std::size_t p = 0; p < result.regions[r].plays.size(); ++p) {
      if (result.regions[r].plays[p].goal >= 0) routes.emplace_back(r, p);
    }
  }
  ItemRunOptions fresh = items;
  fresh.batch = 1;
  player.reset();
  RunPlanItems(
      fresh, routes.size(),
      [&](std::uint64_t index) {
        if (player == nullptr) player = std::make_unique<RegionPlayer>(options);
        const auto [r, p] = routes[static_cast<std::size_t>(index)];
        const RegionPlays& region = result.regions[r];
        RegionPlays one;
        one.game = region.game;
        one.region = region.region;
        one.type = region.type;
        one.plays.push_back(player->play(static_cast<std::uint32_t>(region.game), region.region, region.plays[p]));
        return EncodeRegionPlays(one);
      },
      [&](std::uint64_t index, const std::string& message, bool ok) {
        const auto [r, p] = routes[static_cast<std::size_t>(index)];
        RoutePlay& play = result.regions[r].plays[p];
        RegionPlays one;
        if (ok && DecodeRegionPlays(message, one) && one.plays.size() == 1) {
          play = one.plays.front();
        } else {
          play.reached = false;
          play.failure = ok ? "an answer that does not read" : message.substr(message.rfind('!', 0) == 0);
        }
      },
      stoppedBy);
  if (!stoppedBy.empty()) result.error = stoppedBy;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return result;
}

std::string PlayTable(const PlaySweepResult& result) {
  struct Row {
    int regions = 0;
    int arrivals = 0;
    int claimed = 0;
    int played = 0;
    int firstGo = 0;  // played to the goal with no retake
    int deathless = 0;  // played to the goal with no respawn on the way
    std::map<std::string, int> causes;
    std::map<std::string, int> firstCauses;  // why first plays went wrong that retakes then finished
  };
  std::map<std::string, Row> rows;
  std::ostringstream cases;
  std::ostringstream arrivals;  // the soonest other door reached from each arrival
  std::vector<std::string> failed;
  for (const RegionPlays& region : result.regions) {
    std::map<std::string, const RoutePlay*> soonest;
    for (const RoutePlay& play : region.plays) {
      const bool leaves = play.goal >= 0 && play.goalText.rfind("door ", 0) == 0;
      const RoutePlay*& best = soonest[play.from];
      if (leaves && play.reached && (best == nullptr || play.gameSeconds < best->gameSeconds)) best = &play;
    }
    for (const auto& [from, play] : soonest) {
      arrivals << "game " << region.game << " region " << region.region << " " << region.type << " from " << from
               << ": ";
      if (play == nullptr) {
        arrivals << "no other door reached\n";
      } else {
        arrivals << "to " << play->goalText << " in " << std::fixed << std::setprecision(0) << play->gameSeconds
                 << " s\n";
      }
    }
    if (!region.error.empty()) {
      failed.push_back("game " + std::to_string(region.game) + " region " + std::to_string(region.region) + ": " +
                       region.error);
      continue;
    }
    Row& row = rows[region.type];
    ++row.regions;
    row.arrivals += region.arrivals;
    for (const RoutePlay& play : region.plays) {
      if (play.goal < 0) {
        failed.push_back("game " + std::to_string(region.game) + " region " + std::to_string(region.region) +
                         " from " + play.from + ": " + play.failure);
        continue;
      }
      ++row.claimed;
      if (play.reached) {
        ++row.played;
        if (play.retakes == 0) ++row.firstGo;
        if (play.deaths == 0) ++row.deathless;
        if (!play.firstMiss.empty()) ++row.firstCauses[FailureKind(play.firstMiss)];
        continue;
      }
      ++row.causes[FailureKind(play.failure)];
      cases << "game " << region.game << " region " << region.region << " " << region.type << " from " << play.from
            << " to " << play.goalText << " (" << play.steps << " steps"
            << (play.retakes > 0 ? ", " + std::to_string(play.retakes) + " retakes" : std::string())
            << (play.deaths > 0 ? ", " + std::to_string(play.deaths) + " respawns" : std::string()) << "): " << play.failure
            << "\n";
    }
  }
  std::ostringstream out;
  out << "Routes the reach check claims, played by the autoplayer, by region type\n\n";
  out << "| region type | regions | arrivals | routes claimed | goal done | with no death | at the first go |\n"
      << "|---|---|---|---|---|---|---|\n";
  Row total;
  for (const auto& [type, row] : rows) {
    out << "| " << type << " | " << row.regions << " | " << row.arrivals << " | " << row.claimed << " | "
        << row.played << " (" << Percent(row.played, row.claimed) << ") | " << row.deathless << " ("
        << Percent(row.deathless, row.claimed) << ") | " << row.firstGo << " (" << Percent(row.firstGo, row.claimed)
        << ") |\n";
    total.regions += row.regions;
    total.arrivals += row.arrivals;
    total.claimed += row.claimed;
    total.played += row.played;
    total.firstGo += row.firstGo;
    total.deathless += row.deathless;
    for (const auto& [cause, n] : row.causes) total.causes[cause] += n;
    for (const auto& [cause, n] : row.firstCauses) total.firstCauses[cause] += n;
  }
  out << "| all | " << total.regions << " | " << total.arrivals << " | " << total.claimed << " | " << total.played
      << " (" << Percent(total.played, total.claimed) << ") | " << total.deathless << " ("
      << Percent(total.deathless, total.claimed) << ") | " << total.firstGo << " ("
      << Percent(total.firstGo, total.claimed) << ") |\n";
  const auto listCauses = [&out](const std::map<std::string, int>& causes) {
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [cause, n] : causes) sorted.push_back({-n, cause});
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [n, cause] : sorted) out << "  " << -n << "  " << cause << "\n";
    if (sorted.empty()) out << "  none\n";
  };
  out << "\nWhy the routes whose goal was not done stopped\n\n";
  listCauses(total.causes);
  out << "\nWhere first plays went wrong whose goal was then done from where the body ended\n\n";
  listCauses(total.firstCauses);
  if (!failed.empty()) {
    out << "\nNot played\n\n";
    for (const std::string& line : failed) out << line << "\n";
  }
  out << "\nEvery route whose goal was not done\n\n" << cases.str();
  out << "\nThe soonest other door each arrival was left by, in game seconds\n\n" << arrivals.str();
  out << "\nwall time " << std::fixed << std::setprecision(0) << result.wallSeconds << " s\n";
  return out.str();
}

std::pair<double, double> BreathUsed(double breath, double drownTimer, double health) {
  const reach::Movement full = reach::PlayerMovement();
  const double drowning = full.breath - full.lung;
  double gone = std::max(0.0, full.lung - breath);
  if (breath <= 0.0) gone += drownTimer;
  return {gone, std::max(0.0, drowning - reach::DrowningSecondsLived(health))};
}

}  // namespace velmora::plan
