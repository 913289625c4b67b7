#include "tq/component/component.h"

#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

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
