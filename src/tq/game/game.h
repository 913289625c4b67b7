#pragma once
// tq::Game: the object that runs one game. It owns the game's regions, the
// one region scene that plays the current region (made once and reused for
// every region), the save header and the texts of a region save on their way
// into the save file. It is an event source (its stream carries what a
// region's save data hands to the entities it recreates) and answers the
// rest of the program as the running game (GameServices, gGame) while it
// lives.
//
// One area per source file: game.cpp (the object and its answers),
// game_save.cpp (the save file and its header), game_music.cpp (the region's
// music tags), game_regionfiles.cpp (the region files and plans) and
// game_worldobjects.cpp (the saved world objects, items, bridges and
// inventories).

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "tq/game/gameservices.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"
#include "tq/world/regionrecords.h"

namespace tq {

class Dictionary;
enum class MusicTag : int;
class Overworld;
class RegionScene;

// The version of the save header ("_version"); a header of another version
// is refused.
inline constexpr int MajorSerialisationVersion = 1;

// The most regions a save header may ask for ("numRegions"): a planned game
// has at most a few dozen, so a larger count is a damaged file and is refused
// before anything is allocated for it.
inline constexpr int kMaxSavedRegions = 4096;

// The music tags that fit the region for the player's character: by its
// type (with its snow and custom kind), elemental once more for the
// elemental start's character, and last whether the region's music forces
// its way in or waits for the track playing to end.
std::vector<MusicTag> RegionMusicTags(const Region& region, int character);

class Game : public GameServices, public EventStreamer {
 public:
  Game();
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- GameServices ----
  GameState state() const override;
  GameSeed seed() const override;
  GameProperties& properties() override { return mGameProperties; }

  int regionCount() const override { return static_cast<int>(mRegions.size()); }
  Region* region(int index) override;
  Region* currentRegion() override { return region(mCurrentRegionIndex); }
  int currentRegionIndex() const override { return mCurrentRegionIndex; }

  void addStatistic(GameStatistic statistic) override;
  void addCurseTaken() override;
  void addPlayerJump() override;
  void addWalkedDistance(double distance) override;
  void requestSave(double delay) override;
  void saveNow() override;

  bool contractFlag() const override;
  void setMoonstoneFound(int moonType) override;
  void clearSavingSuppressed() override;
  void markCurrentRegionSavedItems(int key) override;
  void eraseCurrentRegionSavedItem(int key) override;
  void setRegionsChanged() override;
  void markRegionEntered() override { mRegionEntered = true; }

  void saveInventory(EntityID entity, std::ostream& out) override;
  std::map<int, EntityID> loadInventory(EntityID entity, std::istream& in, EventStreamer& streamer) override;

  void requestExit(const ExitState& exit) override;

  std::string getSavePath() const override { return mSavePath; }
  bool renameSave(const std::string& path) override;
  void saveGame() override;
  void saveCurrentRegion() override;
  void backupSave(bool numbered) override;
  void setPlayerCharacter(int character) override;
  void requestRegionChange(int index) override;
  void addGeneratorCheckpoint(int index, const std::string& name) override;

  // ---- the save file and its header ----
  // Reads "save.json" of the save path and rebuilds the regions, properties
  // and overworld from it, then every region's plan. Every refusal is FATAL.
  void loadSaveHeader();
  // Raises the loading thread's stop flag and waits for it.
  void stopLoadingThread();
  // "lastSaved": the time now in whole seconds since 1970-01-01 UTC.
  static std::string SaveTimestamp();
  // The header's "regions": every region's spec in index order.
  void writeRegionSpecs();

  // ---- the region's music ----
  // Tells the music manager the tags that fit the current region.
  void updateMusicTags();

  // ==== the region files and the saved world objects (game_regionfiles.cpp,
  // game_worldobjects.cpp) ====
  // Turns the current region, the player and the header into the pending
  // texts (main thread, between frames).
  void prepareRegionSave();
  // Writes the pending texts into the save file (any thread).
  void saveRegionFiles();
  void saveRegionPlans();
  void loadRegionPlans();
  // Reads the current region's state file into mRegionStream and its header
  // when the region was visited; false when the header does not fit it.
  bool loadRegionHeader();
  // Loads a visited region's editor elements, world, fluids and fires into
  // the core; false when they cannot be read. Runs on the loading thread.
  bool loadRegion();
  // Reads the rest of the region's state and the player's file once the
  // region scene is prepared, and pumps what that queued; false when the
  // state cannot be read (the region is then not as it was saved).
  bool loadRegionState();

  // The sections of the region state file. The readers make the saved
  // entities anew and hand them their effects, slots and positions through
  // this game's event stream; false when the section is damaged.
  void saveWorldObjects(std::ostream& out);
  bool loadWorldObjects(std::istream& in);
  void saveFreeItems(std::ostream& out);
  bool loadFreeItems(std::istream& in);
  void saveBridges(std::ostream& out);
  bool loadBridges(std::istream& in);

  // The region whose texts are pending.
  int mPendingRegionIndex = -1;
  // Records of world objects that cannot change, serialised once per region
  // visit, by entity (with its WorldObject, so that a reused id misses).
  struct CachedWorldObject {
    ComponentID component;
    std::string bytes;
  };
  std::unordered_map<EntityID, CachedWorldObject> mCachedWorldObjects;
  const Region* mCachedRegion = nullptr;
  // ==== end of the region files ====

  RegionScene& regionScene() { return *mRegionScene; }

  // The region scene, made once and reused for every region.
  std::unique_ptr<RegionScene> mRegionScene;
  // The overworld map of the game, owned; none yet.
  Overworld* mOverworld = nullptr;
  // The region being loaded or played; null before the first is taken.
  Region* mCurrentRegion = nullptr;

  bool mLoadExistingSave = false;  // resumed from a save file
  bool mSaveEnabled = true;        // false with "debug_disable_save"
  bool mSaveFileExists = false;
  std::string mSavePath;

  // The current region's state file while it is being loaded.
  std::stringstream mRegionStream;
  bool mRegionVisited = false;
  bool mRegionHasFreeItems = false;

  std::unique_ptr<Dictionary> mSaveHeader;

  // The save texts are prepared under the first and written under the
  // second; every writer of the save file holds mSaveFilesMutex.
  std::mutex mSaveDataMutex;
  std::mutex mSaveFilesMutex;
  std::string mPendingEditorData;
  std::string mPendingPlanData;
  std::string mPendingRegionData;
  std::string mPendingStateData;
  std::string mPendingHeaderText;

  bool mRegionEntered = false;
  // The block ids of the region save being read, mapped to this build's.
  BlockDatabase mBlockDatabase;

  GameProperties mGameProperties;
  std::string mName;
  std::string mPlanName;
  std::vector<Region> mRegions;
  // The region the game starts or resumes at.
  int mCurrentRegionIndex = 0;
  std::vector<RegionWOItem> mStartingItems;

 private:
  // The first free name for the seed's save file in the saves folder (made
  // when missing); false when the folder cannot be made.
  bool chooseSavePath();

  GameServices* mPrevious = nullptr;
  double mWalkedRemainder = 0.0;  // distance short of the next whole block
};

}  // namespace tq
