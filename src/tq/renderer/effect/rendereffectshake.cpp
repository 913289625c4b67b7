#include "tq/renderer/effect/rendereffectshake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tq/component/renderable.h"
#include "tq/renderer/effect/effectsupport.h"

namespace tq {

RenderEffectShake::RenderEffectShake(EntityID entity, double directionX, double directionY, double amplitude,
                                     double duration)
    : RenderEffectBase(entity), mDirection(directionX, directionY), mAmplitude(amplitude), mDuration(duration) {
  if (Renderable* r = EffectRenderable(entity)) mSavedOffset = r->offset;
}

RenderEffectShake::~RenderEffectShake() {
  if (Renderable* r = EffectRenderable(mEntity)) r->offset = mSavedOffset;
}

void RenderEffectShake::update(Renderable& renderable, double dt) {
  mElapsed += dt;
  if (mElapsed >= mDuration) {
    mDone = true;
    return;
  }
  const double u = std::min(1.0, mElapsed / mDuration);
  const double s = std::sin(2.0 * std::numbers::pi * u * (u + 1.0)) * (1.0 - u);
  renderable.offset = mSavedOffset + mDirection * (mAmplitude * s);
}

}  // namespace tq
