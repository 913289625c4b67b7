// velmora_regiongen: generates one region from the command line, or sweeps
// a range of seeds.
//
//   velmora_regiongen <type> <seed> [--spec FILE] [--name NAME] [--print FILE]
//                     [--html FILE] [--character C] [--blocks B] [--route GOAL]
//                     [--package PATH] [--verbose]
//   velmora_regiongen <type> --sweep FIRST COUNT [--spec FILE] [--name NAME]
//                     [--timeout-ms T] [-j N] [--package PATH] [--verbose]
//
// <type> is a region type's "RT_" name or number. The glyph picture goes to
// --print (default "<type>_<seed>.txt", "-" for standard output), the HTML
// dump to --html when given. Prints the time of each stage and the digest of
// the generated region, then what a player reaches: from the spawn and from
// each door's arrival cell, the doors and goals (moonstones, key chests,
// stations, the moon machine) reached with character C's starting kit
// (default 0), with a Minipick besides and with each of the toolbench's tools
// besides, placing up to B carried blocks (default 0), and for each not
// reached what shut it (a block beyond the tools, the placed blocks it needs
// and the gap they climb or cross, or no way). With --route, the way to goal
// GOAL (its index in the region's goal list, doors first as the check lists
// them) from every arrival that reaches it, with the first tool set that
// does: one line per move (walks, jumps held or tapped with their apex row,
// falls, drops through platforms, ladder climbs, swims and pillars) with the
// cells dug and the blocks placed on the way. The package defaults to the
// built data.dat.
//
// --sweep generates seeds FIRST .. FIRST + COUNT - 1, each in a child process
// (N at a time, default 1) under a time bound of T ms per seed (default
// 20000). It prints one line per seed that took more than one of the
// front's attempts (retried), gave no region after all of them (failed),
// logged a FATAL (with its line), ran out of time (hang) or died (crash),
// then the counts and the slowest seed. Any failure, FATAL, hang or crash is
// a failure of the tool (exit code 1); retries are not.
//
// Every failure ends in one line "velmora_regiongen: <why>" on standard
// error: a bad argument with exit code 2, anything that went wrong after the
// arguments were good (the package, the region record, the generation, the
// outputs, the scratch folder) with exit code 1. The scratch folder under
// TMPDIR that serves as the core's user folder is removed on every way out.

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "reach.h"
#include "regiongen.h"
#include "sweep.h"
#include "common/headlesscore.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: velmora_regiongen <type> <seed> [--spec FILE] [--name NAME] [--print FILE] [--html FILE] [--character C] [--blocks B] [--route GOAL] "
    "[--package PATH] [--verbose], or velmora_regiongen <type> --sweep FIRST COUNT [--spec FILE] [--name NAME] "
    "[--timeout-ms T] [-j N] [--package PATH] [--verbose]";

// A bad argument: exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure that says all about itself: exit code 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The core's log as the headless tools print it, keeping the text of the
// first FATAL: the check that ended the run becomes the reason on the
// tool's line. Silent until started: the argument parser reports its own.
class Logger : public cpplog::BaseLogger {
 public:
  void start(bool verbose) { mConsole = std::make_unique<tq::tools::ToolLogger>(verbose); }
  bool sendMessage(cpplog::LogData* data) override {
    if (data->level == tq::LL_FATAL && mFatal.empty()) mFatal = velmora::regiongen::LogMessageText(*data);
    return mConsole == nullptr || mConsole->sendMessage(data);
  }
  const std::string& fatal() const { return mFatal; }

 private:
  std::unique_ptr<tq::tools::ToolLogger> mConsole;
  std::string mFatal;
};

// The core's user folder for one run, under TMPDIR, removed on every way out.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error) {
      const char* tmpdir = std::getenv("TMPDIR");
      throw Failure("no folder for scratch files (TMPDIR=" + std::string(tmpdir != nullptr ? tmpdir : "") +
                    "): " + error.message());
    }
    mPath = temp / ("velmora_regiongen_" + std::to_string(::getpid()));
    fs::create_directories(mPath, error);
    if (error) throw Failure("can't make the scratch folder " + mPath.string() + ": " + error.message());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return mPath; }

 private:
  fs::path mPath;
};

