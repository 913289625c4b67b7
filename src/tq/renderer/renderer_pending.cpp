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

// ---- star field (next issue) ----

void Renderer::drawAsteroids(RenderContext&, sf::Vector2<double>, double, float, bool) {}

void Renderer::generateStarField() {}

void Renderer::moveStarField(double) {}

void Renderer::hideStarField() {}

void Renderer::drawStarField(RenderContext&, double, double, double, float) {}

sf::Vector2f Renderer::parallaxScreenPosition(sf::Vector2<double>, float, double, double, sf::Vector2f, double,
                                              double) {
  return {0.0f, 0.0f};
}

}  // namespace tq
