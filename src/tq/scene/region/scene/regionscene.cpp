// The region scene's lifecycle and frame: construction, reset, shutdown,
// the update with its time scaling, timers and world step, the ambient
// light, the trail of safe positions, the fluid-flow particles, the event
// processing, the two drawing layers and the window events.

#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include <SFML/Window/Event.hpp>

#include "tq/component/worldobject.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/gameseed.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/seedmodifiers.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richlabel.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/system/core/calldelayed.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr double kFixedStep = 0.05;
constexpr double kSlowMotionHold = 0.15;
constexpr int kHotbarSlots = 8;
constexpr int kActionHotbar1 = 91;

// Shared by the process: the ambient light is worked out at most four times
// a second unless forced, and flow passes alternate halves of a chequerboard.
using Clock = std::chrono::steady_clock;
Clock::time_point gAmbientClock = Clock::now();
int gFlowParity = 0;

bool gFirstReset = true;

bool HasCore() { return gCore != nullptr; }

// The player's body position; false without a live body.
bool PlayerPosition(EntityID player, sf::Vector2<double>& position) {
  if (!HasCore() || gCore->entitySystem == nullptr || player == EntityID() || !gCore->entitySystem->has(player)) {
    return false;
  }
  Entity& e = gCore->entitySystem->getEntity(player);
  if (!e.has<Physics>()) return false;
  position = e.position;
  return true;
}

bool SettingOn(const settings::Key<bool>& key) {
  return HasCore() && gCore->settings != nullptr && settings::Get(*gCore->settings, key);
}

// The systems that keep moving while the game is paused, so that animations
// and sprites do not freeze.
bool RunsWhilePaused(ComponentSystem& system) {
  const std::string name = system.getName();
  return name == "humanoid controller" || name == "render system" || name == "decoration system";
}

}  // namespace

Entity* LivePlayer(const RegionEventState& state) {
  return state.mAlive ? FindLiveEntity(state.mPlayerEntity) : nullptr;
}

double RegionAmbientLight(int regionType, double playerY, double groundLevel, double& depth) {
  depth = 0.0;
  switch (static_cast<RegionType>(regionType)) {
    case RegionType::SolomonsHouse:
    case RegionType::Town:
    case RegionType::SubPyreArchive:
      return 0.6;
    case RegionType::ForestNew: {
      const double span = groundLevel - 256.0;
      const double t = span != 0.0 ? std::clamp((playerY - 256.0) / span, 0.0, 1.0) : 0.0;
      depth = (t - 0.3) * 2.0;
      return depth * 0.3 + 0.2;
    }
    case RegionType::Mountain:
      depth = (playerY - 320.0) / 192.0;
      return 0.3;
    case RegionType::SubStonecove:
    case RegionType::SubRuins:
    case RegionType::SubCaveCustom:
    case RegionType::ConnectorTunnel:
    case RegionType::ConnectorCorridor:
      return 0.4;
    case RegionType::SubHive:
      return 0.05;
    case RegionType::SubCastle:
      return 0.8;
    case RegionType::ConnectorHive:
      return 0.25;
    default:
      return 0.5;
  }
}

RegionScene::RegionScene(GameServices* game) : mGame(game), mGameMenu(std::make_unique<GameMenu>(*this)) {}

RegionScene::~RegionScene() {
  if (mDelayedCallsInstalled) SetDelayedCallQueue(nullptr);
  if (HasCore() && gCore->inGameGui == mInGameGUI.get()) gCore->inGameGui = nullptr;
}

