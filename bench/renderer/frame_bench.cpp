// One renderer frame at 1280 x 720 over a region of the tests' region
// generator, with 200 sprite entities (64 of them point lights) in view:
// the composed path with every option on at graphics level 2, and the simple
// path in the same state. Each iteration runs one renderer update and one
// draw into the main layer; only the draw is timed, up to glFinish. The
// yardstick is a full-target copy (1280 x 720, no blending) timed in the same
// run: "copies" is the frame's time in copies, the figure the targets are set
// in. Needs a display; run alone (its core has a window) with
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" taskset -c 7
//     build/bench/bench_renderer --benchmark_filter=Frame --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true
// (one command line).

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/test_region_generator.h"
#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "support/frame_draw.h"
#include "tq/component/renderable.h"
#include "tq/component/simplesprite.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "support/targetcopy.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace {

constexpr int kSprites = 200;
constexpr int kLights = 64;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 30;
constexpr int kCopySamples = 31;
// A fixed count: the untimed update costs more than a cheap draw, so an
// open-ended run would take far longer than its timed part. The quick count
// keeps the composed path's run under a minute.
constexpr int kFrames = 120;
constexpr int kQuickFrames = 30;

using Clock = std::chrono::steady_clock;

// The topmost solid cell of the column, or the middle of the world.
std::uint32_t SurfaceAt(const tq::World& world, std::uint32_t x) {
  for (std::uint32_t y = tq::WorldHeight * 256; y-- > 0;) {
    if (world.getBlock(x, y).type != 0) return y;
  }
  return tq::WorldHeight * 256 / 2;
}

class FrameScene {
 public:
  FrameScene() {
    if (!tq::bench::CoreWithWindow(&tq::bench::AllOptionsOn, mWhyNot)) return;
    tq::CoreSystem& core = *tq::gCore;
    if (core.renderLayerMainFBO == nullptr || core.renderSystem->mSpritesheet == nullptr) {
      mWhyNot = "the window has no main layer or the render system no sprite sheet";
      return;
    }
    // After the core: the world takes the core's chunk storage.
    mWorld = std::make_unique<tq::bench::BenchWorld>();
    mRegion.i = 1;
    mRegion.type = tq::RegionType::Town;
    mRegion.seed = 8128;
    mRegion.name = "The Bench Fields";
    {
      tq::test::ScopedTestGenerators generators;
      tq::WorldGeneratorPtr front = tq::CreateWorldGenerator(mRegion);
      if (!front->generate(mWorld->world.get(), &mWorld->fluid, &mWorld->fire, false)) {
        mWhyNot = "the test region did not generate";
        return;
      }
    }
    tq::World& world = *mWorld->world;
    core.world = &world;
    // Each frame updates every system, the physics system among them, which
    // steps over the world it was given.
    if (core.physicsSystem != nullptr) core.physicsSystem->resetWorld();

    const sf::IntRect& b = world.bounds;
    const std::uint32_t cx = static_cast<std::uint32_t>(b.left + b.width / 2);
    core.camera->setCentre(cx + 0.5, SurfaceAt(world, cx) + 0.5);
    tq::gRenderHost.camera = core.camera;

    tq::Renderer& renderer = *core.renderer;
    renderer.setUpRegion();
    {
      // The first update gives the view that the entities are spread over.
      tq::RenderContext context(core.renderLayerMainFBO, "Main");
      renderer.update(kFrameSeconds, context);
    }
    addEntities(renderer.mViewRect);
    // Steady state: the tile, light and fog caches filled, and past the
    // first seconds in which lighting and fog run every frame.
    for (int i = 0; i < kWarmUpFrames; ++i) frame(true, nullptr);
    renderer.mTimeSinceReset = 3.0;

    mReady = true;
  }

  ~FrameScene() {
    if (mWorld != nullptr && tq::gCore != nullptr && tq::gCore->world == mWorld->world.get()) {
      tq::gCore->world = nullptr;
    }
  }

  bool ready() const { return mReady; }
  const std::string& whyNot() const { return mWhyNot; }

  using FrameCounts = tq::bench::DrawCounts;

