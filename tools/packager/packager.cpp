#include "packager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "../common/toolsupport.h"
#include "tq/common/data/zipfile.h"

namespace tq::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPackageJson = "package.json";

bool Hidden(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

// Every regular file below folder (relative, '/'-separated), sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path relative = fs::relative(it->path(), folder);
    if (Hidden(relative)) continue;
    files.push_back(relative.generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

const std::set<std::string>& PackageResourceTypes() {
  static const std::set<std::string> types = {"bin", "json",  "ogg",  "comp",     "png", "frag", "block",
                                              "ttf", "wav",   "item", "template", "mob", "wo"};
  return types;
}

PackageListing ListPackageFolder(const std::string& folder, std::vector<std::string>* unlisted) {
  PackageListing listing;
  for (const std::string& file : FilesBelow(folder)) {
    if (file == kPackageJson) continue;
    const auto dot = file.rfind('.');
    const auto slash = file.rfind('/');
    const bool hasType = dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot > 0 &&
                         dot + 1 < file.size() && file[dot - 1] != '/';
    const std::string type = hasType ? file.substr(dot + 1) : std::string();
    if (!hasType || !PackageResourceTypes().count(type)) {
      if (unlisted) unlisted->push_back(file);
      continue;
    }
    listing[type].push_back(file.substr(0, dot));
  }
  return listing;
}

std::string PackageJsonText(const PackageListing& listing) {
  Json::Value root(Json::objectValue);
  for (const auto& [type, names] : listing) {
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) list.append(name);
    root[type] = list;
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "\t";
  return Json::writeString(builder, root) + "\n";
}

bool BuildPackage(const std::string& folder, const std::string& zipPath, std::string& error) {
  if (!fs::is_directory(folder)) {
    error = "no package folder at " + folder;
    return false;
  }
  std::vector<std::string> unlisted;
  const PackageListing listing = ListPackageFolder(folder, &unlisted);
  if (!WriteWholeFile((fs::path(folder) / kPackageJson).string(), PackageJsonText(listing))) {
    error = "couldn't write package.json";
    return false;
  }

  // The archive is written anew, so that files gone from the folder leave it.
  const std::vector<std::string> files = FilesBelow(folder);
  std::vector<std::string> contents(files.size());
  std::vector<std::string> entryNames(files.size());
  std::vector<ZipEntryRef> entries;
  entries.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!ReadWholeFile((fs::path(folder) / files[i]).string(), contents[i])) {
      error = "couldn't read " + files[i];
      return false;
    }
    entryNames[i] = "data/" + files[i];
    entries.emplace_back(&contents[i], &entryNames[i]);
  }
  const std::string fresh = zipPath + ".new";
  std::error_code ec;
  fs::remove(fresh, ec);
  if (!WriteSaveZip(entries, fresh)) {
    error = "couldn't write " + fresh;
    fs::remove(fresh, ec);
    return false;
  }
  fs::rename(fresh, zipPath, ec);
  if (ec) {
    error = "couldn't rename " + fresh + " to " + zipPath + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace tq::tools