void RegionScene::reset() {
  // The editor's elements and what it had picked belong to the last region.
  mEditorElements.clear();
  mSelectedElement = -1;
  mSelectedMob = InvalidID;
  mDragging = false;
  mRegionIndex = 0;
  mArrivedFresh = mArrivedAfterDeath = mArrivedByDoor = mArrivedByCheckpoint = false;
  mArrivalDoorId = -1;
  mArrivalCheckpoint = -1;
  mSafePositions.clear();
  mSafeSampleTime = mSafeTrailTime = 10.0f;
  mSafeCandidateValid = false;
  mHasDeathPosition = false;
  mAvoidDeathArea = false;

  mEventState.mAlive = true;
  mAmbientDirty = true;
  mGamePaused = false;
  // Through setPaused, so that systems left paused with the last region run again.
  setPaused(false);
  mInCutscene = false;
  mLoadProgress = 0.0f;
  mEventState.mPlayerEntity = EntityID();
  mPlayerRemains = EntityID();
  if (HasCore()) {
    if (gCore->combatSystem != nullptr) gCore->combatSystem->mPlayerId = EntityID();
    if (gCore->humanoidController != nullptr) gCore->humanoidController->mPlayerId = EntityID();
    if (gCore->animalController != nullptr) gCore->animalController->mPlayerId = EntityID();
    if (gCore->aiController != nullptr) gCore->aiController->mPlayer = EntityID();
  }

  mEventState.mSavedInventory.clear();
  mKeptInjuries.clear();

  mTimeScale = 1.0;
  mEventState.mSlowMotionFactor = 0.0;
  mEventState.mSlowMotion = false;
  mEventState.mSlowMotionPhase = 0;
  mSlowMotionRamp = 0.0;
  mEntryBlackTime = 0.0;
  mFrameCount = 0;
  mPlaceFlashTime = 0.2f;
  mShowMouseCell = false;
  mShowHUD = true;
  mWaitForPadRelease = false;
  forgetControllerTargets();

  // A core without a window (the headless tests) makes no textures: its
  // scenes have no marker sprites to draw.
  const bool drawing = gCore != nullptr && gCore->window != nullptr;
  mGUITexture = drawing ? TextureManager::getTexture(GetResourceID("png/gui")) : nullptr;
  TQ_CHECK(!drawing || mGUITexture != nullptr) << "Couldn't load texture!";
  if (mGUITexture != nullptr) {
    struct Cut {
      int left, top, width, height, originX, originY;
    };
    static constexpr Cut kCuts[kMarkerSpriteCount] = {
        {81, 7, 10, 10, 5, 5},   {81, 18, 10, 10, 5, 5},  {62, 38, 12, 12, 6, 5},  {78, 38, 12, 12, 6, 5},
        {93, 37, 14, 13, 7, 7},  {110, 37, 14, 13, 7, 7}, {88, 80, 8, 8, 4, 3},    {96, 80, 8, 8, 4, 3},
        {104, 80, 8, 8, 4, 3},   {112, 80, 8, 8, 4, 3},   {59, 76, 18, 12, 9, 7},  {128, 56, 8, 32, 4, 27},
        {95, 63, 10, 10, 5, 4},  {111, 63, 10, 10, 5, 4},
    };
    for (int i = 0; i < kMarkerSpriteCount; ++i) {
      const Cut& cut = kCuts[i];
      sf::Sprite& sprite = mMarkerSprites[i];
      sprite.setTexture(*mGUITexture);
      sprite.setTextureRect({cut.left, cut.top, cut.width, cut.height});
      sprite.setOrigin(static_cast<float>(cut.originX), static_cast<float>(cut.originY));
    }
    mMarkerSprites[kBlockCursorSmall].setColor(sf::Color(255, 255, 255, 128));
    mMarkerSprites[kBlockCursorLarge].setColor(sf::Color(255, 255, 255, 128));
  }

  if (gFirstReset) {
    gFirstReset = false;
    mDebugMode = SettingOn(settings::kDebugMode);
    mShowSystemMessages = false;
  }

  mEditorOn = false;
  mFluidsFrozen = false;
  mEventState.mFluidsAndFirePaused = false;
  mEditorWorldStep = 0.0f;

  mHitFreeze = false;
  mHitFreezeStarted = false;
  mHitFreezeTime = 0.0;
  mTimers.clear();
  mLastFrameTime = 1.0f / 60.0f;
  mFluidClock = mFlowParticleClock = 0.0;
  mParticleAllowance = 999.0;
  mEventMeter = 0.0;
  mEventState.mSelectedHotbarIndex = 0;
  mCameraHold = false;
  mLookAheadStrength = 0.0;
}

