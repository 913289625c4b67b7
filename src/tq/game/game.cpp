// ---- the game object ----
// Its regions, properties and seed, and the counters the player's doings add
// to. The state machine, the worker threads and the set-up of a game come
// with the game's own work; until then the calls that belong to them are
// marked "(not built yet)" here and listed in core_systems.cpp.

#include "tq/game/game.h"

#include "tq/common/data/dictionary.h"
#include "tq/scene/region/regionscene.h"

namespace tq {

Game::Game()
    : mRegionScene(std::make_unique<RegionScene>(this)), mSaveHeader(std::make_unique<Dictionary>()), mPrevious(gGame) {
  gGame = this;
}

Game::~Game() {
  // The scene's streams point into the regions' worlds: it goes first.
  mRegionScene.reset();
  mRegions.clear();
  if (gGame == this) gGame = mPrevious;
}

GameState Game::state() const {
  GameState state;
  // (not built yet) the state machine decides when a game runs; until then
  // a game object is running while it is gGame.
  state.running = true;
  state.playerCharacterId = mGameProperties.characterId;
  state.gameMode = mGameProperties.mode;
  state.currentRegion = mCurrentRegionIndex;
  if (mCurrentRegionIndex >= 0 && mCurrentRegionIndex < static_cast<int>(mRegions.size())) {
    const Region& region = mRegions[static_cast<std::size_t>(mCurrentRegionIndex)];
    state.regionType = static_cast<int>(region.type);
    state.regionSeed = static_cast<int>(region.seed);
  }
  return state;
}

GameSeed Game::seed() const { return GameSeed(); }

Region* Game::region(int index) {
  if (index < 0 || index >= static_cast<int>(mRegions.size())) return nullptr;
  return &mRegions[static_cast<std::size_t>(index)];
}

void Game::addStatistic(GameStatistic /*statistic*/) {}
void Game::addCurseTaken() {}
void Game::addPlayerJump() {}
void Game::addWalkedDistance(double /*distance*/) {}
void Game::setMoonstoneFound(int /*moonType*/) {}

// The calls that belong to the state machine, the story and the set-up of a
// game.                                                      (not built yet)
void Game::requestSave(double /*delay*/) {}
void Game::saveNow() {}
bool Game::contractFlag() const { return false; }
void Game::clearSavingSuppressed() {}
void Game::markCurrentRegionSavedItems(int /*key*/) {}
void Game::eraseCurrentRegionSavedItem(int /*key*/) {}
void Game::setRegionsChanged() {}
void Game::requestExit(const ExitState& /*exit*/) {}
void Game::setPlayerCharacter(int /*character*/) {}
void Game::requestRegionChange(int /*index*/) {}
void Game::addGeneratorCheckpoint(int /*index*/, const std::string& /*name*/) {}

}  // namespace tq
