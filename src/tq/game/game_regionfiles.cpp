// ---- the region files ----
// The region state, editor and plan files of the save file and the player's
// state file. A save is prepared into memory on the main thread (the live
// region must not change while it is serialised) and written by whichever
// thread writes the save file; a load reads the header first, the world on
// the loading thread and the entities once the region scene is prepared.
// Like every writer of the save file, they write it holding mSaveFilesMutex.

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>


#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/log.h"
#include "tq/game/game.h"
#include "tq/game/savedregion.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr const char* kStateEntry = "state.dat";

std::string RegionEntry(int index, const char* suffix) { return std::to_string(index) + suffix; }

// A stream that writes into the text's own memory: the saves of one visit
// are about the same size (megabytes), so the next one takes no new memory
// and copies nothing while it grows. Take the result with std::move(out).str().
std::ostringstream Refill(std::string& text) {
  text.clear();
  return std::ostringstream(std::move(text), std::ios::binary);
}

}  // namespace

SerialisedRegionHeader::SerialisedRegionHeader() {
  for (auto& cell : recentCells) cell[0] = cell[1] = -1;
}

void SerialisedRegionHeader::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(width);
  archive.serialise(height);
  if (version >= 2) archive.serialise(recentCells);
  if (version >= 3) archive.serialise(hasFreeItems);
}

void Game::saveCurrentRegion() {
  prepareRegionSave();
  saveRegionFiles();
}

void Game::prepareRegionSave() {
  const std::lock_guard<std::mutex> lock(mSaveDataMutex);
  if (mCurrentRegion == nullptr) {
    TQ_LOG(WARN) << "mCurrentRegion == nullptr";
    return;
  }
  if (gCore == nullptr || gCore->world == nullptr) {
    TQ_LOG(WARN) << "No world to save for region " << mCurrentRegion->i;
    return;
  }
  Region& region = *mCurrentRegion;
  RegionScene& scene = *mRegionScene;
  World& world = *gCore->world;
  region.visited = true;

  {
    std::ostringstream out = Refill(mPendingEditorData);
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
    archive.serialiseVersion(kEditorElementsVersion);
    archive.serialiseVector(scene.mEditorElements);
    mPendingEditorData = std::move(out).str();
  }

  TQ_CHECK(mCurrentRegion->generator);
  if (!region.generator) return;
  {
    std::ostringstream out = Refill(mPendingPlanData);
    region.generator->savePlan(out);
    mPendingPlanData = std::move(out).str();
  }

  {
    std::ostringstream out = Refill(mPendingRegionData);
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
    archive.serialiseVersion(kRegionStateVersion);
    SerialisedRegionHeader header;
    header.width = world.chunksWide();
    header.height = world.chunksHigh();
    header.hasFreeItems = true;
    int used = 0;
    for (const sf::Vector2i& cell : scene.mSafePositions) {
      if (used == SerialisedRegionHeader::kRecentCells) break;
      header.recentCells[used][0] = cell.x;
      header.recentCells[used][1] = cell.y;
      ++used;
    }
    archive.serialiseStruct(header);
    archive.serialiseMarker();
    archive.serialiseMarker();
    world.save(out);
    gCore->fluidManager->save(out);
    gCore->fireManager->save(out);
    TQ_CHECK(gCore->renderer != nullptr);
    if (gCore->renderer != nullptr) gCore->renderer->saveFogOfWar(out);
    archive.serialiseMarker();
    saveWorldObjects(out);
    saveFreeItems(out);
    saveBridges(out);
    mPendingRegionData = std::move(out).str();
  }

  {
    std::ostringstream out = Refill(mPendingStateData);
    scene.savePlayerState(out);
    scene.savePlayerInventory(out);
    mPendingStateData = std::move(out).str();
  }

  // What the player killed here stays counted on the next visit.
  if (MobSpawner* spawner = gCore->mobSpawner) {
    for (int c = 0; c < MobSpawner::kCategories; ++c) {
      region.spent_spawn_costs[c] = spawner->getBudget(static_cast<SpawnCategory>(c)).totalSpent;
    }
  }

  Dictionary& header = *mSaveHeader;
  header.set("lastSaved", SaveTimestamp());
  header.set("lastRegion", region.i);
  header.set("lastRegionName", region.name);
  writeRegionSpecs();
  mGameProperties.worldTime = static_cast<float>(scene.mWorldClock);
  keepPlayTimeCarry();
  mGameProperties.save(header);
  mPendingHeaderText = JsonTools::SaveToString(&header);
  mPendingRegionIndex = region.i;
}

