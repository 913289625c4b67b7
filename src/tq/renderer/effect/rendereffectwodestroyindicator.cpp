#include "tq/renderer/effect/rendereffectwodestroyindicator.h"

#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

// Thresholds are fractions of the duration.
constexpr SquashRow kBreakSquash[8] = {{0.0, 0.2f, -0.3f},   {0.22, -0.05f, 0.1f}, {0.35, -0.2f, 0.2f},
                                       {0.6, -0.3f, -0.3f},  {0.8, -0.4f, -0.4f},  {0.85, -0.55f, -0.55f},
                                       {0.9, -0.7f, -0.7f},  {0.95, -0.9f, -0.9f}};

}  // namespace

RenderEffectWODestroyIndicator::RenderEffectWODestroyIndicator(float duration, EntityID entity)
    : RenderEffectBase(entity), mDuration(duration) {
  if (gCore != nullptr && gCore->entitySystem != nullptr) mBox = BodyBoxOf(gCore->entitySystem->getEntity(entity));
  if (Renderable* r = EffectRenderable(entity)) {
    mSavedFlash = r->flash;
    r->flash = true;
  }
}

RenderEffectWODestroyIndicator::~RenderEffectWODestroyIndicator() {
  Renderable* r = EffectRenderable(mEntity);
  if (r == nullptr) return;
  r->scaleMultiplier = {1.0f, 1.0f};
  r->flash = mSavedFlash;
}

void RenderEffectWODestroyIndicator::update(Renderable& renderable, double dt) {
  mElapsed += dt;
  mSquash.timer += dt;
  mSquash.advance(kBreakSquash, mElapsed / mDuration, mStrength);
  if (renderable.flash && mElapsed > mDuration * 0.5) renderable.flash = mSavedFlash;
  mSquash.apply(renderable);
}

}  // namespace tq
