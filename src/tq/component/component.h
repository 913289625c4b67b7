#pragma once
// The header every component record begins with, and the fixed table of the
// 23 component types: type index, name in messages and records per page of
// the type's store. The records themselves live in one header each; this one
// only names them, so that it stays cheap to include.

#include <cstdint>

#include "tq/common/strongalias.h"

namespace tq {

class Entity;

struct Component {
  ComponentID id = InvalidComponentID;  // set by the store
  EntityID entityId = InvalidID;        // the owner; InvalidID while unowned
  bool enabled = true;
  bool marked = false;  // the owner is being removed
  // The owning entity as last looked up, and the entity system's change count
  // at that moment. Refilled through entityId once the count moves.
  Entity* entityCache = nullptr;
  std::uint32_t entityCacheStamp = 0;

  // The owning entity through the owner cache (entity 0 when there is none).
  Entity& getEntity();
};

// The component types, in type-index order.
struct Physics;
struct AIControl;
struct Mob;
struct Animal;
struct Humanoid;
struct PlayerControl;
struct Inventory;
struct Interactive;
struct Shape;
struct SimpleSprite;
struct SpriteDriver;
struct CompositeDriver;
struct Health;
struct Renderable;
struct WorldObject;
struct Projectile;
struct Item;
struct Breather;
struct ParticleEmitter;
struct Spawner;
struct Bridge;
struct Effectable;
struct Decoration;

inline constexpr int kComponentTypeCount = 23;

// kIndex: the type index; kName: the name in messages; kPageSize: records
// per page of its store (also the store's first capacity).
template <class C>
struct ComponentTraits;

#define TQ_COMPONENT_TRAITS(Type, index, pageSize)  \
  template <>                                       \
  struct ComponentTraits<Type> {                    \
    static constexpr int kIndex = index;            \
    static constexpr const char* kName = #Type;     \
    static constexpr int kPageSize = pageSize;      \
  };

TQ_COMPONENT_TRAITS(Physics, 0, 2048)
TQ_COMPONENT_TRAITS(AIControl, 1, 512)
TQ_COMPONENT_TRAITS(Mob, 2, 4096)
TQ_COMPONENT_TRAITS(Animal, 3, 512)
TQ_COMPONENT_TRAITS(Humanoid, 4, 512)
TQ_COMPONENT_TRAITS(PlayerControl, 5, 64)
TQ_COMPONENT_TRAITS(Inventory, 6, 512)
TQ_COMPONENT_TRAITS(Interactive, 7, 512)
TQ_COMPONENT_TRAITS(Shape, 8, 1024)
TQ_COMPONENT_TRAITS(SimpleSprite, 9, 1024)
TQ_COMPONENT_TRAITS(SpriteDriver, 10, 3072)
TQ_COMPONENT_TRAITS(CompositeDriver, 11, 512)
TQ_COMPONENT_TRAITS(Health, 12, 2560)
TQ_COMPONENT_TRAITS(Renderable, 13, 4096)
TQ_COMPONENT_TRAITS(WorldObject, 14, 3072)
TQ_COMPONENT_TRAITS(Projectile, 15, 4096)
TQ_COMPONENT_TRAITS(Item, 16, 512)
TQ_COMPONENT_TRAITS(Breather, 17, 512)
TQ_COMPONENT_TRAITS(ParticleEmitter, 18, 512)
TQ_COMPONENT_TRAITS(Spawner, 19, 512)
TQ_COMPONENT_TRAITS(Bridge, 20, 512)
TQ_COMPONENT_TRAITS(Effectable, 21, 2560)
TQ_COMPONENT_TRAITS(Decoration, 22, 4096)

#undef TQ_COMPONENT_TRAITS

// The small integer that indexes everything per component type (the
// entity's ids, bits and caches, the entity system's stores and queues, and
// ComponentSystem::handlesComponentType). Fixed at compile time, so it never
// depends on which type happens to be used first.
template <class C>
constexpr int ComponentTypeIndex() {
  return ComponentTraits<C>::kIndex;
}

// The type's name in messages ("Physics", "AIControl", ...).
template <class C>
constexpr const char* ComponentTypeName() {
  return ComponentTraits<C>::kName;
}

// The name of a type index; "" outside 0..22.
const char* ComponentTypeNameOf(int typeIndex);

}  // namespace tq
