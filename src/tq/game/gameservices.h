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
struct Region;

// The game's properties (stored in the save header under "gp." keys).
struct GameProperties {
  GameMode mode = GameMode::Beta;
  int characterId = 0;
  bool hasStarted = true;
  bool hasEnded = false;
  bool gameOver = false;
  bool playerAlive = true;
  bool playerEntered = false;
  int lastVisitedSafeRegion = -1;
  double worldTime = 0.0;  // seconds of the day's clock the scene starts from
  int deaths = 0;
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
  virtual void backupSave(bool second) = 0;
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
