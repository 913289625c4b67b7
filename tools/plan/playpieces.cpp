#include "playpieces.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "playsweep.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/physics/physicscomponent.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::plan {

std::string Flat(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string GoalText(const reach::Goal& goal) {
  std::ostringstream out;
  out << reach::GoalKindName(goal.kind);
  if (goal.kind == reach::GoalKind::Door) out << " " << goal.door;
  out << " " << goal.name << " at " << goal.x << "," << goal.y;
  return out.str();
}

std::string MapPicture(const reach::RegionMap& map, sf::Vector2i centre, int columns, int rows) {
  const reach::BlockLookup blocks = reach::GameBlocks();
  std::string out;
  for (int y = centre.y + rows; y >= centre.y - rows; --y) {
    out += std::to_string(y) + "\t";
    for (int x = centre.x - columns; x <= centre.x + columns; ++x) {
      char c = ' ';
      if (!map.inside(x, y)) {
        c = 'x';
      } else if (x == centre.x && y == centre.y) {
        c = '@';
      } else {
        const reach::Cell& cell = map.at(x, y);
        if (cell.outside || cell.beyond) c = 'x';
        else if (cell.block != 0) c = blocks(cell.block).isSolid() ? '#' : '+';
        else if (cell.swim) c = '~';
        else if (cell.floor) c = '=';
        else c = '.';
      }
      out += c;
    }
    out += "\n";
  }
  return out;
}

std::string DescribeWithStops(const reach::Route& route) {
  std::ostringstream out;
  out << reach::DescribeRoute(route);
  for (std::size_t i = 0; i < route.steps.size(); ++i) {
    if (route.steps[i].via.empty()) continue;
    out << "step " << i << " walks by";
    for (const sf::Vector2i& c : route.steps[i].via) out << " " << c.x << "," << c.y;
    out << "\n";
  }
  return out.str();
}

std::string FailureKind(const std::string& failure) {
  // "step N (what) at X,Y: cause: detail", or "step -1 at X,Y: ..." for
  // what happened before a play's first step.
  std::size_t at = failure.find(") at ");
  if (at == std::string::npos) at = failure.find(" at ");
  const std::size_t colon = at == std::string::npos ? std::string::npos : failure.find(": ", at);
  if (colon == std::string::npos) return failure.substr(0, failure.find(':'));
  const std::size_t end = failure.find(':', colon + 2);
  return failure.substr(colon + 2, end == std::string::npos ? std::string::npos : end - colon - 2);
}

reach::ArrivalReach CheckHere(const reach::RegionMap& map, sf::Vector2i feet, const reach::ToolSet& tools,
                              int carried, const std::vector<std::pair<sf::Vector2i, sf::Vector2i>>& refused,
                              std::pair<double, double> breathUsed) {
  reach::Movement movement = reach::PlayerMovement();
  movement.carried = carried;
  movement.refusedMoves = refused;
  movement.breathUsed = breathUsed.first;
  movement.drowningUsed = breathUsed.second;
  return reach::CheckFrom(map, feet, tools, reach::GameBlocks(), movement, false);
}

reach::ArrivalReach CheckFromBody(const reach::RegionMap& map, sf::Vector2i feet, const reach::ToolSet& tools,
                                  int carried, std::pair<double, double> breathUsed) {
  std::optional<reach::ArrivalReach> first;
  for (const sf::Vector2i off : {sf::Vector2i(0, 0), sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, 1)}) {
    reach::ArrivalReach here = CheckHere(map, feet + off, tools, carried, {}, breathUsed);
    if (here.doorsReached + here.goalsReached > 0) return here;
    if (!first) first = std::move(here);
  }
  return *first;
}

sf::Vector2i PlayerMapCell(const tq::RegionScene& scene) {
  const tq::Entity& player = tq::gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity);
  return {static_cast<int>(std::floor(player.position.x)) - tq::kWorldFrame,
          static_cast<int>(std::floor(player.position.y + 0.05)) - tq::kWorldFrame};
}

int HotbarSolidBlocks(const tq::RegionScene& scene) {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  tq::Entity& player = entities.getEntity(scene.mEventState.mPlayerEntity);
  if (!player.has<tq::Inventory>()) return 0;
  const tq::Inventory& inventory = player.get<tq::Inventory>();
  int blocks = 0;
  for (int slot = 0; slot < std::clamp(static_cast<int>(inventory.hotbarSize), 0, 8); ++slot) {
    const tq::EntityID id = inventory.slots[slot].item;
    if (id == tq::InvalidID || !entities.has(id)) continue;
    const tq::Item& item = entities.getEntity(id).get<tq::Item>();
    if (item.itemBaseType != static_cast<std::int32_t>(tq::ItemBaseType::Block) || item.isWall) continue;
    if (tq::GetBlockInfo(item.blockType, true).collision == tq::COLLISION_TYPE_FULL) blocks += std::max(0, item.count);
  }
  return blocks;
}

