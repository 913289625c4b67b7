#pragma once
// A game of the test's own: plain fields for its regions, properties and
// seed, and a record of everything the program tells it. It is the running
// game (gGame) while it lives; the previous one comes back when it ends.
// Its inventory records are the game's own sections (game/savedregion.h).

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tq/game/gameservices.h"
#include "tq/world/region.h"

namespace tq::test {

class FakeGame : public GameServices {
 public:
  FakeGame();
  ~FakeGame() override;
  FakeGame(const FakeGame&) = delete;
  FakeGame& operator=(const FakeGame&) = delete;

  // Appends a region record of the type (index, name and seed filled in)
  // and answers it. Add every region before the first is entered: a world
  // keeps a pointer to its record.
  Region& addRegion(RegionType type, std::uint32_t seed, const std::string& name = "Test Region");

  GameState state() const override;
  GameSeed seed() const override { return props.seed; }
  GameProperties& properties() override { return props; }

  int regionCount() const override { return static_cast<int>(regions.size()); }
  Region* region(int index) override;
  Region* currentRegion() override { return region(current); }
  int currentRegionIndex() const override { return current; }
  RegionScene* runningRegionScene() override { return regionScene; }

  void addStatistic(GameStatistic statistic) override { statistics.push_back(statistic); }
  void addCurseTaken() override { ++cursesTaken; }
  void addPlayerJump() override { ++jumps; }
  void addWalkedDistance(double distance) override { walked += distance; }
  void requestSave(double delay) override { saveRequests.push_back(delay); }
  void saveNow() override { ++savesNow; }

  bool contractFlag() const override { return contract; }
  void setMoonstoneFound(int moonType) override { moonstonesFound.push_back(moonType); }
  void clearSavingSuppressed() override { ++savingAllowed; }
  void markCurrentRegionSavedItems(int key) override { markedSavedItems.push_back(key); }
  void eraseCurrentRegionSavedItem(int key) override { erasedSavedItems.push_back(key); }
  void setRegionsChanged() override { ++regionsChanged; }
  void markRegionEntered() override { regionEntered = true; }

  void saveInventory(EntityID entity, std::ostream& out) override;
  std::map<int, EntityID> loadInventory(EntityID entity, std::istream& in, EventStreamer& streamer) override;

  void requestExit(const ExitState& exit) override { exits.push_back(exit); }

  std::string getSavePath() const override { return savePath; }
  bool renameSave(const std::string& path) override {
    renames.push_back(path);
    if (!renameSucceeds) return false;
    savePath = path;
    return true;
  }
  void saveGame() override { calls.push_back("saveGame"); }
  void saveCurrentRegion() override { calls.push_back("saveCurrentRegion"); }
  void backupSave(bool numbered) override { calls.push_back(numbered ? "backupSave(true)" : "backupSave(false)"); }
  void setPlayerCharacter(int character) override { playerCharacters.push_back(character); }
  void requestRegionChange(int index) override { regionChanges.push_back(index); }
  void addGeneratorCheckpoint(int index, const std::string& name) override {
    generatorCheckpoints.emplace_back(index, name);
  }

  // The game's answers.
  std::vector<Region> regions;
  int current = 0;
  RegionScene* regionScene = nullptr;  // not owned
  // A game of Beta mode that has started (the seed's mode and character are
  // the game's).
  GameProperties props;
  // The state's further fields (won, moon machine state, checkpoint ...);
  // running, mode, character, the current region and the seed come from the
  // fields above, the machine's repair from props.hasEnded.
  GameState extraState;
  bool contract = false;

  // What it was told.
  std::vector<GameStatistic> statistics;
  int cursesTaken = 0;
  int jumps = 0;
  double walked = 0.0;
  std::vector<double> saveRequests;
  int savesNow = 0;
  std::vector<int> moonstonesFound;
  int savingAllowed = 0;
  std::vector<int> markedSavedItems;
  std::vector<int> erasedSavedItems;
  int regionsChanged = 0;
  bool regionEntered = false;
  std::vector<ExitState> exits;
  std::string savePath = "saves/test.sav";
  bool renameSucceeds = true;
  std::vector<std::string> renames;
  std::vector<std::string> calls;  // the save controls, in order
  std::vector<int> playerCharacters;
  std::vector<int> regionChanges;
  std::vector<std::pair<int, std::string>> generatorCheckpoints;

 private:
  GameServices* mPrevious = nullptr;
};

}  // namespace tq::test
