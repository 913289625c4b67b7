// The floating texts' drawing at 1280 x 720: 128 speech texts at one anchor,
// stacked upwards by the renderer (overlap search, view test, speech tails),
// against the same 128 laid-out labels drawn plainly at the anchor. Each
// iteration times both up to glFinish; "ratio" is stacked over plain, the
// figure the target is set in. Needs a display; run alone with
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" taskset -c 7
//     build/bench/bench_renderer --benchmark_filter=FloatingTexts
// (one command line).

#include <benchmark/benchmark.h>

#include <SFML/OpenGL.hpp>

#include <chrono>
#include <string>

#include "support/default_package_core.h"
#include "tq/gui/guicanvas.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core.h"

namespace {

constexpr const char* kTarget = "target: stacked <= 2x plain";
constexpr int kIterations = 60;

using Clock = std::chrono::steady_clock;

void NoSetUp() {}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_FloatingTexts(benchmark::State& state) {
  std::string whyNot;
  if (!tq::bench::CoreWithWindow(&NoSetUp, whyNot)) {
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
  state.SetLabel(kTarget);
}
BENCHMARK(BM_FloatingTexts)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
