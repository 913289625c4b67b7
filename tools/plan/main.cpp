// velmora_plan: plans one game from the command line, as the game sets it up.
//
//   velmora_plan <seed text> [--specs FOLDER] [--diagram PATH] [--package PATH] [--verbose]
//   velmora_plan <seed> <mode> <character> [...the same options]
//   velmora_plan --reach-sweep FIRST COUNT [--mode M] [--character C] [--blocks B] [--no-swim-up]
//                [-j N] [--table FILE] [--timeout-ms T] [--package PATH] [--verbose]
//   velmora_plan --win-sweep FIRST COUNT [...the same options] [--reach-table FILE]
//   velmora_plan --play-sweep FIRST COUNT [--mode M] [--character C] [--doors D] [--start-only]
//                [--no-creatures] [--seconds S] [--retakes R] [--seed-text TEXT] [--tool-set NAME] [-j N]
//                [--table FILE] [--timeout-ms T] [--package PATH] [--verbose]
//   velmora_plan --start-check FIRST COUNT [--mode M] [--character C]... [-j N]
//                [--timeout-ms T] [--package PATH] [--verbose]
//   velmora_plan --play-game FIRST COUNT [--mode M] [--character C] [--seconds S] [--retakes R]
//                [--minutes MIN] [-j N] [--table FILE] [--trace GAME] [--timeout-ms T] [--package PATH]
//                [--verbose]
//
// <seed text> is a game's seed as the game copies it (Copy Seed in the game
// menu or the graves, or the log's "Seed: " line): every field of it, the
// plan level and unlocks included, chooses the plan as in the game. The
// second form makes the seed of a first game from the seed's number, <mode>
// "beta" or "test" (or their numbers 1 and 100) and a character id. Prints
// the seed, the game's name and the planned game (its regions with their
// seeds, names, doors, NPCs, objects, features and notes) and its digest, and
// writes every region's spec into --specs (default "plan_<seed number>"), for
//   velmora_regiongen <type> <region seed> --spec FOLDER/region_<i>.json
// --diagram also writes the game's plan page (as the game does in debug
// mode, without a filter) to PATH.
// The package defaults to the built data.dat.
//
// --reach-sweep plans the first games of seed numbers FIRST .. FIRST + COUNT
// - 1 (mode M, default beta; character C, default 0), generates every region
// and checks what a player reaches from each door's arrival cell and the
// start's spawn with the character's starting kit, with a Minipick besides
// and with each of the toolbench's tools besides, one after another, and B
// carried blocks to place (default 0; see regiongen/reach.h), N children at a
// time. Writes the table (per region type the share of arrivals from which
// every door is reached, what shut the others, whether each locked door's key
// lies on its near side, every case) to --table (default reach_sweep.md) and
// prints its head. --no-swim-up checks with a body that water does not lift
// (it swims across and sinks, and jumps from the ground only).
//
// --win-sweep runs the reach sweep and checks from its results whether each
// game is won (see winsweep.h): writes the win table to --table (default
// win_sweep.md) and the reach sweep's to --reach-table (default
// reach_sweep.md), and prints the win table and the reach table's head.
//
// --play-sweep plans the first games FIRST .. FIRST + COUNT - 1 and enters,
// in the real region scene, the start region and the regions at most D doors
// from it (default 2), from the start's spawn and from every door; from each
// arrival the reach check runs on the world as entered (the kit at the start,
// a Minipick besides elsewhere, no carried blocks) and the autoplayer plays
// every route it claims, each in a process of its own, with only a player's input,
// each step for at most S game seconds (default 15). --start-only plays the start's
// spawn to its doors alone; --no-creatures plays with no creatures. A play
// that goes wrong short of death is taken up again from where the body ended,
// by the check's route from there, at most R times (default 3; 0 plays each
// claimed route once); the table counts both. --seed-text plays the one
// game of that seed text (as the game shows it; COUNT must be 1).
// --tool-set NAME carries the reach check's tool set of that name ("kit",
// "minipick", "pickaxe", ... "hammer") everywhere. A route counts as played
// only when its goal is done at its end as a player does it. Writes
// the table (per region type the routes claimed and their goals done,
// every disagreement with its step and cause) to --table (default
// play_sweep.md) and prints its head. --trace 'REGION|FROM|GOAL' plays one
// route of game FIRST in this process instead: the region entered at FROM
// ("spawn" or "door N"), the route to the goal whose text starts with GOAL
// ("door 3"), printed with the map round it, then a line a frame.
//
// --start-check plans the first games FIRST .. FIRST + COUNT - 1 (mode M,
// default beta) for each character C given (default 0 and 1), generates each
// start region and checks that every one of its doors is reached from the
// spawn with the character's starting kit and no block to place, and names
// every solid object (a chest, a bed, a station) standing in a doorway's
// approach (see startcheck.h). Prints a line per start not left and per such
// object, the starts by region type, then "N of M starts reach the exit";
// the exit code is 1 when a start is not left or a doorway is blocked.
//
// --play-game plays the first games FIRST .. FIRST + COUNT - 1 (mode M,
// default beta; character C, default 0) whole through the real game, each in
// a process of its own, N at a time (see playgame.h): started as New Game
// starts one, the way planned over the reach sweep's results for the game,
// each goal's route played by the autoplayer with only a player's input and
// the goal used as a player uses it, each step for at most S game seconds
// (default 15), a play that goes wrong taken up again at most R times
// (default 10), Quit To Menu and Continue once the first region is left, and
// at most MIN game minutes a game (default 180). Writes the table (per game
// won or not, the regions entered, the moonstones found, the deaths and the
// game minutes, then every stop with its region, goal and cause) to --table
// (default play_game.md) and prints its head. --trace GAME plays game GAME
// alone in this process with the autoplayer's line a frame.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/headlesscore.h"
#include "plan.h"
#include "playgame.h"
#include "playsweep.h"
#include "reachsweep.h"
#include "startcheck.h"
#include "winsweep.h"
#include "tq/common/log.h"
#include "tq/game/newgameplan.h"
#include "tq/game/plans/plandiagram.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: velmora_plan <seed text> [--specs FOLDER] [--diagram PATH] [--package PATH] [--verbose]\n"
               "       velmora_plan <seed> <mode> <character> [...the same options]\n"
               "       velmora_plan --reach-sweep FIRST COUNT [--mode M] [--character C] [--blocks B] [--no-swim-up]\n"
               "                    [-j N] [--table FILE] [--timeout-ms T] [--package PATH] [--verbose]\n"
               "       velmora_plan --win-sweep FIRST COUNT [...the same options] [--reach-table FILE]\n"
               "       velmora_plan --play-sweep FIRST COUNT [--mode M] [--character C] [--doors D] [--start-only]\n"
               "                    [--no-creatures] [--seconds S] [--retakes R] [--seed-text TEXT] [--tool-set NAME]\n"
               "                    [-j N] [--table FILE] [--timeout-ms T] [--package PATH] [--trace 'REGION|FROM|GOAL']\n"
               "       velmora_plan --start-check FIRST COUNT [--mode M] [--character C]... [-j N]\n"
               "                    [--timeout-ms T] [--package PATH] [--verbose]\n"
               "       velmora_plan --play-game FIRST COUNT [--mode M] [--character C] [--seconds S] [--retakes R]\n"
               "                    [--minutes MIN] [-j N] [--table FILE] [--trace GAME] [--timeout-ms T]\n"
               "                    [--package PATH] [--verbose]\n";
  return 2;
}

