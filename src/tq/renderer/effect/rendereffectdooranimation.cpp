#include "tq/renderer/effect/rendereffectdooranimation.h"

#include <string>

#include "tq/common/fourcc.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

constexpr SquashRow kOpenSquash[4] = {{0.0, -0.5f, 0.0f}, {0.15, -0.25f, 0.0f}, {0.15, -0.05f, 0.0f}, {0.15, 0.1f, 0.0f}};
constexpr SquashRow kCloseSquash[4] = {
    {0.0, 0.05f, 0.0f}, {0.15, -0.125f, 0.0f}, {0.15, -0.25f, 0.0f}, {0.15, -0.5f, 0.0f}};

}  // namespace

RenderEffectDoorAnimation::RenderEffectDoorAnimation(EntityID entity, bool opening)
    : RenderEffectBase(entity), mOpening(opening) {
  mSquash.dx = opening ? -0.5f : 0.0f;
  // The first update is skipped, so this frame's drawn scale takes the squash
  // now.
  if (Renderable* r = EffectRenderable(entity)) {
    mSquash.apply(*r);
    r->renderScale.x *= r->scaleMultiplier.x;
    r->renderScale.y *= r->scaleMultiplier.y;
  }
}

RenderEffectDoorAnimation::~RenderEffectDoorAnimation() {
  if (Renderable* r = EffectRenderable(mEntity)) r->scaleMultiplier = {1.0f, 1.0f};
  if (!mOpening) showClosed();
}

void RenderEffectDoorAnimation::showClosed() const {
  if (gCore == nullptr || gCore->spriteSystem == nullptr || EffectRenderable(mEntity) == nullptr) return;
  // A door without a sprite (or one being removed) has nothing to show.
  if (!gCore->entitySystem->getEntity(mEntity).has<SpriteDriver>()) return;
  gCore->spriteSystem->setAnimation(mEntity, FourCC(std::string("clos")), false);
}

void RenderEffectDoorAnimation::update(Renderable& renderable, double dt) {
  if (mSkipNextUpdate) {
    mSkipNextUpdate = false;
    return;
  }
  mElapsed += dt;
  const float a = static_cast<float>(mSpeed * 8.0);
  if (mElapsed > 0.7 / a) {
    mDone = true;
    if (!mOpening) showClosed();
    return;
  }
  mSquash.timer += a * dt;
  mSquash.advance(mOpening ? kOpenSquash : kCloseSquash, mStrength, true);
  mSquash.apply(renderable);
}

}  // namespace tq
