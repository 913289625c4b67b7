// ---- the save file and its header ----
// One game lives in one zip file under "saves" in the user folder, named
// after the seed's number. Its "save.json" is the header: the game's name
// and plan, the byte order and version it was written with, when it was
// saved, the regions' specs and the game's properties. The menu lists saved
// games from the same header.
//
// Every writer of the save file (the header, the region files, a rename's
// copy) holds mSaveFilesMutex while it writes, so the main thread's saves
// never interleave with the saving thread's.

#include <json/json.h>

#include <atomic>
#include <boost/filesystem/operations.hpp>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/log.h"
#include "tq/game/game.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/folders.h"
#include "tq/platform/atomicfile.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"

namespace tq {

namespace fs = std::filesystem;

namespace {

const std::string kHeaderEntry = "save.json";

// Sixteen lower-case hexadecimal digits in four groups, drawn from the
// system's secure random source (boost's unique_path reads getrandom, or
// /dev/urandom where there is none).
std::string UniqueText() {
  boost::system::error_code ec;
  return boost::filesystem::unique_path("%%%%-%%%%-%%%%-%%%%", ec).string();
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

std::string Game::SaveTimestamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

void Game::writeRegionSpecs() {
  Json::Value specs(Json::arrayValue);
  for (Region& region : mRegions) {
    Dictionary spec;
    region.writeSpec(spec);
    specs.append(*spec.value());
  }
  mSaveHeader->set("regions", specs);
}

std::string SavesFolderPath() {
  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(GetUserPath()) / "saves", ec);
  return (ec ? fs::path(GetUserPath()) / "saves" : folder).string();
}

bool Game::chooseSavePath() {
  std::error_code ec;
  const fs::path folder = SavesFolderPath();
  if (!fs::is_directory(folder, ec)) {
    TQ_LOG(INFO) << "Creating directory for saved games at " << folder.string();
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
      TQ_LOG(WARN) << "Error! Couldn't create saves directory. " << ec.message();
      return false;
    }
  }

  const std::string number = std::to_string(mGameProperties.seed.number);
  fs::path candidate = folder / (number + ".sav");
  for (int i = 0; i < 1000 && Exists(candidate); ++i) candidate = folder / (number + "_" + std::to_string(i) + ".sav");
  while (Exists(candidate)) candidate = folder / (number + "_" + UniqueText() + ".sav");

