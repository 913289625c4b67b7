#include "winsweep.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

namespace velmora::plan {

namespace {

// A count of carried blocks past what any way needs.
constexpr int kAnyNumber = 1 << 28;

using Node = std::pair<int, int>;  // region, arrival index

struct Game {
  std::map<int, const RegionReach*> regions;
  const RegionReach* start = nullptr;
  std::string set;
  int blocks = 0;

  const std::vector<reach::ArrivalReach>& arrivals(int region) const { return ArrivalsWith(regions, region, set); }
  bool usable(const reach::GoalReach& goal) const { return goal.blocks >= 0 && goal.blocks <= blocks; }
};

struct Walk {
  std::set<Node> nodes;
  std::set<std::string> keys;
  std::set<int> regions;
};

// Every arrival reached from the sources through the doors open with the
// keys held, the keys gathered on the way opening more until none is new.
Walk WalkFrom(const Game& game, const std::vector<Node>& sources, std::set<std::string> keys) {
  Walk walk;
  for (;;) {
    walk = Walk();
    walk.keys = keys;
    std::deque<Node> queue(sources.begin(), sources.end());
    while (!queue.empty()) {
      const Node node = queue.front();
      queue.pop_front();
      if (!walk.nodes.insert(node).second) continue;
      walk.regions.insert(node.first);
      const RegionReach& region = *game.regions.at(node.first);
      const reach::ArrivalReach& arrival = game.arrivals(node.first)[static_cast<std::size_t>(node.second)];
      for (std::size_t g = 0; g < region.goals.size() && g < arrival.goals.size(); ++g) {
        if (!game.usable(arrival.goals[g])) continue;
        const reach::Goal& goal = region.goals[g];
        for (const std::string& key : goal.keys) walk.keys.insert(key);
        if (goal.kind != reach::GoalKind::Door) continue;
        // A person by the door carries its key.
        if (!goal.key.empty() && region.bearerHolds(goal.key)) {
          walk.keys.insert(goal.key);
        }
        if (goal.locked && !goal.key.empty() && keys.count(goal.key) == 0) continue;
        const std::vector<reach::ArrivalReach>& there = game.arrivals(goal.toRegion);
        for (std::size_t b = 0; b < there.size(); ++b) {
          if (there[b].door == goal.toDoor) queue.push_back({goal.toRegion, static_cast<int>(b)});
        }
      }
    }
    if (walk.keys == keys) return walk;
    keys = walk.keys;
  }
}

// The arrivals of the walk from which the goal is used.
std::vector<Node> UsedFrom(const Game& game, const Walk& walk, int region, std::size_t goal) {
  std::vector<Node> from;
  for (const Node& node : walk.nodes) {
    if (node.first != region) continue;
    const reach::ArrivalReach& arrival = game.arrivals(region)[static_cast<std::size_t>(node.second)];
    if (goal < arrival.goals.size() && game.usable(arrival.goals[goal])) from.push_back(node);
  }
  return from;
}

// Why the goal is not used from any arrival of the walk in its region: the
// case of the arrival that comes nearest (the fewest blocks).
std::string WhyNot(const Game& game, const Walk& walk, int region, std::size_t goal) {
  const reach::GoalReach* best = nullptr;
  std::string from;
  for (const Node& node : walk.nodes) {
    if (node.first != region) continue;
    const reach::ArrivalReach& arrival = game.arrivals(region)[static_cast<std::size_t>(node.second)];
    if (goal >= arrival.goals.size()) continue;
    const reach::GoalReach& g = arrival.goals[goal];
    const auto rank = [](const reach::GoalReach& r) { return r.blocks < 0 ? 1 << 30 : r.blocks; };
    if (best == nullptr || rank(g) < rank(*best)) {
      best = &g;
      from = arrival.from;
    }
  }
  if (best == nullptr) return "region not reached";
  return "from " + from + ": " + (best->shutBy.empty() ? "no way" : best->shutBy);
}

// The regions one door from each, both ways.
std::map<int, std::set<int>> Neighbours(const Game& game) {
  std::map<int, std::set<int>> next;
  for (const auto& [index, region] : game.regions) {
    for (const reach::Goal& goal : region->goals) {
      if (goal.kind != reach::GoalKind::Door || game.regions.count(goal.toRegion) == 0) continue;
      next[index].insert(goal.toRegion);
      next[goal.toRegion].insert(index);
    }
  }
  return next;
}

// What shut the way to the goal (region, goal index) that the walk misses:
// of the doors out of the regions reached into regions not reached, the one
// nearest the goal's region; when its region is reached, the goal itself.
void NameShut(const Game& game, const Walk& walk, int region, std::size_t goal, GameWin& win) {
  const auto typeOf = [&](int r) { return game.regions.count(r) ? game.regions.at(r)->type : std::string("?"); };
  if (walk.regions.count(region) != 0) {
    win.shutRegion = region;
    win.shutType = typeOf(region);
    const reach::Goal& g = game.regions.at(region)->goals[goal];
    win.why = std::string(reach::GoalKindName(g.kind)) + " " + g.name + " not reached, " +
              WhyNot(game, walk, region, goal);
    return;
  }
  // Doors from the goal's region outwards.
  const std::map<int, std::set<int>> next = Neighbours(game);
  std::map<int, int> distance{{region, 0}};
  std::deque<int> queue{region};
  while (!queue.empty()) {
    const int r = queue.front();
    queue.pop_front();
    const auto it = next.find(r);
    if (it == next.end()) continue;
    for (const int n : it->second) {
      if (distance.emplace(n, distance[r] + 1).second) queue.push_back(n);
    }
  }
  int bestDistance = 1 << 30;
  for (const int r : walk.regions) {
    const RegionReach& here = *game.regions.at(r);
    for (std::size_t g = 0; g < here.goals.size(); ++g) {
      const reach::Goal& door = here.goals[g];
      if (door.kind != reach::GoalKind::Door || walk.regions.count(door.toRegion) != 0) continue;
      const auto d = distance.find(door.toRegion);
      if (d == distance.end() || d->second >= bestDistance) continue;
      bestDistance = d->second;
      win.shutRegion = r;
      win.shutType = here.type;
      win.shutDoor = door.door;
      const bool keyless = door.locked && !door.key.empty() && walk.keys.count(door.key) == 0;
      if (keyless && !UsedFrom(game, walk, r, g).empty()) {
        win.why = "locked, " + door.key + " not held";
      } else {
        win.why = WhyNot(game, walk, r, g);
        if (keyless) win.why += "; and locked, " + door.key + " not held";
      }
    }
  }
  if (win.shutRegion < 0) win.why = "no door leads towards region " + std::to_string(region);
}

Game MakeGame(const std::vector<RegionReach>& regions, const std::string& set, int blocks) {
  Game game;
  game.set = set;
  game.blocks = blocks;
  for (const RegionReach& region : regions) {
    if (!region.error.empty()) continue;
    game.regions[region.region] = &region;
    if (region.start) game.start = &region;
  }
  return game;
}

}  // namespace

GameWin CheckWin(const std::vector<RegionReach>& regions, const std::string& toolSet, int blocks) {
  GameWin win;
  win.toolSet = toolSet;
  win.blocks = blocks;
  if (!regions.empty()) win.game = regions.front().game;
  const Game game = MakeGame(regions, toolSet, blocks);
  for (const RegionReach& region : regions) {
    if (!region.error.empty() && win.why.empty()) {
      win.shutRegion = region.region;
      win.shutType = region.type;
      win.why = "not generated: " + region.error;
    }
  }
  if (game.start == nullptr) {
    if (win.why.empty()) win.why = "no start region";
    return win;
  }
  std::vector<Node> sources;
  const std::vector<reach::ArrivalReach>& startArrivals = game.arrivals(game.start->region);
  for (std::size_t a = 0; a < startArrivals.size(); ++a) {
    if (startArrivals[a].door < 0) sources.push_back({game.start->region, static_cast<int>(a)});
  }
  const Walk walk = WalkFrom(game, sources, {});

  // The goals: the moonstones, the start's machine.
  std::vector<std::pair<int, std::size_t>> moonstones;
  std::optional<std::size_t> machine;
  for (const auto& [index, region] : game.regions) {
    for (std::size_t g = 0; g < region->goals.size(); ++g) {
      if (region->goals[g].kind == reach::GoalKind::Moonstone) moonstones.push_back({index, g});
      if (region == game.start && region->goals[g].kind == reach::GoalKind::Machine && !machine) machine = g;
    }
  }
  win.moonstonesTotal = static_cast<int>(moonstones.size());
  std::optional<std::pair<int, std::size_t>> missing;
  for (const auto& [r, g] : moonstones) {
    if (!UsedFrom(game, walk, r, g).empty()) {
      ++win.moonstones;
    } else if (!missing) {
      missing = std::make_pair(r, g);
    }
  }
  if (machine) win.machine = !UsedFrom(game, walk, game.start->region, *machine).empty();

  // Back: from where each moonstone is picked up to the machine.
  win.back = machine.has_value();
  std::optional<std::pair<Walk, int>> stuck;  // the walk back that misses, from the moonstone's region
  for (const auto& [r, g] : moonstones) {
    if (!machine) break;
    const std::vector<Node> from = UsedFrom(game, walk, r, g);
    if (from.empty()) continue;
    Walk back = WalkFrom(game, from, walk.keys);
    if (UsedFrom(game, back, game.start->region, *machine).empty()) {
      win.back = false;
      if (!stuck) stuck = std::make_pair(std::move(back), r);
    }
  }

  for (const auto& [index, region] : game.regions) {
    for (std::size_t g = 0; g < region->goals.size(); ++g) {
      const reach::Goal& door = region->goals[g];
      if (door.kind != reach::GoalKind::Door || !door.locked || door.key.empty()) continue;
      DoorLock lock;
      lock.region = index;
      lock.door = door.door;
      lock.key = door.key;
      for (const auto& [other, holder] : game.regions) {
        for (const reach::Goal& chest : holder->goals) {
          if (std::find(chest.keys.begin(), chest.keys.end(), door.key) != chest.keys.end()) lock.keyRegion = other;
        }
      }
      if (lock.keyRegion < 0 && region->bearerHolds(door.key)) {
        lock.keyRegion = index;
      }
      lock.keyHeld = walk.keys.count(door.key) != 0;
      lock.passed = lock.keyHeld && !UsedFrom(game, walk, index, g).empty();
      win.locks.push_back(lock);
    }
  }

  win.won = win.moonstonesTotal >= 3 && win.moonstones >= 3 && win.machine && win.back && win.why.empty();
  if (win.won || !win.why.empty()) return win;
  if (missing) {
    NameShut(game, walk, missing->first, missing->second, win);
  } else if (win.moonstonesTotal < 3) {
    win.why = "only " + std::to_string(win.moonstonesTotal) + " moonstones in the plan";
  } else if (!machine) {
    win.shutRegion = game.start->region;
    win.shutType = game.start->type;
    win.why = "no moon machine in the start region";
  } else if (!win.machine) {
    NameShut(game, walk, game.start->region, *machine, win);
  } else if (stuck) {
    NameShut(game, stuck->first, game.start->region, *machine, win);
    win.why = "on the way back from region " + std::to_string(stuck->second) + ": " + win.why;
  }
  return win;
}

int LeastBlocksToWin(const std::vector<RegionReach>& regions, const std::string& toolSet) {
  int most = 0;
  for (const RegionReach& region : regions) {
    for (const reach::ArrivalReach& arrival : region.arrivalsWith(toolSet)) {
      for (const reach::GoalReach& goal : arrival.goals) most = std::max(most, goal.blocks);
    }
  }
  if (!CheckWin(regions, toolSet, most).won) return -1;
  // Fewer blocks never reach more.
  int low = 0;
  int high = most;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (CheckWin(regions, toolSet, middle).won) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

std::string WinTable(const std::vector<RegionReach>& regions, int blocks) {
  std::vector<std::pair<std::string, std::string>> sets;  // name, label
  for (const RegionReach& region : regions) {
    if (!region.error.empty() || region.sets.empty()) continue;
    for (const SetReach& set : region.sets) sets.push_back({set.name, set.label});
    break;
  }
  std::ostringstream out;
  if (sets.empty()) return "no region checked\n";
  const std::string& last = sets.back().first;
  out << "Games won by a player's own means: the fewest carried blocks that win each game with each tool set "
         "(- for none), and with "
      << sets.back().second << " (and every tool before it) and " << blocks
      << " carried blocks the moonstones reached, the start's moon machine reached from the start and back "
         "from each moonstone, the locked doors (region.door key, where the key is: held, passed), and for a game "
         "not won the first region and door that shut the way\n\n";
  out << "| game |";
  for (const auto& set : sets) out << " " << set.first << " |";
  out << " moonstones | machine | back | locked doors | won | shut by |\n|---|";
  for (std::size_t i = 0; i < sets.size(); ++i) out << "---|";
  out << "---|---|---|---|---|---|\n";
  std::map<std::string, int> shutByType;
  std::map<std::string, std::vector<std::string>> casesByType;
  // By tool set: the games no number of blocks wins, by the region type that
  // shut them, and each case.
  std::vector<std::map<std::string, int>> neverByType(sets.size());
  std::vector<std::vector<std::string>> neverCases(sets.size());
  const auto placeOf = [](const GameWin& win) {
    std::string where =
        win.shutRegion < 0 ? std::string() : "region " + std::to_string(win.shutRegion) + " " + win.shutType;
    if (win.shutDoor >= 0) where += " door " + std::to_string(win.shutDoor);
    return where;
  };
  int won = 0;
  int games = 0;
  for (std::size_t i = 0; i < regions.size();) {
    std::size_t end = i;
    while (end < regions.size() && regions[end].game == regions[i].game) ++end;
    const std::vector<RegionReach> game(regions.begin() + static_cast<std::ptrdiff_t>(i),
                                        regions.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
    ++games;
    const GameWin win = CheckWin(game, last, blocks);
    out << "| " << win.game << " |";
    for (std::size_t s = 0; s < sets.size(); ++s) {
      const int least = LeastBlocksToWin(game, sets[s].first);
      out << " " << (least < 0 ? std::string("-") : std::to_string(least)) << " |";
      if (least >= 0) continue;
      const GameWin never = CheckWin(game, sets[s].first, kAnyNumber);
      ++neverByType[s][never.shutType.empty() ? "(none)" : never.shutType];
      const std::string where = placeOf(never);
      neverCases[s].push_back("game " + std::to_string(win.game) + " " + where + (where.empty() ? "" : ": ") +
                              never.why);
    }
    out << " " << win.moonstones << "/" << win.moonstonesTotal << " | " << (win.machine ? "yes" : "no") << " | "
        << (win.back ? "yes" : "no") << " |";
    std::string locks;
    for (const DoorLock& lock : win.locks) {
      if (!locks.empty()) locks += "; ";
      locks += std::to_string(lock.region) + "." + std::to_string(lock.door) + " " +
               lock.key.substr(lock.key.find('/') + 1) + " in " +
               (lock.keyRegion < 0 ? std::string("none") : std::to_string(lock.keyRegion)) + ": " +
               (lock.keyHeld ? "held" : "not held") + (lock.passed ? ", passed" : "");
    }
    out << " " << (locks.empty() ? "-" : locks) << " | " << (win.won ? "won" : "NOT") << " |";
    if (win.won) {
      out << " |\n";
      ++won;
      continue;
    }
    const std::string where = placeOf(win);
    out << " " << where << (where.empty() ? "" : ": ") << win.why << " |\n";
    const std::string type = win.shutType.empty() ? "(none)" : win.shutType;
    ++shutByType[type];
    casesByType[type].push_back("game " + std::to_string(win.game) + " " + where);
  }
  out << "\n" << won << " of " << games << " games won with " << sets.back().second << " and " << blocks
      << " carried blocks\n";
  out << "\nThe games not won, by the region type that shut the way first\n\n";
  if (shutByType.empty()) out << "none\n";
  for (const auto& [type, count] : shutByType) {
    out << type << "  " << count << ":";
    for (const std::string& line : casesByType[type]) out << " " << line << ";";
    out << "\n";
  }
  out << "\nBy tool set, the games no number of carried blocks wins, by the region type that shut the way first\n\n";
  for (std::size_t s = 0; s < sets.size(); ++s) {
    out << sets[s].first << ":";
    if (neverByType[s].empty()) out << " none";
    for (const auto& [type, count] : neverByType[s]) out << " " << type << " " << count << ";";
    out << "\n";
  }
  for (std::size_t s = 0; s < sets.size(); ++s) {
    if (neverCases[s].empty()) continue;
    out << "\n" << sets[s].first << "\n";
    for (const std::string& line : neverCases[s]) out << "  " << line << "\n";
  }
  return out.str();
}

}  // namespace velmora::plan
