#include "startcheck.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "plan.h"
#include "planitems.h"
#include "reachsweep.h"
#include "regiongen.h"
#include "sweep.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/newgameplan.h"
#include "tq/generator/framework/doorapproach.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace velmora::plan {

namespace {

namespace fs = std::filesystem;

std::string CheckOneStart(const StartCheckOptions& options, std::uint32_t number, int character) {
  StartCase out;
  out.game = static_cast<int>(number);
  out.character = character;
  const SeedArguments read = ReadSeedArguments({std::to_string(number), options.mode, std::to_string(character)});
  if (!read.error.empty()) {
    out.error = read.error;
    return EncodeStartCase(out);
  }
  tq::NewGamePlan plan = tq::PlanNewGame(read.seed);
  // In the child's own folder: a character given twice is the same start
  // checked by two children at once, and one would remove the other's specs.
  const fs::path folder = regiongen::ChildFolder(options.scratch, ::getpid()) /
                          ("start_" + std::to_string(number) + "_" + std::to_string(character));
  struct Removed {
    const fs::path& folder;
    ~Removed() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } removed{folder};
  const WrittenSpecs written = WriteRegionSpecs(plan.game, folder);
  const int start = plan.game.startRegionIndex;
  if (!written.error.empty() || start < 0 || static_cast<std::size_t>(start) >= plan.game.regions.size()) {
    out.error = !written.error.empty() ? written.error : "no start region";
    return EncodeStartCase(out);
  }
  const tq::Region& region = plan.game.regions[static_cast<std::size_t>(start)];
  out.region = start;
  out.type = tq::RegionTypeToString(region.type);
  out.seed = region.seed;

  regiongen::Request request;
  request.type = region.type;
  request.seed = region.seed;
  request.specPath = written.paths[static_cast<std::size_t>(start)].string();
  const std::optional<reach::RegionMap> generated = GenerateRegionMap(
      request, out.error, [&](tq::WorldGeneratorImpl& generator) { out.doorways = SolidObjectsInDoorways(generator); });
  if (!generated) return EncodeStartCase(out);
  const reach::RegionMap& map = *generated;
  const reach::BlockLookup blocks = reach::GameBlocks();
  const std::vector<reach::ToolSet> sets = reach::PlayerToolSets(character, reach::GameBlockCount(), blocks);
  reach::Movement movement = reach::PlayerMovement();
  movement.carried = 0;
  if (!map.spawn) {
    out.error = "the region has no spawn";
    return EncodeStartCase(out);
  }
  const std::vector<reach::ArrivalReach> arrivals = reach::CheckRegion(map, sets.front(), blocks, movement, true);
  const auto spawn = std::find_if(arrivals.begin(), arrivals.end(), [](const auto& a) { return a.door < 0; });
  if (spawn == arrivals.end()) {
    out.error = "the spawn was not checked";
    return EncodeStartCase(out);
  }
  const reach::ArrivalReach& from = *spawn;
  out.spawn = from.cell;
  if (!from.placed) out.error = "no cell to stand on near the spawn " + std::to_string(map.spawn->x) + "," +
                                std::to_string(map.spawn->y);
  for (std::size_t g = 0; g < map.goals.size() && g < from.goals.size(); ++g) {
    if (map.goals[g].kind != reach::GoalKind::Door) continue;
    ++out.doorsTotal;
    if (from.goals[g].reached) {
      ++out.doorsReached;
    } else {
      out.shut.push_back("door " + std::to_string(map.goals[g].door) + " " + from.goals[g].shutBy);
    }
  }
  return EncodeStartCase(out);
}

}  // namespace

std::vector<std::string> SolidObjectsInDoorways(const tq::WorldGeneratorImpl& generator) {
  std::vector<std::string> found;
  const auto cell = [](const tq::WorldObjectInfo& woi) {
    return tq::GetResourceName(woi.type) + " at " + std::to_string(woi.x) + "," + std::to_string(woi.y);
  };
  for (const auto& layer : generator.mObjects) {
    for (const tq::WorldObjectInfo& woi : layer) {
      if (woi.kind != tq::WorldObjectType::WorldObject) continue;
      const tq::WOInfo* info = tq::FindWOInfo(woi.type);
      const std::optional<sf::IntRect> box = info != nullptr ? tq::SolidObjectCells(*info, woi.x, woi.y) : std::nullopt;
      if (!box) continue;
      for (const auto& doors : generator.mObjects) {
        for (const tq::WorldObjectInfo& door : doors) {
          const std::optional<sf::IntRect> approach = tq::DoorApproach(door);
          if (approach && tq::RectsOverlap(*box, *approach)) found.push_back(cell(woi) + " by " + cell(door));
        }
      }
    }
  }
  return found;
}

