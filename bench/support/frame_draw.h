#pragma once
// What the drawing benchmarks share: the graphics settings they start the
// windowed core with, one draw of the renderer's current update into a
// layer, composed or simple, timed up to glFinish with the context's counts,
// and a whole frame of a scene's layers shown in the window.

namespace tq {
class RenderContext;
class Scene;
}

namespace tq::bench {

// Every option on at graphics level 2; the set-up given to CoreWithWindow.
void AllOptionsOn();

struct DrawCounts {
  int drawCalls = 0;
  int fboBinds = 0;
  int shaderBinds = 0;
  double seconds = 0.0;
};

// The scene's two layers drawn as the frame loop draws them (into the
// layer texture, the two layer FBOs composed by the core, or the window
// alone) and the window shown.
void DrawAndShowLayers(tq::Scene& scene);

// Finishes the GL work queued so far (untimed), then draws the renderer's
// last update into the context by the composed or the simple path and
// flushes it; the counts are the draw's alone.
DrawCounts TimedDraw(tq::RenderContext& context, bool composed);

}  // namespace tq::bench