bool RegionScene::shutdown() {
  // What the region's sources still hold would otherwise reach the next region.
  for (const EventSource& source : eventSources()) source.streamer->discardEvents();
  clearStreamState();

  if (HasCore()) {
    if (gCore->entitySystem != nullptr) gCore->entitySystem->clear();
    if (gCore->mobSpawner != nullptr) gCore->mobSpawner->clear();
  }
  for (ComponentSystem* system : mSystems) system->clearStreamState();
  if (HasCore() && gCore->mobSpawner != nullptr) gCore->mobSpawner->clearStreamState();

  World* oldWorld = nullptr;
  if (HasCore()) {
    oldWorld = gCore->world;
    gCore->world = nullptr;
    if (gCore->physicsSystem != nullptr) gCore->physicsSystem->mWorld = nullptr;
    if (gCore->renderer != nullptr) {
      gCore->renderer->resetForRegion();
      if (gCore->renderer->mTileRenderer) gCore->renderer->mTileRenderer->reset();
    }
    if (gCore->fluidManager != nullptr) gCore->fluidManager->reset();
    if (gCore->fireManager != nullptr) gCore->fireManager->reset();
    if (gCore->soundManager != nullptr) gCore->soundManager->stopAll();
  }
  delete oldWorld;
  delete gItemFactoryStreamer;
  gItemFactoryStreamer = nullptr;

  if (HasCore() && gCore->inGameGui == mInGameGUI.get()) gCore->inGameGui = nullptr;
  mInGameGUI.reset();

  mForegroundPalette.clear();
  mBackgroundPalette.clear();
  // The systems are the core's and outlive the region: a region left with a
  // screen or the menu open (a won game's statistics lead only out of the
  // game) would hand them on paused to the next region or game, its bodies
  // never made and its worn and held items never put on. The reset below
  // comes too late for them, after the list is gone.
  setPaused(false);
  mSystems.clear();
  if (mDelayedCallsInstalled) {
    SetDelayedCallQueue(nullptr);
    mDelayedCallsInstalled = false;
  }
  reset();
  return true;
}

void RegionScene::setActive(bool active) {
  mActive = active;
  refreshPlayerControls();
}

bool RegionScene::isModalOpen() const {
  return (mGameMenu != nullptr && mGameMenu->isShown()) || (mInGameGUI != nullptr && mInGameGUI->mInventoryOpen);
}

void RegionScene::refreshPlayerControls() {
  if (!HasCore() || gCore->playerController == nullptr) return;
  gCore->playerController->setInputEnabled(mActive && !mEditorOn && !isModalOpen());
}

bool RegionScene::requestPauseMenu() {
  if (mDebugTextEntry || mEditorOn || mInCutscene) return false;
  // A lost or finished game's statistics lead out of the game only.
  if (mGameMenu != nullptr && mGameMenu->isShown() && mGameMenu->mCurrentMenu == mGameMenu->mStatisticsMenu &&
      (mGameMenu->mStatisticsSource == QuestMenuSource::GameOver ||
       mGameMenu->mStatisticsSource == QuestMenuSource::GameComplete)) {
    return false;
  }
  if (mGameMenu != nullptr) mGameMenu->setCurrentMenu(mGameMenu->mControllerActivatedMenu);
  toggleGameMenu(true);
  return true;
}

void RegionScene::setGamePaused(bool paused) {
  if (paused == mGamePaused) return;
  TQ_LOG(INFO) << "Game " << (paused ? "paused" : "unpaused");
  mGamePaused = paused;
  setPaused(paused);
}

void RegionScene::setPaused(bool paused) {
  if (paused == mSystemsPaused) return;
  mSystemsPaused = paused;
  if (HasCore() && gCore->renderer != nullptr) {
    gCore->renderer->mPaused = paused;
    if (gCore->renderer->mTileRenderer) gCore->renderer->mTileRenderer->setPaused(paused);
  }
  for (ComponentSystem* system : mSystems) system->setPaused(paused);
  if (HasCore()) {
    if (gCore->fluidManager != nullptr) gCore->fluidManager->setPaused(paused);
    if (gCore->fireManager != nullptr) gCore->fireManager->setPaused(paused);
  }
}

