#pragma once
// tq::RenderEffectWODestroyIndicator: a world object being broken: it flashes
// for the first half and shrinks away over the duration. It never ends by
// itself; whoever made it removes it.

#include "tq/renderer/effect/effectsupport.h"
#include "tq/renderer/rendereffect.h"

namespace tq {

class RenderEffectWODestroyIndicator : public RenderEffectBase {
 public:
  // duration: seconds.
  RenderEffectWODestroyIndicator(float duration, EntityID entity);
  ~RenderEffectWODestroyIndicator() override;

  void update(Renderable& renderable, double dt) override;

 private:
  double mElapsed = 0.0;
  double mDuration = 0.0;
  BodyBox mBox;
  bool mSavedFlash = false;
  float mStrength = 1.0f;
  Squash mSquash;
};

}  // namespace tq
