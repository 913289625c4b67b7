#include "reachsweep.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "plan.h"
#include "planitems.h"
#include "regiongen.h"
#include "sweep.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/newgameplan.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace velmora::plan {

namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& items, char separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? std::string(1, separator) : "") + items[i];
  return text;
}

void EncodeArrivals(std::ostringstream& out, const std::string& set,
                    const std::vector<reach::ArrivalReach>& arrivals) {
  for (const reach::ArrivalReach& a : arrivals) {
    out << "A\t" << set << "\t" << a.from << "\t" << a.door << "\t" << (a.placed ? 1 : 0) << "\t" << a.cell.x << "\t"
        << a.cell.y << "\n";
    for (const reach::GoalReach& g : a.goals) {
      out << "r\t" << (g.reached ? 1 : 0) << "\t" << g.blocks << "\t" << g.shutBy << "\n";
    }
  }
}

fs::path GameFolder(const fs::path& scratch, std::uint32_t game) {
  return scratch / ("game_" + std::to_string(game));
}

ItemRunOptions ItemOptions(const ReachSweepOptions& options) {
  return ItemRunOptions{options.scratch, options.package, options.timeoutMs, options.jobs};
}

struct PlannedRegion {
  std::uint32_t game = 0;
  int region = 0;
  tq::RegionType type = tq::RegionType::Invalid;
  std::uint32_t seed = 0;
  bool start = false;
  std::vector<std::string> bearerKeys;
};

// What shut a door, without the numbers that differ between cases of one
// kind ("block Granite needs ORE 2", "gap of 5 cells up").
std::string FirstReason(const std::string& shutBy) { return shutBy.substr(0, shutBy.find(", ")); }

}  // namespace

const std::vector<reach::ArrivalReach>& RegionReach::arrivalsWith(const std::string& set) const {
  static const std::vector<reach::ArrivalReach> kNone;
  for (const SetReach& s : sets) {
    if (s.name == set) return s.arrivals;
  }
  return kNone;
}

bool RegionReach::bearerHolds(const std::string& key) const {
  return std::find(bearerKeys.begin(), bearerKeys.end(), key) != bearerKeys.end();
}

const std::vector<reach::ArrivalReach>& ArrivalsWith(const std::map<int, const RegionReach*>& regions, int region,
                                                     const std::string& set) {
  static const std::vector<reach::ArrivalReach> kNone;
  const auto it = regions.find(region);
  return it == regions.end() ? kNone : it->second->arrivalsWith(set);
}

std::string EncodeRegionReach(const RegionReach& region) {
  std::ostringstream out;
  out << "R\t" << region.game << "\t" << region.region << "\t" << region.type << "\t" << region.seed << "\t"
      << (region.start ? 1 : 0) << "\t" << region.error << "\t" << Join(region.bearerKeys, ',') << "\n";
  for (const reach::Goal& g : region.goals) {
    out << "G\t" << static_cast<int>(g.kind) << "\t" << g.name << "\t" << g.x << "\t" << g.y << "\t" << g.door << "\t"
        << g.toRegion << "\t" << g.toDoor << "\t" << (g.locked ? 1 : 0) << "\t" << g.key << "\t" << Join(g.keys, ',')
        << "\n";
  }
  for (const SetReach& set : region.sets) {
    out << "S\t" << set.name << "\t" << set.label << "\n";
    EncodeArrivals(out, set.name, set.arrivals);
  }
  return out.str();
}