std::string EncodeStartCase(const StartCase& start) {
  std::ostringstream out;
  out << "S\t" << start.game << "\t" << start.character << "\t" << start.region << "\t" << start.type << "\t"
      << start.seed << "\t" << start.error << "\t" << start.spawn.x << "\t" << start.spawn.y << "\t"
      << start.doorsReached << "\t" << start.doorsTotal << "\n";
  for (const std::string& line : start.shut) out << "d\t" << line << "\n";
  for (const std::string& line : start.doorways) out << "w\t" << line << "\n";
  return out.str();
}

bool DecodeStartCase(const std::string& text, StartCase& start) {
  start = StartCase();
  std::istringstream in(text);
  std::string line;
  bool head = false;
  try {
    while (std::getline(in, line)) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.empty()) continue;
      if (f[0] == "S" && f.size() == 11 && !head) {
        start.game = std::stoi(f[1]);
        start.character = std::stoi(f[2]);
        start.region = std::stoi(f[3]);
        start.type = f[4];
        start.seed = static_cast<std::uint32_t>(std::stoul(f[5]));
        start.error = f[6];
        start.spawn = {std::stoi(f[7]), std::stoi(f[8])};
        start.doorsReached = std::stoi(f[9]);
        start.doorsTotal = std::stoi(f[10]);
        head = true;
      } else if (f[0] == "d" && f.size() >= 2 && head) {
        start.shut.push_back(line.substr(2));
      } else if (f[0] == "w" && f.size() >= 2 && head) {
        start.doorways.push_back(line.substr(2));
      } else {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return head;
}

StartCheckResult StartCheck(const StartCheckOptions& options) {
  StartCheckResult result;
  const std::size_t characters = options.characters.size();
  const std::uint64_t count = static_cast<std::uint64_t>(options.games) * characters;
  result.starts.resize(static_cast<std::size_t>(count));
  ItemRunOptions run;
  run.jobs = options.jobs;
  run.timeoutMs = options.timeoutMs;
  run.package = options.package;
  run.scratch = options.scratch;
  const auto item = [&](std::uint64_t index, std::uint32_t& number, int& character) {
    number = options.firstGame + static_cast<std::uint32_t>(index / characters);
    character = options.characters[static_cast<std::size_t>(index % characters)];
  };
  RunPlanItems(
      run, count,
      [&](std::uint64_t index) {
        std::uint32_t number = 0;
        int character = 0;
        item(index, number, character);
        return CheckOneStart(options, number, character);
      },
      [&](std::uint64_t index, const std::string& message, bool ok) {
        StartCase& start = result.starts[static_cast<std::size_t>(index)];
        if (!ok || !DecodeStartCase(message, start)) {
          start = StartCase();
          start.error = ok ? "an answer that does not read" : message.substr(message.rfind('!', 0) == 0);
        }
        std::uint32_t number = 0;
        item(index, number, start.character);
        start.game = static_cast<int>(number);
      },
      result.error);
  return result;
}

std::string StartCheckReport(const std::vector<StartCase>& starts) {
  std::ostringstream out;
  int left = 0;
  for (const StartCase& start : starts) {
    if (start.out()) {
      ++left;
      continue;
    }
    out << "game " << start.game << " character " << start.character << " region " << start.region << " "
        << start.type << " " << start.seed;
    if (!start.error.empty()) {
      out << ": " << start.error << "\n";
      continue;
    }
    out << " from spawn " << start.spawn.x << "," << start.spawn.y << ": doors " << start.doorsReached << "/"
        << start.doorsTotal;
    for (const std::string& shut : start.shut) out << "; " << shut;
    if (start.doorsTotal == 0) out << "; the region has no door";
    out << "\n";
  }
  int doorways = 0;
  for (const StartCase& start : starts) {
    for (const std::string& line : start.doorways) {
      out << "game " << start.game << " character " << start.character << " region " << start.region << " "
          << start.type << " " << start.seed << ": " << line << " stands in the doorway's approach\n";
      ++doorways;
    }
  }
  // The start regions checked, by type.
  std::map<std::string, std::pair<int, int>> types;  // starts, left
  for (const StartCase& start : starts) {
    auto& [all, out_] = types[start.type.empty() ? "?" : start.type];
    ++all;
    out_ += start.out() ? 1 : 0;
  }
  for (const auto& [type, counts] : types) out << type << ": " << counts.second << " of " << counts.first << "\n";
  out << doorways << " solid objects in a doorway's approach\n";
  out << left << " of " << starts.size() << " starts reach the exit\n";
  return out.str();
}

}  // namespace velmora::plan