  mSavePath = candidate.string();
  mSaveFileExists = true;
  return true;
}

void Game::saveGame() {
  if (!mSaveEnabled) {
    static std::atomic<bool> warn{true};
    if (warn.exchange(false)) TQ_LOG(WARN) << "saveGame called but save isn't enabled.";
    return;
  }
  {
    const std::lock_guard<std::mutex> files(mSaveFilesMutex);
    if (!mLoadExistingSave && !mSaveFileExists && !chooseSavePath()) return;
  }

  std::string text;
  {
    const std::lock_guard<std::mutex> data(mSaveDataMutex);
    mSaveHeader = std::make_unique<Dictionary>();
    Dictionary& header = *mSaveHeader;
    header.set("name", mName);
    header.set("plan", mPlanName);
    header.set("_littleEndian", !IsBigEndian());
    header.set("_version", MajorSerialisationVersion);
    header.set("lastSaved", SaveTimestamp());
    keepPlayTimeCarry();
    mGameProperties.save(header);
    header.set("numRegions", static_cast<double>(mRegions.size()));
    const Region* last = mCurrentRegion != nullptr ? mCurrentRegion : region(mCurrentRegionIndex);
    header.set("lastRegion", last != nullptr ? last->i : mCurrentRegionIndex);
    header.set("lastRegionName", last != nullptr ? last->name : std::string());
    header.set("startRegion", mStartRegionIndex);
    writeRegionSpecs();
    if (mOverworld != nullptr) {
      Dictionary overworld;
      mOverworld->save(overworld);
      header.set("overworld", overworld);
    }
    text = JsonTools::SaveToString(&header);
  }

  {
    const std::lock_guard<std::mutex> files(mSaveFilesMutex);
    if (!WriteSaveZip({{&text, &kHeaderEntry}}, mSavePath)) {
      TQ_LOG(WARN) << "Couldn't save header to file " << mSavePath;
    }
  }
  saveRegionPlans();
}

void Game::loadSaveHeader() {
  mSaveFileExists = Exists(mSavePath);
  if (!mSaveFileExists) {
    TQ_CHECK(mSaveFileExists);
    return;
  }
  std::string text;
  if (!ReadZipEntry(mSavePath, kHeaderEntry, text)) {
    TQ_LOG(FATAL) << "Couldn't read save file: " << mSavePath;
    return;
  }
  mSaveHeader = std::make_unique<Dictionary>();
  const Dictionary& header = *mSaveHeader;
  const bool success = JsonTools::LoadString(mSaveHeader.get(), text);
  if (!success) {
    TQ_CHECK(success) << "Error reading save header!";
    return;
  }

  if (!header.has("_littleEndian")) {
    TQ_CHECK(mSaveHeader->has("_littleEndian")) << "Save file is corrupt. Data missing: _littleEndian";
    return;
  }
  const bool littleEndian = header.get<bool>("_littleEndian", false);
  if (littleEndian == IsBigEndian()) {
    TQ_CHECK(littleEndian != IsBigEndian()) << "Save file is incompatible. Endian-ness is different.";
    return;
  }
  if (!header.has("_version")) {
    TQ_CHECK(mSaveHeader->has("_version")) << "Save file is corrupt. Data missing: _version";
    return;
  }
  const int version = header.get<int>("_version", 0);
  if (version != MajorSerialisationVersion) {
    TQ_CHECK(version == MajorSerialisationVersion) << "Version doesn't match SERIALISATION_VERSION";
    return;
  }

  mGameProperties = GameProperties();
  if (!mGameProperties.load(header)) TQ_LOG(WARN) << "Couldn't load properties!";
  // The play clock goes on from the moment of the save.
  mPlayTimeAccumulator = static_cast<float>(mGameProperties.playTimeCarry) / 1000.0f;

  mName = header.get<std::string>("name", "World");
  mPlanName = header.get<std::string>("plan", "None");
  // Written as a real; read whole. A count beyond any planned game is a
  // damaged header: refused before anything is made for it.
  const double count = header.get<double>("numRegions", 1.0);
  if (!(count >= 1.0 && count < kMaxSavedRegions + 1.0)) {
    TQ_CHECK(count >= 1.0 && count < kMaxSavedRegions + 1.0) << "Save file is corrupt. Region count out of range: " << count;
    return;
  }
  const int numRegions = static_cast<int>(count);
  mCurrentRegionIndex = header.get<int>("lastRegion", 0);
  // Where a respawn at the start goes; a save from before it was kept
  // starts where it resumes.
  mStartRegionIndex = header.get<int>("startRegion", mCurrentRegionIndex);
  if (mStartRegionIndex < 0 || mStartRegionIndex >= numRegions) mStartRegionIndex = mCurrentRegionIndex;
  mStartingItems.clear();
  const bool resumesAtSafeRegion = !mGameProperties.playerAlive && mGameProperties.lastVisitedSafeRegion != -1;
  if (resumesAtSafeRegion) mCurrentRegionIndex = mGameProperties.lastVisitedSafeRegion;
  // The game starts in this region: one the save does not have is refused
  // here rather than by the game's first step.
  if (mCurrentRegionIndex < 0 || mCurrentRegionIndex >= numRegions) {
    TQ_CHECK(mCurrentRegionIndex >= 0 && mCurrentRegionIndex < numRegions)
        << "Save file is corrupt. " << (resumesAtSafeRegion ? "Last safe region " : "Last region ")
        << mCurrentRegionIndex << " is not one of the " << numRegions << " regions of the save.";
    return;
  }

  mCurrentRegion = nullptr;
  mRegions.clear();
  mRegions.resize(static_cast<std::size_t>(numRegions));
  for (int k = 0; k < numRegions; ++k) mRegions[static_cast<std::size_t>(k)].i = k;

  // The specs: an array, or the values of an object.
  const Json::Value* root = header.view();
  const Json::Value& specs = root != nullptr && root->isMember("regions") ? (*root)["regions"] : gNullJsonValue;
  if (specs.isArray() || specs.isObject()) {
    for (const Json::Value& element : specs) {
      const Dictionary spec(&element);
      const int i = spec.get<int>("i", 1);
      // A spec beyond the count is a count made smaller: the game read from
      // it would save without its later regions.
      if (i < 0 || i >= numRegions) {
        TQ_CHECK(i >= 0 && i < numRegions) << "Save file is corrupt. Region spec for region " << i
                                           << " is outside the " << numRegions << " regions of the save.";
        return;
      }
      Region& region = mRegions[static_cast<std::size_t>(i)];
      region.readSpec(spec);
      // The spec's own index may say otherwise; the list's position decides.
      region.i = i;
      // A size below one chunk means nothing either (and would be multiplied
      // into the generator's grids).
      if (region.w != 1 || region.h != 1) {
        TQ_LOG(WARN) << "Region " << region.name << " has invalid dimensions. Resetting it...";
        region.w = 1;
        region.h = 1;
        region.discovered = false;
        region.visited = false;
      }
      region.generator = CreateWorldGenerator(region);
    }
  }

  mOverworld.reset();
  if (header.has("overworld")) {
    try {
      mOverworld = std::make_unique<Overworld>(header.getDictionary("overworld"), numRegions);
    } catch (const OverworldError& error) {
      const std::string text = error.what();
      TQ_LOG(WARN) << "Error loading overworld data: " << (text.empty() ? "Unknown exception" : text);
      TQ_LOG(WARN) << "Will use old checkpoint menu.";
      mOverworld.reset();
    }
  } else {
    TQ_LOG(WARN) << "This save doesn't have an overworld.";
    TQ_LOG(WARN) << "Will use old checkpoint menu.";
  }
  if (gCore != nullptr) gCore->overworld = mOverworld.get();

  loadRegionPlans();
}

void Game::backupSave(bool numbered) {
  // The saving thread backs up too: the flag is read under the lock that
  // its writer holds.
  const std::lock_guard<std::mutex> files(mSaveFilesMutex);
  if (!mSaveFileExists) {
    TQ_CHECK(mSaveFileExists) << "Save file doesn't exist!";
    return;
  }
  const fs::path save(mSavePath);
  fs::path backup = fs::path(save).replace_extension(".bak");
  if (numbered && Exists(backup)) {
    for (int i = 0;; ++i) {
      backup = fs::path(save).replace_extension(".bak." + std::to_string(i));
      if (!Exists(backup)) break;
    }
  }
  std::string reason;
  if (!platform::CopyFileAtomically(save.string(), backup.string(), &reason)) {
    TQ_LOG(WARN) << "Couldn't backup " << QuotePath(save.string()) << " to " << QuotePath(backup.string())
                 << ". Reason: " << reason;
  }
}

bool Game::renameSave(const std::string& path) {
  if (Exists(path)) return false;
  const std::lock_guard<std::mutex> files(mSaveFilesMutex);
  if (mSaveFileExists) {
    std::string reason;
    if (!platform::CopyFileAtomically(mSavePath, path, &reason)) {
      TQ_LOG(WARN) << "Couldn't rename save from " << mSavePath << " to " << path << ". Reason: " << reason;
      return false;
    }
  }
  mSavePath = path;
  return true;
}

}  // namespace tq
