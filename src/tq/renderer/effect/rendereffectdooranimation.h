#pragma once
// tq::RenderEffectDoorAnimation: the squash of a door swinging open or shut;
// a closing door ends on its "clos" animation.

#include "tq/renderer/effect/effectsupport.h"
#include "tq/renderer/rendereffect.h"

namespace tq {

class RenderEffectDoorAnimation : public RenderEffectBase {
 public:
  RenderEffectDoorAnimation(EntityID entity, bool opening);
  ~RenderEffectDoorAnimation() override;

  void update(Renderable& renderable, double dt) override;

 private:
  void showClosed() const;

  bool mSkipNextUpdate = true;
  bool mOpening = false;
  double mElapsed = 0.0;
  double mSpeed = 1.0;
  float mStrength = 1.0f;
  Squash mSquash;
};

}  // namespace tq
