#include "tq/component/renderable.h"

namespace tq {

Renderable::Renderable() {
  for (sf::Color& colour : palette) colour = sf::Color(255, 0, 255, 255);
}

Renderable::Renderable(const Renderable&) = default;
Renderable& Renderable::operator=(const Renderable&) = default;

Renderable::~Renderable() {
  lightPoints.clear();
  children.clear();
  effects.clear();  // the render system deletes the effects, not the record
  deathAnimations.clear();
}

void Renderable::updatePaletteVectors() {
  for (int i = 0; i < kPaletteSize; ++i) {
    const sf::Color& c = palette[i];
    paletteVectors[i] = sf::Glsl::Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
  }
}

}  // namespace tq
