// Memory over a game's regions: a real game over the default package, in a
// 1280 x 720 window, every frame drawn as the frame loop draws it, plans a
// new game (seed 12345, the mode a new player starts) and enters its start
// region, then walks on through its doors (the player uses a door, the iris
// closes, the region is saved and shut down, the next one is generated on
// the loading thread) until ten regions have been generated and entered;
// then Quit To Menu, the game scene shut down as the menu's switch does, and
// a new game (seed 12346) set up in the same game object and its first
// region entered. A door back into a visited region is walked when no door
// of the region leads to a new one; only new regions count. Drawn, because
// what a player's regions hold is measured: a headless game grows the
// process's pools (the entity stores' pages, the AI's path cells) later and
// less than a drawn one.
//
// Resident memory is read from /proc/self/statm after each region's first
// frames, once the save of the arrival is written and malloc_trim(0) has
// handed back what glibc's arenas keep of freed memory, and the figure is to
// show what the game holds, not what the allocator has yet to return. The
// trim reaches the free chunks of every arena but the free top of the main
// one only: what a worker thread allocates and frees at the end of its heap
// stays resident (the saving thread writes the prepared save texts where
// they lie, uncopied, for that reason). Beside each reading the heap in use
// (mallinfo2: chunks allocated, mapped ones included) tells the heap's share
// from the rest (the GL driver's mappings, code pages).
//
// The menu is read twice: before the first game (the core loaded and its
// window open, no game set up) and after Quit To Menu, once the game's
// shutdown has given back what its regions made the systems keep; the two
// are printed side by side.
//
// Targets: resident memory after the tenth region at most 60 MB over the
// second's, and after the new game's first region at most 60 MB over the
// first game's. One play serves both figures. Its own executable, so that
// no other benchmark's memory is counted; run with
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" build/bench/bench_memory

#include <benchmark/benchmark.h>


#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/support/game_region.h"
#include "support/default_package_core.h"
#include "support/frame_draw.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/component/interactive.h"
#include "tq/game/game.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/resources/womanager.h"

namespace {

constexpr double kTargetMb = 60.0;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRegions = 10;
constexpr unsigned kFirstSeed = 12345;
constexpr unsigned kSecondSeed = 12346;

// Resident memory in MB now.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A reading: resident memory as it is, and after the allocator has handed
// back its free pages (the figure).
struct Reading {
  double untrimmed = 0.0;
  double mb = 0.0;
  double heapMb = 0.0;  // the heap in use after the trim
};

Reading Read() {
  Reading reading;
  reading.untrimmed = ResidentMb();
  malloc_trim(0);
  reading.mb = ResidentMb();
  const struct mallinfo2 heap = mallinfo2();
  reading.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  return reading;
}

bool Drawing(const tq::Game& game) { return game.sceneState() == tq::GameSceneState::Running && game.mLoadingFrames <= 0; }

void Frame(tq::Game& game) {
  game.update(kFrame);
  tq::gCore->update(kFrame);
  tq::bench::DrawAndShowLayers(game);
  if (game.sceneState() == tq::GameSceneState::WaitForLoader) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Frames until the game draws a region; false after two minutes.
bool RunUntilDrawing(tq::Game& game) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!Drawing(game) && std::chrono::steady_clock::now() < give_up) Frame(game);
  return Drawing(game);
}

// The region's live door that leads to the region, not locked; null when
// it has none.
tq::Interactive* DoorTo(int region) {
  for (tq::Interactive& door : tq::gCore->entitySystem->getComponentArray<tq::Interactive>()) {
    if (door.entityId == tq::InvalidID || door.marked) continue;
    if (door.kind != static_cast<int>(tq::InteractiveType::IDoor) || door.locked) continue;
    if (door.toRegion == region) return &door;
  }
  return nullptr;
}

