#include "tq/renderer/effect/rendereffectplaceanimation.h"

#include "tq/common/data/resourceid.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

RenderEffectPlaceAnimation::RenderEffectPlaceAnimation(EntityID entity) : RenderEffectBase(entity) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& owner = gCore->entitySystem->getEntity(entity);
  if (!owner.has<WorldObject>()) return;
  if (owner.get<WorldObject>().type == GetResourceID("wo/torch")) {
    mStrength = 2.0f;
    mSpeed = 0.4;
  } else {
    mStrength = 0.6f;
    mSpeed = 0.8;
  }
}

RenderEffectPlaceAnimation::~RenderEffectPlaceAnimation() {
  if (Renderable* r = EffectRenderable(mEntity)) r->scaleMultiplier = {1.0f, 1.0f};
}

void RenderEffectPlaceAnimation::update(Renderable& renderable, double dt) {
  mElapsed += dt;
  mSquash.timer += static_cast<float>(mSpeed * 4.0) * dt;
  if (mElapsed > 2.0) mDone = true;
  mSquash.advance(kHitSquash, mStrength);
  mSquash.apply(renderable);
}

}  // namespace tq
