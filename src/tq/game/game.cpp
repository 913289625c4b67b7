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
  const GameSeed& seed = mGameProperties.seed;
  state.playerCharacterId = seed.character;
  state.gameMode = seed.mode;
  state.gameSeed = static_cast<int>(seed.number);
  state.currentRegion = mCurrentRegionIndex;
  if (mCurrentRegionIndex >= 0 && mCurrentRegionIndex < static_cast<int>(mRegions.size())) {
    const Region& region = mRegions[static_cast<std::size_t>(mCurrentRegionIndex)];
    state.regionType = static_cast<int>(region.type);
    state.regionSeed = static_cast<int>(region.seed);
  }
  state.moonstoneFlags[0] = mGameProperties.paleMoonstone;
  state.moonstoneFlags[1] = mGameProperties.mesaMoonstone;
  state.moonstoneFlags[2] = mGameProperties.pyreMoonstone;
  return state;
}

GameSeed Game::seed() const { return mGameProperties.seed; }

Region* Game::region(int index) {
  if (index < 0 || index >= static_cast<int>(mRegions.size())) return nullptr;
  return &mRegions[static_cast<std::size_t>(index)];
}

void Game::addStatistic(GameStatistic statistic) {
  GameStats& stats = mGameProperties.stats;
  switch (statistic) {
    case GameStatistic::BlocksMined: ++stats.blocksMined; break;
    case GameStatistic::BlocksPlaced: ++stats.blocksPlaced; break;
    case GameStatistic::FoodsEaten: ++stats.foodEaten; break;
    case GameStatistic::ConsumablesUsed: ++stats.potionsQuaffed; break;
    case GameStatistic::ItemsCrafted: ++stats.itemsCrafted; break;
    case GameStatistic::ItemsBroken: ++stats.itemsBroken; break;
    case GameStatistic::PlayerKills: ++stats.mobsKilled; break;
    case GameStatistic::SecondKills: ++stats.npcsKilled; break;
    case GameStatistic::TombstonesDestroyed: ++stats.gravesDisturbed; break;
    case GameStatistic::ChestsOpened: ++stats.chestsFound; break;
    case GameStatistic::Conversations: ++stats.conversations; break;
    case GameStatistic::Shots: ++stats.weaponsFired; break;
    case GameStatistic::BugsStomped: ++stats.bugsSquished; break;
  }
}

void Game::addCurseTaken() { ++mGameProperties.stats.cursesReceived; }

void Game::addPlayerJump() { ++mGameProperties.stats.jumps; }

void Game::addWalkedDistance(double distance) {
  // The counter holds whole blocks; the rest waits for the next step.
  mWalkedRemainder += distance;
  const double whole = static_cast<double>(static_cast<long long>(mWalkedRemainder));
  mGameProperties.stats.distanceTravelled += static_cast<std::int32_t>(whole);
  mWalkedRemainder -= whole;
}

void Game::setMoonstoneFound(int moonType) {
  switch (moonType) {
    case 1: mGameProperties.paleMoonstone = true; break;
    case 2: mGameProperties.mesaMoonstone = true; break;
    case 3: mGameProperties.pyreMoonstone = true; break;
    default: break;
  }
}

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
