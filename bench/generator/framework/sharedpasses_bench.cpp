// The passes every generated region goes through after its generator, on the
// test region (type 28, seed 977) over the default package: each pass on its
// own, the four passes plus the copy into the world, and the whole region as
// the front generates it. The generated state is put back before every
// iteration, outside the timing, so each one sees what the front would.
// Targets on one core, median: decoration 8 ms, the passes plus the world
// copy 15 ms, the whole region 50 ms; run with
//   scripts/bench.sh --filter=Shared

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/game/items/itemglobals.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace {

constexpr std::uint32_t kSeed = 977;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void MakeTestRegion(tq::Region& region) {
  region.i = 1;
  region.type = tq::RegionType::Test;
  region.seed = kSeed;
  region.name = "The Bench Meadow";
}

// What the passes read and change: the region's lists, the generator's
// state and the random source.
struct GeneratedState {
  std::vector<tq::RegionDoor> doors;
  std::vector<tq::RegionNPC> npcs;
  std::vector<tq::RegionWO> wos;
  std::vector<tq::RegionWOItem> items;
  std::vector<tq::RegionFeature> features;
  std::vector<tq::RegionCheckPoint> checkpoints;
  tq::Random random;
  tq::Array2D<tq::BlockData> blocks;
  tq::Array2D<int> objectGrids[tq::WorldGeneratorImpl::kObjectLayers];
  std::vector<tq::WorldObjectInfo> objects[tq::WorldGeneratorImpl::kObjectLayers];
  sf::Vector2<double> spawnPosition;
  int horizon = 0;
  int fogHeight = -1;
  sf::IntRect bounds;
  int npcCount = 0;
  std::vector<tq::SerialisedNPC> serialisedNpcs;
  std::vector<sf::Vector2<int>> regionWOPositions;
  std::vector<sf::Vector2<int>> doorPositions;
  std::vector<tq::SerialisedFeature> serialisedFeatures;
  std::map<std::pair<int, int>, int> anchorCounts;
  bool internalDoorsCreated = false;
  int checkpointCount = 0;
  std::vector<tq::DebugLabel> debugLabels;

  void keep(tq::Region& region, tq::Random& source, const tq::WorldGeneratorImpl& impl) {
    doors = region.doors;
    npcs = region.npcs;
    wos = region.wos;
    items = region.items;
    features = region.features;
    checkpoints = region.checkpoints;
    random = source;
    blocks = impl.mBlocks;
    for (int layer = 0; layer < tq::WorldGeneratorImpl::kObjectLayers; ++layer) {
      objectGrids[layer] = impl.mObjectGrids[layer];
      objects[layer] = impl.mObjects[layer];
    }
    spawnPosition = impl.mSpawnPosition;
    horizon = impl.mHorizon;
    fogHeight = impl.mFogHeight;
    bounds = impl.mBounds;
    npcCount = impl.mNpcCount;
    serialisedNpcs = impl.mNpcs;
    regionWOPositions = impl.mRegionWOPositions;
    doorPositions = impl.mDoorPositions;
    serialisedFeatures = impl.mFeatures;
    anchorCounts = impl.mAnchorCounts;
    internalDoorsCreated = impl.mInternalDoorsCreated;
    checkpointCount = impl.mCheckpointCount;
    debugLabels = impl.mDebugLabels;
  }

  void restore(tq::Region& region, tq::Random& source, tq::WorldGeneratorImpl& impl) const {
    region.doors = doors;
    region.npcs = npcs;
    region.wos = wos;
    region.items = items;
    region.features = features;
    region.checkpoints = checkpoints;
    source = random;
    impl.mBlocks = blocks;
    for (int layer = 0; layer < tq::WorldGeneratorImpl::kObjectLayers; ++layer) {
      impl.mObjectGrids[layer] = objectGrids[layer];
      impl.mObjects[layer] = objects[layer];
    }
    impl.mSpawnPosition = spawnPosition;
    impl.mHorizon = horizon;
    impl.mFogHeight = fogHeight;
    impl.mBounds = bounds;
    impl.mNpcCount = npcCount;
    impl.mNpcs = serialisedNpcs;
    impl.mRegionWOPositions = regionWOPositions;
    impl.mDoorPositions = doorPositions;
    impl.mFeatures = serialisedFeatures;
    impl.mAnchorCounts = anchorCounts;
    impl.mInternalDoorsCreated = internalDoorsCreated;
    impl.mCheckpointCount = checkpointCount;
    impl.mDebugLabels = debugLabels;
  }
};

// The front's passes in its order.
void RunPasses(tq::WorldGeneratorImpl& impl, int count) {
  if (count > 0) impl.decorateRegion();
  if (count > 1) impl.addRegionWOs();
  if (count > 2) impl.placeMoonstones();
  if (count > 3) impl.buildRegionBorder();
}

// The test region's generator after its generate() (set up as the front sets
// up a first attempt) and the first passesBefore shared passes, kept so that
// it can be put back. Needs the core's block table.
class GeneratedTestRegion {
 public:
  explicit GeneratedTestRegion(int passesBefore) {
    MakeTestRegion(mRegion);
    mFront = std::make_unique<tq::WorldGenerator>(mRegion);
    tq::WorldGeneratorImpl& impl = generator();
    const tq::ScopedWorldGenItems items(&mFront->random());
    impl.mSpawnPosition = sf::Vector2<double>(impl.mWidth * 256 / 2, 16.0);
    impl.mHorizon = 64;
    impl.mFogHeight = -1;
    impl.mBlocks.resize(impl.mWidth * 256, impl.mHeight * 256, tq::BlockData());
    for (int layer = 0; layer < tq::WorldGeneratorImpl::kObjectLayers; ++layer) {
      impl.mObjectGrids[layer].resize(impl.mBlocks.width(), impl.mBlocks.height(), -1);
      impl.mObjects[layer].clear();
    }
    mRegion.checkpoints.clear();
    impl.mAttempt = 0;
    try {
      impl.generate();
    } catch (const tq::WorldGeneratorError&) {
      return;
    }
    RunPasses(impl, passesBefore);
    mState.keep(mRegion, mFront->random(), impl);
    mGenerated = true;
  }

  bool generated() const { return mGenerated; }
  tq::WorldGeneratorImpl& generator() { return *mFront->impl(); }
  tq::Random& random() { return mFront->random(); }
  tq::Region& region() { return mRegion; }
  void restore() { mState.restore(mRegion, mFront->random(), generator()); }

 private:
  tq::Region mRegion;
  std::unique_ptr<tq::WorldGenerator> mFront;
  GeneratedState mState;
  bool mGenerated = false;
};

// The world the front copies a region into, with its two managers.
bool CoreReady(benchmark::State& state) {
  if (tq::bench::CoreWithBlocks()) return true;
  state.SkipWithError("no default package");
  return false;
}

bool Generated(benchmark::State& state, const GeneratedTestRegion& region) {
  if (region.generated()) return true;
  state.SkipWithError("the test region did not generate");
  return false;
}

// The passes without a target of their own share that of the passes and
// the world copy.
constexpr const char* kSharedTarget = "no target of its own: within the 15 ms of the passes and the world copy";

// One pass on what the generator and the passes before it left, the state
// put back before each run; targetMs 0 for a pass without a target of its own.
template <typename Pass>
void RunPass(benchmark::State& state, int passesBefore, Pass pass, double targetMs) {
  if (!CoreReady(state)) return;
  GeneratedTestRegion region(passesBefore);
  if (!Generated(state, region)) return;
  const tq::ScopedWorldGenItems items(&region.random());
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    region.restore();
    state.ResumeTiming();
    const auto start = Clock::now();
    pass(region.generator());
    benchmark::ClobberMemory();
    times.push_back(Seconds(start));
  }
  if (targetMs > 0.0) {
    tq::bench::ReportFigure(state, "one pass, median", 1e3 * tq::bench::Median(times),
                            {targetMs, "ms", tq::bench::Bound::AtMost});
  } else {
    state.SetLabel(kSharedTarget);
  }
}

