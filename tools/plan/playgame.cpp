#include "playgame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <utility>

#include "autoplay.h"
#include "common/headlesscore.h"
#include "gamesession.h"
#include "gameway.h"
#include "kitplay.h"
#include "plan.h"
#include "planitems.h"
#include "playpieces.h"
#include "reach.h"
#include "reachsweep.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/game.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "winsweep.h"

namespace velmora::plan {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames a door may take to be left.
constexpr int kLeaveFrames = 900;
// A count of carried blocks past what any way needs.
constexpr int kAnyNumber = 1 << 28;
// Kitting up for one goal, at most: the tools, the blocks, and the tools
// again where the digging changed the way.
constexpr int kKitRounds = 4;
// How often a leg whose route went wrong past its retakes is begun again
// from where the body stands, the tools looked over first (a pick worn out
// on the way is made again).
constexpr int kLegAttempts = 3;
// The legs of the way looked ahead over for the tools they need.
constexpr std::size_t kLegsAhead = 8;
// Blocks dug past the fewest a way needs, for a placing that goes wrong.
constexpr int kSpareBlocks = 2;
// The most blocks a player digs for one way: a tool that opens a way only
// with blocks placed is wanted when the blocks are dug besides.
constexpr int kBlocksAtMost = 30;

// The tool set and carried blocks a way is planned with: the first set, in
// the order the player comes by them, that wins the game, with the fewest
// blocks that win it; else the last set with any number.
struct WayTools {
  std::string set;
  int blocks = 0;
  bool wins = false;
};
WayTools ChooseWayTools(const std::vector<RegionReach>& game) {
  std::vector<std::string> sets;
  for (const RegionReach& region : game) {
    if (!region.error.empty() || region.sets.empty()) continue;
    for (const SetReach& set : region.sets) sets.push_back(set.name);
    break;
  }
  if (sets.empty()) return {};
  for (const std::string& set : sets) {
    const int least = LeastBlocksToWin(game, set);
    if (least >= 0) return {set, least, true};
  }
  return {sets.back(), kAnyNumber, false};
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

std::string HotbarToolsText(const reach::ToolSet& tools) {
  if (tools.tools.empty()) return "no tool";
  std::string text;
  for (const std::string& tool : tools.tools) text += (text.empty() ? "" : ", ") + tool;
  return text;
}

// A tool set's reach from the arrival by the door (the start's spawn for a
// door below 0); none where the set was not checked from there.
const reach::ArrivalReach* ArrivalOf(const SetReach& set, int arrivalDoor) {
  const auto arrival = std::find_if(set.arrivals.begin(), set.arrivals.end(), [&](const reach::ArrivalReach& a) {
    return a.door == arrivalDoor || (arrivalDoor < 0 && a.door < 0);
  });
  return arrival == set.arrivals.end() ? nullptr : &*arrival;
}

// The moonstone type of a world object's type name, None for no stone.
tq::MoonstoneType MoonstoneOf(const std::string& object) {
  const tq::WOInfo* info = tq::FindWOInfo(tq::GetResourceID(object));
  return info != nullptr && info->isMoonstone ? info->moonstoneType : tq::MoonstoneType::None;
}

// The living person in the region who carries the key, as a goal to win it
// from: the cell it stands in; else the key lying loose where its bearer
// fell.
std::optional<reach::Goal> BearerGoal(const std::string& key) {
  const tq::ResourceID id = tq::GetResourceID(key);
  const auto cellOf = [](reach::Goal& goal, sf::Vector2<double> position) {
    goal.x = static_cast<int>(std::floor(position.x)) - tq::kWorldFrame;
    goal.y = static_cast<int>(std::floor(position.y + 0.05)) - tq::kWorldFrame;
  };
  for (const autoplay::Bearer& bearer : autoplay::BearersOf(key)) {
    if (!bearer.living) continue;
    reach::Goal goal;
    goal.kind = reach::GoalKind::Bearer;
    goal.name = bearer.name;
    cellOf(goal, bearer.position);
    goal.key = key;
    return goal;
  }
  for (tq::Item& item : tq::gCore->entitySystem->getComponentArray<tq::Item>()) {
    if (item.id == tq::InvalidComponentID || item.inInventory || item.itemInfoId != id) continue;
    if (!tq::gCore->entitySystem->has(item.entityId)) continue;
    reach::Goal goal;
    goal.kind = reach::GoalKind::Bearer;
    goal.name = key;
    cellOf(goal, tq::gCore->entitySystem->getEntity(item.entityId).position);
    goal.key = key;
    return goal;
  }
  return std::nullopt;
}

// The live map's goal that is the planned one: a door by its index, another
// goal by its kind and name, the nearest to where it was planned.
std::optional<std::size_t> LiveGoal(const reach::RegionMap& map, const reach::Goal& planned) {
  std::optional<std::size_t> best;
  int bestDistance = 0;
  for (std::size_t g = 0; g < map.goals.size(); ++g) {
    const reach::Goal& goal = map.goals[g];
    if (goal.kind != planned.kind) continue;
    if (goal.kind == reach::GoalKind::Door) {
      if (goal.door == planned.door) return g;
      continue;
    }
    if (goal.name != planned.name) continue;
    const int distance = std::abs(goal.x - planned.x) + std::abs(goal.y - planned.y);
    if (!best || distance < bestDistance) {
      best = g;
      bestDistance = distance;
    }
  }
  return best;
}

// One game played through the real game object, frame by frame as the
// program's frame loop runs it.
class GamePlayer {
 public:
  GamePlayer(const PlayGameOptions& options, const std::vector<RegionReach>& reach, std::ostream* trace)
      : mOptions(options), mReach(reach), mTrace(trace), mSession(trace) {}

  GamePlay play(std::uint32_t number) {
    GamePlay out;
    out.game = static_cast<int>(number);
    const WayTools tools = ChooseWayTools(mReach);
    if (tools.set.empty()) {
      out.error = "no region of the game was checked";
      return out;
    }
    const SeedArguments read =
        ReadSeedArguments({std::to_string(number), mOptions.mode, std::to_string(mOptions.character)});
    if (!read.error.empty()) {
      out.error = read.error;
      return out;
    }
    mToolSets = reach::PlayerToolSets(mOptions.character, reach::GameBlockCount(), reach::GameBlocks());
    std::string why;
    if (!mSession.newGame(read.seed, why)) {
      out.stops.push_back(stopHere("the start", "not entered", why));
      return finish(out);
    }
    mStart = game().mCurrentRegion->i;

    WayStart at;
    at.region = mStart;
    const Way planned = PlanWay(mReach, tools.set, tools.blocks, at);
    out.way = (tools.wins ? tools.set + " with " + std::to_string(tools.blocks) + " blocks"
                          : "none wins; " + tools.set + " with any number of blocks") +
              ", " + std::to_string(planned.legs.size()) + " goals" +
              (planned.complete ? "" : " (" + planned.missing + ")") + ":";
    for (const WayLeg& leg : planned.legs) out.way += " " + DescribeLeg(leg) + ";";

    while (true) {
      if (GameSession::Seconds() > mOptions.gameMinutes * 60.0) {
        out.stops.push_back(stopHere("the way", "time", "more than " + std::to_string(std::lround(mOptions.gameMinutes)) +
                                                            " game minutes played"));
        break;
      }
      const Way way = PlanWay(mReach, tools.set, tools.blocks, at);
      if (way.legs.empty()) {
        out.stops.push_back(stopHere("the way", "no way", way.missing.empty() ? "no goal left" : way.missing));
        break;
      }
      const WayLeg& leg = way.legs.front();
      const int here = game().mCurrentRegion->i;
      if (leg.region != here) {
        out.stops.push_back(stopHere(DescribeLeg(leg), "lost",
                                     "the way goes on in region " + std::to_string(leg.region) +
                                         ", the player is in region " + std::to_string(here)));
        break;
      }
      if (leg.kind == reach::GoalKind::Door) kitAhead(way, at);
      // A locked door whose key a person carries: the key won first.
      if (std::optional<reach::Goal> bearer = bearerFor(leg)) {
        if (std::optional<GameStop> stop = playLeg(leg, out, &*bearer)) {
          out.stops.push_back(*stop);
          break;
        }
      }
      if (std::optional<GameStop> stop = playLeg(leg, out)) {
        out.stops.push_back(*stop);
        break;
      }
      ++out.goalsDone;
      for (const std::string& key : bagKeys()) at.keys.insert(key);
      if (leg.kind == reach::GoalKind::Door) {
        if (std::optional<GameStop> stop = followDoor(leg)) {
          out.stops.push_back(*stop);
          break;
        }
        at.region = game().mCurrentRegion->i;
        at.door = game().exitState().details.targetDoor;
        // Once a region is left, the game is quit to the menu and continued.
        if (!out.continued) {
          if (!mSession.quitAndContinue(why)) {
            out.stops.push_back(stopHere("Quit To Menu and Continue", "continue", why));
            break;
          }
          out.continued = true;
        }
        continue;
      }
      at.used.insert({leg.region, leg.goal});
      const reach::Goal& goal = plannedGoal(leg);
      at.keys.insert(goal.keys.begin(), goal.keys.end());
      if (leg.kind == reach::GoalKind::Machine) {
        if (!mSession.playEnding(why)) {
          out.stops.push_back(stopHere(GoalText(goal), "ending", why + "; the machine: " + mAnswer));
          break;
        }
        out.won = true;
        break;
      }
    }
    return finish(out);
  }

 private:
  tq::Game& game() { return mSession.game(); }
  tq::RegionScene& scene() { return mSession.scene(); }

  const RegionReach* regionReach(int region) const {
    for (const RegionReach& r : mReach) {
      if (r.region == region) return &r;
    }
    return nullptr;
  }
  const reach::Goal& plannedGoal(const WayLeg& leg) const {
    return regionReach(leg.region)->goals[static_cast<std::size_t>(leg.goal)];
  }

  GameStop stopHere(const std::string& goal, const std::string& cause, const std::string& detail) {
    GameStop stop;
    if (mSession.started() && game().mCurrentRegion != nullptr) {
      stop.region = game().mCurrentRegion->i;
      stop.type = tq::RegionTypeToString(game().mCurrentRegion->type);
    }
    stop.goal = goal;
    stop.cause = cause;
    stop.detail = Flat(detail);
    if (mTrace != nullptr) *mTrace << "stopped, going for " << goal << ": " << cause << ": " << detail << "\n";
    return stop;
  }

  GamePlay& finish(GamePlay& out) {
    out.regionsEntered = static_cast<int>(mSession.entered().size());
    out.deaths = mDeaths + mKit.deaths;
    out.retakes += mKit.retakes;
    out.trees = mKit.trees;
    out.lumber = mKit.lumber;
    out.dug = mKit.dug;
    out.stone = mKit.stone;
    out.blocks = mKit.blocks;
    out.crafted = mKit.crafted;
    out.placed = mKit.placed;
    out.gameSeconds = GameSession::Seconds();
    if (mSession.started()) {
      const tq::GameProperties& p = game().properties();
      out.moonstones = (p.paleMoonstone ? 1 : 0) + (p.mesaMoonstone ? 1 : 0) + (p.pyreMoonstone ? 1 : 0);
      out.deaths = std::max(out.deaths, static_cast<int>(p.stats.deaths));
    }
    return out;
  }

  // ---- the goals ----

  // The tools of the player's sets still in the hotbar, as the check digs
  // with them.
  reach::ToolSet hotbarTools() {
    std::vector<std::string> held;
    for (const std::string& tool : mToolSets.back().tools) {
      if (Carries(scene(), tool, true)) held.push_back(tool);
    }
    return judged(held);
  }

  std::set<std::string> bagKeys() {
    std::set<std::string> keys;
    tq::EntitySystem& entities = *tq::gCore->entitySystem;
    const tq::EntityID player = scene().mEventState.mPlayerEntity;
    if (player == tq::InvalidID || !entities.has(player) || !entities.getEntity(player).has<tq::Inventory>()) {
      return keys;
    }
    const tq::Inventory& inventory = entities.getEntity(player).get<tq::Inventory>();
    for (int i = 0; i < inventory.size; ++i) {
      const tq::EntityID item = inventory.slots[i].item;
      if (item == tq::InvalidID || !entities.has(item)) continue;
      const std::string name = tq::GetResourceName(entities.getEntity(item).get<tq::Item>().itemInfoId);
      if (name.rfind("item/key", 0) == 0) keys.insert(name);
    }
    return keys;
  }

  // The hotbar's tools judged with one more.
  reach::ToolSet judged(std::vector<std::string> held) {
    const auto known = mJudged.find(held);
    if (known != mJudged.end()) return known->second;
    reach::ToolSet set = reach::JudgeTools("hotbar", held, reach::GameBlockCount(), reach::GameBlocks());
    set.label = "the hotbar's tools";
    return mJudged.emplace(held, set).first->second;
  }

  // The tools a player makes for a goal the hotbar's tools do not reach:
  // of the first of the player's tool sets that reaches it (with the blocks
  // in the hotbar, else with blocks to be dug besides), the one tool some
  // recipe makes that the hotbar lacks and that reaches it added alone,
  // else all of them (a tool of the kit lost on the way is made up for by
  // the tools made after it). The set's label goes to `label`; nothing when
  // no set reaches it.
  std::vector<std::string> wantedTools(const reach::RegionMap& map, sf::Vector2i feet, int blocks,
                                       std::pair<double, double> breath, std::size_t live, std::string& label) {
    const auto made = [&](const std::string& tool) { return madeByRecipe(tool); };
    const reach::ToolSet held = hotbarTools();
    const auto reaches = [&](const reach::ToolSet& set, int carried) {
      return CheckHere(map, feet, set, carried, {}, breath).goals[live].reached;
    };
    for (const int carried : {blocks, std::max(blocks, kBlocksAtMost)}) {
      // What the hotbar's tools reach with blocks dug is the blocks' to open.
      if (carried > blocks && reaches(held, carried)) return {};
      for (const reach::ToolSet& set : mToolSets) {
        if (!reaches(set, carried)) continue;
        std::vector<std::string> missing;
        for (const std::string& tool : set.tools) {
          if (std::find(held.tools.begin(), held.tools.end(), tool) == held.tools.end() && made(tool)) {
            missing.push_back(tool);
          }
        }
        if (missing.empty()) continue;
        for (const std::string& tool : missing) {
          std::vector<std::string> more = held.tools;
          more.push_back(tool);
          if (!reaches(judged(more), carried)) continue;
          label = set.label;
          return {tool};
        }
        std::vector<std::string> all = held.tools;
        all.insert(all.end(), missing.begin(), missing.end());
        if (!reaches(judged(all), carried)) continue;
        label = set.label;
        return missing;
      }
    }
    return {};
  }

  bool madeByRecipe(const std::string& tool) {
    if (mRecipes.empty()) mRecipes = GameRecipes();
    return std::any_of(mRecipes.begin(), mRecipes.end(), [&](const CraftRecipe& r) { return r.item == tool; });
  }

  // The tool a leg of the way needs, by the reach sweep's check of its
  // region from the arrival (the door arrived by, -1 the spawn): the tool
  // the first of the player's sets that reaches its goal (with blocks
  // placed, as many as it takes) adds; none for the kit.
  std::string toolFor(const WayLeg& leg, int arrivalDoor) const {
    const RegionReach* region = regionReach(leg.region);
    if (region == nullptr) return "";
    for (const SetReach& set : region->sets) {
      const reach::ArrivalReach* arrival = ArrivalOf(set, arrivalDoor);
      if (arrival == nullptr) return "";
      const auto goal = static_cast<std::size_t>(leg.goal);
      if (goal >= arrival->goals.size() || arrival->goals[goal].blocks < 0) continue;
      for (std::size_t i = 1; i < mToolSets.size(); ++i) {
        if (mToolSets[i].name == set.name) return mToolSets[i].tools.back();
      }
      return "";
    }
    return "";
  }

  // The blocks a leg's goal needs placed with the first tool set that
  // reaches it; none where none does.
  int blocksFor(const WayLeg& leg, int arrivalDoor) const {
    const RegionReach* region = regionReach(leg.region);
    if (region == nullptr) return 0;
    for (const SetReach& set : region->sets) {
      const reach::ArrivalReach* arrival = ArrivalOf(set, arrivalDoor);
      if (arrival == nullptr) return 0;
      const auto goal = static_cast<std::size_t>(leg.goal);
      if (goal < arrival->goals.size() && arrival->goals[goal].blocks >= 0) return arrival->goals[goal].blocks;
    }
    return 0;
  }

  // Before a door out of the region, as a player readies for the way on:
  // the tools the way's next legs in other regions need that the hotbar
  // lacks, made here, once a region and tool. A region that does not give
  // what they are made of leaves them to the region the way needs them in,
  // and nothing here stops the game.
  void kitAhead(const Way& way, const WayStart& at) {
    const int here = game().mCurrentRegion->i;
    std::vector<std::string> wanted;
    int arrival = at.door;
    int blocks = 0;
    for (std::size_t i = 0; i < way.legs.size() && i < kLegsAhead; ++i) {
      const WayLeg& leg = way.legs[i];
      if (leg.region != here) {
        blocks = std::max(blocks, blocksFor(leg, arrival));
        const std::string tool = toolFor(leg, arrival);
        if (!tool.empty() && !Carries(scene(), tool, true) && madeByRecipe(tool) &&
            std::find(wanted.begin(), wanted.end(), tool) == wanted.end() && mAhead.insert({here, tool}).second) {
          wanted.push_back(tool);
        }
      }
      if (leg.kind == reach::GoalKind::Door) arrival = leg.toDoor;
    }
    // And the blocks they place, dug here where there is ground to dig: an
    // ember's rock or a tunnel's may give none.
    if (blocks > 0 && HotbarSolidBlocks(scene()) < blocks && mAhead.insert({here, "blocks"}).second) {
      const std::string failed = GatherBlocks(kitContext(), blocks + kSpareBlocks, mKit);
      if (mTrace != nullptr) {
        *mTrace << "digging ahead for " << blocks << " blocks: " << (failed.empty() ? "done" : failed) << "\n";
      }
    }
    if (wanted.empty()) return;
    // In the order the player comes by them: the Minipick first.
    const auto order = [&](const std::string& tool) {
      for (std::size_t i = 0; i < mToolSets.size(); ++i) {
        if (!mToolSets[i].tools.empty() && mToolSets[i].tools.back() == tool) return i;
      }
      return mToolSets.size();
    };
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
    const KitContext context = kitContext();
    const std::string failed = KitUp(context, wanted, mKit);
    if (mTrace != nullptr) {
      *mTrace << "kitting up ahead for " << Joined(wanted, ", ") << ": " << (failed.empty() ? "done" : failed) << "\n";
    }
  }

  KitContext kitContext() {
    KitContext context;
    context.scene = &scene();
    context.frame = [this] { mSession.playFrame(); };
    context.tools = [this] { return hotbarTools(); };
    context.frameSeconds = kFrame;
    context.stepSeconds = mOptions.secondsPerStep;
    context.trace = mTrace;
    context.retakes = mOptions.retakes;
    return context;
  }

  bool moonstoneFound(const std::string& object) {
    const tq::GameProperties& p = game().properties();
    switch (MoonstoneOf(object)) {
      case tq::MoonstoneType::Pale:
        return p.paleMoonstone;
      case tq::MoonstoneType::Mesa:
        return p.mesaMoonstone;
      case tq::MoonstoneType::Pyre:
        return p.pyreMoonstone;
      case tq::MoonstoneType::None:
        break;
    }
    return false;
  }

  std::optional<reach::Goal> bearerFor(const WayLeg& leg) {
    if (leg.kind != reach::GoalKind::Door) return std::nullopt;
    const reach::Goal& door = plannedGoal(leg);
    if (!door.locked || door.key.empty() || bagKeys().count(door.key) != 0) return std::nullopt;
    return BearerGoal(door.key);
  }

  // The leg's goal (or the goal of its own given, which the map does not
  // list) reached by the check's route from where the feet stand
  // and used by the autoplayer; nothing when the game answered the use.
  // A goal the hotbar's tools do not reach is kitted up for first (the
  // tools gathered for and crafted), one that needs more blocks than the
  // hotbar holds dug for, and the check run again.
  std::optional<GameStop> playLeg(const WayLeg& leg, GamePlay& out, const reach::Goal* given = nullptr) {
    std::optional<reach::Goal> own;
    if (given != nullptr) own = *given;
    const reach::Goal& planned = own ? *own : plannedGoal(leg);
    const std::string goalText = GoalText(planned);
    int attempts = 0;
    int kitDeaths = 0;  // kit-ups a death cut short, begun again
    for (int round = 0;; ++round) {
      // A key's bearer moves, falls, and its key flies: looked for again.
      if (own && own->kind == reach::GoalKind::Bearer && (round > 0 || attempts > 0)) {
        if (Carries(scene(), own->key)) return std::nullopt;
        if (std::optional<reach::Goal> again = BearerGoal(own->key)) own = *again;
      }
      reach::RegionMap map = reach::MapOfWorld();
      if (own) map.goals.push_back(*own);
      const std::optional<std::size_t> live = own ? map.goals.size() - 1 : LiveGoal(map, planned);
      if (!live) {
        // A moonstone found on the way to another goal is gone from the
        // world: done once its item is in the bag, else its item is walked to
        // where it lies.
        if (planned.kind == reach::GoalKind::Moonstone && moonstoneFound(planned.name)) {
          const std::string item = autoplay::MoonstoneItemOf(planned.name);
          if (Carries(scene(), item)) return std::nullopt;
          if (std::optional<reach::Goal> lying = BearerGoal(item); lying && !own) {
            own = *lying;
            continue;
          }
        }
        // A key chest gone (broken open on the way) whose keys are in the bag.
        if (planned.kind == reach::GoalKind::KeyChest && !planned.keys.empty()) {
          const std::set<std::string> held = bagKeys();
          if (std::all_of(planned.keys.begin(), planned.keys.end(), [&](const std::string& k) { return held.count(k); })) {
            return std::nullopt;
          }
        }
        return stopHere(goalText, "no goal", "the region as entered has no such goal");
      }
      const reach::Goal goal = map.goals[*live];
      const reach::ToolSet tools = hotbarTools();
      const int blocks = HotbarSolidBlocks(scene());
      const std::pair<double, double> breath = PlayerBreathUsed(scene());
      const reach::ArrivalReach here = CheckFromBody(map, PlayerMapCell(scene()), tools, blocks, breath);
      const sf::Vector2i feet = here.cell;
      const reach::GoalReach& reached = here.goals[*live];
      if (reached.reached && reached.route) {
        std::optional<GameStop> stop = playRoute(leg, goal, goalText, *reached.route, tools, out);
        if (!stop || ++attempts >= kLegAttempts || !mSession.running()) return stop;
        if (mTrace != nullptr) *mTrace << "begun again after: " << stop->cause << ": " << stop->detail << "\n";
        if (!scene().mEventState.mAlive) {
          std::string why;
          if (!autoplay::Respawn(scene(), [this] { mSession.playFrame(); }, kFrame, why)) return stop;
        }
        round = -1;
        continue;
      }
      const std::string from = "from " + std::to_string(feet.x) + "," + std::to_string(feet.y);
      const std::string again = round > 0 ? " (after kitting up " + std::to_string(round) + " times)" : "";
      // Named by what would open it: a tool the hotbar lacks, more blocks
      // than it holds, or nothing.
      std::string label;
      const std::vector<std::string> wanted = wantedTools(map, feet, blocks, breath, *live, label);
      if (!wanted.empty()) {
        const std::string need = from + " the way needs " + label + " (the hotbar holds " + HotbarToolsText(tools) + ")";
        if (round >= kKitRounds) return stopHere(goalText, "tools", need + again);
        const KitContext context = kitContext();
        const std::string failed = KitUp(context, wanted, mKit);
        if (!failed.empty() && !killedAgain(kitDeaths, failed)) {
          return stopHere(goalText, "tools", need + "; kitting up: " + failed + again);
        }
        if (!failed.empty()) round = -1;
        continue;
      }
      reach::Movement movement = reach::PlayerMovement();
      movement.carried = blocks;
      const reach::ArrivalReach explained = reach::CheckFrom(map, feet, tools, reach::GameBlocks(), movement, true);
      const reach::GoalReach& why = explained.goals[*live];
      const std::string shut = from + ": " + why.shutBy + " (solid blocks in the hotbar: " + std::to_string(blocks) + ")";
      if (why.blocks <= blocks) {
        if (mTrace != nullptr) *mTrace << MapPicture(map, feet, 20, 10);
        return stopHere(goalText, "no way", shut + again);
      }
      if (round >= kKitRounds) return stopHere(goalText, "blocks", shut + again);
      const KitContext context = kitContext();
      const std::string failed = GatherBlocks(context, why.blocks + kSpareBlocks, mKit);
      if (!failed.empty() && !killedAgain(kitDeaths, failed)) {
        return stopHere(goalText, "blocks", shut + "; digging for blocks: " + failed + again);
      }
      if (!failed.empty()) round = -1;
    }
  }

  // A kit-up a death cut short is begun again after the respawn, as a
  // player killed at the workbench comes back to it: true once respawned,
  // while the leg has such tries left.
  bool killedAgain(int& deaths, const std::string& failed) {
    const bool dead = !scene().mEventState.mAlive;
    const bool killed = dead || failed.find(autoplay::FailureName(autoplay::Failure::Killed)) != std::string::npos;
    if (!killed || ++deaths >= kLegAttempts || !mSession.running()) return false;
    if (mTrace != nullptr) *mTrace << "kit-up begun again after: " << failed << "\n";
    std::string why;
    return !dead || autoplay::Respawn(scene(), [this] { mSession.playFrame(); }, kFrame, why);
  }

  std::optional<GameStop> playRoute(const WayLeg& leg, const reach::Goal& goal, const std::string& goalText,
                                    const reach::Route& route, const reach::ToolSet& tools, GamePlay& out) {
    if (mTrace != nullptr) {
      *mTrace << "going for " << goalText << " (" << DescribeLeg(leg) << ") from " << route.start.x << ","
              << route.start.y << "\n"
              << reach::DescribeRoute(route) << "\n";
    }
    const autoplay::PlayOptions options = GoalPlayOptions(goal, kFrame, mOptions.secondsPerStep, mTrace);
    RetakeOptions retakes;
    retakes.retakes = mOptions.retakes;
    const Played played =
        PlayWithRetakes(scene(), tools, route, goal, options, retakes, [this] { mSession.playFrame(); });
    out.retakes += played.retakes;
    mDeaths += played.deaths + (played.result.failure == autoplay::Failure::Killed ? 1 : 0);
    mAnswer = played.result.answer;
    if (played.result.done) return std::nullopt;
    std::string cause = played.result.failure != autoplay::Failure::None
                            ? autoplay::FailureName(played.result.failure)
                            : played.result.reached ? "use not answered" : "not reached";
    std::string detail = autoplay::DescribeResult(played.result, played.route);
    if (!played.result.answer.empty()) detail += "; the game answered: " + played.result.answer;
    if (played.retakes > 0) detail += " (" + std::to_string(played.retakes) + " retakes)";
    return stopHere(goalText, cause, detail);
  }

  // The door used: the game leaves the region for the one its exit names
  // and runs it.
  std::optional<GameStop> followDoor(const WayLeg& leg) {
    const std::string goalText = GoalText(plannedGoal(leg));
    for (int i = 0; i < kLeaveFrames && mSession.running(); ++i) mSession.frame();
    if (mSession.running()) return stopHere(goalText, "door", "the region was not left");
    const tq::ExitState exit = game().exitState();
    if (exit.type != tq::ExitType::Door) {
      return stopHere(goalText, "door", "the region was left by exit " + std::to_string(static_cast<int>(exit.type)));
    }
    std::string why;
    if (!mSession.enterRegion(why)) return stopHere(goalText, "door", why);
    if (game().mCurrentRegion->i != leg.toRegion || exit.targetRegion != leg.toRegion) {
      return stopHere(goalText, "door",
                      "the door led to region " + std::to_string(game().mCurrentRegion->i) + ", not " +
                          std::to_string(leg.toRegion));
    }
    return std::nullopt;
  }

  const PlayGameOptions& mOptions;
  const std::vector<RegionReach>& mReach;
  std::ostream* mTrace = nullptr;
  GameSession mSession;
  std::vector<reach::ToolSet> mToolSets;
  std::map<std::vector<std::string>, reach::ToolSet> mJudged;
  int mStart = -1;
  int mDeaths = 0;
  std::string mAnswer;  // what the game answered the last use with
  KitTally mKit;
  std::vector<CraftRecipe> mRecipes;  // the game's, for the tools a player can make
  std::set<std::pair<int, std::string>> mAhead;  // the tools kitted up for ahead, by region
};

// The reach sweep's regions of each game.
std::map<int, std::vector<RegionReach>> ReachOfGames(const PlayGameOptions& options, std::string& error) {
  ReachSweepOptions reach;
  reach.firstGame = options.firstGame;
  reach.games = options.games;
  reach.mode = options.mode;
  reach.character = options.character;
  reach.jobs = options.jobs;
  reach.package = options.package;
  reach.scratch = options.scratch;
  const ReachSweepResult swept = ReachSweep(reach);
  std::map<int, std::vector<RegionReach>> games;
  if (!swept.error.empty()) {
    error = "the reach sweep stopped: " + swept.error;
    return games;
  }
  for (const RegionReach& region : swept.regions) games[region.game].push_back(region);
  return games;
}

}  // namespace

std::string EncodeGamePlay(const GamePlay& play) {
  std::ostringstream out;
  out << "G\t" << play.game << "\t" << (play.won ? 1 : 0) << "\t" << Flat(play.way) << "\t" << play.regionsEntered
      << "\t" << play.moonstones << "\t" << play.deaths << "\t" << play.retakes << "\t" << play.goalsDone << "\t"
      << std::setprecision(8) << play.gameSeconds << "\t" << (play.continued ? 1 : 0) << "\t" << Flat(play.error)
      << "\n";
  out << "K\t" << play.trees << "\t" << play.lumber << "\t" << play.dug << "\t" << play.stone << "\t" << play.blocks
      << "\t" << Flat(Joined(play.crafted, ",")) << "\t" << Flat(Joined(play.placed, ",")) << "\n";
  for (const GameStop& stop : play.stops) {
    out << "S\t" << stop.region << "\t" << stop.type << "\t" << Flat(stop.goal) << "\t" << Flat(stop.cause) << "\t"
        << Flat(stop.detail) << "\n";
  }
  return out.str();
}

bool DecodeGamePlay(const std::string& text, GamePlay& play) {
  play = GamePlay();
  std::istringstream in(text);
  std::string line;
  bool head = false;
  try {
    while (std::getline(in, line)) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.size() == 12 && f[0] == "G") {
        play.game = std::stoi(f[1]);
        play.won = f[2] == "1";
        play.way = f[3];
        play.regionsEntered = std::stoi(f[4]);
        play.moonstones = std::stoi(f[5]);
        play.deaths = std::stoi(f[6]);
        play.retakes = std::stoi(f[7]);
        play.goalsDone = std::stoi(f[8]);
        play.gameSeconds = std::stod(f[9]);
        play.continued = f[10] == "1";
        play.error = f[11];
        head = true;
      } else if (f.size() == 8 && f[0] == "K" && head) {
        play.trees = std::stoi(f[1]);
        play.lumber = std::stoi(f[2]);
        play.dug = std::stoi(f[3]);
        play.stone = std::stoi(f[4]);
        play.blocks = std::stoi(f[5]);
        play.crafted = f[6].empty() ? std::vector<std::string>() : Split(f[6], ',');
        play.placed = f[7].empty() ? std::vector<std::string>() : Split(f[7], ',');
      } else if (f.size() == 6 && f[0] == "S" && head) {
        play.stops.push_back({std::stoi(f[1]), f[2], f[3], f[4], f[5]});
      } else {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return head;
}

PlayGameResult PlayGames(const PlayGameOptions& options) {
  PlayGameResult result;
  const auto began = std::chrono::steady_clock::now();
  const std::map<int, std::vector<RegionReach>> reach = ReachOfGames(options, result.error);
  if (!result.error.empty()) return result;
  const auto played = std::chrono::steady_clock::now();
  result.games.resize(options.games);
  ItemRunOptions items{options.scratch, options.package, options.timeoutMs, options.jobs};
  items.batch = 1;  // a game a process: nothing of one carries into the next
  std::string stoppedBy;
  RunPlanItems(
      items, options.games,
      [&](std::uint64_t index) {
        const std::uint32_t number = options.firstGame + static_cast<std::uint32_t>(index);
        static const std::vector<RegionReach> kNone;
        const auto found = reach.find(static_cast<int>(number));
        GamePlayer player(options, found == reach.end() ? kNone : found->second, nullptr);
        return EncodeGamePlay(player.play(number));
      },
      [&](std::uint64_t index, const std::string& message, bool ok) {
        GamePlay& play = result.games[static_cast<std::size_t>(index)];
        if (!ok || !DecodeGamePlay(message, play)) {
          play = GamePlay();
          play.error = ok ? "an answer that does not read" : message.substr(message.rfind('!', 0) == 0);
        }
        play.game = static_cast<int>(options.firstGame + index);
      },
      stoppedBy);
  if (!stoppedBy.empty()) result.error = stoppedBy;
  const auto now = std::chrono::steady_clock::now();
  result.wallSeconds = std::chrono::duration<double>(now - began).count();
  result.playSeconds = std::chrono::duration<double>(now - played).count();
  return result;
}

GamePlay TraceGame(const PlayGameOptions& options, std::ostream& out) {
  PlayGameOptions one = options;
  one.games = 1;
  GamePlay play;
  play.game = static_cast<int>(options.firstGame);
  const std::map<int, std::vector<RegionReach>> reach = ReachOfGames(one, play.error);
  if (!play.error.empty()) return play;
  const std::filesystem::path folder = options.scratch / "trace";
  std::filesystem::create_directories(folder);
  if (!tq::tools::StartHeadlessCore(folder, options.package)) {
    play.error = "can't load the package " + options.package;
    return play;
  }
  {
    static const std::vector<RegionReach> kNone;
    const auto found = reach.find(play.game);
    GamePlayer player(one, found == reach.end() ? kNone : found->second, &out);
    play = player.play(options.firstGame);
  }
  tq::tools::StopHeadlessCore();
  return play;
}

std::string PlayGameTable(const PlayGameResult& result) {
  std::ostringstream out;
  out << "Whole games played through the game by the autoplayer, each goal done as a player does it\n\n";
  out << "| game | won | regions entered | moonstones | deaths | game minutes | goals done | retakes | quit and "
         "continued | lumber cut | stone dug | crafted | placed |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  int won = 0;
  std::map<std::string, int> causes;
  std::ostringstream stops;
  std::ostringstream ways;
  std::ostringstream kits;
  for (const GamePlay& play : result.games) {
    out << "| " << play.game << " | " << (play.won ? "won" : "no") << " | " << play.regionsEntered << " | "
        << play.moonstones << " | " << play.deaths << " | " << std::fixed << std::setprecision(1)
        << play.gameSeconds / 60.0 << " | " << play.goalsDone << " | " << play.retakes << " | "
        << (play.continued ? "yes" : "no") << " | " << play.lumber << " | " << play.stone << " | "
        << play.crafted.size() << " | " << play.placed.size() << " |\n";
    if (play.trees + play.dug > 0 || !play.crafted.empty() || !play.placed.empty()) {
      kits << "game " << play.game << ": " << play.trees << " trunks cut for " << play.lumber << " lumber, "
           << play.dug << " cells dug for " << play.stone << " raw stone and " << play.blocks << " blocks; crafted "
           << (play.crafted.empty() ? "nothing" : Joined(play.crafted, ", ")) << "; placed "
           << (play.placed.empty() ? "nothing" : Joined(play.placed, ", ")) << "\n";
    }
    if (play.won) ++won;
    if (!play.error.empty()) {
      ++causes["not played"];
      stops << "game " << play.game << ": not played: " << play.error << "\n";
    }
    for (const GameStop& stop : play.stops) {
      ++causes[stop.cause];
      stops << "game " << play.game << " region " << stop.region << " " << stop.type << ", going for " << stop.goal
            << ": " << stop.cause << ": " << stop.detail << "\n";
    }
    if (!play.way.empty()) ways << "game " << play.game << ": " << play.way << "\n";
  }
  out << "\n" << won << " of " << result.games.size() << " games won\n";
  out << "\nWhy the games not won stopped\n\n";
  if (causes.empty()) out << "  none\n";
  for (const auto& [cause, n] : causes) out << "  " << n << "  " << cause << "\n";
  out << "\nEvery stop\n\n" << (stops.str().empty() ? std::string("none\n") : stops.str());
  out << "\nWhat each game gathered, crafted and put down to kit up\n\n"
      << (kits.str().empty() ? std::string("none\n") : kits.str());
  out << "\nwall time " << std::fixed << std::setprecision(0) << result.wallSeconds << " s\n";
  out << "\nThe way planned for each game (the tool set and carried blocks it was planned with, then its goals)\n\n"
      << ways.str();
  return out.str();
}

}  // namespace velmora::plan