bool DecodeRegionReach(const std::string& text, RegionReach& region) {
  region = RegionReach();
  std::istringstream in(text);
  std::string line;
  reach::ArrivalReach* arrival = nullptr;
  bool head = false;
  try {
    while (std::getline(in, line)) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.empty()) continue;
      if (f[0] == "R" && f.size() == 8) {
        region.game = std::stoi(f[1]);
        region.region = std::stoi(f[2]);
        region.type = f[3];
        region.seed = static_cast<std::uint32_t>(std::stoul(f[4]));
        region.start = f[5] == "1";
        region.error = f[6];
        if (!f[7].empty()) region.bearerKeys = Split(f[7], ',');
        head = true;
      } else if (f[0] == "G" && f.size() == 11) {
        reach::Goal g;
        g.kind = static_cast<reach::GoalKind>(std::stoi(f[1]));
        g.name = f[2];
        g.x = std::stoi(f[3]);
        g.y = std::stoi(f[4]);
        g.door = std::stoi(f[5]);
        g.toRegion = std::stoi(f[6]);
        g.toDoor = std::stoi(f[7]);
        g.locked = f[8] == "1";
        g.key = f[9];
        if (!f[10].empty()) g.keys = Split(f[10], ',');
        region.goals.push_back(std::move(g));
      } else if (f[0] == "S" && f.size() == 3) {
        region.sets.push_back({f[1], f[2], {}});
        arrival = nullptr;
      } else if (f[0] == "A" && f.size() == 7) {
        if (region.sets.empty() || region.sets.back().name != f[1]) return false;
        arrival = &region.sets.back().arrivals.emplace_back();
        arrival->from = f[2];
        arrival->door = std::stoi(f[3]);
        arrival->placed = f[4] == "1";
        arrival->cell = {std::stoi(f[5]), std::stoi(f[6])};
      } else if (f[0] == "r" && f.size() >= 3 && arrival != nullptr) {
        const std::size_t i = arrival->goals.size();
        if (i >= region.goals.size()) return false;
        reach::GoalReach& g = arrival->goals.emplace_back();
        g.reached = f[1] == "1";
        g.blocks = std::stoi(f[2]);
        g.shutBy = f.size() > 3 ? f[3] : "";
        const bool door = region.goals[i].kind == reach::GoalKind::Door;
        (door ? arrival->doorsTotal : arrival->goalsTotal) += 1;
        if (g.reached) (door ? arrival->doorsReached : arrival->goalsReached) += 1;
      } else {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return head;
}

std::vector<LockCheck> CheckLocks(const std::vector<RegionReach>& game) {
  std::vector<LockCheck> checks;
  std::map<int, const RegionReach*> byIndex;
  const RegionReach* start = nullptr;
  for (const RegionReach& region : game) {
    byIndex[region.region] = &region;
    if (region.start) start = &region;
  }
  for (const RegionReach& region : game) {
    for (const reach::Goal& door : region.goals) {
      if (door.kind != reach::GoalKind::Door || !door.locked || door.key.empty()) continue;
      LockCheck check;
      check.game = region.game;
      check.region = region.region;
      check.door = door.door;
      check.key = door.key;
      for (const RegionReach& other : game) {
        for (const reach::Goal& chest : other.goals) {
          if (std::find(chest.keys.begin(), chest.keys.end(), door.key) != chest.keys.end()) {
            check.keyRegion = other.region;
          }
        }
      }
      if (check.keyRegion < 0 &&
          std::find(region.bearerKeys.begin(), region.bearerKeys.end(), door.key) != region.bearerKeys.end()) {
        check.keyRegion = region.region;
        check.bearer = true;
      }
      // The goal that holds the key: a chest with it, or for a person's key,
      // the door.
      const auto holds = [&](const RegionReach& here, const reach::Goal& goal) {
        if (check.bearer) {
          return here.region == region.region && goal.kind == reach::GoalKind::Door && goal.door == door.door;
        }
        return std::find(goal.keys.begin(), goal.keys.end(), door.key) != goal.keys.end();
      };
      const auto holdsKey = [&](const RegionReach& here, const reach::ArrivalReach& arrival) {
        for (std::size_t g = 0; g < here.goals.size() && g < arrival.goals.size(); ++g) {
          if (arrival.goals[g].reached && holds(here, here.goals[g])) return true;
        }
        return false;
      };
      // Within the door's region, from an arrival by another door.
      if (check.keyRegion == region.region) {
        for (const reach::ArrivalReach& arrival : region.arrivalsWith(kLockToolSet)) {
          if (arrival.door == door.door) continue;
          if (holdsKey(region, arrival)) check.nearSide = true;
          for (std::size_t g = 0; g < region.goals.size() && g < arrival.goals.size() && check.shutBy.empty(); ++g) {
            if (holds(region, region.goals[g]) && !arrival.goals[g].reached) {
              check.shutBy = arrival.from + ": " + arrival.goals[g].shutBy;
            }
          }
        }
        if (check.nearSide) check.shutBy.clear();
      }
      // From the start's spawn over the arrivals, never through the locked
      // door or its other side.
      const auto shut = [&](int r, int d) {
        return (r == region.region && d == door.door) || (r == door.toRegion && d == door.toDoor);
      };
      std::set<std::pair<int, int>> seen;  // region, arrival index
      std::deque<std::pair<int, int>> queue;
      if (start != nullptr) {
        const std::vector<reach::ArrivalReach>& arrivals = start->arrivalsWith(kLockToolSet);
        for (std::size_t a = 0; a < arrivals.size(); ++a) {
          if (arrivals[a].door < 0) queue.push_back({start->region, static_cast<int>(a)});
        }
      }
      while (!queue.empty() && !check.fromStart) {
        const auto [r, a] = queue.front();
        queue.pop_front();
        if (!seen.insert({r, a}).second) continue;
        const RegionReach& here = *byIndex[r];
        const reach::ArrivalReach& arrival = here.arrivalsWith(kLockToolSet)[static_cast<std::size_t>(a)];
        if (holdsKey(here, arrival)) check.fromStart = true;
        for (std::size_t g = 0; g < here.goals.size() && g < arrival.goals.size(); ++g) {
          if (!arrival.goals[g].reached) continue;
          const reach::Goal& goal = here.goals[g];
          if (goal.kind != reach::GoalKind::Door || shut(r, goal.door) || goal.toRegion < 0) continue;
          const auto next = byIndex.find(goal.toRegion);
          if (next == byIndex.end()) continue;
          const std::vector<reach::ArrivalReach>& there = next->second->arrivalsWith(kLockToolSet);
          for (std::size_t b = 0; b < there.size(); ++b) {
            if (there[b].door == goal.toDoor) queue.push_back({goal.toRegion, static_cast<int>(b)});
          }
        }
      }
      checks.push_back(check);
    }
  }
  return checks;
}

std::string ReachTable(const std::vector<RegionReach>& regions, const std::vector<LockCheck>& locks) {
  // The columns: the tool sets of the first region checked.
  std::vector<std::pair<std::string, std::string>> columns;  // name, label
  for (const RegionReach& region : regions) {
    if (!region.error.empty() || region.sets.empty()) continue;
    for (const SetReach& set : region.sets) columns.push_back({set.name, set.label});
    break;
  }
  struct Row {
    int regions = 0;
    int arrivals = 0;
    std::vector<int> all;                         // by column: arrivals that reach every door
    std::vector<std::map<std::string, int>> shut;  // by column: what shut a door, by the first reason
  };
  std::map<std::string, Row> rows;
  std::vector<std::string> failed;
  std::ostringstream cases;
  for (const RegionReach& region : regions) {
    const std::string where = "game " + std::to_string(region.game) + " region " + std::to_string(region.region) +
                              " " + region.type;
    if (!region.error.empty()) {
      failed.push_back(where + ": " + region.error);
      continue;
    }
    Row& row = rows[region.type];
    row.all.resize(columns.size());
    row.shut.resize(columns.size());
    ++row.regions;
    std::vector<const std::vector<reach::ArrivalReach>*> byColumn;
    std::size_t count = columns.empty() ? 0 : SIZE_MAX;
    for (const auto& column : columns) {
      byColumn.push_back(&region.arrivalsWith(column.first));
      count = std::min(count, byColumn.back()->size());
    }
    for (std::size_t a = 0; a < count; ++a) {
      // The spawn counts in the start region only: every other region is
      // entered by a door.
      if ((*byColumn[0])[a].door < 0 && !region.start) continue;
      ++row.arrivals;
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const reach::ArrivalReach& arrival = (*byColumn[c])[a];
        if (arrival.allDoors()) {
          ++row.all[c];
          continue;
        }
        cases << where << " from " << arrival.from << " (" << columns[c].first << ", doors " << arrival.doorsReached
              << "/" << arrival.doorsTotal << "):";
        for (std::size_t g = 0; g < region.goals.size() && g < arrival.goals.size(); ++g) {
          if (region.goals[g].kind != reach::GoalKind::Door || arrival.goals[g].reached) continue;
          cases << " door " << region.goals[g].door << " " << arrival.goals[g].shutBy << ";";
          ++row.shut[c][FirstReason(arrival.goals[g].shutBy)];
        }
        cases << "\n";
      }
    }
  }

  std::ostringstream out;
  out << "Every door reached from an arrival, by region type (arrivals: each door's, and the start's spawn)\n\n";
  out << "| region type | regions | arrivals |";
  for (const auto& column : columns) out << " all doors with " << column.second << " |";
  out << "\n|---|---|---|";
  for (std::size_t c = 0; c < columns.size(); ++c) out << "---|";
  out << "\n";
  Row total;
  total.all.resize(columns.size());
  for (const auto& [type, row] : rows) {
    out << "| " << type << " | " << row.regions << " | " << row.arrivals << " |";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      out << " " << row.all[c] << " (" << Percent(row.all[c], row.arrivals) << ") |";
      total.all[c] += row.all[c];
    }
    out << "\n";
    total.regions += row.regions;
    total.arrivals += row.arrivals;
  }
  out << "| all | " << total.regions << " | " << total.arrivals << " |";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    out << " " << total.all[c] << " (" << Percent(total.all[c], total.arrivals) << ") |";
  }
  out << "\n";

  out << "\nWhat shut the doors not reached (door and arrival pairs, by the first cause)\n\n";
  for (const auto& [type, row] : rows) {
    if (std::all_of(row.shut.begin(), row.shut.end(), [](const auto& shut) { return shut.empty(); })) continue;
    out << type << "\n";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::vector<std::pair<int, std::string>> sorted;
      for (const auto& [why, n] : row.shut[c]) sorted.push_back({-n, why});
      std::sort(sorted.begin(), sorted.end());
      for (const auto& [n, why] : sorted) out << "  " << columns[c].first << "  " << -n << "  " << why << "\n";
    }
  }

  out << "\nLocked doors and their keys, with a Minipick: a chest holding the key reached (for a key a person by the "
         "door carries, the door) in the door's region from another door's arrival (near side), and from the start "
         "never through the door\n\n";
  if (locks.empty()) out << "no locked doors\n";
  for (const LockCheck& lock : locks) {
    out << "game " << lock.game << " region " << lock.region << " door " << lock.door << " " << lock.key << ": ";
    if (lock.keyRegion < 0) {
      out << "nobody and no chest holds the key\n";
    } else {
      out << (lock.bearer ? "a person carries the key in region " : "a chest holds the key in region ")
          << lock.keyRegion << ", " << (lock.nearSide ? "near side" : "NOT on the near side") << ", "
          << (lock.fromStart ? "reached from the start" : "not reached from the start")
          << (lock.shutBy.empty() ? "" : " (from " + lock.shutBy + ")") << "\n";
    }
  }
  if (!failed.empty()) {
    out << "\nRegions not checked\n\n";
    for (const std::string& line : failed) out << line << "\n";
  }
  out << "\nEvery arrival from which a door is not reached\n\n" << cases.str();
  return out.str();
}