void RegionScene::addTimer(std::function<void()> action, double delay) {
  Timer timer;
  timer.stamp = mGameTime;
  timer.call = [action = std::move(action), delay](double stamp, double now, double) {
    if (now <= stamp + delay) return true;
    action();
    return false;
  };
  mTimers.push_back(std::move(timer));
}

// The region's delayed calls wait on the scene's timers from the region's
// set-up on, so that nothing queued while it is brought in runs at once.
void RegionScene::installDelayedCalls() {
  if (mDelayedCallsInstalled) return;
  SetDelayedCallQueue([this](double delay, DelayedCall call) { addTimer(std::move(call), delay); });
  mDelayedCallsInstalled = true;
}

Region& RegionScene::getRegion() {
  Region* region = mGame != nullptr ? mGame->region(mRegionIndex) : nullptr;
  TQ_CHECK(region != nullptr) << "No region " << mRegionIndex;
  return *region;
}

void RegionScene::update(float seconds) {
  installDelayedCalls();
  const double dt = seconds;
  // The handlers read the editor's fluid switch through their state record.
  mEventState.mFluidsAndFirePaused = mFluidsFrozen;

  const float scaled = scaledFrameTime(seconds);
  mGameTime += scaled;

  if (mWheelCooldown > 0.0) {
    mWheelCooldown = std::max(0.0, mWheelCooldown - dt);
  } else if (mWheelDelta > 0.0) {
    mWheelDelta = std::max(0.0, mWheelDelta - 2.0 * dt);
  } else if (mWheelDelta < 0.0) {
    mWheelDelta = std::min(0.0, mWheelDelta + 2.0 * dt);
  }

  const bool frozen =
      mInCutscene && mCutscene.freezeWorld && (mCutsceneKind != CK_INTRO || mCutscene.introTime >= 1.0);

  bool run = !mGamePaused;
  if (mGamePaused && mEditorOn && mEditorWorldStep > 0.0f) {
    mEditorWorldStep -= seconds;
    run = true;
  }

  if (run) {
    if (mActive && !mDebugTextEntry) updatePlayerInput(seconds);
    if (!frozen) {
      stepWorld(seconds);
      updatePaintTools();
      // A timer may add timers: walk by index and keep the survivors in order.
      std::vector<Timer> due;
      due.swap(mTimers);
      std::vector<Timer> kept;
      for (std::size_t i = 0; i < due.size(); ++i) {
        if (due[i].call(due[i].stamp, mGameTime, scaled)) kept.push_back(std::move(due[i]));
      }
      for (Timer& added : mTimers) kept.push_back(std::move(added));
      mTimers.swap(kept);
    }
  } else {
    if (mEditorOn) {
      if (mActive && !mDebugTextEntry) updatePlayerInput(seconds);
      updatePaintTools();
    }
    for (int phase = 0; phase < 3; ++phase) {
      for (ComponentSystem* system : mSystems) {
        if (RunsWhilePaused(*system)) system->update(phase, dt);
      }
    }
  }

  updateAmbience(seconds);
  updateScreens(seconds);
  if (mDebugStress) runStressTest();

  if (run && !frozen) {
    processEvents();
    if (HasCore() && gCore->entitySystem != nullptr) gCore->entitySystem->update();
  }

  if (mEditorOn) {
    updateEditorActions();
    updateEditorCamera(seconds);
  }
  mLastFrameTime = seconds;

  if (mEditorCloseRequest) {
    mEditorCloseRequest = false;
    mEditorOn = false;
    if (mGamePaused) {
      TQ_LOG(INFO) << "Game " << "unpaused";
      mGamePaused = false;
      setPaused(false);
    }
    refreshPlayerControls();
  }
}

