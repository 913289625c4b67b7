#include "game/support/game_region.h"

#include <sstream>
#include <utility>

#include "scene/support/test_game.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq::test {

GameRegions::GameRegions(GameTimings timings) : game(std::make_unique<Game>(std::move(timings))) {
  PrepareHeadlessRegionCore();
  game->mRegions.reserve(kMaxRegions);
  if (gWorldChunks[1 * WorldHeight + 1] == nullptr) {
    AllocateWorldChunks();
    mOwnsChunks = true;
  }
}

GameRegions::~GameRegions() {
  if (gCore != nullptr) leave();
  game.reset();
  if (mOwnsChunks) FreeWorldChunks();
}

Region& GameRegions::addRegion(RegionType type, std::uint32_t seed, const std::string& name) {
  Region& region = game->mRegions.emplace_back();
  region.i = static_cast<int>(game->mRegions.size()) - 1;
  region.type = type;
  region.seed = seed;
  region.name = name;
  region.generator = CreateWorldGenerator(region);
  return region;
}

bool GameRegions::enter(int index, std::string* whyNot, const Arrival& arrival) {
  leave();
  Game& g = *game;
  g.mCurrentRegionIndex = index;
  g.mCurrentRegion = g.region(index);
  if (g.mCurrentRegion == nullptr) {
    if (whyNot != nullptr) *whyNot = "no region " + std::to_string(index);
    return false;
  }
  const auto load = [&](std::string* why) {
    if (!g.loadRegionHeader()) {
      if (why != nullptr) *why = "the region's header did not load";
      return false;
    }
    if (g.mRegionVisited) {
      if (g.loadRegion()) return true;
      if (why != nullptr) *why = "the saved region did not load";
      return false;
    }
    if (!GenerateOnWorker(*g.mCurrentRegion)) {
      if (why != nullptr) *why = "the region did not generate";
      return false;
    }
    if (afterGeneration) afterGeneration();
    return true;
  };
  bool stateLoaded = false;
  const auto state = [&] { stateLoaded = g.loadRegionState(); };
  // From here on the scene is shut down on the way out, also after a throw.
  mInRegion = true;
  if (!BringRegionIn(*g.mRegionScene, index, arrival, load, state, whyNot)) {
    mInRegion = false;
    return false;
  }
  std::stringstream().swap(g.mRegionStream);
  // Running as the game runs a region: a door used asks the game to leave
  // for the region it leads to, which the exit state then names.
  g.mState = GameSceneState::Running;
  g.mExitState = ExitState(ExitType::None);
  if (!stateLoaded && whyNot != nullptr) *whyNot = "the region's state did not load";
  return stateLoaded;
}

void GameRegions::leave() {
  if (!mInRegion) return;
  game->mRegionScene->shutdown();
  mInRegion = false;
}

}  // namespace tq::test
