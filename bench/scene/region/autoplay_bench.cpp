// The autoplayer's pace: the first forest of planned game 1 (the region the
// start's door leads to) entered at its first door on a real game's region
// scene, the reach check run from where the player landed, and the longest
// route it claims (with the starting kit and a Minipick) played with a
// player's keys and mouse, each iteration in a fresh entry of the region. The
// figure is the game seconds played per wall second, over all iterations.
// Target: at least 20 game seconds a wall second; run with
//   build/bench/bench_scene --benchmark_filter=AutoplayForest

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "autoplay.h"
#include "reach.h"
#include "game/support/game_region.h"
#include "scene/support/test_game.h"
#include "tq/game/game.h"
#include "tq/game/gameseed.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/region.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The region entered fresh at its first door, the player landed (the
// frames as the program runs them); the longest claimed route from there,
// when the check claims one.
std::optional<velmora::reach::Route> EnterAndClaim(tq::test::GameRegions& regions, int index,
                                                   std::string& whyNot) {
  tq::Region& region = *regions.game->region(index);
  region.generator = tq::CreateWorldGenerator(region);
  tq::test::Arrival arrival;
  arrival.door = 0;
  if (!regions.enter(index, &whyNot, arrival)) return std::nullopt;
  for (int i = 0; i < 80; ++i) tq::test::RunRegionFrame(regions.scene(), kFrame);
  const velmora::reach::RegionMap map = velmora::reach::MapOfWorld();
  const sf::Vector2<double> p =
      tq::gCore->entitySystem->getEntity(regions.scene().mEventState.mPlayerEntity).position;
  const sf::Vector2i feet(static_cast<int>(std::floor(p.x)) - tq::kWorldFrame,
                          static_cast<int>(std::floor(p.y + 0.05)) - tq::kWorldFrame);
  const velmora::reach::BlockLookup blocks = velmora::reach::GameBlocks();
  const auto sets = velmora::reach::PlayerToolSets(0, velmora::reach::GameBlockCount(), blocks);
  const velmora::reach::ArrivalReach reach =
      velmora::reach::CheckFrom(map, feet, sets.size() > 1 ? sets[1] : sets.front(), blocks,
                                velmora::reach::PlayerMovement(), false);
  std::optional<velmora::reach::Route> longest;
  for (const velmora::reach::GoalReach& goal : reach.goals) {
    if (goal.route && (!longest || goal.route->steps.size() > longest->steps.size())) longest = goal.route;
  }
  if (!longest) whyNot = "the check claims no route from the arrival";
  return longest;
}

void BM_AutoplayForest(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::CSrand(23);
  tq::BlockSpriteManager* const blockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
  const sf::Vector2u windowSize = std::exchange(tq::gRenderHost.windowSize, sf::Vector2u(1280, 720));
  auto regions = std::make_unique<tq::test::GameRegions>();
  tq::GameSeed seed;
  seed.number = 1;
  seed.mode = tq::GameMode::Beta;
  regions->game->mGameProperties.seed = seed;
  regions->game->newGame();
  // The region behind the start's first door.
  const tq::Region* start = regions->game->region(regions->game->mCurrentRegionIndex);
  const int forest = start != nullptr && !start->doors.empty() ? start->doors.front().toRegion : -1;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int reached = 0;
  int plays = 0;
  std::string failure;
  for (auto _ : state) {
    std::string whyNot;
    const std::optional<velmora::reach::Route> route =
        forest >= 0 ? EnterAndClaim(*regions, forest, whyNot) : std::nullopt;
    if (forest < 0) whyNot = "the start has no door";
    if (!route) {
      failure = whyNot;
      break;
    }
    velmora::autoplay::PlayOptions options;
    options.frameSeconds = kFrame;
    const auto start = std::chrono::steady_clock::now();
    const velmora::autoplay::PlayResult result =
        velmora::autoplay::PlayRoute(regions->scene(), *route, options,
                                     [&] { tq::test::RunRegionFrame(regions->scene(), kFrame, true); });
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += result.gameSeconds;
    reached += result.reached ? 1 : 0;
    ++plays;
    regions->leave();
  }
  regions.reset();
  tq::gRenderHost.windowSize = windowSize;
  tq::gCore->blockSprites = blockSprites;
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["game_seconds"] = gameSeconds;
  state.counters["reached"] = reached;
  state.counters["plays"] = plays;
  tq::bench::ReportFigure(state, "forest route played, game seconds a wall second",
                          wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0, {20.0, "game s/s", tq::bench::Bound::AtLeast});
}
BENCHMARK(BM_AutoplayForest)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