void Game::saveRegionFiles() {
  const std::lock_guard<std::mutex> files(mSaveFilesMutex);
  // The prepared texts are written where they lie, under the data lock: a
  // region's state is tens of megabytes, and a copy made on the saving
  // thread would stay resident in that thread's heap after it is freed (the
  // allocator keeps a thread's freed memory for it). A preparation meanwhile
  // waits for the write; every preparation finishes the pending save first.
  const std::lock_guard<std::mutex> data(mSaveDataMutex);
  if (mCurrentRegion == nullptr) {
    TQ_LOG(WARN) << "mCurrentRegion == nullptr";
    return;
  }
  if (mPendingRegionIndex < 0) {
    TQ_LOG(WARN) << "No region save was prepared";
    return;
  }
  const int index = mPendingRegionIndex;
  const std::string editorName = RegionEntry(index, "e.dat");
  const std::string planName = RegionEntry(index, "p.dat");
  const std::string stateName = RegionEntry(index, ".dat");
  const std::string playerName = kStateEntry;
  if (!WriteSaveZip({{&mPendingEditorData, &editorName},
                     {&mPendingPlanData, &planName},
                     {&mPendingRegionData, &stateName},
                     {&mPendingStateData, &playerName}},
                    mSavePath)) {
    TQ_LOG(WARN) << "Couldn't save region!";
    return;
  }
  // Marked already when the texts were prepared, and the main thread reads
  // the record unlocked: only a region not marked yet is written to.
  Region* saved = region(index);
  if (saved != nullptr && !saved->visited) saved->visited = true;
  const std::string headerName = "save.json";
  if (!WriteSaveZip({{&mPendingHeaderText, &headerName}}, mSavePath)) TQ_LOG(WARN) << "Couldn't save header!";
}

void Game::saveRegionPlans() {
  TQ_LOG(INFO) << "Saving region plans.";
  std::vector<std::string> names;
  std::vector<std::string> plans;
  names.reserve(mRegions.size());
  plans.reserve(mRegions.size());
  for (std::size_t k = 0; k < mRegions.size(); ++k) {
    Region& r = mRegions[k];
    TQ_CHECK(r.generator);
    if (!r.generator) return;
    std::ostringstream out(std::ios::binary);
    r.generator->savePlan(out);
    names.push_back(RegionEntry(static_cast<int>(k), "p.dat"));
    plans.push_back(out.str());
  }
  std::vector<ZipEntryRef> entries;
  entries.reserve(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) entries.emplace_back(&plans[k], &names[k]);
  const std::lock_guard<std::mutex> files(mSaveFilesMutex);
  WriteSaveZip(entries, mSavePath);
}

void Game::loadRegionPlans() {
  TQ_LOG(INFO) << "Loading region plans";
  for (std::size_t k = 0; k < mRegions.size(); ++k) {
    Region& r = mRegions[k];
    TQ_CHECK(r.generator) << "Generator is invalid";
    if (!r.generator) return;
    std::string plan;
    if (!ReadZipEntry(mSavePath, RegionEntry(static_cast<int>(k), "p.dat"), plan)) {
      TQ_LOG(FATAL) << "Couldn't load region plan " << k << " from " << mSavePath;
      return;
    }
    std::istringstream in(plan, std::ios::binary);
    r.generator->loadPlan(in);
  }
}

bool Game::loadRegionHeader() {
  // Cached records belong to the visit that made them.
  mCachedWorldObjects.clear();
  mCachedRegion = mCurrentRegion;
  mRegionHasFreeItems = false;
  mRegionVisited = false;
  if (mCurrentRegion == nullptr) {
    TQ_LOG(WARN) << "mCurrentRegion == nullptr";
    return false;
  }
  mRegionVisited = mCurrentRegion->visited;
  if (!mRegionVisited) return true;

  std::string text;
  if (!ReadZipEntry(mSavePath, RegionEntry(mCurrentRegion->i, ".dat"), text)) {
    TQ_LOG(WARN) << "Error loading region!";
    text.clear();
  }
  mRegionStream.clear();
  mRegionStream.str(std::move(text));

  Archive archive(static_cast<std::istream*>(&mRegionStream), "Region Header");
  archive.serialiseMarker();
  archive.serialiseVersion(kRegionStateVersion);
  SerialisedRegionHeader header;
  archive.serialiseStruct(header);
  archive.serialiseMarker();
  if (archive.fail()) return false;
  // Counted in 64 bits: a damaged size at the low end of int must not wrap
  // round to a match.
  if (std::int64_t{mCurrentRegion->w} != std::int64_t{header.width} - 2 ||
      std::int64_t{mCurrentRegion->h} != std::int64_t{header.height} - 2) {
    TQ_LOG(FATAL) << "Check failed: (mCurrentRegion->w == (header.width - 2) && mCurrentRegion->h == (header.height "
                     "- 2)): Save file is corrupted.";
    return false;
  }

  mRegionHasFreeItems = header.hasFreeItems;
  // A place of the trail outside the region's own chunks (a damaged file)
  // is dropped: nobody is put down there, and the searches for a place
  // around the others stay far inside the range of a cell.
  const std::int64_t right = (std::int64_t{header.width} - 1) * kChunkCells;
  const std::int64_t top = (std::int64_t{header.height} - 1) * kChunkCells;
  for (const auto& cell : header.recentCells) {
    if (cell[0] == -1 && cell[1] == -1) break;
    if (cell[0] < kChunkCells || cell[0] >= right || cell[1] < kChunkCells || cell[1] >= top) {
      TQ_LOG(WARN) << "Region file: the safe place " << cell[0] << "," << cell[1] << " lies outside the region";
      continue;
    }
    mRegionScene->mSafePositions.push_back({cell[0], cell[1]});
  }
  return true;
}

