#include "tq/controllers/animalcontroller_internal.h"

#include <cstdint>

#include "tq/common/random/crandom.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::animal {

void SetAnimation(EntityID id, FourCC animation, bool restart) {
  Entity& e = GetEntity(id);
  if (!e.has<SpriteDriver>()) return;
  if (!restart && e.get<SpriteDriver>().animation == animation) return;
  gCore->spriteSystem->setAnimation(id, animation, true);
}

void FlipToFacing(EntityID id, const Animal& a) { gCore->spriteSystem->setFlipped(id, a.mFacing == 0); }

void WalkFacing(EntityID id, const Animal& a, double speed) {
  SetEntityMoveInput(id, a.mFacing == 0, a.mFacing != 0, speed);
}

void WalkOff(EntityID id) { SetEntityMoveInput(id, false, false, 1.0); }

double RandomSign() { return CRand() % 2 == 0 ? -1.0 : 1.0; }

float VariantPitch(const Mob& mob) { return mob.variant == static_cast<std::int32_t>(MobVariant::Giant) ? 0.8f : 1.0f; }

bool IsAnyOf(ResourceID id, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (id == GetResourceID(name)) return true;
  }
  return false;
}

}  // namespace tq::animal
