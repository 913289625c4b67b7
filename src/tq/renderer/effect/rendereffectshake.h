#pragma once
// tq::RenderEffectShake: a damped back-and-forth of the entity's drawn
// position along a direction; ends after its duration.

#include <SFML/System/Vector2.hpp>

#include "tq/renderer/rendereffect.h"

namespace tq {

class RenderEffectShake : public RenderEffectBase {
 public:
  // duration: seconds; the offset swings up to amplitude times the direction.
  RenderEffectShake(EntityID entity, double directionX, double directionY, double amplitude, double duration);
  ~RenderEffectShake() override;

  void update(Renderable& renderable, double dt) override;

 private:
  double mElapsed = 0.0;
  sf::Vector2<double> mDirection;
  double mAmplitude = 0.0;
  double mDuration = 0.0;
  sf::Vector2<double> mSavedOffset;
};

}  // namespace tq