void BM_SharedDecorateRegion(benchmark::State& state) {
  RunPass(state, 0, [](tq::WorldGeneratorImpl& impl) { impl.decorateRegion(); }, 8.0);
}
BENCHMARK(BM_SharedDecorateRegion)->Unit(benchmark::kMillisecond)->Repetitions(9);

// These two passes take microseconds while putting the region back takes
// milliseconds: an open-ended run would do hundreds of thousands of untimed
// restores, so they run a fixed count.
constexpr int kQuickPassIterations = 500;

void BM_SharedAddRegionWOs(benchmark::State& state) {
  RunPass(state, 1, [](tq::WorldGeneratorImpl& impl) { impl.addRegionWOs(); }, 0.0);
}
BENCHMARK(BM_SharedAddRegionWOs)->Unit(benchmark::kMillisecond)->Iterations(kQuickPassIterations)->Repetitions(9);

void BM_SharedPlaceMoonstones(benchmark::State& state) {
  RunPass(state, 2, [](tq::WorldGeneratorImpl& impl) { impl.placeMoonstones(); }, 0.0);
}
BENCHMARK(BM_SharedPlaceMoonstones)->Unit(benchmark::kMillisecond)->Iterations(kQuickPassIterations)->Repetitions(9);

void BM_SharedBuildRegionBorder(benchmark::State& state) {
  RunPass(state, 3, [](tq::WorldGeneratorImpl& impl) { impl.buildRegionBorder(); }, 0.0);
}
BENCHMARK(BM_SharedBuildRegionBorder)->Unit(benchmark::kMillisecond)->Repetitions(9);