std::pair<double, double> PlayerBreathUsed(const tq::RegionScene& scene) {
  tq::Entity& player = tq::gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity);
  if (!player.has<tq::Breather>() || !player.has<tq::Health>()) return {};
  const tq::Breather& lung = player.get<tq::Breather>();
  return BreathUsed(lung.breath, lung.drownTimer, player.get<tq::Health>().health);
}

bool Carries(const tq::RegionScene& scene, const std::string& type, bool inHotbar) {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::Inventory& inventory = entities.getEntity(scene.mEventState.mPlayerEntity).get<tq::Inventory>();
  const tq::ResourceID id = tq::GetResourceID(type);
  const int slots = inHotbar ? std::clamp(static_cast<int>(inventory.hotbarSize), 0, 8) : inventory.size;
  for (int i = 0; i < slots; ++i) {
    const tq::EntityID item = inventory.slots[i].item;
    if (item == tq::InvalidID || !entities.has(item)) continue;
    const tq::Item& held = entities.getEntity(item).get<tq::Item>();
    if (held.itemInfoId == id && !held.broken) return true;
  }
  return false;
}

reach::ToolSet CarriedTools(const tq::RegionScene& scene, const reach::ToolSet& set) {
  std::vector<std::string> kept;
  for (const std::string& tool : set.tools) {
    if (Carries(scene, tool, true)) kept.push_back(tool);
  }
  if (kept.size() == set.tools.size()) return set;
  reach::ToolSet judged = reach::JudgeTools(set.name, kept, reach::GameBlockCount(), reach::GameBlocks());
  judged.label = set.label + " less the tools gone";
  return judged;
}

std::optional<std::pair<sf::Vector2i, sf::Vector2i>> FailedMove(const reach::Route& route,
                                                                const autoplay::PlayResult& result) {
  if (result.step < 0 || result.step >= static_cast<int>(route.steps.size())) return std::nullopt;
  const reach::RouteStep& step = route.steps[static_cast<std::size_t>(result.step)];
  if (step.via.empty()) return std::make_pair(step.from, step.to);
  const std::vector<sf::Vector2i> cells = step.feetCells();
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
    if (cells[i].x == result.feet.x) return std::make_pair(cells[i], cells[i + 1]);
  }
  return std::nullopt;
}

autoplay::PlayOptions GoalPlayOptions(const reach::Goal& goal, float frameSeconds, double stepSeconds,
                                      std::ostream* trace) {
  autoplay::PlayOptions options;
  options.frameSeconds = frameSeconds;
  options.stepSeconds = stepSeconds;
  options.goal = sf::Vector2i(goal.x, goal.y);
  options.use = goal;
  // Room for what a region gives on the way: a key, a moonstone, the blocks
  // dug through.
  options.room = 4;
  options.worldOffset = {tq::kWorldFrame, tq::kWorldFrame};
  options.trace = trace;
  return options;
}

