#pragma once
// tq::RenderEffectPlaceAnimation: the squash of an object just placed; torches
// squash harder and slower. Lives 2 s.

#include "tq/renderer/effect/effectsupport.h"
#include "tq/renderer/rendereffect.h"

namespace tq {

class RenderEffectPlaceAnimation : public RenderEffectBase {
 public:
  explicit RenderEffectPlaceAnimation(EntityID entity);
  ~RenderEffectPlaceAnimation() override;

  void update(Renderable& renderable, double dt) override;

  double speed() const { return mSpeed; }
  float strength() const { return mStrength; }
  // Rows of the squash table taken so far.
  int step() const { return mSquash.step; }

 private:
  double mElapsed = 0.0;
  double mSpeed = 1.0;
  float mStrength = 1.0f;
  Squash mSquash;
};

}  // namespace tq