// The first step from the current region towards the nearest region with a
// door into one not visited yet, over the plan's unlocked doors; -1 when
// none is left.
int NextStep(tq::Game& game) {
  const int from = game.mCurrentRegion->i;
  const int count = game.regionCount();
  std::vector<int> firstStep(static_cast<std::size_t>(count), -2);
  std::deque<int> queue{from};
  firstStep[static_cast<std::size_t>(from)] = -1;
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (const tq::RegionDoor& door : game.region(at)->doors) {
      const int to = door.toRegion;
      if (door.locked || to < 0 || to >= count || firstStep[static_cast<std::size_t>(to)] != -2) continue;
      const int step = at == from ? to : firstStep[static_cast<std::size_t>(at)];
      if (!game.region(to)->visited) return step;
      firstStep[static_cast<std::size_t>(to)] = step;
      queue.push_back(to);
    }
  }
  return -1;
}

// The player uses the door to the region; the game takes the way it leads
// to the next region's first drawn frame. A door the scene refuses (a
// creature too near) is taken as the door would take it once the player is
// safe: the iris and the exit it asks the game for.
bool WalkThrough(tq::Game& game, int to, std::string& failure) {
  tq::RegionScene& scene = *game.mRegionScene;
  tq::Interactive* door = DoorTo(to);
  if (door == nullptr) {
    failure = "region " + std::to_string(game.mCurrentRegion->i) + " has no door to " + std::to_string(to);
    return false;
  }
  tq::EvActivateWorldObject use{};
  use.who = scene.mEventState.mPlayerEntity;
  use.what = door->entityId;
  scene.stream(use);
  for (int i = 0; i < 120 && game.sceneState() == tq::GameSceneState::Running; ++i) Frame(game);
  if (game.sceneState() == tq::GameSceneState::Running) {
    door = DoorTo(to);
    if (door == nullptr) {
      failure = "the door to " + std::to_string(to) + " went away";
      return false;
    }
    tq::ExitState exit(tq::ExitType::Door);
    exit.targetRegion = door->toRegion;
    exit.details.door = door->doorIndex;
    exit.details.targetDoor = door->toRegionDoor;
    exit.details.position = tq::gCore->entitySystem->getEntity(door->entityId).position;
    scene.respawnPlayer(exit);
    for (int i = 0; i < 600 && game.sceneState() == tq::GameSceneState::Running; ++i) Frame(game);
  }
  if (!RunUntilDrawing(game) || game.mCurrentRegion->i != to) {
    failure = "region " + std::to_string(to) + " was not entered";
    return false;
  }
  return true;
}

// A region's first frames, its arrival saved; then the reading.
Reading Settled(tq::Game& game) {
  for (int i = 0; i < 30; ++i) Frame(game);
  game.finishPendingSave();
  return Read();
}

void Print(const char* what, const tq::Region& region, const Reading& reading) {
  std::printf("%s %d (%s): %.1f MB (%.1f MB before the trim, %.1f MB heap in use)\n", what, region.i,
              region.name.c_str(), reading.mb, reading.untrimmed, reading.heapMb);
}

bool StartNewGame(tq::Game& game, unsigned number, std::string& failure) {
  tq::GameSeed seed;
  seed.number = number;
  seed.mode = tq::GameMode::Beta;
  game.prepareNewGame(seed);
  game.setupGame();
  if (!game.hasSetupGame() || game.regionCount() < kRegions) {
    failure = "the game of seed " + std::to_string(number) + " was not planned";
    return false;
  }
  game.start();
  game.setActive(true);
  if (!RunUntilDrawing(game)) {
    failure = "the first region of seed " + std::to_string(number) + " was not entered";
    return false;
  }
  return true;
}

struct Play {
  Reading menuBefore;             // in the menu before the first game
  std::vector<Reading> byRegion;  // after each new region
  Reading menuAfter;              // in the menu after the first game
  Reading newGameFirst;           // after the new game's first region
  std::string failure;
};

