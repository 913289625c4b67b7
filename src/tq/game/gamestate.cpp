// ---- game state ----
// The free calls answer through the running game (gGame) when one runs;
// without one, no game is running unless a test installed a source, the
// region seed is that of the region being generated on this thread and the
// game seed 0, and the counters, regions, story flags and progress are kept
// nowhere. The test seams watch the calls whether or not a game runs.

#include "tq/game/gamestate.h"

#include <utility>

#include "tq/game/gameservices.h"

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
thread_local int tGeneratingDepth = 0;
}  // namespace

GameState CurrentGameState() {
  if (gSource != nullptr) return gSource();
  GameState state;
  if (gGame != nullptr) {
    state = gGame->state();
    // One flag for both: the ending sets the game's hasEnded.
    state.moonMachineRepaired = gGame->properties().hasEnded;
  }
  // The loading thread generates with the seed of the region it makes.
  if (gGame == nullptr || tGeneratingDepth > 0) state.regionSeed = tGeneratingRegionSeed;
  return state;
}

void SetGameStateSource(GameState (*source)()) { gSource = source; }

ScopedGeneratingRegion::ScopedGeneratingRegion(int regionSeed) : mPrevious(tGeneratingRegionSeed) {
  tGeneratingRegionSeed = regionSeed;
  ++tGeneratingDepth;
}

ScopedGeneratingRegion::~ScopedGeneratingRegion() {
  tGeneratingRegionSeed = mPrevious;
  --tGeneratingDepth;
}

void AddCurseTaken() {
  if (gCurseHook != nullptr) gCurseHook();
  if (gGame != nullptr) gGame->addCurseTaken();
}

void SetAddCurseTakenForTests(void (*hook)()) { gCurseHook = hook; }

void AddPlayerJump() {
  if (gJumpHook != nullptr) gJumpHook();
  if (gGame != nullptr) gGame->addPlayerJump();
}

void SetAddPlayerJumpForTests(void (*hook)()) { gJumpHook = hook; }

void AddGameStatistic(GameStatistic statistic) {
  if (gStatisticHook != nullptr) gStatisticHook(statistic);
  if (gGame != nullptr) gGame->addStatistic(statistic);
}

void SetAddGameStatisticForTests(void (*hook)(GameStatistic statistic)) { gStatisticHook = hook; }

void RequestGameSave(double delay) {
  if (gSaveHook != nullptr) gSaveHook(delay);
  if (gGame != nullptr) gGame->requestSave(delay);
}

void SetRequestGameSaveForTests(void (*hook)(double delay)) { gSaveHook = hook; }

void SetGameMoonstoneFound(int moonType) {
  if (gProgressHook != nullptr) gProgressHook("moonstone " + std::to_string(moonType));
  if (gGame != nullptr) gGame->setMoonstoneFound(moonType);
}

void ClearGameSavingSuppressed() {
  if (gProgressHook != nullptr) gProgressHook("savingAllowed");
  if (gGame != nullptr) gGame->clearSavingSuppressed();
}

void MarkCurrentRegionSavedItems(int key) {
  if (gProgressHook != nullptr) gProgressHook("markSavedItems " + std::to_string(key));
  if (gGame != nullptr) gGame->markCurrentRegionSavedItems(key);
}

void EraseCurrentRegionSavedItem(int key) {
  if (gProgressHook != nullptr) gProgressHook("eraseSavedItem " + std::to_string(key));
  if (gGame != nullptr) gGame->eraseCurrentRegionSavedItem(key);
}

void SetGameRegionsChanged() {
  if (gProgressHook != nullptr) gProgressHook("regionsChanged");
  if (gGame != nullptr) gGame->setRegionsChanged();
}

void SetGameProgressHookForTests(void (*hook)(const std::string& call)) { gProgressHook = hook; }

std::vector<const Region*> CurrentGameRegions() {
  if (!gTestRegions.empty() || gGame == nullptr) return gTestRegions;
  std::vector<const Region*> regions;
  const int count = gGame->regionCount();
  regions.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) regions.push_back(gGame->region(i));
  return regions;
}

bool GameContractFlag() {
  if (gTestContractFlag || gGame == nullptr) return gTestContractFlag;
  return gGame->contractFlag();
}

void SetGameRegionsForTests(std::vector<const Region*> regions, bool contractFlag) {
  gTestRegions = std::move(regions);
  gTestContractFlag = contractFlag;
}

}  // namespace tq