int BadArgument(const std::string& why) {
  std::cerr << "velmora_plan: " << why << "\n";
  return 2;
}

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

// The arguments every sweep takes: FIRST COUNT, then --mode, -j,
// --timeout-ms, --package and --verbose; the sweep's own flags and valued
// options go to `flag` and `valued`, which say whether they took them.
struct SweepArguments {
  std::uint32_t first = 0;
  std::uint32_t games = 0;
  std::string mode = "beta";
  int jobs = 1;
  int timeoutMs = 0;  // 0: the sweep's own default
  std::string package = VELMORA_DEFAULT_PACKAGE;
  bool verbose = false;
};

// 0 when the arguments are good, else the exit code of the bad argument
// (already reported).
int ReadSweepArguments(int argc, char** argv, SweepArguments& out, const std::function<bool(const std::string&)>& flag,
                       const std::function<bool(const std::string&, const std::string&)>& valued) {
  long first = 0;
  long count = 0;
  if (argc < 4 || !ParseNumber(argv[2], 0, 0x7fffffffL, first) || !ParseNumber(argv[3], 1, 10000, count)) {
    return BadArgument(std::string(argv[1]) + " needs the first seed number and the number of games");
  }
  out.first = static_cast<std::uint32_t>(first);
  out.games = static_cast<std::uint32_t>(count);
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--verbose") {
      out.verbose = true;
      continue;
    }
    if (flag(option)) continue;
    if (i + 1 >= argc) return BadArgument(option + " needs a value");
    const std::string value = argv[++i];
    long number = 0;
    if (option == "--mode") {
      out.mode = value;
    } else if (option == "-j" && ParseNumber(value, 1, 256, number)) {
      out.jobs = static_cast<int>(number);
    } else if (option == "--timeout-ms" && ParseNumber(value, 1, 36000000, number)) {
      out.timeoutMs = static_cast<int>(number);
    } else if (option == "--package") {
      if (value.empty()) return BadArgument("--package needs a path");
      out.package = fs::absolute(value).string();
    } else if (!valued(option, value)) {
      return BadArgument("bad option " + option + " " + value);
    }
  }
  return 0;
}

