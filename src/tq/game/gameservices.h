#pragma once
// What the rest of the program asks of, and tells, the running game: its
// regions, properties and seed, the counters the player's doings add to,
// its story progress, saving, the inventory records of a region's save data
// and the requests to leave a region. The game object implements it and is
// reached through gGame (null while no game runs); the free calls of
// gamestate.h and gameseed.h answer through it.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "tq/common/strongalias.h"
#include "tq/game/exitstate.h"
#include "tq/game/gameseed.h"
#include "tq/game/gamestate.h"

namespace tq {

class EventStreamer;
class RegionScene;
struct Region;

class Dictionary;

// The game's counters, each kept in the save header's "gp.stats" object
// under its own name.
struct GameStats {
  std::int32_t blocksMined = 0;
  std::int32_t deaths = 0;
  std::int32_t mobsKilled = 0;
  std::int32_t totalSecondsPlayed = 0;
  std::int32_t npcsKilled = 0;
  std::int32_t blocksPlaced = 0;
  std::int32_t bugsSquished = 0;
  std::int32_t itemsCrafted = 0;
  std::int32_t chestsFound = 0;
  std::int32_t itemsBroken = 0;
  std::int32_t cursesReceived = 0;
  std::int32_t conversations = 0;
  std::int32_t distanceTravelled = 0;
  std::int32_t jumps = 0;
  std::int32_t weaponsFired = 0;
  std::int32_t gravesDisturbed = 0;
  std::int32_t foodEaten = 0;
  std::int32_t potionsQuaffed = 0;
};

// The game's progress, stored in the save header under "gp." keys. The
// player's character and the game mode are the seed's.
struct GameProperties {
  std::int32_t version = 2;
  GameSeed seed;
  bool hasStarted = false;
  bool hasEnded = false;
  bool gameOver = false;
  bool paleMoonstone = false;
  bool mesaMoonstone = false;
  bool pyreMoonstone = false;
  std::int32_t lastVisitedSafeRegion = -1;  // a region index; -1 none
  bool playerAlive = true;
  GameStats stats;
  float worldTime = 0.0f;  // seconds of the world's clock
  // The play time not yet counted in stats.totalSecondsPlayed (which grows
  // in steps of 3 s), in milliseconds, 0 to 2999: kept in the save so that
  // Continue goes on from the same moment.
  std::int32_t playTimeCarry = 0;

  // Writes the "gp." keys. A version other than 1 or 2 writes only
  // "gp.version" and answers whether it is 0.
  bool save(Dictionary& header) const;
  // Reads them (older headers' top-level keys included). A version other
  // than 1 or 2 reads only the older keys and answers whether it is 0.
  bool load(const Dictionary& header);
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  // The answers of CurrentGameState (whose moon-machine-repaired flag is
  // the properties' hasEnded, whatever state() says).
  virtual GameState state() const = 0;
  virtual GameSeed seed() const = 0;
  virtual GameProperties& properties() = 0;

  virtual int regionCount() const = 0;
  virtual Region* region(int index) = 0;
  // Null when the current index is out of range.
  virtual Region* currentRegion() = 0;
  virtual int currentRegionIndex() const = 0;
  // The region the game began in, where a respawn at the start goes, also
  // after the game was saved and resumed elsewhere; null when unknown.
  virtual Region* startRegion() { return currentRegion(); }
  // The scene of the region being played; null between regions.
  virtual RegionScene* runningRegionScene() { return nullptr; }

  virtual void addStatistic(GameStatistic statistic) = 0;
  virtual void addCurseTaken() = 0;
  virtual void addPlayerJump() = 0;
  virtual void addWalkedDistance(double distance) = 0;
  virtual void requestSave(double delay) = 0;
  // Saves at once, showing the saving notice.
  virtual void saveNow() = 0;

  virtual bool contractFlag() const = 0;
  virtual void setMoonstoneFound(int moonType) = 0;
  virtual void clearSavingSuppressed() = 0;
  virtual void markCurrentRegionSavedItems(int key) = 0;
  virtual void eraseCurrentRegionSavedItem(int key) = 0;
  virtual void setRegionsChanged() = 0;
  // The player has been made in the region (the game's region-entered flag).
  virtual void markRegionEntered() = 0;

  // The inventory record of a region's save data, written and read back;
  // reading posts the item events on the streamer and answers the item
  // entity of every slot it filled.
  virtual void saveInventory(EntityID entity, std::ostream& out) = 0;
  virtual std::map<int, EntityID> loadInventory(EntityID entity, std::istream& in, EventStreamer& streamer) = 0;

  // A request to leave the region (stored while a region runs).
  virtual void requestExit(const ExitState& exit) = 0;

  // The save file's path and the region editor's save controls: a rename
  // (false leaves the old name), a save of the game and of the current
  // region, and a backup copy (second: taken after the region was saved).
  virtual std::string getSavePath() const = 0;
  virtual bool renameSave(const std::string& path) = 0;
  virtual void saveGame() = 0;
  virtual void saveCurrentRegion() = 0;
  virtual void backupSave(bool numbered) = 0;
  // The character the player is made as from now on.
  virtual void setPlayerCharacter(int character) = 0;
  // Leave the running region for the region of that index.
  virtual void requestRegionChange(int index) = 0;
  // A checkpoint made in the running region, for its generator's list.
  virtual void addGeneratorCheckpoint(int index, const std::string& name) = 0;
};

// The running game; null while no game runs.
extern GameServices* gGame;

}  // namespace tq
