// Renderer passes that arrive with later work: each keeps its place here
// until it does.

#include "tq/renderer/renderer.h"

namespace tq {

// ---- backdrop (next issue) ----
// Sky, moon, stars, asteroids and background layers: nothing is drawn yet,
// so the backdrop stays the black it is cleared to.

void Renderer::drawBackdrop(RenderContext&, double, double, double, float) {}

void Renderer::drawMoon(RenderContext&, sf::Vector2<double>, double, float, bool) {}

int Renderer::backgroundLayerCount() const { return 0; }

void Renderer::drawBackgroundLayer(RenderContext&, double, double, double, float, int, bool) {}

}  // namespace tq