// Runs the sweep with a scratch folder of its own (made, handed in and
// removed after) and the tool's logger; false when the folder can't be made.
bool RunInScratch(bool verbose, const std::function<void(const fs::path&)>& sweep) {
  std::error_code error;
  const fs::path scratch = fs::temp_directory_path() / ("velmora_plan_" + std::to_string(::getpid()));
  fs::create_directories(scratch, error);
  if (error) {
    std::cerr << "velmora_plan: can't make " << scratch << ": " << error.message() << "\n";
    return false;
  }
  tq::tools::ToolLogger logger(verbose);
  tq::gLogger = &logger;
  sweep(scratch);
  tq::gLogger = nullptr;
  fs::remove_all(scratch, error);
  return true;
}

// The sweep over the shared arguments, run in a scratch folder of its own;
// nothing when the folder can't be made.
template <class Options, class Sweep>
auto RunSweep(const SweepArguments& common, Options& options, Sweep sweep) -> std::optional<decltype(sweep(options))> {
  options.firstGame = common.first;
  options.games = common.games;
  options.mode = common.mode;
  options.jobs = common.jobs;
  if (common.timeoutMs > 0) options.timeoutMs = common.timeoutMs;
  options.package = common.package;
  std::optional<decltype(sweep(options))> result;
  if (!RunInScratch(common.verbose, [&](const fs::path& scratch) {
        options.scratch = scratch;
        result = sweep(options);
      })) {
    return std::nullopt;
  }
  return result;
}

int ReachSweepMain(int argc, char** argv, bool win) {
  velmora::plan::ReachSweepOptions options;
  std::string table = win ? "win_sweep.md" : "reach_sweep.md";
  std::string reachTable = "reach_sweep.md";
  SweepArguments common;
  const int bad = ReadSweepArguments(
      argc, argv, common,
      [&](const std::string& option) {
        if (option != "--no-swim-up") return false;
        options.swimsUp = false;
        return true;
      },
      [&](const std::string& option, const std::string& value) {
        long number = 0;
        if (option == "--character" && ParseNumber(value, 0, 65535, number)) {
          options.character = static_cast<int>(number);
        } else if (option == "--blocks" && ParseNumber(value, 0, 100000, number)) {
          options.blocks = static_cast<int>(number);
        } else if (option == "--reach-table" && win) {
          reachTable = value;
        } else if (option == "--table") {
          table = value;
        } else {
          return false;
        }
        return true;
      });
  if (bad != 0) return bad;
  const auto swept = RunSweep(common, options, velmora::plan::ReachSweep);
  if (!swept) return 1;
  const velmora::plan::ReachSweepResult& result = *swept;
  if (!result.error.empty()) {
    std::cerr << "velmora_plan: the reach sweep stopped: " << result.error << "\n";
    return 1;
  }
  const std::string assumed = "With " + std::to_string(options.blocks) + " carried blocks, water " +
                              (options.swimsUp ? "lifting the body as a ladder does" : "not lifting the body") +
                              ", character " + std::to_string(options.character) + ", mode " + options.mode +
                              "\n\n";
  const std::string text = assumed + velmora::plan::ReachTable(result.regions, result.locks);
  const std::string reachPath = win ? reachTable : table;
  if (std::string error; !tq::tools::WriteToolOutput(reachPath, text, error)) {
    std::cerr << "velmora_plan: can't write " << reachPath << ": " << error << "\n";
    return 1;
  }
  if (win) {
    const std::string wins = assumed + velmora::plan::WinTable(result.regions, options.blocks);
    if (std::string error; !tq::tools::WriteToolOutput(table, wins, error)) {
      std::cerr << "velmora_plan: can't write " << table << ": " << error << "\n";
      return 1;
    }
    std::cout << wins << "\ntable " << table << "\n\n";
  }
  // The head: the table and the counts of what shut the doors.
  std::cout << text.substr(0, text.find("\nEvery arrival from which")) << "\ntable " << reachPath << "\n";
  return 0;
}

