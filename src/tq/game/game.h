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
// game_scene.cpp (the scene: its state machine, drawing and errors),
// game_threads.cpp (the loading and saving threads), game_save.cpp (the save file and its header), game_music.cpp (the region's
// music tags), game_regionfiles.cpp (the region files and plans),
// game_worldobjects.cpp (the saved world objects, items, bridges and
// inventories), game_setup.cpp (new and resumed games, the new player's
// kit) and game_test_levels.cpp (the editing and free-play games' regions).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tq/game/gameservices.h"
#include "tq/game/savefileentry.h"
#include "tq/scene/scene.h"
#include "tq/system/core/systemerror.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"
#include "tq/world/regionrecords.h"

namespace tq {

class Dictionary;
enum class MusicTag : int;
class Overworld;
struct PlannedGame;
class Random;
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

// Where the game's state machine is. (GameState is the answer of
// CurrentGameState, gamestate.h.)
enum class GameSceneState : int {
  Finished = 1,
  StartGame = 2,
  Running = 3,
  ExitRegion = 4,
  SelectRegion = 5,
  StartLoad = 6,
  WaitForLoader = 7,
  FinishLoad = 8,
};

// The clock and the waits of the game's loading: the loading screen's hold,
// how often the worker threads look for work, and how they are started.
// Tests make them short, or the threads fail to start.
struct GameTimings {
  std::function<double()> clock;     // seconds; empty: a steady clock
  double loadingHoldSeconds = 1.0;   // the loading screen stays up this long
  double loaderPollSeconds = 0.2;    // the loading thread's wait between looks
  double saverPollSeconds = 1.0;     // the saving thread's
  // Starts a worker; throws std::system_error when it cannot. Empty: a
  // std::thread.
  std::function<std::thread(std::function<void()>)> startThread;
};

// How log lines name a game mode: "Beta", "Freeplay", "Test", "Edit", or
// "Unknown" for any other value.
const char* GameModeName(GameMode mode);

// Makes one overworld candidate of the regions from a seed; throws
// OverworldError when it cannot. Tests replace it (empty: the real map).
using OverworldMaker = std::function<std::unique_ptr<Overworld>(const std::vector<Region>& regions, int seed)>;
void SetOverworldMakerForTests(OverworldMaker maker);

class Game : public Scene, public GameServices, public EventStreamer {
 public:
  explicit Game(GameTimings timings = {});
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- Scene ----
  // Saving is allowed unless the setting "debug_disable_save" is on.
  bool start() override;
  // Finishes an outstanding save, deletes the save when asked to, and makes
  // the object ready for the next game.
  bool shutdown() override;
  bool isRunning() override { return mState != GameSceneState::Finished; }
  void setActive(bool active) override;
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;
  void handleEvent(const sf::Event& event) override;
  void onInputDeviceChanged() override;
  bool showsMouseCursor() override { return mRegionEntered; }

  // ---- the state machine ----
  // While a region runs: leave it as the exit says. Otherwise only the
  // pending exit becomes a quit to the menu (a load goes on).
  void exitRegion(const ExitState& exit);
  bool hasSetupGame() const { return mHasSetupGame; }
  bool isInRegion() const { return mRegionEntered && mState == GameSceneState::Running; }
  // The next autosave comes at most this many seconds from now.
  void requestSaveWithin(float seconds);
  // The play time not yet counted, into the properties that a save writes.
  void keepPlayTimeCarry();
  // A GameError in the region: the region is loaded again, up to five times
  // before another region is selected; the sixth is FATAL.
  void onGameError();
  // Back to the state of a game not set up.
  void reset();
  GameSceneState sceneState() const { return mState; }
  const ExitState& exitState() const { return mExitState; }
  const SystemError& lastSystemError() const { return mLastSystemError; }

  // ---- GameServices ----
  GameState state() const override;
  GameSeed seed() const override;
  GameProperties& properties() override { return mGameProperties; }

  int regionCount() const override { return static_cast<int>(mRegions.size()); }
  Region* region(int index) override;
  Region* currentRegion() override { return region(mCurrentRegionIndex); }
  int currentRegionIndex() const override { return mCurrentRegionIndex; }
  Region* startRegion() override { return region(mStartRegionIndex); }
  RegionScene* runningRegionScene() override { return mRegionScene.get(); }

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

  void requestExit(const ExitState& exit) override { exitRegion(exit); }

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
  // The saves made when the window closes in the game: with a region
  // entered and saving on, a backup, the header and (while running) the
  // current region.
  void saveOnQuit();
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

  // Runs one piece of a load on the calling thread with its FATAL checks
  // made refusals (ScopedRefusableWork): true when nothing was thrown and no
  // check failed; otherwise false, with WARN "exception: " and the reason and
  // a non-fatal crash report, as the loading thread's failures get.
  static bool RunRefusableLoad(const std::function<void()>& step);

  // ==== the loading and saving threads (game_threads.cpp) ====
  void loadingThread();
  void savingThread();
  // Waits until the saving thread has written what it was asked to, so that
  // the save texts and the save file are the main thread's again.
  void finishPendingSave();
  // At a region's end, once its last save is written: the pending save
  // texts, the cached world-object records and the region state stream are
  // emptied and their memory given back (a region's state is tens of
  // megabytes, and an emptied string keeps its capacity). Nothing is pending
  // afterwards: saveRegionFiles writes only after the next preparation.
  void releaseRegionBuffers();
  // The game is over: what the core's systems kept for its regions (storage
  // sized by the largest region played) is given back, so that the menu and
  // the next game start from what they need.
  void releaseGameMemory();
  // The grid storage the generations kept on the loading thread is freed
  // there (on this thread when loads run here); returns once it is.
  void releaseLoaderMemory();
  // Stands in for loadRegion on the loading thread when set (tests hold a
  // load with it).
  std::function<bool()> mLoadForTests;