  // One update (untimed) and one draw (timed up to glFinish).
  void frame(bool composed, FrameCounts* counts) {
    tq::CoreSystem& core = *tq::gCore;
    tq::Renderer& renderer = *core.renderer;
    tq::RenderContext context(core.renderLayerMainFBO, "Main");
    renderer.update(kFrameSeconds, context);
    for (int phase = 0; phase < 3; ++phase) {
      for (tq::ComponentSystem* system : core.entitySystem->mSystems) system->update(phase, kFrameSeconds);
    }
    const FrameCounts drawn = tq::bench::TimedDraw(context, composed);
    if (counts != nullptr) *counts = drawn;
  }

 private:
  // Sprites over the view in a grid, every third (64 in all) a point light.
  void addEntities(const tq::Renderer::ViewRect& view) {
    tq::EntitySystem& entities = *tq::gCore->entitySystem;
    const sf::Texture& sheet = *tq::gCore->renderSystem->mSpritesheet;
    const int columns = 20;
    const int rows = kSprites / columns;
    int lights = 0;
    for (int i = 0; i < kSprites; ++i) {
      tq::Entity& e = entities.createEntity();
      e.position = {view.left + (i % columns + 0.5) * view.width / columns,
                    static_cast<double>(view.top) - (i / columns + 0.5) * view.height / rows};
      tq::Renderable r;
      r.depth = (i % 4) * 10;
      if (i % 3 == 0 && lights < kLights) {
        ++lights;
        r.pointLight = true;
        r.pointLightRadius = 6.0f;
        r.pointLightIntensity = 1.0f;
        r.pointLightColour = 0xFFC080FFu;
      }
      e.add(r);
      tq::SimpleSprite simple;
      simple.sprite = tq::Sprite(sheet, sf::IntRect(16 * (i % 8), 0, 16, 16));
      e.add(simple);
    }
  }

  std::string mWhyNot;
  bool mReady = false;
  std::unique_ptr<tq::bench::BenchWorld> mWorld;
  tq::Region mRegion;
  // Made only once a display is known to be open.
};

FrameScene& Scene() {
  static FrameScene scene;
  return scene;
}

// targetCopies: the frame's target in full-target copies.
void RunFrames(benchmark::State& state, bool composed, double targetCopies) {
  FrameScene& scene = Scene();
  if (!scene.ready()) {
    state.SkipWithError(scene.whyNot().c_str());
    return;
  }
  const double copy = tq::bench::FullTargetCopySeconds(tq::gCore->renderLayerMainFBO, kCopySamples);
  if (copy <= 0.0) {
    state.SkipWithError("no render texture for the copy");
    return;
  }
  FrameScene::FrameCounts counts;
  double total = 0.0;
  for (auto _ : state) {
    scene.frame(composed, &counts);
    state.SetIterationTime(counts.seconds);
    total += counts.seconds;
  }
  const double frameSeconds = total / static_cast<double>(state.iterations());
  state.counters["ms"] = frameSeconds * 1e3;
  state.counters["copy_ms"] = copy * 1e3;
  state.counters["copies"] = frameSeconds / copy;
  state.counters["draw_calls"] = counts.drawCalls;
  state.counters["fbo_binds"] = counts.fboBinds;
  state.counters["shader_binds"] = counts.shaderBinds;
  state.counters["entities"] = tq::gCore->renderSystem->mDrawListCount;
  state.counters["lights"] = static_cast<double>(tq::gCore->renderSystem->mLights.size());
  tq::bench::ReportFigure(state, composed ? "composed frame, mean draw" : "simple frame, mean draw",
                          frameSeconds / copy, {targetCopies, "full-target copies", tq::bench::Bound::AtMost});
}

void BM_FrameComposited(benchmark::State& state) { RunFrames(state, true, 200.0); }
BENCHMARK(BM_FrameComposited)
    ->Iterations(tq::bench::Runs(kFrames, kQuickFrames))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FrameSimple(benchmark::State& state) { RunFrames(state, false, 40.0); }
BENCHMARK(BM_FrameSimple)
    ->Iterations(tq::bench::Runs(kFrames, kQuickFrames))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