namespace {

// At most this many frames, with no key held, until the player's body rests
// on something (or holds a ladder, or swims); true when it had to settle.
constexpr int kSettleFrames = 120;

bool SettleBody(tq::RegionScene& scene, const std::function<void()>& frame) {
  const auto resting = [&scene] {
    tq::EntitySystem& entities = *tq::gCore->entitySystem;
    const tq::EntityID id = scene.mEventState.mPlayerEntity;
    if (!scene.mEventState.mAlive || id == tq::InvalidID || !entities.has(id)) return true;
    const tq::Physics& body = entities.getEntity(id).get<tq::Physics>();
    const bool still = std::fabs(body.velocity.x) < 0.3 && std::fabs(body.velocity.y) < 0.5;
    return body.climbing || body.submerged || (body.onGround && still);
  };
  bool settled = false;
  for (int i = 0; i < kSettleFrames && !resting(); ++i) {
    frame();
    settled = true;
  }
  return settled;
}

// The item a moonstone goal's stone gives, when it is one.
const char* StoneItem(const reach::Goal& goal) {
  return goal.kind == reach::GoalKind::Moonstone ? autoplay::MoonstoneItemOf(goal.name) : nullptr;
}

// A player who died walks back to the stash of what the death dropped (the
// blocks and tools a way on may need among it) and empties it, before going
// on; killed on the way, they respawn and go back again, a few times.
// The game seconds it took are added to `seconds`; false, with why, when
// no new body came after a death on the way.
bool FetchLostItems(tq::RegionScene& scene, const reach::ToolSet& tools, const autoplay::PlayOptions& options,
                    const std::function<void()>& frame, Played& played, double& seconds, std::string& why) {
  constexpr int kFetches = 3;
  for (int fetch = 0; fetch < kFetches; ++fetch) {
    const std::optional<autoplay::LostItems> lost = autoplay::DeathStash(scene, options.worldOffset);
    if (!lost) break;
    // Walked up to, where it can be: the foe's loot or a spilt stack lying
    // on it takes the pointer, and is taken up by walking over it.
    reach::RegionMap map = reach::MapOfWorld();
    reach::Goal touched = lost->stash;
    touched.kind = reach::GoalKind::Moonstone;
    map.goals.push_back(touched);
    map.goals.push_back(lost->stash);
    const reach::ToolSet carried = CarriedTools(scene, tools);
    const int blocks = HotbarSolidBlocks(scene);
    const std::pair<double, double> breathUsed = PlayerBreathUsed(scene);
    const sf::Vector2i at = PlayerMapCell(scene);
    std::optional<reach::Route> route;
    for (const sf::Vector2i off : {sf::Vector2i(0, 0), sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, 1)}) {
      const reach::ArrivalReach here = CheckHere(map, at + off, carried, blocks, {}, breathUsed);
      for (std::size_t index = map.goals.size() - 2; index < map.goals.size() && index < here.goals.size(); ++index) {
        if (!route && here.goals[index].reached) route = here.goals[index].route;
      }
      if (route) break;
    }
    const std::string where = std::to_string(lost->stash.x) + "," + std::to_string(lost->stash.y);
    if (!route) {
      if (options.trace != nullptr) *options.trace << "the stash at " << where << " is out of reach\n";
      break;
    }
    autoplay::PlayOptions fetching = GoalPlayOptions(lost->stash, options.frameSeconds, options.stepSeconds, options.trace);
    fetching.worldOffset = options.worldOffset;
    // Back into the hotbar: the blocks to place and the set's tools.
    for (const std::string& item : lost->hotbar) {
      const bool tool = std::find(tools.tools.begin(), tools.tools.end(), item) != tools.tools.end();
      if (tool || item.rfind("block:", 0) == 0) fetching.hotbar.push_back(item);
    }
    if (options.trace != nullptr) {
      *options.trace << "fetching " << lost->stacks << " stacks from the stash at " << where << "\n"
                     << DescribeWithStops(*route) << "\n";
    }
    const autoplay::PlayResult result = autoplay::PlayRoute(scene, *route, fetching, frame);
    seconds += result.gameSeconds;
    if (options.trace != nullptr) *options.trace << "the stash: " << autoplay::DescribeResult(result, *route) << "\n";
    if (result.done) continue;
    if (result.failure != autoplay::Failure::Killed) break;
    if (!autoplay::Respawn(scene, frame, options.frameSeconds, why)) return false;
    ++played.deaths;
  }
  return true;
}

}  // namespace

