#pragma once
// Every component record, for the code that handles all 23 types at once
// (the entity system). Everyone else includes only the records it uses.

#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/breather.h"
#include "tq/component/bridge.h"
#include "tq/component/compositedriver.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spawner.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"

namespace tq {

// Calls f.template operator()<C>() for the 23 types in type-index order.
template <class F>
void ForEachComponentType(F&& f) {
  f.template operator()<Physics>();
  f.template operator()<AIControl>();
  f.template operator()<Mob>();
  f.template operator()<Animal>();
  f.template operator()<Humanoid>();
  f.template operator()<PlayerControl>();
  f.template operator()<Inventory>();
  f.template operator()<Interactive>();
  f.template operator()<Shape>();
  f.template operator()<SimpleSprite>();
  f.template operator()<SpriteDriver>();
  f.template operator()<CompositeDriver>();
  f.template operator()<Health>();
  f.template operator()<Renderable>();
  f.template operator()<WorldObject>();
  f.template operator()<Projectile>();
  f.template operator()<Item>();
  f.template operator()<Breather>();
  f.template operator()<ParticleEmitter>();
  f.template operator()<Spawner>();
  f.template operator()<Bridge>();
  f.template operator()<Effectable>();
  f.template operator()<Decoration>();
}

}  // namespace tq