void RegionScene::advanceSlowMotion(double dt) {
  RegionEventState& s = mEventState;
  if (!s.mSlowMotion) return;
  switch (s.mSlowMotionPhase) {
    case 0:
      s.mSlowMotionFactor -= dt / 0.1;
      if (s.mSlowMotionFactor < 0.1) {
        s.mSlowMotionFactor = 0.1;
        mSlowMotionRamp = 0.0;
        s.mSlowMotionPhase = 1;
      }
      break;
    case 1:
      mSlowMotionRamp += dt / 0.3;
      if (mSlowMotionRamp > 1.0) {
        mSlowMotionRamp = 0.0;
        s.mSlowMotionPhase = 2;
      }
      break;
    case 2:
      mSlowMotionRamp += dt / 0.1;
      s.mSlowMotionFactor += dt * mSlowMotionRamp;
      if (s.mSlowMotionFactor > 1.0) s.mSlowMotion = false;
      break;
    default:
      s.mSlowMotionFactor = kSlowMotionHold;
      break;
  }
}

void RegionScene::stepWorld(float seconds) {
  const double dt = seconds;
  float scaled = scaledFrameTime(seconds);

  mWorldClock += static_cast<double>(scaled) * 120.0;
  if (HasCore() && gCore->renderer != nullptr) {
    double day = std::fmod(mWorldClock / 86400.0, 1.0);
    if (day < 0.0) day += 1.0;
    gCore->renderer->mTimeOfDay = day;
  }

  if (mHoverSuppressTime > 0.0f) mHoverSuppressTime = std::max(0.0f, mHoverSuppressTime - seconds);

  if (mHitFreeze) {
    if (!mHitFreezeStarted) {
      mHitFreezeStarted = true;
    } else {
      mHitFreezeTime -= static_cast<float>(dt * mTimeScale);
      if (mHitFreezeTime < 0.0) {
        mHitFreeze = false;
        mHitFreezeStarted = false;
      } else {
        scaled /= 20.0f;
      }
    }
  }

  // The ramp runs on unslowed time; its fixed mode holds the factor.
  advanceSlowMotion(dt * mTimeScale);

  const bool alive = mEventState.mAlive;
  const EntityID player = mEventState.mPlayerEntity;
  sf::Vector2<double> playerPosition{0.0, 0.0};
  const bool havePlayer = alive && PlayerPosition(player, playerPosition);
  if (HasCore()) {
    if (gCore->animalController != nullptr) {
      if (!alive) gCore->animalController->mPlayerId = EntityID();
      if (havePlayer) gCore->animalController->mPlayerPosition = playerPosition;
    }
    if (gCore->aiController != nullptr) {
      gCore->aiController->mPlayerPresent = alive;
      if (havePlayer) gCore->aiController->mPlayerPosition = playerPosition;
    }
    if (gCore->mobSpawner != nullptr) {
      // Without a body the spawner keeps the last place it was told.
      if (havePlayer) gCore->mobSpawner->setPlayerPosition(playerPosition);
      gCore->mobSpawner->update(scaled);
    }
  }

  if (alive) {
    sampleSafePosition(seconds);
    if (mAmbientDirty || Clock::now() - gAmbientClock > std::chrono::milliseconds(250)) {
      updateAmbientLight();
      gAmbientClock = Clock::now();
    }
  }

  // The editor's colour levels replace the region's while it previews them.
  if (mEditLevelsValid && HasCore() && gCore->renderer != nullptr) {
    gCore->renderer->setColourLevelsTarget(mEditLevels, true);
    gCore->renderer->mDesaturation = gCore->renderer->mDesaturationTarget = mEditDesaturation;
  }

  updateMiniMap();

  for (int phase = 0; phase < 3; ++phase) {
    for (ComponentSystem* system : mSystems) system->update(phase, scaled);
  }

  if (!mFluidsFrozen) {
    mFluidClock += scaled;
    for (int step = 0; step < 2 && mFluidClock > kFixedStep; ++step) {
      if (HasCore() && gCore->fluidManager != nullptr) gCore->fluidManager->update();
      if (HasCore() && gCore->fireManager != nullptr) gCore->fireManager->update();
      mFluidClock -= kFixedStep;
    }
  }

  if (mPlaceFlashTime < 0.2f) mPlaceFlashTime += seconds;

  const double cap = HasCore() && gCore->getGraphicsLevel() >= 2 ? 30.0 : 15.0;
  mParticleAllowance = std::min(mParticleAllowance + dt, cap);
  mEventMeter = std::max(mEventMeter - scaled * 0.1, 0.0);

  if (HasCore() && gCore->graphicsSettings.enableParticles) {
    mFlowParticleClock += scaled;
    for (int pass = 0; pass < 2 && mFlowParticleClock > kFixedStep; ++pass) {
      mFlowParticleClock -= kFixedStep;
      ++gFlowParity;
      runFlowParticlePass(gFlowParity);
    }
  }

  if (mEventState.mRegionType == static_cast<int>(RegionType::Mountain) && HasCore() && gCore->camera != nullptr &&
      gCore->particleSystem != nullptr) {
    const double strength = (gCore->camera->getCentre().y - 256.0 - 64.0) * 4.0 / 256.0;
    gCore->particleSystem->mWeatherIntensity = std::max(0.1, std::min(strength, 1.0));
  }

  mAmbientDirty = false;
  if (CurrentGameSeed().hasModifier(kStashesLostModifier)) removeDeathStashes(true);
  ++mFrameCount;
}

