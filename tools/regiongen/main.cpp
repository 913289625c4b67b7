// velmora_regiongen: generates one region from the command line.
//
//   velmora_regiongen <type> <seed> [--spec FILE] [--name NAME] [--print FILE]
//                     [--html FILE] [--package PATH] [--verbose]
//
// <type> is a region type's "RT_" name or number. The glyph picture goes to
// --print (default "<type>_<seed>.txt", "-" for standard output), the HTML
// dump to --html when given. Prints the time of each stage and the digest of
// the generated region. The package defaults to the built data.dat.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "regiongen.h"
#include "common/headlesscore.h"
#include "tq/common/log.h"
#include "tq/main/folders.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: velmora_regiongen <type> <seed> [--spec FILE] [--name NAME] [--print FILE]\n"
               "                         [--html FILE] [--package PATH] [--verbose]\n";
  return 2;
}

bool ParseType(const std::string& text, tq::RegionType& type) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && *end == '\0' && errno == 0 && number >= 0 && number < 1000) {
    type = static_cast<tq::RegionType>(number);
    return true;
  }
  const int value = tq::StringToRegionType(text);
  type = static_cast<tq::RegionType>(value);
  return value != 0;
}

bool ParseSeed(const std::string& text, std::uint32_t& seed) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || errno != 0 || value > 0xFFFFFFFFull) return false;
  seed = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  velmora::regiongen::Request request;
  if (!ParseType(argv[1], request.type)) {
    std::cerr << "velmora_regiongen: unknown region type " << argv[1] << "\n";
    return 2;
  }
  if (!ParseSeed(argv[2], request.seed)) {
    std::cerr << "velmora_regiongen: the seed must be a number from 0 to 4294967295\n";
    return 2;
  }
  std::string printPath = tq::RegionTypeToString(request.type) + "_" + std::to_string(request.seed) + ".txt";
  std::string htmlPath;
  std::string package = VELMORA_DEFAULT_PACKAGE;
  bool verbose = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--verbose") {
      verbose = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--spec") {
      request.specPath = fs::absolute(value).string();
    } else if (option == "--name") {
      request.name = value;
    } else if (option == "--print") {
      printPath = value;
    } else if (option == "--html") {
      htmlPath = value;
      request.html = true;
    } else if (option == "--package") {
      package = fs::absolute(value).string();
    } else {
      return Usage();
    }
  }

  tq::tools::ToolLogger logger(verbose);
  tq::gLogger = &logger;

  std::error_code error;
  const fs::path scratch = fs::temp_directory_path() / ("velmora_regiongen_" + std::to_string(::getpid()));
  fs::create_directories(scratch, error);
  if (error) {
    std::cerr << "velmora_regiongen: can't make " << scratch << ": " << error.message() << "\n";
    return 1;
  }

  int status = 0;
  if (!tq::tools::StartHeadlessCore(scratch, package)) {
    std::cerr << "velmora_regiongen: can't load the package " << package << "\n";
    status = 1;
  } else {
    const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
    if (!report.error.empty()) {
      std::cerr << "velmora_regiongen: " << report.error << "\n";
      status = 1;
    } else {
      for (const velmora::regiongen::Stage& stage : report.stages) {
        std::cout << std::left << std::setw(14) << stage.name << std::right << std::fixed << std::setprecision(2)
                  << std::setw(10) << stage.milliseconds << " ms\n";
      }
      std::cout << "generated     " << (report.generated ? "yes" : "no") << "\n";
      std::cout << "entities      " << report.entities.size() << "\n";
      std::cout << "digest        " << std::hex << std::setw(16) << std::setfill('0') << report.digest << std::dec
                << std::setfill(' ') << "\n";
      const std::string picture = velmora::regiongen::PictureText(report.picture);
      if (printPath == "-") {
        std::cout << picture;
      } else if (!(std::ofstream(printPath, std::ios::binary) << picture)) {
        std::cerr << "velmora_regiongen: can't write " << printPath << "\n";
        status = 1;
      }
      if (!htmlPath.empty()) {
        fs::copy_file(fs::path(tq::GetDebugPath()) / "world.html", htmlPath, fs::copy_options::overwrite_existing,
                      error);
        if (error) {
          std::cerr << "velmora_regiongen: can't write " << htmlPath << ": " << error.message() << "\n";
          status = 1;
        }
      }
      if (status == 0 && !report.generated) status = 3;
    }
  }
  tq::tools::StopHeadlessCore();
  tq::gLogger = nullptr;
  fs::remove_all(scratch, error);
  return status;
}
