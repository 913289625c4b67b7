#include "tq/component/component.h"

#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

// The special members of the big records, compiled once.
Humanoid::Humanoid() = default;
Humanoid::Humanoid(const Humanoid&) = default;
Humanoid& Humanoid::operator=(const Humanoid&) = default;
Humanoid::~Humanoid() { wieldedAspects.clear(); }

AIControl::AIControl() = default;
AIControl::AIControl(const AIControl&) = default;
AIControl& AIControl::operator=(const AIControl&) = default;
AIControl::~AIControl() { plan.clear(); }

Mob::Mob(std::int32_t mobType) : type(mobType) {}
Mob::Mob(const Mob&) = default;
Mob& Mob::operator=(const Mob&) = default;
Mob::~Mob() { specialItems.clear(); }

Entity& Component::getEntity() {
  EntitySystem& system = *gCore->entitySystem;
  if (entityCache != nullptr && entityCacheStamp == system.changeCount()) return *entityCache;
  entityCache = &system.getEntity(entityId);
  entityCacheStamp = system.changeCount();
  return *entityCache;
}

const char* ComponentTypeNameOf(int typeIndex) {
  static constexpr const char* kNames[kComponentTypeCount] = {
      "Physics", "AIControl", "Mob", "Animal", "Humanoid", "PlayerControl", "Inventory", "Interactive",
      "Shape", "SimpleSprite", "SpriteDriver", "CompositeDriver", "Health", "Renderable", "WorldObject",
      "Projectile", "Item", "Breather", "ParticleEmitter", "Spawner", "Bridge", "Effectable", "Decoration"};
  if (typeIndex < 0 || typeIndex >= kComponentTypeCount) return "";
  return kNames[typeIndex];
}

}  // namespace tq