Played PlayWithRetakes(tq::RegionScene& scene, const reach::ToolSet& tools, const reach::Route& claimed,
                       const reach::Goal& goal, const autoplay::PlayOptions& options, const RetakeOptions& retakes,
                       const std::function<void()>& frame) {
  Played played;
  played.route = claimed;
  std::vector<sf::Vector2i> begun{claimed.start};
  std::vector<std::pair<sf::Vector2i, sf::Vector2i>> refused;
  double seconds = 0.0;  // game time over all the plays
  // A moonstone touched on the way, before a move went wrong: gone from the
  // world, its item in the bag.
  const char* stone = StoneItem(goal);
  const bool hadStone = stone != nullptr && Carries(scene, stone, false);
  while (true) {
    played.result = autoplay::PlayRoute(scene, played.route, options, frame);
    seconds += played.result.gameSeconds;
    played.drownedHealth += played.result.drownedHealth;
    // With a goal to use, only the game's answer ends the play: a death or a
    // stall at the goal is taken up again as one on the way is (a use the
    // game refused ends it below).
    if (played.result.done || (played.result.reached && !options.use)) break;
    const std::string missed = autoplay::DescribeResult(played.result, played.route);
    if (played.firstMiss.empty()) played.firstMiss = missed;
    const autoplay::Failure failure = played.result.failure;
    if (played.retakes >= retakes.retakes || failure == autoplay::Failure::Buried ||
        failure == autoplay::Failure::UseRefused) {
      break;
    }
    sf::Vector2i at = played.result.feet;
    if (failure == autoplay::Failure::Killed) {
      std::string why;
      if (!autoplay::Respawn(scene, frame, options.frameSeconds, why)) {
        played.result.detail += "; " + why;
        break;
      }
      ++played.deaths;
      if (!FetchLostItems(scene, tools, options, frame, played, seconds, why)) {
        played.result.detail += "; killed again fetching what the death dropped; " + why;
        break;
      }
      // A hit on the way back to the stash may throw the body up, and a
      // chest is emptied in the air: the way on is sought from where it
      // comes down.
      SettleBody(scene, frame);
      // A death at the stash's very end leaves no body to seek the way on
      // from: the player is brought back first.
      if (!scene.mEventState.mAlive) {
        if (!autoplay::Respawn(scene, frame, options.frameSeconds, why)) {
          played.result.detail += "; killed at the stash; " + why;
          break;
        }
        ++played.deaths;
        SettleBody(scene, frame);
      }
      at = PlayerMapCell(scene);
    } else {
      // A body still in the air, or sliding, when the play stopped is let
      // come to rest first: the way on is sought from where it stands.
      if (SettleBody(scene, frame)) at = PlayerMapCell(scene);
      // A player goes another way than the move that went wrong; from where
      // a play began already, only when that move is a new one.
      const auto failed = FailedMove(played.route, played.result);
      const bool newRefusal = failed && std::find(refused.begin(), refused.end(), *failed) == refused.end();
      if (newRefusal) refused.push_back(*failed);
      if (!newRefusal && std::find(begun.begin(), begun.end(), at) != begun.end()) break;
    }
    reach::RegionMap now = reach::MapOfWorld();
    // A block to dig, a key bearer, are no goals of the live map's own: they
    // are added again; so is a goal gone from the world, as a moonstone
    // touched on the way is (its item in the bag: the goal is done).
    const bool listed = std::any_of(now.goals.begin(), now.goals.end(), [&goal](const reach::Goal& same) {
      return same.kind == goal.kind && same.x == goal.x && same.y == goal.y;
    });
    if (!listed && stone != nullptr && !hadStone && Carries(scene, stone, false)) {
      played.result.done = true;
      played.result.answer = "found " + goal.name + " on the way";
      break;
    }
    if (!listed) now.goals.push_back(goal);
    const reach::ToolSet carried = CarriedTools(scene, tools);
    // A body held on a block's lip stands in a cell the check has as air:
    // the way on starts from the block's top beside it, a step away (a row
    // up, when the round feet hang on the corner a hair under its top). Feet
    // on an object's top a hair under a row's edge are counted in the
    // object's cells: the way on starts a row up.
    std::optional<reach::Route> onward;
    const int blocks = HotbarSolidBlocks(scene);
    const std::pair<double, double> breathUsed = PlayerBreathUsed(scene);
    for (const sf::Vector2i off : {sf::Vector2i(0, 0), sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, 1),
                                   sf::Vector2i(-1, 1), sf::Vector2i(1, 1)}) {
      const reach::ArrivalReach again = CheckHere(now, at + off, carried, blocks, refused, breathUsed);
      for (std::size_t g = 0; g < again.goals.size() && g < now.goals.size() && !onward; ++g) {
        const reach::Goal& same = now.goals[g];
        if (same.kind == goal.kind && same.x == goal.x && same.y == goal.y && again.goals[g].reached) {
          onward = again.goals[g].route;
        }
      }
      if (onward) break;
    }
    if (!onward) {
      played.result.detail += "; from " + std::to_string(at.x) + "," + std::to_string(at.y) +
                              " the check finds no way on";
      break;
    }
    ++played.retakes;
    begun.push_back(at);
    if (retakes.retaken) {
      const int step = played.result.step;
      const bool named = step >= 0 && step < static_cast<int>(played.route.steps.size());
      retakes.retaken(now, played.route, named ? played.route.steps[static_cast<std::size_t>(step)].to : at, missed,
                      *onward);
    }
    if (options.trace != nullptr) {
      *options.trace << "taken up again from " << at.x << "," << at.y << " after: " << missed << "\n"
                     << DescribeWithStops(*onward) << "\n";
    }
    played.route = *onward;
  }
  played.result.gameSeconds = seconds;
  return played;
}

}  // namespace velmora::plan
