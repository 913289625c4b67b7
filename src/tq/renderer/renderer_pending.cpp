// Renderer passes that arrive with later work: each keeps its place here
// until it does.

#include "tq/renderer/renderer.h"

namespace tq {

// ---- composition ----

void Renderer::drawSimple(RenderContext&) {}

void Renderer::drawComposited(RenderContext&) {}

}  // namespace tq