  bool mLoadingThreadRunning = true;
  std::thread mLoadingThread;
  std::atomic<bool> mLoadRequested{false};
  std::atomic<bool> mLoadDone{false};
  std::atomic<bool> mLoadSucceeded{false};
  std::atomic<bool> mStopLoading{false};
  // The loading thread is asked to free what its generations keep for the
  // next one (the game is over).
  std::atomic<bool> mLoaderReleaseRequested{false};
  std::exception_ptr mLoaderException;
  double mLoadRequestTime = 0.0;  // the clock when the load was asked for
  bool mSavingThreadRunning = true;
  std::thread mSavingThread;
  std::atomic<bool> mStopSaving{false};
  std::atomic<bool> mSaveThreadRequested{false};
  // Wakes the workers early (a request, a stop); they also look every poll.
  std::mutex mWakeMutex;
  std::condition_variable mWake;
  // ==== end of the threads ====

  // ==== set-up (game_setup.cpp) ====
  // What the main menu hands over before setupGame: a new game's seed (the
  // application state counts the game and marks the new unlocks and the
  // character as seen), or a saved game to resume.
  void prepareNewGame(GameSeed seed);
  void prepareLoadGame(const SaveFileEntry& entry);
  // Plans or builds a new game and writes its first save, or reads the
  // resumed game's header; then the game scene may start.
  void setupGame();
  // setupGame for the saved game the menu handed over. A save that the
  // load's checks refuse (a FATAL check, an exception) leaves the game as
  // reset left it, without a map, and gives false; the reason is logged.
  bool setupLoadedGame();
  // The regions of the seed's game, each with its world generator.
  void newGame();
  // The overworld map of a planned game: the best of up to five candidates
  // (ten tries), each seeded from random; none when every try fails.
  void generateOverworld(const PlannedGame& game, Random& random);
  // The seed's character modifier codes that are set, in order.
  std::vector<std::uint8_t> getCharacterModifiers() const;
  // The kit of a player who has no saved state yet: the character's own, the
  // test kit in test games and the game's starting items, handed over as
  // events on the region scene's stream.
  void equipNewPlayer(EntityID player);
  // ==== end of the set-up ====

  RegionScene& regionScene() { return *mRegionScene; }

  // The region scene, made once and reused for every region.
  std::unique_ptr<RegionScene> mRegionScene;
  // The world map of a planned game; none for free-play and edit games, or
  // when no candidate could be made. The core points to it.
  std::unique_ptr<Overworld> mOverworld;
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

  GameSceneState mState = GameSceneState::StartGame;
  ExitState mExitState{ExitType::QuitToMenu};
  bool mDeleteSaveOnExit = false;
  bool mHideRegionName = false;
  // The name the loading screen shows, copied when the load was asked for
  // (generation writes the region record meanwhile).
  std::string mLoadingName;
  bool mLoadingNameIsGoal = false;
  bool mHasSetupGame = false;
  int mLoadingFrames = 5;
  SystemError mLastSystemError{""};
  float mAutosaveTimer = 0.0f;
  float mPlayTimeAccumulator = 0.0f;
  float mAutosaveInterval = 300.0f;
  bool mSaveRequested = false;
  bool mSaveIndicatorArmed = false;
  bool mShowSaveIndicator = true;
  int mGameErrorCount = 0;
  // The story's plain records.
  bool mContractFlag = false;
  bool mSavingSuppressed = false;
  bool mRegionsChanged = false;
  std::set<int> mSavedItemKeys;

  bool mRegionEntered = false;
  // The block ids of the region save being read, mapped to this build's.
  BlockDatabase mBlockDatabase;

  GameProperties mGameProperties;
  std::string mName;
  std::string mPlanName;
  std::vector<Region> mRegions;
  // The region the game starts or resumes at.
  int mCurrentRegionIndex = 0;
  // The region the game began in (the plan's start), kept in the save.
  int mStartRegionIndex = -1;
  std::vector<RegionWOItem> mStartingItems;

 private:
  double now() const;
  // The steps of update, one per state.
  void startGame();
  void startLoad();
  void waitForLoader();
  void finishLoad();
  // A load that failed (on either thread): the game leaves with
  // WorldGenerationError, unsaved, and the menu shows its popup.
  void leaveAfterFailedLoad();
  void runRegion(float seconds);
  void leaveRegion();
  void selectRegion();
  // Saving of the region on the way out, then the game is over.
  void finishGame(bool save);
  // The handlers around the region scene's update and draw.
  template <class Step>
  void guarded(Step step, bool logSystemError);
  void drawLoadingScreen(RenderContext& context, int layer);
  void startThreads();
  void stopSavingThread();

  GameTimings mTimings;
  // The first free name for the seed's save file in the saves folder (made
  // when missing); false when the folder cannot be made.
  bool chooseSavePath();

  GameServices* mPrevious = nullptr;
  double mWalkedRemainder = 0.0;  // distance short of the next whole block
};

// The running game is in a region whose scene shows the region editor or
// the debug mob panel (the frame loop then runs the debug interface).
bool GameShowsEditor();
// The running game is in a region whose scene shows its debug view, the
// profiler window that F1 turns on and off (with or without "debug_mode").
bool GameShowsProfiler();

}  // namespace tq