void RegionScene::takeSafeCandidate() {
  sf::Vector2<double> position;
  if (!PlayerPosition(mEventState.mPlayerEntity, position)) return;
  Entity& player = gCore->entitySystem->getEntity(mEventState.mPlayerEntity);
  if (!player.get<Physics>().onGround) return;
  // The floor of a lake is no place to come back to.
  if (player.has<WorldObject>() && player.get<WorldObject>().inFluid) return;
  PlayerSafety safety;
  checkPlayerSafe(safety, false, 0.0, 0.0);
  if (!safety.safe) return;
  mSafeCandidate = {static_cast<int>(std::floor(position.x + 0.5)), static_cast<int>(std::floor(position.y + 0.5))};
  mSafeCandidateValid = true;
}

void RegionScene::sampleSafePosition(float seconds) {
  mSafeSampleTime += seconds;
  if (mSafeSampleTime <= 0.1f) return;
  mSafeSampleTime = 0.0f;

  takeSafeCandidate();

  mSafeTrailTime += 0.1f;
  if (mSafeTrailTime <= 2.0f || !mSafeCandidateValid) return;
  bool add = mSafePositions.empty();
  if (!add) {
    const sf::Vector2i d = mSafeCandidate - mSafePositions.back();
    add = static_cast<int>(std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y)) >= 4;
  }
  if (!add) return;
  mSafeTrailTime = 0.0f;
  mSafeCandidateValid = false;
  mSafePositions.push_back(mSafeCandidate);
  if (mSafePositions.size() > 16) mSafePositions.pop_front();
}

void RegionScene::updateAmbientLight() {
  if (!HasCore() || gCore->renderer == nullptr) return;
  sf::Vector2<double> position{0.0, 0.0};
  PlayerPosition(mEventState.mPlayerEntity, position);
  const double py = position.y;
  const double ground = gCore->world != nullptr ? gCore->world->horizon : 0.0;
  double depth = 0.0;
  double ambient = RegionAmbientLight(mEventState.mRegionType, py, ground, depth);
  // The editor's "ambient light" slider overrides the region's value.
  if (mEditAmbientOverride) ambient = mEditAmbient;
  gCore->renderer->mAmbientLight = static_cast<float>(ambient);
}