int StartCheckMain(int argc, char** argv) {
  velmora::plan::StartCheckOptions options;
  std::vector<int> characters;
  SweepArguments common;
  const int bad = ReadSweepArguments(
      argc, argv, common, [](const std::string&) { return false; },
      [&](const std::string& option, const std::string& value) {
        long number = 0;
        if (option != "--character" || !ParseNumber(value, 0, 65535, number)) return false;
        characters.push_back(static_cast<int>(number));
        return true;
      });
  if (bad != 0) return bad;
  if (!characters.empty()) options.characters = characters;
  const auto swept = RunSweep(common, options, velmora::plan::StartCheck);
  if (!swept) return 1;
  const velmora::plan::StartCheckResult& result = *swept;
  if (!result.error.empty()) {
    std::cerr << "velmora_plan: the start check stopped: " << result.error << "\n";
    return 1;
  }
  std::cout << velmora::plan::StartCheckReport(result.starts);
  const bool all = std::all_of(result.starts.begin(), result.starts.end(),
                               [](const velmora::plan::StartCase& start) {
                                 return start.out() && start.doorways.empty();
                               });
  return all ? 0 : 1;
}

int PlaySweepMain(int argc, char** argv) {
  velmora::plan::PlaySweepOptions options;
  std::string table = "play_sweep.md";
  std::string traced;  // "REGION|FROM|GOAL": one route played with a line a frame
  SweepArguments common;
  const int bad = ReadSweepArguments(
      argc, argv, common,
      [&](const std::string& option) {
        if (option == "--no-creatures") {
          options.creatures = false;
        } else if (option == "--start-only") {
          options.startOnly = true;
        } else {
          return false;
        }
        return true;
      },
      [&](const std::string& option, const std::string& value) {
        long number = 0;
        if (option == "--character" && ParseNumber(value, 0, 65535, number)) {
          options.character = static_cast<int>(number);
        } else if (option == "--doors" && ParseNumber(value, 0, 100, number)) {
          options.doorsFromStart = static_cast<int>(number);
        } else if (option == "--seconds" && ParseNumber(value, 1, 36000, number)) {
          options.secondsPerStep = static_cast<double>(number);
        } else if (option == "--retakes" && ParseNumber(value, 0, 100, number)) {
          options.retakes = static_cast<int>(number);
        } else if (option == "--table") {
          table = value;
        } else if (option == "--seed-text") {
          options.seedText = value;
        } else if (option == "--tool-set") {
          options.toolSet = value;
        } else if (option == "--trace") {
          traced = value;
        } else {
          return false;
        }
        return true;
      });
  if (bad != 0) return bad;
  if (!options.seedText.empty() && common.games != 1) return BadArgument("--seed-text plays one game: COUNT must be 1");
  if (!traced.empty()) {
    const std::size_t a = traced.find('|');
    const std::size_t b = a == std::string::npos ? a : traced.find('|', a + 1);
    long region = 0;
    if (b == std::string::npos || !ParseNumber(traced.substr(0, a), 0, 100000, region)) return Usage();
    const std::string from = traced.substr(a + 1, b - a - 1);
    long door = 0;
    if (from != "spawn" && (from.rfind("door ", 0) != 0 || !ParseNumber(from.substr(5), 0, 1000, door))) {
      return Usage();
    }
    options.firstGame = common.first;
    options.mode = common.mode;
    options.package = common.package;
    if (!RunInScratch(common.verbose, [&](const fs::path& scratch) {
          options.scratch = scratch;
          std::cout << velmora::plan::TraceRoute(options, static_cast<int>(region),
                                                 traced.substr(a + 1, b - a - 1), traced.substr(b + 1));
        })) {
      return 1;
    }
    return 0;
  }
  const auto swept = RunSweep(common, options, velmora::plan::PlaySweep);
  if (!swept) return 1;
  const velmora::plan::PlaySweepResult& result = *swept;
  if (!result.error.empty()) {
    std::cerr << "velmora_plan: the play sweep stopped: " << result.error << "\n";
    return 1;
  }
  const std::string game = !options.seedText.empty()
                               ? "Seed text " + options.seedText
                               : "Character " + std::to_string(options.character) + ", mode " + options.mode;
  const std::string text = game + ", " +
                           (options.creatures ? "creatures as the regions make them" : "no creatures") + ", " +
                           (options.startOnly ? "the start's spawn to its doors"
                                              : "regions up to " + std::to_string(options.doorsFromStart) +
                                                    " doors from the start") +
                           "\n\n" + velmora::plan::PlayTable(result);
  if (std::string error; !tq::tools::WriteToolOutput(table, text, error)) {
    std::cerr << "velmora_plan: can't write " << table << ": " << error << "\n";
    return 1;
  }
  std::cout << text.substr(0, text.find("\nEvery route not played")) << "\ntable " << table << "\n";
  return 0;
}

