// The whole-game play's pace: planned game 1 (Beta, the first character)
// played through the game by the autoplayer from New Game on, each goal done
// as a player does it, the reach sweep of its regions first (as
// `velmora_plan --play-game 1 1` runs it). The figure is the game seconds
// played per wall second of the whole run, the sweep included. Target: at
// least 20 game seconds a wall second; run with
//   build/bench/bench_plan --benchmark_filter=PlayGame

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "playgame.h"
#include "support/figure.h"
#include "tq/common/log.h"
#include "common/headlesscore.h"

namespace {

void BM_PlayGame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::temp_directory_path() / ("velmora_bench_plan_" + std::to_string(::getpid()));
  std::error_code error;
  fs::create_directories(scratch, error);
  tq::tools::ToolLogger logger(false);
  tq::gLogger = &logger;
  velmora::plan::PlayGameOptions options;
  options.firstGame = 1;
  options.games = 1;
  options.package = VELMORA_DEFAULT_PACKAGE;
  options.scratch = scratch;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double playSeconds = 0.0;
  int goals = 0;
  std::string failure;
  for (auto _ : state) {
    const velmora::plan::PlayGameResult result = velmora::plan::PlayGames(options);
    if (!result.error.empty() || result.games.empty()) {
      failure = result.error.empty() ? "no game was played" : result.error;
      break;
    }
    for (const velmora::plan::GamePlay& play : result.games) {
      gameSeconds += play.gameSeconds;
      goals += play.goalsDone;
    }
    wallSeconds += result.wallSeconds;
    playSeconds += result.playSeconds;
  }
  tq::gLogger = nullptr;
  fs::remove_all(scratch, error);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["game_seconds"] = gameSeconds;
  state.counters["wall_seconds"] = wallSeconds;
  state.counters["play_seconds"] = playSeconds;
  state.counters["goals_done"] = goals;
  tq::bench::ReportFigure(state, "whole game played, game seconds a wall second",
                          playSeconds > 0.0 ? gameSeconds / playSeconds : 0.0,
                          {20.0, "game s/s", tq::bench::Bound::AtLeast});
}
BENCHMARK(BM_PlayGame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
