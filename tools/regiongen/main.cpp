// velmora_regiongen: generates one region from the command line.
//
//   velmora_regiongen <type> <seed> [--spec FILE] [--name NAME] [--print FILE]
//                     [--html FILE] [--package PATH] [--verbose]
//
// <type> is a region type's "RT_" name or number. The glyph picture goes to
// --print (default "<type>_<seed>.txt", "-" for standard output), the HTML
// dump to --html when given. Prints the time of each stage and the digest of
// the generated region. The package defaults to the built data.dat.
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
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "regiongen.h"
#include "common/headlesscore.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: velmora_regiongen <type> <seed> [--spec FILE] [--name NAME] [--print FILE] [--html FILE] "
    "[--package PATH] [--verbose]";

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
    if (data->level == tq::LL_FATAL && mFatal.empty()) mFatal = MessageText(*data);
    return mConsole == nullptr || mConsole->sendMessage(data);
  }
  const std::string& fatal() const { return mFatal; }

 private:
  // The message without its colour bytes, its level and source header and
  // its line breaks.
  static std::string MessageText(const cpplog::LogData& data) {
    std::string text;
    for (std::size_t i = 0; i < sizeof data.buffer && data.buffer[i] != '\0'; ++i) {
      const char c = data.buffer[i];
      if (!tq::IsLogColourByte(c)) text += c == '\n' ? ' ' : c;
    }
    const std::string header = std::string(data.fileName) + "(" + std::to_string(data.line) + "): ";
    if (const std::size_t at = text.find(header); at != std::string::npos) text.erase(0, at + header.size());
    // A check without a message ends in its "): ".
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    return text;
  }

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
  std::string printPath;
  std::string htmlPath;
  std::string package = VELMORA_DEFAULT_PACKAGE;
  bool verbose = false;
};

Options ParseArguments(int argc, char** argv) {
  if (argc < 3) throw UsageError("a region type and a seed are needed");
  Options options;
  velmora::regiongen::Request& request = options.request;
  if (!ParseType(argv[1], request.type)) throw UsageError(std::string("unknown region type ") + argv[1]);
  if (!ParseSeed(argv[2], request.seed)) throw UsageError("the seed must be a number from 0 to 4294967295");
  options.printPath = tq::RegionTypeToString(request.type) + "_" + std::to_string(request.seed) + ".txt";
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (option != "--spec" && option != "--name" && option != "--print" && option != "--html" &&
        option != "--package") {
      throw UsageError("unknown option " + option);
    }
    if (i + 1 >= argc) throw UsageError(option + " needs a value");
    const std::string value = argv[++i];
    if (value.empty() && option != "--name") throw UsageError(option + " needs a value");
    if (option == "--spec") {
      request.specPath = fs::absolute(value).string();
    } else if (option == "--name") {
      request.name = value;
    } else if (option == "--print") {
      options.printPath = value;
    } else if (option == "--html") {
      options.htmlPath = value;
      request.html = true;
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
  const velmora::regiongen::Request& request = options.request;
  const std::string region = tq::RegionTypeToString(request.type) + " " + std::to_string(request.seed);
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
  const std::string picture = velmora::regiongen::PictureText(report.picture);
  if (options.printPath == "-") {
    std::cout << picture;
  } else if (!(std::ofstream(options.printPath, std::ios::binary) << picture)) {
    throw Failure("can't write " + options.printPath);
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