// The four passes in the front's order, then the copy into the world.
void BM_SharedPassesAndWorldCopy(benchmark::State& state) {
  if (!CoreReady(state)) return;
  GeneratedTestRegion region(0);
  if (!Generated(state, region)) return;
  tq::bench::BenchWorld target;
  target.world->region = &region.region();
  const tq::ScopedWorldGenItems items(&region.random());
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    region.restore();
    state.ResumeTiming();
    const auto start = Clock::now();
    tq::WorldGeneratorImpl& impl = region.generator();
    RunPasses(impl, 4);
    for (int cx = 1; cx < target.world->chunksWide() - 1; ++cx) {
      for (int cy = 1; cy < target.world->chunksHigh() - 1; ++cy) target.world->clearChunk(cx, cy);
    }
    impl.populateWorld(target.world.get(), &target.fluid, &target.fire);
    benchmark::DoNotOptimize(target.world->getChunk(1, 1));
    times.push_back(Seconds(start));
  }
  tq::bench::ReportFigure(state, "the four passes and the copy, median", 1e3 * tq::bench::Median(times),
                          {15.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_SharedPassesAndWorldCopy)->Unit(benchmark::kMillisecond)->Repetitions(9);

// The front's whole generation of the region into a world: its set-up, the
// generator, the passes, the copy and the release. With argument 1 each
// generation runs on a thread of its own, as the game's loader and the
// region tool run it (fresh thread, fresh allocations).
void BM_SharedWholeTestRegion(benchmark::State& state) {
  if (!CoreReady(state)) return;
  const bool ownThread = state.range(0) != 0;
  tq::bench::BenchWorld target;
  bool generated = true;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    auto region = std::make_unique<tq::Region>();
    MakeTestRegion(*region);
    state.ResumeTiming();
    const auto start = Clock::now();
    const auto generate = [&] {
      tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(*region);
      generated = front->generate(target.world.get(), &target.fluid, &target.fire, false) && generated;
    };
    if (ownThread) {
      std::thread worker(generate);
      worker.join();
    } else {
      generate();
    }
    times.push_back(Seconds(start));
    state.PauseTiming();
    target.world->region = nullptr;
    region.reset();
    state.ResumeTiming();
  }
  if (!generated) state.SkipWithError("the test region did not generate");
  tq::bench::ReportFigure(state, "one region, median", 1e3 * tq::bench::Median(times),
                          {50.0, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_SharedWholeTestRegion)
    ->ArgName("ownThread")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9);

}  // namespace
