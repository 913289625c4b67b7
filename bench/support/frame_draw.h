#pragma once
// What the drawing benchmarks share: the graphics settings they start the
// windowed core with, and one draw of the renderer's current update into a
// layer, composed or simple, timed up to glFinish with the context's counts.

namespace tq {
class RenderContext;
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

// Finishes the GL work queued so far (untimed), then draws the renderer's
// last update into the context by the composed or the simple path and
// flushes it; the counts are the draw's alone.
DrawCounts TimedDraw(tq::RenderContext& context, bool composed);

}  // namespace tq::bench
