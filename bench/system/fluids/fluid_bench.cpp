// The fluid and fire simulations on one core, over the default package's
// blocks.
//
// A fluid-heavy region: in each busy sub-chunk a rock basin with a terrace;
// a water source on the terrace pours over its edge onto the basin floor,
// where lava from a lava source spreads to meet it. Nobody places the
// hardened blocks, so the meeting keeps reacting and the sub-chunk stays
// awake. 64 of the 256 sub-chunks are busy (every other one in both
// directions); the rest are dry and sleep. Under the floors of a few busy
// sub-chunks lies a wooden beam set alight at one end, so that the fire
// spreads along it while the fluid flows above.
//
// Targets: a fluid plus fire step at most 1.5 ms median with 64 busy
// sub-chunks, at most 6 ms with all 256 busy; the fluid's stabilise (which
// gives up after 512 updates here, the region never settles) at most 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace {

constexpr int kSteps = 100;
// Every this many busy sub-chunks one has a burning beam.
constexpr int kFireEvery = 8;

// The first plain solid block of the table.
std::uint16_t FindRock() {
  const tq::BlockManager& blocks = *tq::gCore->blockManager;
  for (std::uint16_t id = 1; id < blocks.blockCount(); ++id) {
    const tq::BlockInfo& info = blocks.getBlockInfo(id);
    if (info.isSolid() && !info.isPorous && info.geometry == tq::GEOMETRY_TYPE_FULL) return id;
  }
  return 0;
}

// The first plain block that burns out, with a health to burn through.
std::uint16_t FindWood() {
  const tq::BlockManager& blocks = *tq::gCore->blockManager;
  for (std::uint16_t id = 1; id < blocks.blockCount(); ++id) {
    const tq::BlockInfo& info = blocks.getBlockInfo(id);
    if (info.flammable && info.health > 0 && info.canBurnToDeath && info.geometry == tq::GEOMETRY_TYPE_FULL) return id;
  }
  return 0;
}

class FluidScene {
 public:
  // every: 1 for all sub-chunks busy, 2 for every other one.
  explicit FluidScene(int every) : mEvery(every) {
    if (!tq::bench::CoreWithBlocks() || tq::gCore->blockManager == nullptr) return;
    const std::uint16_t rock = FindRock();
    const std::uint16_t wood = FindWood();
    if (rock == 0 || wood == 0) return;
    mSavedWorld = std::exchange(tq::gCore->world, bench.world.get());
    // The fire reads the fluid in its cells through the core.
    mSavedFluid = std::exchange(tq::gCore->fluidManager, &bench.fluid);
    auto place = [&](int x, int y, std::uint16_t block) {
      bench.world->setBlock(static_cast<std::uint32_t>(256 + x), static_cast<std::uint32_t>(256 + y),
                            tq::Block(block));
    };
    forEachBusy([&](int ox, int oy) {
      if (hasFire(ox, oy)) {
        for (int x = 3; x <= 12; ++x) place(ox + x, oy + 1, wood);  // the beam under the floor
      }
    });
    forEachBusy([&](int ox, int oy) {
      for (int x = 1; x <= 14; ++x) place(ox + x, oy + 2, rock);  // basin floor
      for (int y = 2; y <= 14; ++y) {                              // basin walls
        place(ox + 1, oy + y, rock);
        place(ox + 14, oy + y, rock);
      }
      for (int x = 2; x <= 6; ++x) place(ox + x, oy + 8, rock);  // terrace
    });
    bench.fluid.attachToRegion();
    bench.fire.attachToRegion();
    ready = true;
  }
  ~FluidScene() {
    if (!ready) return;
    tq::gCore->world = mSavedWorld;
    tq::gCore->fluidManager = mSavedFluid;
  }

  // The fixed start: sources and the lit beam ends only, every fluid
  // sub-chunk awake and unprepared, the fire's draws seeded.
  void start() {
    tq::CSrand(1);
    bench.fluid.reset();
    bench.fire.reset();
    tq::FluidChunk& chunk = bench.fluid.getChunk(0, 0);
    tq::FireChunk& fires = bench.fire.getChunk(0, 0);
    forEachBusy([&](int ox, int oy) {
      chunk.findCell(static_cast<unsigned>(ox + 3), oy + 9)->set(static_cast<std::uint8_t>(tq::Fluid::Water), 7, true);
      chunk.findCell(static_cast<unsigned>(ox + 12), oy + 3)->set(static_cast<std::uint8_t>(tq::Fluid::Lava), 7, true);
      if (!hasFire(ox, oy)) return;
      fires.findCell(static_cast<unsigned>(ox + 3), oy + 1)->set(7, tq::InvalidID);
      fires.getSubChunk(ox / 16, oy / 16)->asleep = false;
    });
  }

