// velmora_copycontent <destination folder> <stamp file> [--tree <folder>]... [--file <source>=<name>]...
//
// Copies authored files into the package (or beside the executable): every
// file of each --tree folder under its relative path, and each --file under
// the name given. JSON documents (json, wo, template, comp, item, mob, block)
// must parse strictly as JSON objects, so that a typo stops the build rather
// than the game. The stamp file lists what was written; files that an earlier
// run wrote and that are no longer among the sources are removed, so renamed
// or deleted content does not linger in the package.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <json/json.h>

#include "../common/toolsupport.h"

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kJsonTypes = {".json", ".wo", ".template", ".comp", ".item", ".mob", ".block"};

bool Hidden(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tq::tools;
  if (argc < 3) {
    std::cerr << "usage: velmora_copycontent <destination> <stamp> [--tree <folder>]... [--file <source>=<name>]...\n";
    return 2;
  }
  const fs::path destination(argv[1]);
  const std::string stamp(argv[2]);

  std::map<std::string, fs::path> files;  // relative name -> source
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc || (option != "--tree" && option != "--file")) {
      std::cerr << "error: unexpected argument " << option << "\n";
      return 2;
    }
    const std::string value = argv[++i];
    if (option == "--file") {
      const auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == value.size()) {
        std::cerr << "error: --file needs <source>=<name>\n";
        return 2;
      }
      files[value.substr(eq + 1)] = value.substr(0, eq);
      continue;
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(value, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const fs::path relative = fs::relative(it->path(), value);
      if (Hidden(relative)) continue;
      files[relative.generic_string()] = it->path();
    }
    if (ec) {
      std::cerr << "error: cannot read folder " << value << ": " << ec.message() << "\n";
      return 1;
    }
  }

  int failures = 0;
  for (const auto& [name, source] : files) {
    std::string bytes;
    if (!ReadWholeFile(source.string(), bytes)) {
      std::cerr << "error: cannot read " << source.string() << "\n";
      ++failures;
      continue;
    }
    if (kJsonTypes.count(fs::path(name).extension().string())) {
      Json::Value root;
      std::string error;
      if (!ParseJson(bytes, root, error) || !root.isObject()) {
        std::cerr << source.string() << ": error: not a JSON object" << (error.empty() ? "" : ":\n") << error << "\n";
        ++failures;
        continue;
      }
    }
    if (!WriteWholeFile((destination / name).string(), bytes)) ++failures;
  }
  if (failures > 0) return 1;

  // Remove what an earlier run wrote and no source gives any more.
  std::string previous;
  if (ReadWholeFile(stamp, previous)) {
    std::istringstream lines(previous);
    std::string name;
    while (std::getline(lines, name)) {
      if (name.empty() || files.count(name)) continue;
      if (fs::path(name).is_absolute() || name.find("..") != std::string::npos) continue;  // never outside
      std::error_code ec;
      fs::remove(destination / name, ec);
    }
  }
  std::string listing;
  for (const auto& entry : files) listing += entry.first + "\n";
  return WriteWholeFile(stamp, listing) ? 0 : 1;
}
