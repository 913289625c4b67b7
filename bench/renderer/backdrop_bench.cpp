// The backdrop and the floating texts at 1280 x 720. Needs a display; run
// alone (its core has a window) with
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" taskset -c 7
//     build/bench/bench_renderer --benchmark_filter='Backdrop|FloatingTexts'
// (one command line).
//
// Backdrop: the whole backdrop pass (sky program, 512 stars, clusters, moon,
// asteroids, layers) at background quality 2 with every list full: six
// layers, 250 asteroids (all on screen), 10 shooting stars, 16 clusters.
// Timed up to glFinish; the yardstick is a full-target copy (1280 x 720, no
// blending) timed in the same run, and "copies" is the pass in copies, the
// figure the target is set in.
//
// Floating texts: 128 speech texts at one anchor, stacked upwards by the
// renderer (overlap search, view test, speech tails), against the same 128
// laid-out labels drawn plainly at the anchor; "ratio" is stacked over plain.

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/guicanvas.h"
#include "tq/renderer/camera.h"
#include "support/targetcopy.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void FullBackground() {
  tq::GraphicsSettings& g = tq::gCore->graphicsSettings;
  g.backgroundQuality = 2;
  g.legacyRenderer = false;
}

// ---- backdrop ----

constexpr int kBackdropIterations = 120;
constexpr int kQuickBackdropIterations = 30;
constexpr int kWarmUpDraws = 5;
constexpr int kCopySamples = 31;
constexpr std::size_t kLayers = 6;
constexpr int kAsteroids = 250;
constexpr int kShootingStars = 10;
constexpr int kClusters = 16;
constexpr double kHorizon = 400.0;
// Early night: the stars are out and the moon is up.
constexpr double kTimeOfDay = 0.1;

// A mountain region with tree layers and a rainbow gives five layers
// (rainbow, three trees, clouds); a sixth is added by hand. The moving
// lists are then filled to their largest sizes.
bool FillBackdrop(tq::Renderer& renderer, std::string& whyNot) {
  tq::Region region;
  region.i = 1;
  region.type = tq::RegionType::Mountain;
  region.seed = 4242;
  region.attributes.background = 34;
  region.attributes.skyBow = 1;
  renderer.clearBackground();
  renderer.setUpBackground(region, false);

  if (renderer.mBackgroundLayers.size() < kLayers && !renderer.mBackgroundLayers.empty()) {
    tq::Renderer::BackgroundLayer extra = renderer.mBackgroundLayers.back();
    extra.texture = tq::GetResourceID("png/bg/new/bluffs");
    extra.sfTexture = tq::TextureManager::getTexture(extra.texture);
    extra.additive = false;
    extra.bottomColour = extra.topColour = sf::Color::White;
    extra.scrollSpeed = 0.0;
    extra.parallaxX = 0.35;
    extra.parallaxY = 0.2;
    extra.height = 50;
    extra.shade = 0.25f;
    if (extra.sfTexture != nullptr) extra.sfTexture->setRepeated(false);
    renderer.mBackgroundLayers.push_back(extra);
  }
  for (const tq::Renderer::BackgroundLayer& layer : renderer.mBackgroundLayers) {
    if (layer.sfTexture == nullptr) {
      whyNot = "a background layer's picture is missing from the package";
      return false;
    }
  }
  if (renderer.mBackgroundLayers.size() != kLayers) {
    whyNot = "the region did not give six layers";
    return false;
  }
  if (renderer.mSmallAsteroidSprites.empty() || renderer.mLargeAsteroidSprites.empty() ||
      renderer.mStarClusterSprites.empty()) {
    whyNot = "the backdrop sprites are missing from the package";
    return false;
  }

  // Spread over the field as generation spreads them, but all within the
  // view, so that every one is drawn.
  renderer.mAsteroids.clear();
  for (int i = 0; i < kAsteroids; ++i) {
    tq::Renderer::Asteroid a;
    a.x = -1.3 + 2.6 * (i + 0.5) / kAsteroids;
    a.y = static_cast<double>((i * 37) % kAsteroids) / kAsteroids - 0.5;
    a.velocityX = 0.05;
    a.angle = i * 0.7;
    a.angularSpeed = 0.05;
    const std::vector<tq::Sprite>& sprites =
        i % 4 == 0 ? renderer.mSmallAsteroidSprites : renderer.mLargeAsteroidSprites;
    a.sprite = sprites[static_cast<std::size_t>(i) % sprites.size()];
    renderer.mAsteroids.push_back(std::move(a));
  }
  renderer.mShootingStars.clear();
  for (int i = 0; i < kShootingStars; ++i) {
    const double angle = i / static_cast<double>(kShootingStars) * 0.5783185 + 0.05;
    tq::Renderer::ShootingStar s;
    s.x = -0.8 + 0.16 * i;
    s.y = 0.7 - 0.14 * i;
    s.directionX = std::cos(angle);
    s.directionY = std::sin(angle);
    renderer.mShootingStars.push_back(s);
  }
  renderer.mStarClusters.clear();
  for (int i = 0; i < kClusters; ++i) {
    tq::Renderer::StarCluster c;
    c.x = -0.9 + 0.12 * i;
    c.y = static_cast<double>((i * 5) % kClusters) / kClusters - 0.5;
    if (i % 3 == 0) {
      c.gas = true;
      c.sprite = renderer.mStarGasSprite;
      renderer.mStarClusters.push_back(c);
      c.gas = false;
    }
    c.spriteNumber = i % 5;
    c.sprite = renderer.mStarClusterSprites[static_cast<std::size_t>(i) % renderer.mStarClusterSprites.size()];
    renderer.mStarClusters.push_back(std::move(c));
  }
  renderer.mTimeOfDay = kTimeOfDay;
  return true;
}

