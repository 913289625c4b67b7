// ---- the game object ----
// Its life, its regions, properties and seed, and the counters the player's
// doings add to.

#include "tq/game/game.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "tq/common/data/dictionary.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"

namespace tq {

Game::Game(GameTimings timings)
    : mRegionScene(std::make_unique<RegionScene>(this)),
      mSaveHeader(std::make_unique<Dictionary>()),
      mTimings(std::move(timings)),
      mPrevious(gGame) {
  gGame = this;
  reset();
  startThreads();
}

Game::~Game() {
  stopSavingThread();
  stopLoadingThread();
  // The scene's streams point into the regions' worlds: it goes first.
  mRegionScene.reset();
  mRegions.clear();
  // The core must not keep pointing at a map that goes with this game.
  if (gCore != nullptr && mOverworld != nullptr && gCore->overworld == mOverworld.get()) gCore->overworld = nullptr;
  mOverworld.reset();
  if (gGame == this) gGame = mPrevious;
}

GameState Game::state() const {
  GameState state;
  state.running = mHasSetupGame && mState != GameSceneState::Finished;
  const GameSeed& seed = mGameProperties.seed;
  state.playerCharacterId = seed.character;
  state.gameMode = seed.mode;
  state.gameSeed = static_cast<int>(seed.number);
  // The region being loaded or played; before the first is taken, the one
  // the game starts or resumes at.
  const bool listed = mCurrentRegionIndex >= 0 && mCurrentRegionIndex < static_cast<int>(mRegions.size());
  const Region* played = mCurrentRegion != nullptr ? mCurrentRegion
                         : listed                  ? &mRegions[static_cast<std::size_t>(mCurrentRegionIndex)]
                                                   : nullptr;
  state.currentRegion = played != nullptr ? played->i : mCurrentRegionIndex;
  const bool started = mStartRegionIndex >= 0 && mStartRegionIndex < static_cast<int>(mRegions.size());
  state.startRegion = started ? mStartRegionIndex : -1;
  if (played != nullptr) {
    state.regionType = static_cast<int>(played->type);
    state.regionSeed = static_cast<int>(played->seed);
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

void Game::requestSave(double delay) { requestSaveWithin(static_cast<float>(delay)); }

void Game::saveNow() {
  mSaveRequested = true;
  mShowSaveIndicator = true;
}

bool Game::contractFlag() const { return mContractFlag; }
void Game::clearSavingSuppressed() { mSavingSuppressed = false; }
void Game::markCurrentRegionSavedItems(int key) { mSavedItemKeys.insert(key); }
void Game::eraseCurrentRegionSavedItem(int key) { mSavedItemKeys.erase(key); }
void Game::setRegionsChanged() { mRegionsChanged = true; }

void Game::requestRegionChange(int index) {
  ExitState travel(ExitType::QuickTravel);
  travel.targetRegion = index;
  exitRegion(travel);
}

void Game::addGeneratorCheckpoint(int index, const std::string& name) {
  if (mCurrentRegion == nullptr) return;
  // As the generator lists its own: the index and the name.
  RegionCheckPoint checkpoint;
  checkpoint.checkpointValue = index;
  std::memcpy(checkpoint.checkpointName, name.data(), std::min(name.size(), sizeof checkpoint.checkpointName - 1));
  mCurrentRegion->checkpoints.push_back(checkpoint);
}

}  // namespace tq