int PlayGameMain(int argc, char** argv) {
  velmora::plan::PlayGameOptions options;
  std::string table = "play_game.md";
  long traced = -1;  // a game played alone in this process with the autoplayer's trace
  SweepArguments common;
  const int bad = ReadSweepArguments(
      argc, argv, common, [](const std::string&) { return false; },
      [&](const std::string& option, const std::string& value) {
        long number = 0;
        if (option == "--character" && ParseNumber(value, 0, 65535, number)) {
          options.character = static_cast<int>(number);
        } else if (option == "--seconds" && ParseNumber(value, 1, 36000, number)) {
          options.secondsPerStep = static_cast<double>(number);
        } else if (option == "--retakes" && ParseNumber(value, 0, 100, number)) {
          options.retakes = static_cast<int>(number);
        } else if (option == "--minutes" && ParseNumber(value, 1, 100000, number)) {
          options.gameMinutes = static_cast<double>(number);
        } else if (option == "--table") {
          table = value;
        } else if (option == "--trace" && ParseNumber(value, 0, 0x7fffffffL, number)) {
          traced = number;
        } else {
          return false;
        }
        return true;
      });
  if (bad != 0) return bad;
  if (traced >= 0) {
    SweepArguments one = common;
    one.first = static_cast<std::uint32_t>(traced);
    one.games = 1;
    std::optional<velmora::plan::GamePlay> play;
    const auto began = std::chrono::steady_clock::now();
    const auto run = [&](velmora::plan::PlayGameOptions& o) {
      play = velmora::plan::TraceGame(o, std::cout);
      return 0;
    };
    if (!RunSweep(one, options, run)) return 1;
    velmora::plan::PlayGameResult result;
    result.games.push_back(*play);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "\n" << velmora::plan::PlayGameTable(result);
    return 0;
  }
  const auto played = RunSweep(common, options, velmora::plan::PlayGames);
  if (!played) return 1;
  const velmora::plan::PlayGameResult& result = *played;
  if (!result.error.empty()) {
    std::cerr << "velmora_plan: the whole-game play stopped: " << result.error << "\n";
    return 1;
  }
  const std::string text = "Character " + std::to_string(options.character) + ", mode " + options.mode + "\n\n" +
                           velmora::plan::PlayGameTable(result);
  if (std::string error; !tq::tools::WriteToolOutput(table, text, error)) {
    std::cerr << "velmora_plan: can't write " << table << ": " << error << "\n";
    return 1;
  }
  std::cout << text.substr(0, text.find("\nThe way planned for each game")) << "\ntable " << table << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--reach-sweep") return ReachSweepMain(argc, argv, false);
  if (argc > 1 && std::string(argv[1]) == "--win-sweep") return ReachSweepMain(argc, argv, true);
  if (argc > 1 && std::string(argv[1]) == "--play-sweep") return PlaySweepMain(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--start-check") return StartCheckMain(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--play-game") return PlayGameMain(argc, argv);
  std::vector<std::string> seedArguments;
  int i = 1;
  for (; i < argc && std::string(argv[i]).rfind("--", 0) != 0; ++i) seedArguments.push_back(argv[i]);
  if (seedArguments.empty()) return Usage();

  fs::path specs;
  std::string diagram;
  std::string package = VELMORA_DEFAULT_PACKAGE;
  bool verbose = false;
  for (; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--verbose") {
      verbose = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--specs") {
      specs = value;
    } else if (option == "--diagram") {
      diagram = value;
    } else if (option == "--package") {
      // An empty path has no absolute form (fs::absolute throws on it).
      if (value.empty()) return BadArgument("--package needs a path");
      package = fs::absolute(value).string();
    } else {
      return Usage();
    }
  }

  tq::tools::ToolLogger logger(verbose);
  tq::gLogger = &logger;
  const velmora::plan::SeedArguments read = velmora::plan::ReadSeedArguments(seedArguments);
  if (!read.error.empty()) {
    tq::gLogger = nullptr;
    return BadArgument(read.error);
  }
  const tq::GameSeed& seed = read.seed;
  if (specs.empty()) specs = "plan_" + std::to_string(seed.number);

  std::error_code error;
  const fs::path scratch = fs::temp_directory_path() / ("velmora_plan_" + std::to_string(::getpid()));
  fs::create_directories(scratch, error);
  if (error) {
    std::cerr << "velmora_plan: can't make " << scratch << ": " << error.message() << "\n";
    return 1;
  }

  int status = 0;
  bool started = false;
  try {
    started = tq::tools::StartHeadlessCore(scratch, package);
  } catch (const std::exception&) {
    // The failed check is in the log above.
  }
  if (!started) {
    std::cerr << "velmora_plan: can't load the package " << package << "\n";
    status = 1;
  } else {
    try {
      tq::NewGamePlan plan = tq::PlanNewGame(seed);
      tq::PlannedGame& game = plan.game;
      // Before the specs are written, which settle a few fields of the records.
      if (!diagram.empty()) tq::WritePlanDiagram({diagram, "", ""}, game.regions);
      std::cout << velmora::plan::DescribeNewGame(seed, plan);
      std::cout << "digest " << std::hex << std::setw(16) << std::setfill('0')
                << velmora::plan::PlannedGameDigest(game) << std::dec << std::setfill(' ') << "\n";
      const velmora::plan::WrittenSpecs written = velmora::plan::WriteRegionSpecs(game, specs);
      if (!written.error.empty()) {
        std::cerr << "velmora_plan: " << written.error << "\n";
        status = 1;
      } else {
        std::cout << "specs  " << written.paths.size() << " in " << specs.string() << "\n";
      }
      if (!diagram.empty()) {
        if (fs::exists(diagram, error)) {
          std::cout << "diagram " << diagram << "\n";
        } else {
          std::cerr << "velmora_plan: can't write the diagram " << diagram << "\n";
          status = 1;
        }
      }
    } catch (const std::exception& failure) {
      // A failed check in planning (its line is in the log above).
      std::cerr << "velmora_plan: planning failed: " << failure.what() << "\n";
      status = 1;
    }
  }
  try {
    tq::tools::StopHeadlessCore();
  } catch (const std::exception& failure) {
    std::cerr << "velmora_plan: " << failure.what() << "\n";
    status = 1;
  }
  tq::gLogger = nullptr;
  fs::remove_all(scratch, error);
  return status;
}
