// Walking through a door: a real game over the default package, headless,
// leaves a flat test region by a door and runs its state machine frame after
// frame until the first frame that draws the next region (the region saved,
// the next one generated on the loading thread, or loaded from the save when
// it was visited, prepared, entered, and its loading frames run). Only the
// work counts: the loading screen's one-second hold and the threads' polls
// are set to nothing.
// Target: a median of at most 250 ms per door, generated and loaded; run with
//   build/bench/bench_game --benchmark_filter=RegionTransition

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/support/game_region.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"

namespace {

constexpr double kTargetMs = 250.0;
constexpr float kFrame = 1.0f / 60.0f;

bool Drawing(const tq::Game& game) { return game.sceneState() == tq::GameSceneState::Running && game.mLoadingFrames <= 0; }

// Frames until the game draws a region (the main thread only yields while
// the loader works, as a frame would wait for vertical sync); false after a
// minute.
bool RunUntilDrawing(tq::Game& game) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!Drawing(game) && std::chrono::steady_clock::now() < give_up) {
    game.update(kFrame);
    if (game.sceneState() == tq::GameSceneState::WaitForLoader) std::this_thread::yield();
  }
  return Drawing(game);
}

// generated: the region behind the door is new each time (made afresh with
// its generator), else it was visited and comes from the save.
void BM_RegionTransition(benchmark::State& state) {
  const bool generated = state.range(0) != 0;
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  tq::CSrand(7);
  tq::BlockSpriteManager* const blockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora_region_transition";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);

  std::vector<double> doors;
  std::string failure;
  {
    tq::GameTimings timings;
    timings.loadingHoldSeconds = 0.0;
    timings.loaderPollSeconds = 0.0005;
    timings.saverPollSeconds = 0.0005;
    tq::test::GameRegions regions(timings);
    regions.addRegion(tq::RegionType::Test, 4242u, "The Flat");
    regions.addRegion(tq::RegionType::Test, 4243u, "The Other Flat");
    tq::Game& game = *regions.game;
    game.mSavePath = (folder / "transition.sav").string();
    game.mHasSetupGame = true;
    game.mSaveFileExists = true;
    game.saveGame();
    game.start();
    if (!RunUntilDrawing(game)) {
      failure = "the first region was not entered (state " + std::to_string(static_cast<int>(game.sceneState())) +
                ", exit " + std::to_string(static_cast<int>(game.exitState().type)) + ")";
    }
    int next = 1;
    for (auto _ : state) {
      if (!failure.empty()) break;
      tq::Region& target = game.mRegions[static_cast<std::size_t>(next)];
      if (generated) {
        target.visited = false;
        target.generator = tq::CreateWorldGenerator(target);
      }
      tq::ExitState door(tq::ExitType::Door);
      door.targetRegion = next;
      door.details.targetDoor = -1;
      const auto start = std::chrono::steady_clock::now();
      game.exitRegion(door);
      if (!RunUntilDrawing(game)) failure = "the next region was not entered";
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      doors.push_back(1e3 * took.count());
      state.SetIterationTime(took.count());
      next = 1 - next;
    }
    game.exitRegion(tq::ExitState(tq::ExitType::QuitToMenu));
    game.update(kFrame);
    game.finishPendingSave();
  }
  tq::gCore->blockSprites = blockSprites;
  std::filesystem::remove_all(folder, ec);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const double median = tq::bench::Median(doors);
  std::printf("Region transition (%s): %.1f ms per door (median)\n", generated ? "generated" : "loaded", median);
  tq::bench::ReportFigure(state, std::string("a door to a ") + (generated ? "generated" : "loaded") +
                                     " region, median",
                          median, {kTargetMs, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_RegionTransition)
    ->ArgName("generated")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
