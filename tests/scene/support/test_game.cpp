#include "scene/support/test_game.h"

#include <exception>
#include <sstream>
#include <thread>

#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/world.h"

namespace tq::test {

void PrepareHeadlessRegionCore() {
  // The program makes the fog-of-war chunk table with its renderer; a
  // headless core has none.
  if (FowManager::sFowChunks == nullptr && gCore != nullptr && gCore->renderer != nullptr) {
    FowManager::createChunks();
    gCore->renderer->mOwnsFowChunks = true;
  }
  // No keyboard without a display: nothing is held.
  if (gCore != nullptr && gCore->inputManager != nullptr) gCore->inputManager->setKeyReader([](int) { return false; });
}

TestGame::TestGame() : mScene(std::make_unique<RegionScene>(this)) { PrepareHeadlessRegionCore(); }

TestGame::~TestGame() {
  if (mInRegion && gCore != nullptr) leaveRegion();
  mScene.reset();
  if (mOwnsChunks) FreeWorldChunks();
}

int TestGame::takePlannedGame(const GameSeed& seed) {
  PlannedGame planned = PlanGame(seed);
  props.seed = seed;
  regions = std::move(planned.regions);
  return planned.startRegionIndex;
}

bool TestGame::enterRegion(int index, const Arrival& arrival, std::string* whyNot) {
  if (mInRegion) leaveRegion();
  if (region(index) == nullptr) {
    if (whyNot != nullptr) *whyNot = "no region " + std::to_string(index);
    return false;
  }
  current = index;
  mArrival = arrival;
  return bringIn(whyNot);
}

void RunRegionFrame(RegionScene& scene, float seconds, bool followCamera) {
  scene.update(seconds);
  if (gCore != nullptr) gCore->update(seconds);
  if (followCamera && gCore != nullptr && gCore->camera != nullptr) scene.updateCamera(scene.mLastFrameTime);
}

bool GenerateOnWorker(Region& region) {
  if (!region.generator) region.generator = CreateWorldGenerator(region);
  bool generated = false;
  std::exception_ptr failure;
  std::thread loader([&] {
    try {
      generated = region.generator->generate(gCore->world, gCore->fluidManager, gCore->fireManager, false);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  loader.join();
  if (failure) std::rethrow_exception(failure);
  return generated;
}

bool BringRegionIn(RegionScene& s, int index, const Arrival& arrival, const std::function<bool(std::string*)>& load,
                   const std::function<void()>& afterPrepare, std::string* whyNot) {
  s.reset();
  s.mRegionIndex = index;
  if (arrival.door != -1) {
    s.setArrivalDoor(arrival.door);
  } else if (arrival.checkpoint != -1) {
    s.mArrivedByCheckpoint = true;
    s.mArrivalCheckpoint = arrival.checkpoint;
  } else if (arrival.afterDeath) {
    s.mArrivedAfterDeath = true;
  } else {
    s.mArrivedFresh = true;
  }
  s.initialise();
  if (gCore->world == nullptr) {
    if (whyNot != nullptr) *whyNot = "initialise made no world";
    s.shutdown();
    return false;
  }
  // Nothing of the scene runs while the world is filled.
  if (!load(whyNot)) {
    s.shutdown();
    return false;
  }
  s.prepare();
  if (afterPrepare) afterPrepare();
  s.enter();
  s.setActive(true);
  s.refreshPlayerControls();
  return true;
}

bool TestGame::bringIn(std::string* whyNot) {
  if (gWorldChunks[1 * WorldHeight + 1] == nullptr) {
    AllocateWorldChunks();
    mOwnsChunks = true;
  }
  Region& record = *currentRegion();
  const auto generate = [&](std::string* why) {
    if (!GenerateOnWorker(record)) {
      if (why != nullptr) *why = "the region did not generate";
      return false;
    }
    if (afterGeneration) afterGeneration();
    return true;
  };
  const auto carried = [&] {
    if (!mCarriedState.empty()) {
      std::istringstream state(mCarriedState, std::ios::binary);
      mScene->loadPlayerState(state);
    }
    if (!mCarriedInventory.empty()) {
      std::istringstream inventory(mCarriedInventory, std::ios::binary);
      mScene->loadPlayerInventory(inventory);
    }
  };
  if (!BringRegionIn(*mScene, current, mArrival, generate, carried, whyNot)) return false;
  record.visited = true;
  mInRegion = true;
  return true;
}

void TestGame::frame(float seconds, RenderContext* context) {
  if (!mInRegion) return;
  try {
    RunRegionFrame(*mScene, seconds);
    if (context != nullptr) {
      mScene->draw(*context, 0);
      context->pushView(ViewMode::Screen);
      mScene->draw(*context, 1);
      context->popView();
    }
  } catch (const GameError&) {
    restart();
  }
}

void TestGame::runFrames(int count, float seconds, RenderContext* context) {
  for (int i = 0; i < count && mInRegion; ++i) frame(seconds, context);
}

void TestGame::restart() {
  gCore->notify("Game Error. Restarting...");
  mScene->shutdown();
  mInRegion = false;
  if (++mGameErrors > kMaxRestarts) {
    TQ_LOG(FATAL) << "Game Error!";
    return;
  }
  bringIn(nullptr);
}

void TestGame::leaveRegion() {
  if (!mInRegion) return;
  std::ostringstream state(std::ios::binary);
  mScene->savePlayerState(state);
  mCarriedState = state.str();
  std::ostringstream inventory(std::ios::binary);
  mScene->savePlayerInventory(inventory);
  mCarriedInventory = inventory.str();
  mScene->shutdown();
  mInRegion = false;
}

}  // namespace tq::test