Play PlayTenRegions() {
  Play play;
  tq::CSrand(7);
  tq::gRenderHost.camera = tq::gCore->camera;
  {
    tq::GameTimings timings;
    timings.loadingHoldSeconds = 0.0;
    timings.loaderPollSeconds = 0.0005;
    timings.saverPollSeconds = 0.0005;
    tq::test::GameRegions regions(timings);
    tq::Game& game = *regions.game;
    [&] {
      play.menuBefore = Read();
      if (!StartNewGame(game, kFirstSeed, play.failure)) return;
      play.byRegion.push_back(Settled(game));
      Print("region", *game.mCurrentRegion, play.byRegion.back());
      while (static_cast<int>(play.byRegion.size()) < kRegions) {
        const int step = NextStep(game);
        if (step < 0) {
          play.failure = "no door leads to a region not visited";
          return;
        }
        const bool fresh = !game.region(step)->visited;
        if (!WalkThrough(game, step, play.failure)) return;
        const Reading reading = Settled(game);
        if (fresh) play.byRegion.push_back(reading);
        Print(fresh ? "region" : "visited region", *game.mCurrentRegion, reading);
      }
      // Quit To Menu from the pause menu, and the menu's switch away from the
      // game scene.
      game.mRegionScene->respawnPlayer(tq::ExitState(tq::ExitType::QuitToMenu), true);
      for (int i = 0; i < 600 && game.sceneState() != tq::GameSceneState::Finished; ++i) Frame(game);
      if (game.sceneState() != tq::GameSceneState::Finished) {
        play.failure = "Quit To Menu did not end the game";
        return;
      }
      game.shutdown();
      play.menuAfter = Read();
      std::printf("the menu: %.1f MB before the first game, %.1f MB after a game (heap in use %.1f and %.1f MB)\n",
                  play.menuBefore.mb, play.menuAfter.mb, play.menuBefore.heapMb, play.menuAfter.heapMb);
      if (!StartNewGame(game, kSecondSeed, play.failure)) return;
      play.newGameFirst = Settled(game);
      Print("new game, region", *game.mCurrentRegion, play.newGameFirst);
      game.mRegionScene->respawnPlayer(tq::ExitState(tq::ExitType::QuitToMenu), true);
      for (int i = 0; i < 600 && game.sceneState() != tq::GameSceneState::Finished; ++i) Frame(game);
      game.shutdown();
    }();
    game.stopLoadingThread();
    game.mRegionScene->dropDelayedActions();
    game.mRegionScene->shutdown();
  }
  return play;
}

const Play& PlayedOnce() {
  static const Play play = PlayTenRegions();
  return play;
}

// state.range(0): 0 the growth from the second region to the tenth, 1 the
// new game's first region against the first game's.
void BM_RegionMemory(benchmark::State& state) {
  const bool newGame = state.range(0) != 0;
  std::string whyNot;
  if (!tq::bench::CoreWithWindow(nullptr, whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  const Play& play = PlayedOnce();
  for (auto _ : state) benchmark::DoNotOptimize(play.failure.data());
  if (!play.failure.empty()) {
    state.SkipWithError(play.failure.c_str());
    return;
  }
  const Reading& from = newGame ? play.byRegion.front() : play.byRegion[1];
  const Reading& to = newGame ? play.newGameFirst : play.byRegion.back();
  state.counters["from_mb"] = from.mb;
  state.counters["to_mb"] = to.mb;
  state.counters["untrimmed_growth_mb"] = to.untrimmed - from.untrimmed;
  state.counters["heap_growth_mb"] = to.heapMb - from.heapMb;
  if (newGame) {
    state.counters["menu_before_mb"] = play.menuBefore.mb;
    state.counters["menu_after_mb"] = play.menuAfter.mb;
  }
  const std::string what = newGame ? "resident memory, a new game's first region over the first game's"
                                    : "resident memory, the tenth region over the second";
  tq::bench::ReportFigure(state, what, to.mb - from.mb,
                          {kTargetMb, "MB", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_RegionMemory)->ArgName("new_game")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
