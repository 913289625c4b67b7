// velmora_plan: plans one game from the command line.
//
//   velmora_plan <seed> <mode> <character> [--specs FOLDER] [--diagram PATH] [--package PATH] [--verbose]
//
// <seed> is the game seed's number, <mode> "beta" or "test" (or their
// numbers 1 and 100), <character> a character id. Prints the planned game
// (its regions with their doors, NPCs, objects, features and notes) and its
// digest, and writes every region's spec into --specs (default
// "plan_<seed>"), for
//   velmora_regiongen <type> <region seed> --spec FOLDER/region_<i>.json
// --diagram also writes the game's plan page (as the game does in debug
// mode, without a filter) to PATH.
// The package defaults to the built data.dat.

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

#include <unistd.h>

#include "common/headlesscore.h"
#include "plan.h"
#include "tq/common/log.h"
#include "tq/game/plans/plandiagram.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: velmora_plan <seed> <mode> <character> [--specs FOLDER] [--diagram PATH] [--package PATH]"
               " [--verbose]\n";
  return 2;
}

int BadArgument(const std::string& why) {
  std::cerr << "velmora_plan: " << why << "\n";
  return 2;
}

bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text.c_str(), &end, 0);
  return !text.empty() && text[0] != '-' && *end == '\0' && errno == 0 && value <= limit;
}

bool ParseMode(const std::string& text, tq::GameMode& mode) {
  if (text == "beta" || text == "1") {
    mode = tq::GameMode::Beta;
  } else if (text == "test" || text == "100") {
    mode = tq::GameMode::Test;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  tq::GameSeed seed;
  unsigned long long number = 0;
  if (!ParseNumber(argv[1], 0xFFFFFFFFull, number)) {
    return BadArgument("the seed must be a number from 0 to 4294967295");
  }
  seed.number = static_cast<std::uint32_t>(number);
  if (!ParseMode(argv[2], seed.mode)) return BadArgument("the mode must be beta or test");
  if (!ParseNumber(argv[3], 0xFFFFull, number)) return BadArgument("the character must be a number from 0 to 65535");
  seed.character = static_cast<std::uint16_t>(number);

  fs::path specs = "plan_" + std::to_string(seed.number);
  std::string diagram;
  std::string package = VELMORA_DEFAULT_PACKAGE;
  bool verbose = false;
  for (int i = 4; i < argc; ++i) {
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
      package = fs::absolute(value).string();
    } else {
      return Usage();
    }
  }

  tq::tools::ToolLogger logger(verbose);
  tq::gLogger = &logger;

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
      tq::PlannedGame game = tq::PlanGame(seed);
      // Before the specs are written, which settle a few fields of the records.
      if (!diagram.empty()) tq::WritePlanDiagram({diagram, "", ""}, game.regions);
      std::cout << velmora::plan::DescribePlannedGame(game);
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