  // One fluid plus fire step.
  void step() {
    benchmark::DoNotOptimize(bench.fluid.update());
    benchmark::DoNotOptimize(bench.fire.update());
  }

  int awake() {
    int count = 0;
    tq::FluidChunk& chunk = bench.fluid.getChunk(0, 0);
    for (int sx = 0; sx < 16; ++sx) {
      for (int sy = 0; sy < 16; ++sy) count += chunk.getSubChunk(sx, sy)->asleep ? 0 : 1;
    }
    return count;
  }

  // Cells the fire's last pass counted as burning.
  int burning() {
    int count = 0;
    tq::FireChunk& chunk = bench.fire.getChunk(0, 0);
    for (int sx = 0; sx < 16; ++sx) {
      for (int sy = 0; sy < 16; ++sy) count += chunk.getSubChunk(sx, sy)->burningCells;
    }
    return count;
  }

  // Drops the posted events (the fluid's SetBlock, the fire's MineBlock)
  // so that the buffers do not grow.
  void dropEvents() {
    drop(bench.fluid);
    drop(bench.fire);
  }

  tq::bench::BenchWorld bench;
  bool ready = false;

 private:
  void drop(tq::EventStreamer& streamer) {
    streamer.toggleWriteBuffer();
    tq::EventInput& in = streamer.readInput();
    mSink.resize(in.buffer().unread());
    in.read(mSink.data(), mSink.size());
    in.clear();
    in.releaseConsumed();
  }

  // f(ox, oy) for the origin of each busy sub-chunk, in a fixed order.
  template <class F>
  void forEachBusy(F&& f) {
    for (int sx = 0; sx < 16; sx += mEvery) {
      for (int sy = 0; sy < 16; sy += mEvery) f(sx * 16, sy * 16);
    }
  }
  // Whether the busy sub-chunk at (ox, oy) has a burning beam.
  bool hasFire(int ox, int oy) const { return (ox / 16 / mEvery + oy / 16 / mEvery) % kFireEvery == 0; }

  int mEvery;
  tq::World* mSavedWorld = nullptr;
  tq::FluidManager* mSavedFluid = nullptr;
  std::vector<unsigned char> mSink;
};

void BM_FluidStep(benchmark::State& state) {
  FluidScene scene(static_cast<int>(state.range(0)));
  if (!scene.ready) {
    state.SkipWithError("no default package core");
    return;
  }
  std::vector<double> stepMs;
  double awakeSum = 0.0;
  double burningSum = 0.0;
  for (auto _ : state) {
    scene.start();
    double total = 0.0;
    for (int step = 0; step < kSteps; ++step) {
      const auto begin = std::chrono::steady_clock::now();
      scene.step();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
      total += took.count();
      stepMs.push_back(took.count());
      awakeSum += scene.awake();
      burningSum += scene.burning();
      scene.dropEvents();
    }
    state.SetIterationTime(total / 1000.0 / kSteps);
  }
  const double median = tq::bench::Median(stepMs);
  state.counters["median_ms"] = median;
  state.counters["awake_sub_chunks"] = awakeSum / static_cast<double>(stepMs.size());
  state.counters["burning_cells"] = burningSum / static_cast<double>(stepMs.size());
  if (state.range(0) == 2) {
    tq::bench::ReportFigure(state, "fluid plus fire, one step, median", median, {1.5, "ms", tq::bench::Bound::AtMost});
  } else {
    tq::bench::ReportFigure(state, "fluid plus fire, every sub-chunk awake, one step, median", median,
                            {6.0, "ms", tq::bench::Bound::AtMost});
  }
}
BENCHMARK(BM_FluidStep)->ArgName("every")->Arg(2)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FluidStabilise(benchmark::State& state) {
  FluidScene scene(2);
  if (!scene.ready) {
    state.SkipWithError("no default package core");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    scene.start();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    scene.bench.fluid.stabilise();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    scene.dropEvents();
    state.ResumeTiming();
  }
  tq::bench::ReportFigure(state, "512 updates (never settles), median", tq::bench::Median(times),
                          {1.0, "s", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_FluidStabilise)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