std::optional<reach::RegionMap> GenerateRegionMap(regiongen::Request request, std::string& error,
                                                  const std::function<void(tq::WorldGeneratorImpl&)>& inspect) {
  std::optional<reach::RegionMap> map;
  request.inspect = [&](tq::WorldGeneratorImpl& generator) {
    map = reach::MapOfGenerator(generator);
    if (inspect) inspect(generator);
  };
  const regiongen::Report report = regiongen::GenerateRegion(request);
  if (!report.error.empty() || !report.generated || !map) {
    error = !report.error.empty() ? report.error : "no region after " + std::to_string(report.attempts) + " attempts";
    return std::nullopt;
  }
  reach::AddBridges(*map, report.entities);
  return map;
}

ReachSweepResult ReachSweep(const ReachSweepOptions& options) {
  ReachSweepResult result;

  // The games, each planned in a child that writes its region specs.
  std::vector<PlannedRegion> planned;
  std::string stoppedBy;
  const auto planGame = [&options](std::uint64_t index) {
    const std::uint32_t number = options.firstGame + static_cast<std::uint32_t>(index);
    const SeedArguments read =
        ReadSeedArguments({std::to_string(number), options.mode, std::to_string(options.character)});
    if (!read.error.empty()) return "!" + read.error;
    tq::NewGamePlan plan = tq::PlanNewGame(read.seed);
    const WrittenSpecs written = WriteRegionSpecs(plan.game, GameFolder(options.scratch, number));
    if (!written.error.empty()) return "!" + written.error;
    std::ostringstream out;
    for (std::size_t i = 0; i < plan.game.regions.size(); ++i) {
      const tq::Region& region = plan.game.regions[i];
      std::vector<std::string> keys;
      for (const tq::RegionNPC& npc : region.npcs) {
        for (const tq::ResourceID item : npc.equipment) {
          const std::string name = item.value != 0 ? tq::GetResourceName(item) : "";
          if (name.rfind("item/key", 0) == 0) keys.push_back(name);
        }
      }
      out << i << " " << static_cast<int>(region.type) << " " << region.seed << " "
          << (static_cast<int>(i) == plan.game.startRegionIndex ? 1 : 0) << " "
          << (keys.empty() ? "-" : Join(keys, ',')) << "\n";
    }
    return out.str();
  };
  std::vector<std::string> planErrors;
  RunPlanItems(ItemOptions(options), options.games, planGame,
           [&](std::uint64_t index, const std::string& message, bool ok) {
             const std::uint32_t number = options.firstGame + static_cast<std::uint32_t>(index);
             if (!ok) {
               planErrors.push_back("game " + std::to_string(number) + ": " + message);
               return;
             }
             std::istringstream in(message);
             PlannedRegion region;
             region.game = number;
             int type = 0;
             int start = 0;
             std::string keys;
             while (in >> region.region >> type >> region.seed >> start >> keys) {
               region.type = static_cast<tq::RegionType>(type);
               region.start = start == 1;
               region.bearerKeys = keys == "-" ? std::vector<std::string>() : Split(keys, ',');
               planned.push_back(region);
             }
           },
           stoppedBy);
  if (!stoppedBy.empty() || !planErrors.empty()) {
    result.error = !stoppedBy.empty() ? stoppedBy : Join(planErrors, '\n');
    return result;
  }
  std::sort(planned.begin(), planned.end(), [](const PlannedRegion& a, const PlannedRegion& b) {
    return a.game != b.game ? a.game < b.game : a.region < b.region;
  });

  // Every region, generated and checked in a child.
  std::vector<reach::ToolSet> toolSets;  // judged in each child once
  const auto checkRegion = [&](std::uint64_t index) {
    const PlannedRegion& planned_ = planned[static_cast<std::size_t>(index)];
    const reach::BlockLookup blocks = reach::GameBlocks();
    if (toolSets.empty()) toolSets = reach::PlayerToolSets(options.character, reach::GameBlockCount(), blocks);
    RegionReach out;
    out.game = static_cast<int>(planned_.game);
    out.region = planned_.region;
    out.type = tq::RegionTypeToString(planned_.type);
    out.seed = planned_.seed;
    out.start = planned_.start;
    out.bearerKeys = planned_.bearerKeys;
    regiongen::Request request;
    request.type = planned_.type;
    request.seed = planned_.seed;
    request.specPath =
        (GameFolder(options.scratch, planned_.game) / ("region_" + std::to_string(planned_.region) + ".json")).string();
    const std::optional<reach::RegionMap> generated = GenerateRegionMap(request, out.error);
    if (!generated) return EncodeRegionReach(out);
    const reach::RegionMap& map = *generated;
    reach::Movement movement = reach::PlayerMovement();
    movement.carried = options.blocks;
    movement.swimsUp = options.swimsUp;
    out.goals = map.goals;
    for (std::size_t s = 0; s < toolSets.size(); ++s) {
      const reach::ToolSet& set = toolSets[s];
      // A tool that breaks nothing new reaches what the set before it does.
      if (s > 0 && set.breaks == toolSets[s - 1].breaks) {
        out.sets.push_back({set.name, set.label, out.sets.back().arrivals});
        continue;
      }
      out.sets.push_back({set.name, set.label, reach::CheckRegion(map, set, blocks, movement, planned_.start)});
    }
    return EncodeRegionReach(out);
  };
  result.regions.resize(planned.size());
  RunPlanItems(ItemOptions(options), planned.size(), checkRegion,
           [&](std::uint64_t index, const std::string& message, bool ok) {
             RegionReach& region = result.regions[static_cast<std::size_t>(index)];
             const PlannedRegion& p = planned[static_cast<std::size_t>(index)];
             if (!ok || !DecodeRegionReach(message, region)) {
               region = RegionReach();
               region.error = ok ? "an answer that does not read" : message.substr(message.rfind('!', 0) == 0);
             }
             region.game = static_cast<int>(p.game);
             region.region = p.region;
             region.type = tq::RegionTypeToString(p.type);
             region.seed = p.seed;
             region.start = p.start;
             region.bearerKeys = p.bearerKeys;
           },
           stoppedBy);
  if (!stoppedBy.empty()) result.error = stoppedBy;

  for (std::size_t i = 0; i < result.regions.size();) {
    std::size_t end = i;
    while (end < result.regions.size() && result.regions[end].game == result.regions[i].game) ++end;
    const std::vector<RegionReach> game(result.regions.begin() + static_cast<std::ptrdiff_t>(i),
                                        result.regions.begin() + static_cast<std::ptrdiff_t>(end));
    const std::vector<LockCheck> locks = CheckLocks(game);
    result.locks.insert(result.locks.end(), locks.begin(), locks.end());
    i = end;
  }
  return result;
}

}  // namespace velmora::plan
