#pragma once
// What other subsystems ask of, and tell, the running game: whether a game
// runs, whether it was won, who plays it, the type and seed of the region
// being played, the game's seed, its regions and story flags, and the
// counters the player's doings add to. While a game runs (gGame,
// game/gameservices.h) every call answers through it.

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

struct Region;

enum class GameMode : std::uint8_t { Beta = 1, Freeplay = 50, Test = 100, Edit = 101 };

struct GameState {
  bool running = false;
  bool won = false;
  int playerCharacterId = 0;
  int regionType = 0;  // a tq::RegionType of the current region, 0 for none
  int regionSeed = 0;  // the current region's seed (Region::seed)
  int gameSeed = 0;    // the running game's seed
  GameMode gameMode = GameMode::Beta;  // Freeplay stops item wear
  int currentRegion = -1;     // index in the game's regions; -1 none
  int checkpointRegion = -1;  // the region of the last lit checkpoint; -1 none
  int startRegion = -1;       // the region the game began in; -1 none
  // The moon machine's story: repaired at last, its state, and whether the
  // pale, mesa and pyre moonstones have been found. Repaired is the game
  // having ended: a running game answers its properties' hasEnded here.
  bool moonMachineRepaired = false;
  int moonMachineState = 0;
  bool moonstoneFlags[3] = {false, false, false};
  bool heavyLanding = false;  // every landing is hard and shakes the ground
};

// The running game's state; "no game running" without a game. While this
// thread generates a region (and always without a game) its region seed is
// that of the region being generated (0 when it generates none), so that
// what generation makes from it is reproducible.
GameState CurrentGameState();

// Tests stand in for the game with a source of their own; null restores the
// answer above.
void SetGameStateSource(GameState (*source)());

// Marks, for its scope, the seed of the region this thread generates; the
// previous one comes back when it ends. Per thread: regions are generated on
// the loading thread while the main thread runs.
class ScopedGeneratingRegion {
 public:
  explicit ScopedGeneratingRegion(int regionSeed);
  ~ScopedGeneratingRegion();
  ScopedGeneratingRegion(const ScopedGeneratingRegion&) = delete;
  ScopedGeneratingRegion& operator=(const ScopedGeneratingRegion&) = delete;

 private:
  int mPrevious;
};

// Adds one to the running game's count of curses the player has taken.
void AddCurseTaken();

// Test seam: while set, AddCurseTaken calls it; null stops watching.
void SetAddCurseTakenForTests(void (*hook)());

// Adds one to the running game's "jumps" statistic: a jump of the player.
void AddPlayerJump();

// Test seam: while set, AddPlayerJump calls it; null stops watching.
void SetAddPlayerJumpForTests(void (*hook)());

// The running game's counters that the event handlers add to.
enum class GameStatistic {
  BlocksMined,
  BlocksPlaced,
  FoodsEaten,
  ConsumablesUsed,
  ItemsCrafted,
  ItemsBroken,
  PlayerKills,
  SecondKills,  // the game's second kill counter
  TombstonesDestroyed,
  ChestsOpened,
  Conversations,
  Shots,
  BugsStomped,
};
// Adds one to the statistic of the running game (nothing without a game).
void AddGameStatistic(GameStatistic statistic);
// Test seam: while set, AddGameStatistic calls it; null stops watching.
void SetAddGameStatisticForTests(void (*hook)(GameStatistic statistic));

// Asks the running game to save within delay seconds (an earlier deadline
// stays); nothing without a game.
void RequestGameSave(double delay);
// Test seam: while set, RequestGameSave calls it; null stops watching.
void SetRequestGameSaveForTests(void (*hook)(double delay));

// The running game's progress: the moonstone of the type (1 pale, 2 mesa,
// 3 pyre) is found.
void SetGameMoonstoneFound(int moonType);
// The running game may save again.
void ClearGameSavingSuppressed();
// Sets the flag of every saved record of the current region whose key is key.
void MarkCurrentRegionSavedItems(int key);
// Erases the first saved record of the current region whose key is key.
void EraseCurrentRegionSavedItem(int key);
// Sets both of the game's region-changed flags.
void SetGameRegionsChanged();
// Test seam: while set, the five calls above are handed to it as text
// ("moonstone 3", "savingAllowed", "markSavedItems 7", "eraseSavedItem 7",
// "regionsChanged"); null stops watching.
void SetGameProgressHookForTests(void (*hook)(const std::string& call));

// The running game's list of regions (empty without a game), and its story
// flag of the contract (the player has been told whom it names).
std::vector<const Region*> CurrentGameRegions();
bool GameContractFlag();
// Tests stand in for the game's regions and contract flag; empty list and
// false restore the answers above.
void SetGameRegionsForTests(std::vector<const Region*> regions, bool contractFlag);

}  // namespace tq