// Region types by number (those of the table only) or by "RT_" name.
bool ParseType(const std::string& text, tq::RegionType& type) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && *end == '\0') {
    const std::string name = errno == 0 && number > 0 && number < 1000
                                 ? tq::RegionTypeDisplayName(static_cast<int>(number))
                                 : "Unknown";
    type = static_cast<tq::RegionType>(number);
    return name != "Unknown" && name != "Invalid";
  }
  const int value = tq::StringToRegionType(text);
  type = static_cast<tq::RegionType>(value);
  return value != 0;
}

bool ParseSeed(const std::string& text, std::uint32_t& seed) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > 0xFFFFFFFFull) return false;
  seed = static_cast<std::uint32_t>(value);
  return true;
}

// The generators that build their region from the template the region record
// names: without one they have nothing to build.
bool NeedsRegionRecord(tq::RegionType type) {
  switch (type) {
    case tq::RegionType::SolomonsHouse:
    case tq::RegionType::SubCastle:
    case tq::RegionType::SubCaveCustom:
    case tq::RegionType::SubPyreArchive:
    case tq::RegionType::SubSurfaceCustom:
    case tq::RegionType::ConnectorHive:
      return true;
    default:
      return false;
  }
}

struct Options {
  velmora::regiongen::Request request;
  bool sweep = false;
  std::uint32_t sweepCount = 0;  // from request.seed on
  int timeoutMs = 20000;
  int jobs = 1;
  std::string printPath;
  std::string htmlPath;
  std::string package = VELMORA_DEFAULT_PACKAGE;
  bool verbose = false;
  int character = 0;  // whose starting kit the reach check digs with
  int blocks = 0;     // the blocks the reach check places
  int route = -1;     // the goal whose routes are printed, -1 for none
};

// A whole number from 1 to the limit.
bool ParseCount(const std::string& text, std::uint64_t limit, std::uint64_t& count) {
  std::uint32_t value = 0;
  if (!ParseSeed(text, value) || value == 0 || value > limit) return false;
  count = value;
  return true;
}

Options ParseArguments(int argc, char** argv) {
  if (argc < 3) throw UsageError("a region type and a seed are needed");
  Options options;
  velmora::regiongen::Request& request = options.request;
  if (!ParseType(argv[1], request.type)) throw UsageError(std::string("unknown region type ") + argv[1]);
  int i = 3;
  if (std::string(argv[2]) == "--sweep") {
    if (argc < 5) throw UsageError("--sweep needs the first seed and the number of seeds");
    if (!ParseSeed(argv[3], request.seed)) throw UsageError("the first seed must be a number from 0 to 4294967295");
    std::uint64_t count = 0;
    if (!ParseCount(argv[4], 0x100000000ull - request.seed, count)) {
      throw UsageError("the number of seeds must be at least 1 and end at seed 4294967295 at most");
    }
    options.sweep = true;
    options.sweepCount = static_cast<std::uint32_t>(count);
    i = 5;
  } else if (!ParseSeed(argv[2], request.seed)) {
    throw UsageError("the seed must be a number from 0 to 4294967295");
  }
  options.printPath = tq::RegionTypeToString(request.type) + "_" + std::to_string(request.seed) + ".txt";
  for (; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--verbose") {
      options.verbose = true;
      continue;
    }
    const bool sweepOption = option == "--timeout-ms" || option == "-j";
    const bool singleOption = option == "--print" || option == "--html" || option == "--character" || option == "--blocks" ||
                              option == "--route";
    if (option != "--spec" && option != "--name" && option != "--package" && !sweepOption && !singleOption) {
      throw UsageError("unknown option " + option);
    }
    if (sweepOption && !options.sweep) throw UsageError(option + " belongs to --sweep");
    if (singleOption && options.sweep) throw UsageError(option + " does not go with --sweep");
    if (i + 1 >= argc) throw UsageError(option + " needs a value");
    const std::string value = argv[++i];
    if (value.empty() && option != "--name") throw UsageError(option + " needs a value");
    std::uint64_t number = 0;
    if (option == "--spec") {
      request.specPath = fs::absolute(value).string();
    } else if (option == "--name") {
      request.name = value;
    } else if (option == "--print") {
      options.printPath = value;
    } else if (option == "--character") {
      std::uint32_t character = 0;
      if (!ParseSeed(value, character) || character > 65535) throw UsageError("--character must be from 0 to 65535");
      options.character = static_cast<int>(character);
    } else if (option == "--blocks") {
      std::uint32_t blocks = 0;
      if (!ParseSeed(value, blocks) || blocks > 100000) throw UsageError("--blocks must be from 0 to 100000");
      options.blocks = static_cast<int>(blocks);
    } else if (option == "--route") {
      std::uint32_t goal = 0;
      if (!ParseSeed(value, goal) || goal > 100000) throw UsageError("--route must be a goal index from 0 to 100000");
      options.route = static_cast<int>(goal);
    } else if (option == "--html") {
      options.htmlPath = value;
      request.html = true;
    } else if (option == "--timeout-ms") {
      if (!ParseCount(value, 3600000, number)) throw UsageError("--timeout-ms must be from 1 to 3600000");
      options.timeoutMs = static_cast<int>(number);
    } else if (option == "-j") {
      if (!ParseCount(value, 256, number)) throw UsageError("-j must be from 1 to 256");
      options.jobs = static_cast<int>(number);
    } else {
      options.package = fs::absolute(value).string();
    }
  }

  std::error_code error;
  if (!request.specPath.empty() && !fs::is_regular_file(request.specPath, error)) {
    throw UsageError("no region record at " + request.specPath);
  }
  if (!fs::exists(options.package, error)) throw UsageError("no package at " + options.package);
  if (request.specPath.empty() && NeedsRegionRecord(request.type)) {
    throw UsageError(tq::RegionTypeToString(request.type) +
                     " is built from the template its region record names: give --spec FILE");
  }
  return options;
}

