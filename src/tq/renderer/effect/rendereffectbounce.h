#pragma once
// tq::RenderEffectBounce: a springy squash and stretch (item bubbles and the
// like); speed and strength come from the creator. Lives 2 s of its own
// clock, which runs at the speed.

#include "tq/renderer/rendereffect.h"

namespace tq {

class RenderEffectBounce : public RenderEffectBase {
 public:
  RenderEffectBounce(EntityID entity, double speed, float strength);
  ~RenderEffectBounce() override;

  void update(Renderable& renderable, double dt) override;

 private:
  double mElapsed = 0.0;
  double mStepTimer = 0.0;
  double mSpeed = 1.0;
  float mStrength = 1.0f;
  int mStep = 0;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
};

}  // namespace tq