void RegionScene::runFlowParticlePass(int parity) {
  if (!HasCore() || gCore->fluidManager == nullptr || gCore->physicsSystem == nullptr) return;
  FluidManager& fluids = *gCore->fluidManager;
  auto random = [] { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); };
  for (int cy = 0; cy < 3; ++cy) {
    for (int cx = 0; cx < 3; ++cx) {
      if (!fluids.hasChunk(cx, cy)) continue;
      FluidChunk& chunk = fluids.getChunk(cx, cy);
      for (int sy = 0; sy < 16; ++sy) {
        for (int sx = 0; sx < 16; ++sx) {
          if ((((sx + sy) ^ parity) & 1) != 0) continue;
          const FluidSubChunkData* data = chunk.getSubChunk(sx, sy);
          if (data == nullptr || data->flows.empty()) continue;
          const auto x0 = static_cast<std::uint32_t>((cx * 16 + sx) * 16 + 256);
          const auto y0 = static_cast<std::uint32_t>((cy * 16 + sy) * 16 + 256);
          const Renderer* renderer = gCore->renderer;
          const bool seen = renderer != nullptr &&
                            (renderer->isInView(x0, y0) || renderer->isInView(x0 + 15, y0) ||
                             renderer->isInView(x0, y0 + 15) || renderer->isInView(x0 + 15, y0 + 15));
          if (!seen) continue;
          for (const auto& flow : data->flows) {
            if (flow.type == 1 || flow.type == 4) continue;
            const double X = flow.x + cx * 256 + 256;
            const double Y = flow.y + cy * 256 + 256;
            const float p = flow.fromAbove ? 0.5f : 0.35f;
            if (p > random()) continue;
            const int n = std::rand() % 4 + 2;
            for (int i = 0; i < n; ++i) {
              bool left;
              if (flow.fromRight && !flow.fromLeft) {
                left = true;
              } else if (flow.fromLeft && !flow.fromRight) {
                left = false;
              } else {
                left = random() > 0.5f;
              }
              const float ox = left ? random() * 0.625f - 0.125f : random() * 0.625f + 0.5f;
              float vx, vy, oy;
              if (!flow.fromAbove) {
                vx = left ? random() * 1.5f - 3.5f : random() * 1.5f + 2.0f;
                vy = random() * 0.7f + 0.6f;
                oy = flow.amount < 8 ? random() * 0.5f : random() * 0.6f + 0.25f;
              } else {
                vx = left ? random() - 1.0f : random() + 0.0f;
                vy = random() * 2.0f - 5.0f;
                oy = random() * 0.5f - 0.25f;
              }
              gCore->physicsSystem->spawnParticle(flow.type, X + ox, Y + oy, vx, vy);
            }
          }
        }
      }
    }
  }
}

std::vector<EventSource> RegionScene::eventSources() {
  std::vector<EventSource> sources;
  sources.reserve(mSystems.size() + 7);
  if (HasCore() && gCore->entitySystem != nullptr) sources.push_back({"entitysystem", gCore->entitySystem});
  for (ComponentSystem* system : mSystems) sources.push_back({system->getName(), system});
  if (HasCore()) {
    if (gCore->mobSpawner != nullptr) sources.push_back({"mobspawner", gCore->mobSpawner});
    if (gCore->fluidManager != nullptr) sources.push_back({"fluidmanager", gCore->fluidManager});
    if (gCore->fireManager != nullptr) sources.push_back({"firemanager", gCore->fireManager});
  }
  if (gItemFactoryStreamer != nullptr) sources.push_back({"itemfactory", gItemFactoryStreamer});
  sources.push_back({"regionscene", this});
  // The in-game GUI's moves are read last, after everything else of the frame.
  if (mInGameGUI != nullptr) sources.push_back({"ingamegui", mInGameGUI.get()});
  return sources;
}

void RegionScene::processEvents() {
  if (mShowSystemMessages) mLogSeparatorDone = false;
  mPump.setShowSystemMessages(mShowSystemMessages);
  mPump.processEvents(eventSources());
}