bool Game::loadRegion() {
  if (mCurrentRegion == nullptr) {
    TQ_LOG(WARN) << "Loading thread cancelled, due to null region.";
    return false;
  }
  mBlockDatabase = BlockDatabase();
  if (!mRegionVisited) {
    TQ_LOG(INFO) << "Generating world...";
    TQ_CHECK(mCurrentRegion->generator);
    if (!mCurrentRegion->generator) return false;
    if (!mCurrentRegion->generator->generate(gCore->world, gCore->fluidManager, gCore->fireManager, false)) {
      TQ_LOG(WARN) << "Couldn't generate world!";
      return false;
    }
    TQ_LOG(INFO) << "Success!";
    return true;
  }

  TQ_CHECK(mRegionScene != nullptr);
  if (mRegionScene == nullptr) return false;
  const std::string editorEntry = RegionEntry(mCurrentRegion->i, "e.dat");
  if (ZipHasEntry(mSavePath, editorEntry)) {
    TQ_LOG(INFO) << "Loading editor elements";
    std::string text;
    if (ReadZipEntry(mSavePath, editorEntry, text)) {
      std::istringstream in(text, std::ios::binary);
      Archive archive(&in, "Editor Elements");
      archive.serialiseMarker();
      archive.serialiseVersion(kEditorElementsVersion);
      std::vector<EditorElement> elements;
      archive.serialiseVector(elements);
      if (archive.fail()) return false;
      mRegionScene->mEditorElements = std::move(elements);
    } else {
      TQ_LOG(WARN) << "Warning, couldn't load editor elements! File " << mSavePath << ":" << editorEntry;
    }
  }

  TQ_LOG(INFO) << "Loading world";
  if (!VerifyStreamMarker(mRegionStream, gArchiveErrorsAreFatal)) return false;
  TQ_CHECK(gCore->world != nullptr);
  if (gCore->world == nullptr) return false;
  gCore->world->region = mCurrentRegion;
  if (!gCore->world->load(mRegionStream, mBlockDatabase)) return false;
  TQ_CHECK(gCore->fluidManager != nullptr);
  if (gCore->fluidManager == nullptr || !gCore->fluidManager->load(mRegionStream)) return false;
  TQ_CHECK(gCore->fireManager != nullptr);
  if (gCore->fireManager == nullptr || !gCore->fireManager->load(mRegionStream)) return false;
  TQ_LOG(INFO) << "Success!";
  return true;
}

bool Game::loadRegionState() {
  RegionScene& scene = *mRegionScene;
  if (mRegionVisited) {
    TQ_CHECK(gCore->renderer != nullptr);
    const bool loaded = gCore->renderer != nullptr && gCore->renderer->loadFogOfWar(mRegionStream) &&
                        VerifyStreamMarker(mRegionStream, gArchiveErrorsAreFatal) &&
                        loadWorldObjects(mRegionStream) && (!mRegionHasFreeItems || loadFreeItems(mRegionStream)) &&
                        loadBridges(mRegionStream);
    if (!loaded) {
      // Nothing of a state that could not be read reaches the entities.
      discardEvents();
      return false;
    }
    toggleWriteBuffer();
    scene.mPump.pumpEventStream("game", readInput());
  } else if (mCurrentRegion != nullptr && mCurrentRegion->generator) {
    WorldGenerator& generator = *mCurrentRegion->generator;
    generator.toggleWriteBuffer();
    scene.mPump.pumpEventStream("world generator", generator.readInput());
  }

  std::string player;
  std::error_code noFile;
  if (std::filesystem::exists(mSavePath, noFile) && ZipHasEntry(mSavePath, kStateEntry) &&
      ReadZipEntry(mSavePath, kStateEntry, player)) {
    std::istringstream in(player, std::ios::binary);
    scene.loadPlayerState(in);
    scene.loadPlayerInventory(in);
  } else {
    // No player saved yet: a new game's player gets the starting kit.
    equipNewPlayer(scene.mEventState.mPlayerEntity);
  }
  return true;
}

void Game::saveInventory(EntityID entity, std::ostream& out) { SaveInventorySection(entity, out); }

std::map<int, EntityID> Game::loadInventory(EntityID entity, std::istream& in, EventStreamer& streamer) {
  std::map<int, EntityID> items;
  LoadInventorySection(in, entity, false, streamer, mBlockDatabase, items);
  return items;
}

}  // namespace tq
