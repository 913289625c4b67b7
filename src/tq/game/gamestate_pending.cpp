// ---- game state ----
// The game object is not built yet: no game is running unless a source was
// installed, the region seed is that of the region being generated on this
// thread and the game seed 0, and curses taken and the player's jumps are
// counted nowhere unless a test watches; so are the game's statistics, and it
// has no regions and no story flags, and its progress (moonstones, saved
// records marked or erased, saving, regions changed) is noted nowhere.
// Listed in core_systems.cpp with the other calls not built yet.

#include "tq/game/gamestate.h"

#include <utility>

namespace tq {

namespace {
GameState (*gSource)() = nullptr;
void (*gCurseHook)() = nullptr;
void (*gJumpHook)() = nullptr;
void (*gStatisticHook)(GameStatistic) = nullptr;
void (*gSaveHook)(double) = nullptr;
void (*gProgressHook)(const std::string&) = nullptr;
std::vector<const Region*> gTestRegions;
bool gTestContractFlag = false;
thread_local int tGeneratingRegionSeed = 0;
}  // namespace

GameState CurrentGameState() {
  if (gSource != nullptr) return gSource();
  GameState state;
  state.regionSeed = tGeneratingRegionSeed;
  return state;
}

void SetGameStateSource(GameState (*source)()) { gSource = source; }

ScopedGeneratingRegion::ScopedGeneratingRegion(int regionSeed) : mPrevious(tGeneratingRegionSeed) {
  tGeneratingRegionSeed = regionSeed;
}

ScopedGeneratingRegion::~ScopedGeneratingRegion() { tGeneratingRegionSeed = mPrevious; }

void AddCurseTaken() {
  if (gCurseHook != nullptr) gCurseHook();
}

void SetAddCurseTakenForTests(void (*hook)()) { gCurseHook = hook; }

void AddPlayerJump() {
  if (gJumpHook != nullptr) gJumpHook();
}

void SetAddPlayerJumpForTests(void (*hook)()) { gJumpHook = hook; }

void AddGameStatistic(GameStatistic statistic) {
  if (gStatisticHook != nullptr) gStatisticHook(statistic);
}

void SetAddGameStatisticForTests(void (*hook)(GameStatistic statistic)) { gStatisticHook = hook; }

void RequestGameSave(double delay) {
  if (gSaveHook != nullptr) gSaveHook(delay);
}

void SetRequestGameSaveForTests(void (*hook)(double delay)) { gSaveHook = hook; }

void SetGameMoonstoneFound(int moonType) {
  if (gProgressHook != nullptr) gProgressHook("moonstone " + std::to_string(moonType));
}

void ClearGameSavingSuppressed() {
  if (gProgressHook != nullptr) gProgressHook("savingAllowed");
}

void MarkCurrentRegionSavedItems(int key) {
  if (gProgressHook != nullptr) gProgressHook("markSavedItems " + std::to_string(key));
}

void EraseCurrentRegionSavedItem(int key) {
  if (gProgressHook != nullptr) gProgressHook("eraseSavedItem " + std::to_string(key));
}

void SetGameRegionsChanged() {
  if (gProgressHook != nullptr) gProgressHook("regionsChanged");
}

void SetGameProgressHookForTests(void (*hook)(const std::string& call)) { gProgressHook = hook; }

std::vector<const Region*> CurrentGameRegions() { return gTestRegions; }
bool GameContractFlag() { return gTestContractFlag; }

void SetGameRegionsForTests(std::vector<const Region*> regions, bool contractFlag) {
  gTestRegions = std::move(regions);
  gTestContractFlag = contractFlag;
}

}  // namespace tq