void Generate(const Options& options, const Logger& logger) {
  velmora::regiongen::Request request = options.request;
  const std::string region = tq::RegionTypeToString(request.type) + " " + std::to_string(request.seed);
  // What the kit, a Minipick and a Pickaxe break, judged before generation
  // empties the entity store.
  namespace reach = velmora::reach;
  const reach::BlockLookup blocks = reach::GameBlocks();
  const std::vector<reach::ToolSet> toolSets =
      reach::PlayerToolSets(options.character, reach::GameBlockCount(), blocks);
  reach::RegionMap map;
  request.inspect = [&map](tq::WorldGeneratorImpl& generator) { map = reach::MapOfGenerator(generator); };
  const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
  // A FATAL that the call caught is in the report without its text.
  if (!report.error.empty()) throw Failure(report.error + (logger.fatal().empty() ? "" : ": " + logger.fatal()));
  if (!report.generated) throw Failure("couldn't generate " + region + " (see the warnings above)");

  for (const velmora::regiongen::Stage& stage : report.stages) {
    std::cout << std::left << std::setw(14) << stage.name << std::right << std::fixed << std::setprecision(2)
              << std::setw(10) << stage.milliseconds << " ms\n";
  }
  std::cout << "generated     yes\n";
  std::cout << "entities      " << report.entities.size() << "\n";
  std::cout << "digest        " << std::hex << std::setw(16) << std::setfill('0') << report.digest << std::dec
            << std::setfill(' ') << "\n";
  reach::AddBridges(map, report.entities);
  reach::Movement movement = reach::PlayerMovement();
  movement.carried = options.blocks;
  std::vector<std::vector<reach::ArrivalReach>> checks;
  for (const reach::ToolSet& set : toolSets) {
    checks.push_back(reach::CheckRegion(map, set, blocks, movement, true));
    std::cout << reach::DescribeReach(map, set, checks.back());
  }
  if (options.route >= 0) {
    if (static_cast<std::size_t>(options.route) >= map.goals.size()) {
      throw Failure("no goal " + std::to_string(options.route) + ": the region has " +
                    std::to_string(map.goals.size()));
    }
    std::cout << reach::DescribeRoutes(map, options.route, toolSets, checks);
  }
  const std::string picture = velmora::regiongen::PictureText(report.picture);
  if (options.printPath == "-") {
    std::cout << picture;
  } else if (std::string error; !tq::tools::WriteToolOutput(options.printPath, picture, error)) {
    throw Failure("can't write " + options.printPath + ": " + error);
  }
  if (!options.htmlPath.empty()) {
    std::error_code error;
    fs::copy_file(fs::path(tq::GetDebugPath()) / "world.html", options.htmlPath,
                  fs::copy_options::overwrite_existing, error);
    if (error) throw Failure("can't write " + options.htmlPath + ": " + error.message());
  }
}

int Fail(const std::string& why, int status) {
  std::cout.flush();
  std::cerr << "velmora_regiongen: " << why << "\n";
  return status;
}


