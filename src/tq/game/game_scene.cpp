// ---- the game as a scene ----
// The state machine that takes a region, has it loaded or generated, runs
// the region scene and, on every exit, saves, selects the next region and
// loads it; the loading screen; what the game does with the errors the
// region scene throws.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/data/dictionary.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/game.h"
#include "tq/game/savedregion.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/richlabel.h"
#include "tq/main/crashreporting.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/overworld/overworld.h"

namespace tq {

namespace {

constexpr float kAutosaveSeconds = 300.0f;
constexpr float kPlayTimeStep = 3.0f;
constexpr int kMostRestarts = 5;

bool SavingDisabledBySettings() {
  return gCore != nullptr && gCore->settings != nullptr && gCore->settings->get<bool>("debug_disable_save", false);
}

// Continue starts from the newest place of the safe trail, which takes a new
// place only every few seconds. A quit (the window closed, a signal, Quit To
// Menu) keeps the player where they stand: the ground under them when it is
// safe (as the trail's own samples judge it), else the last safe ground
// sampled, becomes the trail's newest place.
void KeepQuitPlaceInTrail(RegionScene& scene) {
  if (scene.mEventState.mAlive) scene.takeSafeCandidate();
  if (!scene.mSafeCandidateValid) return;
  auto& trail = scene.mSafePositions;
  if (!trail.empty() && trail.back() == scene.mSafeCandidate) return;
  trail.push_back(scene.mSafeCandidate);
  if (trail.size() > static_cast<std::size_t>(SerialisedRegionHeader::kRecentCells)) trail.pop_front();
}

}  // namespace

bool Game::start() {
  mSaveEnabled = !SavingDisabledBySettings();
  return true;
}

bool Game::shutdown() {
  // The saving thread stays for the next game: only its work is finished.
  finishPendingSave();
  if (mDeleteSaveOnExit) {
    for (const std::string& path : {mSavePath, std::filesystem::path(mSavePath).replace_extension(".bak").string()}) {
      std::error_code ec;
      if (!path.empty() && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    }
  }
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->setAmbienceActive(false);
  reset();
  releaseGameMemory();
  return true;
}

void Game::setActive(bool active) {
  mActive = active;
  mRegionScene->setActive(active);
}

void Game::handleEvent(const sf::Event& event) {
  if (mState != GameSceneState::Running) return;
  try {
    mRegionScene->handleEvent(event);
  } catch (const GameError& error) {
    TQ_LOG(WARN) << "GameError: " << (error.what()[0] != '\0' ? error.what() : "Unknown exception");
    onGameError();
    SendCrashReport();
  }
}

void Game::onInputDeviceChanged() {
  if (mRegionEntered && mState == GameSceneState::Running) mRegionScene->onInputDeviceChanged();
}

void Game::exitRegion(const ExitState& exit) {
  if (mState == GameSceneState::Running) {
    mExitState = exit;
    mState = GameSceneState::ExitRegion;
  } else {
    mExitState = ExitState(ExitType::QuitToMenu);
  }
}

void Game::keepPlayTimeCarry() {
  const long carry = std::lround(static_cast<double>(mPlayTimeAccumulator) * 1000.0);
  mGameProperties.playTimeCarry = static_cast<std::int32_t>(std::clamp(carry, 0L, 2999L));
}

void Game::requestSaveWithin(float seconds) {
  mAutosaveInterval = std::min(mAutosaveInterval, mAutosaveTimer + seconds);
}

void Game::reset() {
  mLastSystemError = SystemError("Unknown Error");
  mCurrentRegion = nullptr;
  mExitState = ExitState(ExitType::QuitToMenu);
  mLoadExistingSave = false;
  mSaveEnabled = true;
  mDeleteSaveOnExit = false;
  mSaveFileExists = false;
  mSavePath.clear();
  mPlayTimeAccumulator = 0.0f;
  mAutosaveTimer = 0.0f;
  mAutosaveInterval = kAutosaveSeconds;
  mSaveRequested = false;
  mSaveIndicatorArmed = false;
  mLoaderException = nullptr;
  mState = GameSceneState::StartGame;
  mGameProperties = GameProperties();
  mHasSetupGame = false;
  mRegionEntered = false;
  mGameErrorCount = 0;
  mPendingRegionIndex = -1;
  mRegions.clear();
}

void Game::update(float seconds) {
  switch (mState) {
    case GameSceneState::StartGame: startGame(); break;
    case GameSceneState::StartLoad: startLoad(); break;
    case GameSceneState::WaitForLoader: waitForLoader(); break;
    case GameSceneState::FinishLoad: finishLoad(); break;
    case GameSceneState::Running: runRegion(seconds); break;
    case GameSceneState::ExitRegion: leaveRegion(); break;
    case GameSceneState::SelectRegion: selectRegion(); break;
    case GameSceneState::Finished: break;
  }
}

void Game::startGame() {
  mCurrentRegion = region(mCurrentRegionIndex);
  if (mCurrentRegion == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (mCurrentRegion != nullptr): ";
    return;
  }
  mAutosaveTimer = 0.0f;
  // A new game starts at 0; a loaded one goes on from the moment it saved.
  mPlayTimeAccumulator = static_cast<float>(mGameProperties.playTimeCarry) / 1000.0f;
  mExitState = ExitState(ExitType::None);
  mState = GameSceneState::StartLoad;
}

void Game::startLoad() {
  // A restart after a game error comes here straight from a running region:
  // the save the loader reads must not be half written.
  finishPendingSave();
  Region& current = *mCurrentRegion;
  mHideRegionName = !mGameProperties.hasStarted;
  updateMusicTags();
  TQ_LOG(INFO) << "Loading region " << current.i;
  RegionScene& scene = *mRegionScene;
  scene.reset();
  scene.mRegionIndex = current.i;
  // The loads' own checks refuse a damaged region file: the game then leaves
  // as a failed load does, and the program goes on.
  if (!RunRefusableLoad([this] { loadRegionHeader(); })) {
    leaveAfterFailedLoad();
    return;
  }

  switch (mExitState.type) {
    case ExitType::Door:
      if (mExitState.details.targetDoor != -1) {
        scene.setArrivalDoor(mExitState.details.targetDoor);
      } else {
        scene.mArrivedFresh = true;
      }
      break;
    case ExitType::QuickTravel:
      if (mExitState.targetCheckpoint != -1) {
        scene.mArrivedByCheckpoint = true;
        scene.mArrivalCheckpoint = mExitState.targetCheckpoint;
      } else {
        scene.mArrivedFresh = true;
      }
      break;
    case ExitType::Died: scene.mArrivedAfterDeath = true; break;
    case ExitType::None:
      if (mLoadExistingSave) {
        scene.mArrivedAfterDeath = true;
      } else {
        scene.mArrivedFresh = true;
      }
      break;
    default: break;
  }
  scene.initialise();

  // What the loading screen shows is copied now: the loader owns the record
  // until it is done.
  mLoadingName = current.name;
  mLoadingNameIsGoal = current.isGoal;
  mLoadDone.exchange(false);
  mLoadSucceeded.exchange(false);
  mLoadRequestTime = now();
  // A loading thread stopped for the quit saves takes no more loads.
  if (mLoadingThreadRunning && mLoadingThread.joinable()) {
    // Set before the request: generation reads the game's state.
    mState = GameSceneState::WaitForLoader;
    {
      const std::lock_guard<std::mutex> lock(mWakeMutex);
      mLoadRequested.exchange(true);
    }
    mWake.notify_all();
    return;
  }
  bool loaded = false;
  const bool ran = RunRefusableLoad([this, &loaded] { loaded = mLoadForTests ? mLoadForTests() : loadRegion(); });
  if (ran && loaded) {
    mState = GameSceneState::FinishLoad;
  } else {
    leaveAfterFailedLoad();
  }
}

void Game::waitForLoader() {
  if (!mLoadDone.load() || now() - mLoadRequestTime <= mTimings.loadingHoldSeconds) return;
  if (mLoaderException) {
    try {
      std::rethrow_exception(mLoaderException);
    } catch (const std::exception& error) {
      TQ_LOG(WARN) << "exception: " << error.what();
      SendCrashReport();
    } catch (...) {
      TQ_LOG(WARN) << "exception: Unknown exception";
      SendCrashReport();
    }
    mLoaderException = nullptr;
  }
  if (mLoadSucceeded.load()) {
    mState = GameSceneState::FinishLoad;
  } else {
    leaveAfterFailedLoad();
  }
}

void Game::leaveAfterFailedLoad() {
  mExitState = ExitState(ExitType::WorldGenerationError);
  mState = GameSceneState::ExitRegion;
}

void Game::finishLoad() {
  RegionScene& scene = *mRegionScene;
  scene.prepare();
  const bool stateRead = RunRefusableLoad([this] { loadRegionState(); });
  // Read to its end: its buffer goes (assigning an empty text would keep it).
  std::stringstream().swap(mRegionStream);
  if (!stateRead) {
    leaveAfterFailedLoad();
    return;
  }
  scene.enter();
  scene.setActive(mActive);
  if (mCurrentRegion == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (mCurrentRegion != nullptr): ";
    return;
  }
  mCurrentRegion->discovered = true;
  if (mLoadExistingSave) {
    mSaveRequested = false;
    mSaveIndicatorArmed = true;
    mAutosaveInterval = kAutosaveSeconds;
  } else if (mSaveEnabled) {
    // A new region is saved at once, without the indicator.
    mSaveRequested = true;
    mSaveIndicatorArmed = false;
  }
  mLoadingFrames = 5;
  mRegionEntered = true;
  mAutosaveTimer = 0.0f;
  mState = GameSceneState::Running;
}

template <class Step>
void Game::guarded(Step step, bool inUpdate) {
  try {
    step();
  } catch (const GameError& error) {
    if (inUpdate) TQ_LOG(WARN) << "GameError: " << (error.what()[0] != '\0' ? error.what() : "Unknown exception");
    SendCrashReport();
    onGameError();
  } catch (const SystemError& error) {
    TQ_LOG(WARN) << "SystemError: " << error.what();
    if (inUpdate && gCore != nullptr) {
      if (gCore->textureManager != nullptr) gCore->textureManager->logStats();
      TQ_LOG(INFO) << "Attempting to cleanup";
      if (gCore->renderer != nullptr && gCore->renderer->mTileRenderer) gCore->renderer->mTileRenderer->reset();
      if (gCore->textureManager != nullptr) gCore->textureManager->logStats();
    }
    mExitState = ExitState(ExitType::SystemError);
    mLastSystemError = error;
    mState = GameSceneState::ExitRegion;
    SendCrashReport();
  }
}

void Game::runRegion(float seconds) {
  guarded([&] { mRegionScene->update(seconds); }, true);
  // An error above may have left the region.
  if (mState != GameSceneState::Running) return;
  if (mLoadingFrames > 0) --mLoadingFrames;

  if (!mRegionScene->mGamePaused) {
    mPlayTimeAccumulator += seconds;
    // What a step's last frame brought past the step counts towards the
    // next one: dropped, it lost half a frame every 3 s.
    while (mPlayTimeAccumulator >= kPlayTimeStep) {
      mGameProperties.stats.totalSecondsPlayed += 3;
      mPlayTimeAccumulator -= kPlayTimeStep;
    }
  }

  const bool settingsLoaded = gCore != nullptr && gCore->settings != nullptr;
  if (!settingsLoaded || !mSaveEnabled) return;
  mAutosaveTimer += seconds;
  if (!mSaveRequested) {
    // The indicator shows half a second ahead of the save.
    if (mAutosaveTimer >= mAutosaveInterval - 0.5f && mSaveIndicatorArmed && mShowSaveIndicator) {
      gCore->savingIndicatorTime = 1.0f;
    }
    if (mAutosaveTimer < mAutosaveInterval) return;
  }
  if (gCore->savingIndicatorTime <= 0.0f && mSaveIndicatorArmed && mShowSaveIndicator) {
    gCore->savingIndicatorTime = 1.0f;
  }
  mSaveRequested = false;
  mSaveIndicatorArmed = true;
  finishPendingSave();
  prepareRegionSave();
  if (mSavingThreadRunning) {
    {
      const std::lock_guard<std::mutex> lock(mWakeMutex);
      mSaveThreadRequested.exchange(true);
    }
    mWake.notify_all();
  } else {
    backupSave(false);
    saveRegionFiles();
  }
  mAutosaveTimer = 0.0f;
  mAutosaveInterval = kAutosaveSeconds;
}

void Game::leaveRegion() {
  switch (mExitState.type) {
    case ExitType::Door:
    case ExitType::Died:
    case ExitType::QuickTravel: {
      const bool door = mExitState.type == ExitType::Door;
      const bool died = mExitState.type == ExitType::Died;
      TQ_LOG(INFO) << (door ? "Exiting via a door..." : died ? "Exiting region because you died..." : "Quick travelling...");
      if (mExitState.targetRegion != -1) {
        mState = GameSceneState::SelectRegion;
        return;
      }
      TQ_LOG(WARN) << (door   ? "Exitted via a door, but no valid target region!"
                       : died ? "No valid safe last region! Whoops!"
                              : "Tried to quick travel to nowhere!");
      finishGame(true);
      return;
    }
    case ExitType::WorldGenerationError:
      TQ_LOG(WARN) << "ExitRegion got ExitType::WorldGenerationError!";
      SendCrashReport();
      finishGame(false);
      return;
    case ExitType::SystemError:
      TQ_LOG(WARN) << "ExitRegion got ExitType::SystemError!";
      SendCrashReport();
      finishGame(false);
      return;
    case ExitType::QuitToMenu:
      // Continue starts where the player stood when they quit.
      if (mRegionEntered) KeepQuitPlaceInTrail(*mRegionScene);
      finishGame(true);
      return;
    default: finishGame(true); return;
  }
}

void Game::finishGame(bool save) {
  if (save && mSaveEnabled) {
    finishPendingSave();
    backupSave(false);
    saveCurrentRegion();
  }
  mRegionScene->shutdown();
  releaseRegionBuffers();
  mOverworld.reset();
  if (gCore != nullptr) gCore->overworld = nullptr;
  mState = GameSceneState::Finished;
}

void Game::selectRegion() {
  if (mSaveEnabled) {
    finishPendingSave();
    backupSave(false);
    saveCurrentRegion();
  }
  mRegionScene->shutdown();
  releaseRegionBuffers();
  mGameErrorCount = 0;
  if (mExitState.targetRegion == -1) {
    TQ_LOG(FATAL) << "Check failed: (es.targetRegion != -1): ";
    return;
  }
  Region* selected = region(mExitState.targetRegion);
  if (selected == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (selectedRegion != nullptr): Selected region doesn't exist!";
    return;
  }
  mCurrentRegion = selected;
  mState = GameSceneState::StartLoad;
}

void Game::releaseRegionBuffers() {
  finishPendingSave();
  {
    const std::lock_guard<std::mutex> lock(mSaveDataMutex);
    for (std::string* text :
         {&mPendingEditorData, &mPendingPlanData, &mPendingRegionData, &mPendingStateData, &mPendingHeaderText}) {
      std::string().swap(*text);
    }
    mPendingRegionIndex = -1;
  }
  std::unordered_map<EntityID, CachedWorldObject>().swap(mCachedWorldObjects);
  mCachedRegion = nullptr;
  std::stringstream().swap(mRegionStream);
}

void Game::releaseGameMemory() {
  releaseLoaderMemory();
  if (gCore == nullptr) return;
  if (gCore->aiController != nullptr) gCore->aiController->releasePathGrid();
  if (gCore->entitySystem != nullptr) gCore->entitySystem->releaseUnusedStorage();
}

void Game::onGameError() {
  if (gCore != nullptr) gCore->notify("Game Error. Restarting...");
  mRegionScene->shutdown();
  ++mGameErrorCount;
  if (mGameErrorCount > kMostRestarts) {
    TQ_LOG(FATAL) << "Game Error!";
    return;
  }
  mState = GameSceneState::StartLoad;
  // Entering through a door keeps its door; any other entry starts afresh.
  if (mExitState.type != ExitType::Door) mExitState.type = ExitType::None;
}

void Game::draw(RenderContext& context, int layer) {
  switch (mState) {
    case GameSceneState::Running:
      if (mLoadingFrames <= 0) {
        guarded([&] { mRegionScene->draw(context, layer); }, false);
        return;
      }
      drawLoadingScreen(context, layer);
      return;
    case GameSceneState::WaitForLoader:
    case GameSceneState::FinishLoad: drawLoadingScreen(context, layer); return;
    default: return;
  }
}

void Game::drawLoadingScreen(RenderContext& context, int layer) {
  if (layer == 0) {
    context.clear(sf::Color::Black);
    return;
  }
  if (mHideRegionName || mCurrentRegion == nullptr) return;
  gui::RichLabel label;
  label.mMarkup = (mLoadingNameIsGoal ? "^1" : "^0") + TitleCase(mLoadingName);
  label.mTextColour = sf::Color::White;
  // The overlay scale sets the text's own size: the draw's scale would only
  // widen the label's box about a name of the font's smallest size.
  gui::SetLabelScale(label, gui::GetOverlayScale());
  gui::ContextCanvas canvas(context);
  const sf::Vector2f centre(static_cast<float>(gRenderHost.windowSize.x) * 0.5f,
                            static_cast<float>(gRenderHost.windowSize.y) * 0.5f);
  label.draw(canvas, centre, {0.5f, 0.5f}, 1.0f, sf::Transform::Identity);
}

void Game::saveOnQuit() {
  stopLoadingThread();
  if (!mRegionEntered || !mSaveEnabled) return;
  finishPendingSave();
  backupSave(false);
  saveGame();
  if (mState == GameSceneState::Running) {
    KeepQuitPlaceInTrail(*mRegionScene);
    saveCurrentRegion();
  }
}

bool GameShowsEditor() {
  auto* game = dynamic_cast<Game*>(gGame);
  if (game == nullptr || !game->isInRegion()) return false;
  const RegionScene& scene = *game->mRegionScene;
  return scene.mEditorOn || scene.mShowMobPanel;
}

bool GameShowsProfiler() {
  auto* game = dynamic_cast<Game*>(gGame);
  return game != nullptr && game->isInRegion() && game->mRegionScene->mShowProfiler;
}

}  // namespace tq
