#include "tq/renderer/effect/rendereffectbounce.h"

#include "tq/component/renderable.h"
#include "tq/renderer/effect/effectsupport.h"

namespace tq {

namespace {

// After the threshold on the step timer the effect scale becomes
// 1 + (x, y) times the strength.
constexpr SquashRow kBounceSteps[4] = {
    {0.0, 0.2f, -0.1f}, {0.075, -0.05f, 0.1f}, {0.15, 0.05f, -0.025f}, {0.15, 0.0f, 0.0f}};

}  // namespace

RenderEffectBounce::RenderEffectBounce(EntityID entity, double speed, float strength)
    : RenderEffectBase(entity), mSpeed(speed), mStrength(strength) {}

RenderEffectBounce::~RenderEffectBounce() {
  if (Renderable* r = EffectRenderable(mEntity)) r->scaleMultiplier = {1.0f, 1.0f};
}

void RenderEffectBounce::update(Renderable& renderable, double dt) {
  const double d = mSpeed * dt;
  mElapsed += d;
  mStepTimer += d;
  if (mElapsed > 2.0) mDone = true;
  // The first step is taken at once.
  if (mStep < 4 && (mStep == 0 || mStepTimer > kBounceSteps[mStep].threshold)) {
    mScaleX = 1.0f + kBounceSteps[mStep].dx * mStrength;
    mScaleY = 1.0f + kBounceSteps[mStep].dy * mStrength;
    mStepTimer = 0.0;
    ++mStep;
  }
  renderable.scaleMultiplier = {mScaleX, mScaleY};
}

}  // namespace tq