// The sweep's report on standard output; a failure when it found any.
void Sweep(const Options& options, const fs::path& scratch) {
  using velmora::regiongen::SeedEnd;
  velmora::regiongen::SweepOptions sweep;
  sweep.request = options.request;
  sweep.first = options.request.seed;
  sweep.count = options.sweepCount;
  sweep.timeoutMs = options.timeoutMs;
  sweep.jobs = options.jobs;
  sweep.scratch = scratch;
  const std::string package = options.package;
  sweep.setUp = [&package](const fs::path& folder) {
    if (!tq::tools::StartHeadlessCore(folder, package)) throw Failure("can't load the package " + package);
  };
  const std::string region = tq::RegionTypeToString(options.request.type);
  std::cout << "sweeping " << region << " seeds " << sweep.first << " to "
            << static_cast<std::uint64_t>(sweep.first) + sweep.count - 1 << "\n"
            << std::flush;
  const velmora::regiongen::SweepSummary summary = velmora::regiongen::Sweep(sweep);

  for (const velmora::regiongen::SeedResult& seed : summary.seeds) {
    if (seed.end == SeedEnd::Generated && seed.attempts <= 1) continue;
    const std::string what = seed.end == SeedEnd::Generated ? "retried" : velmora::regiongen::SeedEndName(seed.end);
    std::cout << "seed " << std::left << std::setw(11) << seed.seed << std::setw(10) << what << std::right;
    if (seed.attempts > 0) std::cout << seed.attempts << (seed.attempts == 1 ? " attempt" : " attempts");
    std::cout << std::fixed << std::setprecision(1) << "  " << seed.milliseconds << " ms\n";
    // A crash's text is what it died of, then the end of the child's output.
    std::istringstream lines(seed.text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) std::cout << "    " << line << "\n";
    }
  }
  std::cout << "seeds " << summary.seeds.size() << "  generated " << summary.generated << "  retried "
            << summary.retried << " (most attempts " << summary.mostAttempts << ")  failed " << summary.failed
            << "  FATAL " << summary.fatal << "  hangs " << summary.hangs << "  crashes " << summary.crashes << "\n";
  if (summary.slowestMs > 0.0) {
    std::cout << "slowest seed " << summary.slowestSeed << "  " << std::fixed << std::setprecision(1)
              << summary.slowestMs << " ms\n";
  }
  if (!summary.stoppedBy.empty()) {
    std::cout << "stopped outside any seed:\n";
    std::istringstream lines(summary.stoppedBy);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) std::cout << "    " << line << "\n";
    }
    throw Failure("the sweep of " + region + " stopped: " +
                  summary.stoppedBy.substr(0, summary.stoppedBy.find('\n')) + " (see above)");
  }
  if (!summary.clean()) {
    throw Failure("the sweep of " + region + " found " + std::to_string(summary.failed) + " failed, " +
                  std::to_string(summary.fatal) + " FATAL, " + std::to_string(summary.hangs) + " hung and " +
                  std::to_string(summary.crashes) + " crashed seeds");
  }
}
}  // namespace

int main(int argc, char** argv) {
  // Declared first: it outlives everything that logs, the way out included.
  Logger logger;
  tq::gLogger = &logger;
  struct LoggerReset {
    ~LoggerReset() { tq::gLogger = nullptr; }
  } loggerReset;

  Options options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    return Fail(std::string(error.what()) + "; " + kUsage, 2);
  }
  logger.start(options.verbose);

  // What the run was doing, for failures that do not say it themselves.
  std::string stage = "can't make the scratch folder";
  try {
    const ScratchFolder scratch;
    if (options.sweep) {
      stage = "can't sweep " + tq::RegionTypeToString(options.request.type);
      Sweep(options, scratch.path());
      return 0;
    }
    stage = "can't load the package " + options.package;
    if (!tq::tools::StartHeadlessCore(scratch.path(), options.package)) throw Failure(stage);
    stage = "can't generate " + tq::RegionTypeToString(options.request.type) + " " +
            std::to_string(options.request.seed);
    Generate(options, logger);
    // Only here: after a failure the core may be in no state to stop, and
    // the process ends anyway.
    stage = "can't stop the core";
    tq::tools::StopHeadlessCore();
    return 0;
  } catch (const Failure& failure) {
    return Fail(failure.what(), 1);
  } catch (const tq::FatalError&) {
    return Fail(stage + ": " + (logger.fatal().empty() ? "fatal error" : logger.fatal()), 1);
  } catch (const std::exception& error) {
    return Fail(stage + ": " + error.what(), 1);
  } catch (...) {
    return Fail(stage + ": unknown exception", 1);
  }
}