void RegionScene::draw(RenderContext& context, int layer) {
  if (layer == 0) {
    updateCamera(mLastFrameTime);
    updateHoverText();
    sf::Vector2<double> p;
    if (mEventState.mAlive && mInGameGUI != nullptr && PlayerPosition(mEventState.mPlayerEntity, p)) {
      mInGameGUI->mMiniMapPlayerCell = {static_cast<int>(std::floor(p.x / 2.0)), static_cast<int>(std::floor(p.y / 2.0))};
    }
    // The statistics and map pages stand on a sky of their own.
    if (mGameMenu == nullptr || !mGameMenu->showsBackdropPage()) drawWorld(mLastFrameTime, context);
    if (mGameMenu != nullptr && mGameMenu->isShown()) mGameMenu->draw(context, 0);
  } else if (layer == 1) {
    TQ_CHECK(context.getViewMode() == ViewMode::Screen);
    drawWorldMarkers(mLastFrameTime, context);
    if (mGameMenu != nullptr && mGameMenu->isShown()) mGameMenu->draw(context, 1);
  }
}

void RegionScene::handleEvent(const sf::Event& event) {
  int action = -1;
  if ((event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) && HasCore() &&
      gCore->inputManager != nullptr) {
    action = gCore->inputManager->actionForKeyEvent(event);
  }

  if (!mInCutscene && !mGamePaused && !mEditorOn && !mDebugTextEntry && mInGameGUI != nullptr) {
    const bool wasOpen = mInGameGUI->mInventoryOpen;
    const EntityID panel = mInGameGUI->getExternalEntityId();
    if (mInGameGUI->handleInput(event)) {
      noticeInventoryScreen(wasOpen, panel);
      return;
    }
  }

  switch (event.type) {
    case sf::Event::KeyPressed:
      if (action < 0 || !performInputAction(action, false)) handleKeyPress(event);
      break;
    case sf::Event::MouseWheelScrolled: {
      if (mGameMenu != nullptr && mGameMenu->isShown()) {
        routeToMenu(event);
        break;
      }
      const bool wheelOn = !HasCore() || gCore->inputManager == nullptr || gCore->inputManager->mMouseWheelEnabled;
      if (!wheelOn || mWheelCooldown != 0.0) break;
      mWheelDelta += event.mouseWheelScroll.delta;
      int slot = -1;
      if (mWheelDelta <= -1.0) {
        slot = std::min(mEventState.mSelectedHotbarIndex + 1, kHotbarSlots - 1);
      } else if (mWheelDelta >= 1.0) {
        slot = std::max(mEventState.mSelectedHotbarIndex - 1, 0);
      }
      if (slot >= 0) {
        performInputAction(kActionHotbar1 + slot, false);
        mWheelDelta = 0.0;
        mWheelCooldown = 0.11;
      }
      break;
    }
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
      handleMouseButton(event);
      break;
    default:
      break;
  }
}

void RegionScene::onWindowResized(unsigned width, unsigned height) {
  if (mInGameGUI != nullptr) {
    mInGameGUI->setSize(static_cast<int>(width), static_cast<int>(height));
    mInGameGUI->refreshScale();
  }
  mCameraController.reset(width, height);
  if (mGameMenu != nullptr) mGameMenu->onResize(static_cast<int>(width), static_cast<int>(height));
  placePaletteGrid(static_cast<int>(width), static_cast<int>(height));
  initCamera();
}

void RegionScene::onInputDeviceChanged() {
  if (mInGameGUI != nullptr) {
    mInGameGUI->refreshInventories();
    mInGameGUI->resetNavigation();
  }
  if (mGameMenu != nullptr && mGameMenu->isShown()) {
    mGameMenu->resetSelection();
    mGameMenu->resetOverworldSelection();
  }
  const bool controller = HasCore() && gCore->isControllerMode();
  if (controller) {
    mWaitForPadRelease = true;
    if (HasCore()) gCore->setCursorVisible(false);
  } else {
    forgetControllerTargets();
    if (HasCore()) gCore->setCursorVisible(true);
  }
}

void RegionScene::forgetControllerTargets() {
  mEventState.mAimLock = AimLock();
  mInteractables.clear();
  mNearestInteractable = EntityID();
  mNearestInteractableTime = 0.0f;
}

}  // namespace tq
