#include "tq/system/resources/resourcepackage.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"

namespace tq {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReservedResources = 2000;
constexpr std::size_t kReservedPackageText = 100000;
constexpr const char* packageJson = "package.json";

// Archive entries are the files of a folder named "data".
std::string EntryName(const std::string& fileName) { return "data/" + fileName; }

}  // namespace

std::size_t ResourcePackage::IndexKeyHash::operator()(const IndexKey& key) const noexcept {
  return std::hash<ResourceID>()(key.id) * 31u + IntHash::Hash(static_cast<std::uint32_t>(key.typeId));
}

ResourcePackage::ResourcePackage() {
  mPending.reserve(kReservedResources);
  mResources.reserve(kReservedResources);
}

ResourcePackage::~ResourcePackage() { closeArchive(); }

bool ResourcePackage::open(const std::string& path) {
  mPath = path;

  std::error_code ec;
  if (!fs::exists(path, ec)) {
    TQ_LOG(WARN) << "Couldn't locate package " << path;
    return false;
  }
  mIsDirectory = !fs::is_regular_file(path, ec);

  TQ_CHECK(hasFile(packageJson)) << "Could not locate package.json in " << mPath;
  if (!hasFile(packageJson)) return false;

  std::string text;
  text.reserve(kReservedPackageText);
  readFile(packageJson, text);

  Dictionary document;
  const bool success = JsonTools::LoadString(&document, text);
  TQ_CHECK(success) << "Error loading resource package " << mPath;
  if (!success) return false;

  const Json::Value& root = *document.view();
  for (const std::string& key : document.keys()) {
    const Json::Value& list = root[key];
    if (!list.isArray()) {
      TQ_LOG(FATAL) << "package.json should just contain lists (" << key << " isn't a list)\n";
      mPending.clear();
      return false;
    }
    const int typeId = static_cast<int>(GetResourceTypeID(key.c_str()));
    for (const Json::Value& element : list) {
      if (!element.isString()) {
        TQ_LOG(FATAL) << "Found invalid entry in " << key << " list\n";
        continue;
      }
      const std::string name = element.asString();
      mPending.push_back({name + "." + key, name, key, GetResourceID(name), typeId});
    }
  }

  for (const Resource& resource : mPending) addResource(resource);
  mPending.clear();
  return true;
}

void ResourcePackage::addResource(const Resource& res) {
  const auto [it, inserted] = mIndex.try_emplace(IndexKey{res.id, res.typeId}, res.path);
  if (inserted) {
    mResources.push_back(res);
    return;
  }
  // The same name listed twice under one type keeps its first place.
  TQ_CHECK(it->second == res.path) << "FATAL! String hash collision in package (between " << it->second
                                   << " and " << res.path << ")";
}

bool ResourcePackage::hasFile(const std::string& fileName) {
  if (mIsDirectory) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(mPath) / fileName, ec);
  }
  openArchive();
  return mZip.hasEntry(EntryName(fileName));
}

bool ResourcePackage::readFile(const std::string& fileName, std::string& out) {
  if (mIsDirectory) {
    const fs::path path = fs::path(mPath) / fileName;
    // A folder opens as a stream here but has no bytes to read.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0) in.read(out.data(), size);
    if (!in) {
      out.clear();
      return false;
    }
    return true;
  }

  openArchive();
  const std::string entry = EntryName(fileName);
  const bool success = mZip.readFile(entry, out);
  TQ_CHECK(success) << "Couldn't read file " << entry;
  return success;
}

void ResourcePackage::openArchive() {
  if (!mIsDirectory && !mZip.isOpen) mZip.open(mPath);
}

void ResourcePackage::closeArchive() {
  if (!mIsDirectory && mZip.isOpen) mZip.close();
}

}  // namespace tq
