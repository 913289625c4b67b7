#include "gameway.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

namespace velmora::plan {

namespace {

using Node = std::pair<int, int>;  // region, arrival index
constexpr int kWantedStones = 3;

struct Graph {
  std::map<int, const RegionReach*> regions;
  int start = -1;
  std::string set;
  int blocks = 0;

  const std::vector<reach::ArrivalReach>& arrivals(int region) const { return ArrivalsWith(regions, region, set); }
  // The goal used from the arrival with the blocks carried.
  bool usable(const Node& node, std::size_t goal) const {
    const std::vector<reach::ArrivalReach>& all = arrivals(node.first);
    if (node.second < 0 || node.second >= static_cast<int>(all.size())) return false;
    const std::vector<reach::GoalReach>& goals = all[static_cast<std::size_t>(node.second)].goals;
    return goal < goals.size() && goals[goal].blocks >= 0 && goals[goal].blocks <= blocks;
  }
  std::optional<Node> arrival(int region, int door) const {
    const std::vector<reach::ArrivalReach>& all = arrivals(region);
    for (std::size_t a = 0; a < all.size(); ++a) {
      if (all[a].door == door || (door < 0 && all[a].door < 0)) return Node{region, static_cast<int>(a)};
    }
    return std::nullopt;
  }
};

// The way along the doors from one node to another: each door's region and
// goal index.
using Path = std::vector<std::pair<int, std::size_t>>;

WayLeg LegOf(const Graph& graph, int region, std::size_t goal) {
  const reach::Goal& g = graph.regions.at(region)->goals[goal];
  WayLeg leg;
  leg.region = region;
  leg.goal = static_cast<int>(goal);
  leg.kind = g.kind;
  if (g.kind == reach::GoalKind::Door) {
    leg.door = g.door;
    leg.toRegion = g.toRegion;
    leg.toDoor = g.toDoor;
    if (g.locked) leg.key = g.key;
  } else if (g.kind == reach::GoalKind::KeyChest && !g.keys.empty()) {
    leg.key = g.keys.front();
  }
  return leg;
}

}  // namespace

Way PlanWay(const std::vector<RegionReach>& game, const std::string& toolSet, int blocks, const WayStart& from) {
  Graph graph;
  graph.set = toolSet;
  graph.blocks = blocks;
  for (const RegionReach& region : game) {
    if (!region.error.empty()) continue;
    graph.regions[region.region] = &region;
    if (region.start) graph.start = region.region;
  }
  Way way;
  const std::optional<Node> first = graph.arrival(from.region < 0 ? graph.start : from.region, from.door);
  if (!first) {
    way.missing = "no arrival to start from";
    return way;
  }
  Node at = *first;
  std::set<std::string> keys = from.keys;
  std::set<std::pair<int, int>> used = from.used;

  // The keys a locked door wants, and the game's moonstones.
  std::set<std::string> lockKeys;
  std::vector<std::pair<int, std::size_t>> stones;
  for (const auto& [index, region] : graph.regions) {
    for (std::size_t g = 0; g < region->goals.size(); ++g) {
      const reach::Goal& goal = region->goals[g];
      if (goal.kind == reach::GoalKind::Door && goal.locked && !goal.key.empty()) lockKeys.insert(goal.key);
      if (goal.kind == reach::GoalKind::Moonstone) stones.emplace_back(index, g);
    }
  }
  const auto stonesTaken = [&] {
    return static_cast<int>(std::count_if(stones.begin(), stones.end(), [&](const auto& stone) {
      return used.count({stone.first, static_cast<int>(stone.second)}) != 0;
    }));
  };
  if (static_cast<int>(stones.size()) < kWantedStones) {
    way.missing = "only " + std::to_string(stones.size()) + " moonstones in the plan";
    return way;
  }

  for (int guard = 0; guard < 1000; ++guard) {
    const bool stonesHeld = stonesTaken() >= kWantedStones;
    const auto wanted = [&](int region, std::size_t g) {
      const reach::Goal& goal = graph.regions.at(region)->goals[g];
      if (used.count({region, static_cast<int>(g)}) != 0) return false;
      switch (goal.kind) {
        case reach::GoalKind::Moonstone: return !stonesHeld;
        case reach::GoalKind::Machine: return stonesHeld && region == graph.start;
        case reach::GoalKind::KeyChest:
          return std::any_of(goal.keys.begin(), goal.keys.end(),
                             [&](const std::string& key) { return keys.count(key) == 0 && lockKeys.count(key) != 0; });
        default: return false;
      }
    };
    // Breadth first over the doors open with the keys held.
    std::map<Node, std::pair<Node, std::size_t>> came;  // node: the node and door goal it was reached by
    std::deque<Node> queue{at};
    came[at] = {at, 0};
    std::optional<std::pair<Node, std::size_t>> target;
    while (!queue.empty() && !target) {
      const Node node = queue.front();
      queue.pop_front();
      const RegionReach& region = *graph.regions.at(node.first);
      for (std::size_t g = 0; g < region.goals.size() && !target; ++g) {
        if (graph.usable(node, g) && wanted(node.first, g)) target = std::make_pair(node, g);
      }
      for (std::size_t g = 0; g < region.goals.size() && !target; ++g) {
        const reach::Goal& door = region.goals[g];
        if (door.kind != reach::GoalKind::Door || !graph.usable(node, g)) continue;
        const bool open = !door.locked || door.key.empty() || keys.count(door.key) != 0 ||
                          region.bearerHolds(door.key);
        if (!open) continue;
        const std::optional<Node> next = graph.arrival(door.toRegion, door.toDoor);
        if (!next || came.count(*next) != 0) continue;
        came[*next] = {node, g};
        queue.push_back(*next);
      }
    }
    if (!target) {
      if (!stonesHeld) {
        for (const auto& [region, g] : stones) {
          if (used.count({region, static_cast<int>(g)}) == 0) {
            way.missing = "no way to the moonstone in region " + std::to_string(region);
            break;
          }
        }
      } else {
        way.missing = "no way back to the moon machine in region " + std::to_string(graph.start);
      }
      return way;
    }
    Path path;
    for (Node node = target->first; node != at; node = came.at(node).first) {
      path.emplace_back(came.at(node).first.first, came.at(node).second);
    }
    std::reverse(path.begin(), path.end());
    for (const auto& [region, g] : path) {
      WayLeg leg = LegOf(graph, region, g);
      if (!leg.key.empty()) keys.insert(leg.key);  // a person by the door gives it
      way.legs.push_back(leg);
    }
    const auto& [node, g] = *target;
    way.legs.push_back(LegOf(graph, node.first, g));
    at = node;
    used.insert({node.first, static_cast<int>(g)});
    const reach::Goal& goal = graph.regions.at(node.first)->goals[g];
    if (goal.kind == reach::GoalKind::KeyChest) keys.insert(goal.keys.begin(), goal.keys.end());
    if (goal.kind == reach::GoalKind::Machine) {
      way.complete = true;
      return way;
    }
  }
  way.missing = "the way goes round in circles";
  return way;
}

std::string DescribeLeg(const WayLeg& leg) {
  std::string text = "r" + std::to_string(leg.region) + " ";
  switch (leg.kind) {
    case reach::GoalKind::Door:
      text += "door " + std::to_string(leg.door) + " > r" + std::to_string(leg.toRegion) + "." +
              std::to_string(leg.toDoor);
      if (!leg.key.empty()) text += " (" + leg.key + ")";
      return text;
    case reach::GoalKind::KeyChest: return text + "chest" + (leg.key.empty() ? "" : " (" + leg.key + ")");
    default: return text + reach::GoalKindName(leg.kind);
  }
}

}  // namespace velmora::plan
