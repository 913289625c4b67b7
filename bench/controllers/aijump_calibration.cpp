// The AI's jump calibration on the real physics: one AI humanoid in the
// calibration mode on a flat stone floor jumps through the whole grid of
// 20 hold times by 20 move times, and the run prints some of the measured
// rows (hold, move, reach, apex) beside the jump table rows of the nearest
// hold and move times. Output only, no target; run with
//   build/bench/bench_controllers --benchmark_filter=AIJumpCalibration

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/bench_humanoid.h"
#include "support/default_package_core.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aipath.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kJumps = 400;
constexpr int kFrameCap = kJumps * 300;  // five seconds a jump at most

// A frame as the region scene steps it, except that the AI controller's
// update is replaced by the think of the one AI: nothing else of the
// controller (sleep, set-up, trail) matters to the calibration.
void Frame(tq::EntityID ai) {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  for (int phase = 0; phase < 3; ++phase) {
    for (tq::ComponentSystem* system : entities.mSystems) {
      if (system != tq::gCore->aiController) {
        system->update(phase, kFrame);
      } else if (phase == 2) {
        tq::Entity& e = tq::GetEntity(ai);
        tq::gCore->aiController->think(e, e.get<tq::AIControl>(), kFrame);
      }
    }
  }
  entities.update();
}

int CountLines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

std::vector<tq::JumpTableRow> ParseLog(const std::string& text) {
  std::vector<tq::JumpTableRow> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    tq::JumpTableRow r{};
    if (std::sscanf(line.c_str(), "%lf, %lf, %lf, %lf", &r.hold, &r.move, &r.reach, &r.apex) == 4) rows.push_back(r);
  }
  return rows;
}

// The measured row nearest in hold and move time (each scaled by its range).
const tq::JumpTableRow& Nearest(const std::vector<tq::JumpTableRow>& rows, const tq::JumpTableRow& to) {
  const tq::JumpTableRow* best = &rows.front();
  double bestDistance = 1e300;
  for (const tq::JumpTableRow& r : rows) {
    const double d = std::hypot((r.hold - to.hold) / 0.29, (r.move - to.move) / 0.9);
    if (d < bestDistance) {
      bestDistance = d;
      best = &r;
    }
  }
  return *best;
}

void PrintTable(const char* name, const tq::JumpTableRow (&table)[8], const std::vector<tq::JumpTableRow>& rows) {
  std::printf("%s rows: table hold, move, reach, apex | measured hold, move, reach, apex\n", name);
  for (const tq::JumpTableRow& t : table) {
    const tq::JumpTableRow& m = Nearest(rows, t);
    std::printf("  %7.4f %7.4f %7.3f %7.3f | %7.4f %7.4f %7.3f %7.3f\n", t.hold, t.move, t.reach, t.apex, m.hold,
                m.move, m.reach, m.apex);
  }
}

void BM_AIJumpCalibration(benchmark::State& state) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  if (tq::gCore->aiController == nullptr || !tq::bench::RegisterBenchHumanoidTemplate()) {
    state.SkipWithError("no AI controller or body template");
    return;
  }
  for (auto _ : state) {
    tq::ResetJumpCalibrationForTests();
    tq::bench::BenchFloor floor;
    const tq::EntityID ai = tq::bench::AddBenchHumanoid({384.5, 300.0});
    tq::AIControl control;
    control.aiMode = 3;
    tq::GetEntity(ai).add(control);
    // The body is made, built and set down before the first jump.
    for (int i = 0; i < 30; ++i) Frame(ai);

    const auto t0 = std::chrono::steady_clock::now();
    int frames = 0;
    while (CountLines(tq::JumpCalibrationLog()) < kJumps && frames < kFrameCap) {
      Frame(ai);
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<tq::JumpTableRow> rows = ParseLog(tq::JumpCalibrationLog());
    state.counters["jumps"] = static_cast<double>(rows.size());
    std::printf("jump calibration: %zu jumps in %d frames (%.1f s of game time, %.2f s to run)\n", rows.size(),
                frames, frames * kFrame, seconds);
    if (rows.empty()) {
      state.SkipWithError("no jump landed");
      return;
    }
    std::printf("measured rows (every 23rd): hold, move, reach, apex\n");
    for (std::size_t i = 0; i < rows.size(); i += 23) {
      std::printf("  %7.4f %7.4f %7.3f %7.3f\n", rows[i].hold, rows[i].move, rows[i].reach, rows[i].apex);
    }
    PrintTable("maximal", tq::AIJumpTable.maximal, rows);
    PrintTable("minimal", tq::AIJumpTable.minimal, rows);
    tq::ResetJumpCalibrationForTests();
  }
}

BENCHMARK(BM_AIJumpCalibration)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
