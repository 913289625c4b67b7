// Renderer passes that arrive with later work: each keeps its place here
// until it does.

#include "tq/renderer/renderer.h"

namespace tq {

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