void BM_Backdrop(benchmark::State& state) {
  std::string whyNot;
  if (!tq::bench::CoreWithWindow(&FullBackground, whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  tq::CoreSystem& core = *tq::gCore;
  sf::RenderTexture* target = core.renderLayerMainFBO;
  if (target == nullptr) {
    state.SkipWithError("the window has no main layer");
    return;
  }
  // Another benchmark of the run may have made the core with other settings.
  FullBackground();
  tq::Renderer& renderer = *core.renderer;
  if (!FillBackdrop(renderer, whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }

  const double chunksWide = core.world != nullptr ? core.world->chunksWide() : 3.0;
  const sf::Vector2<double> centre(128.0 * chunksWide, kHorizon + 8.0);
  const float zoom = 1.0f;
  renderer.updateMoonPosition(zoom, kHorizon, centre);

  const double copy = tq::bench::FullTargetCopySeconds(target, kCopySamples);
  if (copy <= 0.0) {
    state.SkipWithError("no render texture for the copy");
    return;
  }

  const auto draw = [&] {
    tq::RenderContext context(target, "Main");
    context.pushView(tq::ViewMode::Screen);
    glFinish();
    const auto start = Clock::now();
    renderer.drawBackdrop(context, centre.x, centre.y, kHorizon, zoom);
    context.flush();
    glFinish();
    const double seconds = Seconds(start);
    context.popView();
    return seconds;
  };
  for (int i = 0; i < kWarmUpDraws; ++i) draw();

  double total = 0.0;
  for (auto _ : state) {
    const double seconds = draw();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double backdrop = total / static_cast<double>(state.iterations());
  state.counters["ms"] = backdrop * 1e3;
  state.counters["copy_ms"] = copy * 1e3;
  state.counters["copies"] = backdrop / copy;
  state.counters["target_w"] = target->getSize().x;
  state.counters["target_h"] = target->getSize().y;
  state.counters["layers"] = static_cast<double>(renderer.mBackgroundLayers.size());
  state.counters["asteroids"] = static_cast<double>(renderer.mAsteroids.size());
  state.counters["shooting_stars"] = static_cast<double>(renderer.mShootingStars.size());
  tq::bench::ReportFigure(state, "the backdrop pass, mean", backdrop / copy,
                          {30.0, "full-target copies", tq::bench::Bound::AtMost});

  renderer.clearBackground();
  renderer.mAsteroids.clear();
  renderer.mShootingStars.clear();
  renderer.mStarClusters.clear();
}
BENCHMARK(BM_Backdrop)
    ->Iterations(tq::bench::Runs(kBackdropIterations, kQuickBackdropIterations))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- floating texts ----

constexpr int kTextIterations = 60;

void BM_FloatingTexts(benchmark::State& state) {
  std::string whyNot;
  if (!tq::bench::CoreWithWindow(&FullBackground, whyNot)) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  tq::CoreSystem& core = *tq::gCore;
  if (core.renderLayerMainFBO == nullptr) {
    state.SkipWithError("the window has no main layer");
    return;
  }
  tq::Renderer& renderer = *core.renderer;
  const sf::Vector2<double> centre(400.0, 300.0);
  core.camera->setCentre(centre.x, centre.y);
  tq::gRenderHost.camera = core.camera;

  // The anchor low in the view, so that the stack has room to grow.
  renderer.clearTextPopups();
  const sf::Vector2<double> anchor(centre.x, centre.y - 30.0);
  for (int i = 0; i < tq::Renderer::kTextPopupCount; ++i) {
    renderer.addSpeechText("Mind the gap, traveller!", anchor.x, anchor.y, tq::InvalidID, 100.0f);
  }
  renderer.updateTextPopups(0.3);  // settled: full size, tails shown

  double stackedTotal = 0.0;
  double plainTotal = 0.0;
  int drawn = 0;
  for (auto _ : state) {
    tq::RenderContext context(core.renderLayerMainFBO, "Main");
    context.pushView(tq::ViewMode::Screen);
    context.clear(sf::Color::Black);
    // Texts dropped off the top by the last draw come back for this one.
    for (tq::Renderer::TextPopup& p : renderer.mTextPopups) p.active = true;
    glFinish();

    auto start = Clock::now();
    renderer.drawTextPopups(context);
    context.flush();
    glFinish();
    const double stacked = Seconds(start);

    drawn = 0;
    for (const tq::Renderer::TextPopup& p : renderer.mTextPopups) drawn += p.active ? 1 : 0;

    tq::gui::ContextCanvas canvas(context);
    const sf::Vector2i pixel = core.camera->worldToScreenExact(anchor + renderer.mTextPopups[0].position);
    const sf::Vector2f at(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    start = Clock::now();
    for (tq::Renderer::TextPopup& p : renderer.mTextPopups) {
      p.label.draw(canvas, at, {0.5f, 0.5f}, 1.0f, sf::Transform::Identity);
    }
    context.flush();
    glFinish();
    const double plain = Seconds(start);
    context.popView();

    state.SetIterationTime(stacked);
    stackedTotal += stacked;
    plainTotal += plain;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["stacked_ms"] = stackedTotal / n * 1e3;
  state.counters["plain_ms"] = plainTotal / n * 1e3;
  state.counters["ratio"] = stackedTotal / plainTotal;
  state.counters["texts_kept"] = drawn;
  tq::bench::ReportFigure(state, "128 texts stacked over drawn plainly", stackedTotal / plainTotal,
                          {2.0, "x plain", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_FloatingTexts)->Iterations(kTextIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
