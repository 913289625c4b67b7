#pragma once
// Entities and the entity system. An entity is a small fixed record: an id, a
// name, a position and at most one component of each of the 23 component
// types, kept by id in one dense store per type. Objects move when others are
// freed, so only ids are kept across frames; pointers may be cached with the
// entity system's change count and are refilled once it moves.
//
// Removal is two-phase: removeEntity marks the entity at once and queues it;
// update destroys it (components first, systems told) and posts one
// RemovedEntity event.
//
// The component accessors are templates; include the record's header
// (tq/component/...) where you use them.

#include <bitset>
#include <cstdint>
#include <iosfwd>
#include <unordered_set>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/entity/packedarray.h"
#include "vek/fixed_string.h"
#include "vek/object_pool.h"

namespace tq {

class EntitySystem;

// Plain data, relocated by copying.
class Entity {
 public:
  explicit Entity(EntitySystem* system = nullptr) : owner(system) {}

  // False for entity 0 and for an entity being removed.
  bool valid() const { return id != InvalidID && !removing; }

  template <class C>
  bool has() const {
    return componentBits.test(ComponentTypeIndex<C>());
  }
  // The entity's C through its cache; the type's null component when the
  // entity has no C.
  template <class C>
  C& get();
  // Stores a copy (enabled, unmarked) and tells the systems; a duplicate is
  // refused with a warning and the existing component returned.
  template <class C>
  C& add(const C& component);
  template <class C>
  void enable();
  template <class C>
  void disable();
  // Tells the systems that the component's contents changed (disabled, then
  // enabled). Change the record first, then call it.
  template <class C>
  void replace();
  // Removes the component at once.
  template <class C>
  void remove();
  // Sets the component's marked flag.
  template <class C>
  void mark();
  // The same as remove: takes C off the entity at once.
  template <class C>
  void removeImmediately() {
    remove<C>();
  }
  // mark for every type the entity has, in type order; never warns.
  void markAll();
  // One line per component, as the entity printer writes them.
  void printComponents(std::ostream& out) const;

  EntityID id = InvalidID;
  vek::fixed_string<32> name{true};  // longer names are cut to 32 characters
  EntitySystem* owner = nullptr;
  ComponentID components[kComponentTypeCount] = {};  // by type index
  std::bitset<kComponentTypeCount> componentBits;
  bool removing = false;  // set once by removeEntity
  sf::Vector2<double> position{0.0, 0.0};  // world blocks, y up
  void* componentCache[kComponentTypeCount] = {};
  std::uint32_t cacheStamps[kComponentTypeCount] = {};
  // The entity is drawn (and its body kept active) only while the graphics
  // level is at least this.
  std::int32_t mMinGraphicsLevel = 0;

 private:
  void clearCache(int typeIndex) { componentCache[typeIndex] = nullptr; }
};

// "Entity ID(n)\n", then one line per component in type-index order:
// "  + Physics ComponentID(3)\n" ("- " for a disabled one).
std::ostream& operator<<(std::ostream& out, const Entity& entity);

template <>
struct PackedArrayName<Entity> {
  static constexpr const char* value = "Entity";
};

using EntityPool = vek::object_pool<Entity, EntityID, PackedArrayPolicy<EntityID, Entity>>;

class EntitySystem : public EventStreamer {
 public:
  static constexpr std::int32_t kEntitiesPerPage = 4096;
  static constexpr std::size_t kReserved = 256;

  // Makes the stores of all 23 types, each holding its null component, and
  // entity 0.
  EntitySystem();
  ~EntitySystem() override;
  EntitySystem(const EntitySystem&) = delete;
  EntitySystem& operator=(const EntitySystem&) = delete;

  // Back to the freshly made state: systems clear their frame state, every
  // store holds only its null component, only entity 0 exists, no queue
  // holds anything. No notifications, no events.
  void clear();
  // The stores' storage past their live records goes back to the system (it
  // stays allocated, and a record placed there later touches it anew): the
  // memory a crowded region made resident does not stay with the menu and
  // the next game.
  void releaseUnusedStorage();

  Entity& createEntity();
  // Destroys the entity after that many further updates (0 and 1: at the
  // next). The entity is marked at once: valid() and has() turn false.
  void removeEntity(EntityID id, int frames);
  // Once per frame: queued component removals, then due entity removals.
  void update();

  // The live entity with this id, else entity 0. Never fails.
  Entity& getEntity(EntityID id) {
    std::uint16_t dense = mEntities.dense_of(id);
    if (dense == EntityPool::kFree) dense = mEntities.dense_of(InvalidID);
    return mEntities.at(dense);
  }
  // A live entity with this id that is not being removed.
  bool has(EntityID id) const;
  bool isMarkedForRemoval(EntityID id) const;

  template <class C>
  PackedArray<C>& getComponentArray() {
    return *static_cast<PackedArray<C>*>(mComponentArrays[ComponentTypeIndex<C>()]);
  }
  // The live record with this id, else the type's null component.
  template <class C>
  C& getComponent(ComponentID id) {
    PackedArray<C>& arr = getComponentArray<C>();
    std::uint16_t dense = arr.dense_of(id);
    if (dense == PackedArray<C>::kFree) dense = arr.dense_of(InvalidComponentID);
    return arr.at(dense);
  }
  template <class C>
  C& addComponent(Entity& e, const C& component);
  // Immediate removal of a record: enabled records are announced as
  // disabled, then the last record moves into its place. Does not touch the
  // owner's component id or bit (Entity::remove does).
  template <class C>
  void destroyComponent(ComponentID id);
  template <class C>
  void eraseComponent(ComponentID id) {
    destroyComponent<C>(id);
  }
  // Removal at the next update.
  template <class C>
  void queueComponentRemoval(ComponentID id);
  template <class C>
  void onComponentEnabled(Entity& e, C& c);
  template <class C>
  void onComponentDisabled(Entity& e, C& c);

  // Moves at every update and after every component removal; cached
  // pointers stamped with another value are refilled.
  std::uint32_t changeCount() const { return mChangeCount; }

  // Live entities, entity 0 included.
  std::int32_t entityCount() const { return mEntities.size(); }
  std::size_t pendingRemovals() const { return mRemovalQueue.size(); }

  EntityPool mEntities;
  // The store of each type index (a PackedArray<C>); owned.
  vek::object_pool_base* mComponentArrays[kComponentTypeCount] = {};
  // Registered component systems in registration order; not owned.
  std::vector<ComponentSystem*> mSystems;
  std::vector<ComponentID> mComponentsToBeRemoved[kComponentTypeCount];

 private:
  struct PendingRemoval {
    EntityID id;
    std::int32_t frames;
  };

  template <class C>
  void resetComponentArray();
  // Every existing store back to empty, without notifications.
  void clearComponentArrays();
  // Every store made if need be and holding just its null component.
  void resetComponentArrays();
  // The queued component removals, type by type.
  void applyComponentRemovals();
  void removeAllComponents(Entity& e);

  std::vector<PendingRemoval> mRemovalQueue;
  std::unordered_set<EntityID> mPendingRemoval;
  std::uint32_t mChangeCount = 0xFFFFFFFFu;
};

// The entity of gCore's entity system.
Entity& GetEntity(EntityID id);
// The core's live entity with this id (not being removed), else null (also
// without a core or an entity system).
Entity* FindLiveEntity(EntityID id);

// ---- Entity accessors ----

template <class C>
C& Entity::get() {
  constexpr int i = ComponentTypeIndex<C>();
  const std::uint32_t count = owner->changeCount();
  if (cacheStamps[i] == count && componentCache[i] != nullptr) return *static_cast<C*>(componentCache[i]);
  C& c = owner->getComponent<C>(components[i]);
  componentCache[i] = &c;
  cacheStamps[i] = count;
  return c;
}

template <class C>
C& Entity::add(const C& component) {
  if (has<C>()) {
    TQ_LOG(WARN) << "Trying to add duplicate component " << ComponentTypeName<C>() << " to entity " << id;
    return get<C>();
  }
  return owner->addComponent<C>(*this, component);
}

template <class C>
void Entity::enable() {
  if (!has<C>()) {
    TQ_LOG(WARN) << "Trying to enable nonexistent component " << ComponentTypeName<C>();
    return;
  }
  C& c = get<C>();
  if (c.enabled) {
    TQ_LOG(WARN) << "Trying to enable already-enabled component " << ComponentTypeName<C>();
    return;
  }
  c.enabled = true;
  owner->onComponentEnabled<C>(*this, c);
}

template <class C>
void Entity::disable() {
  if (!has<C>()) {
    TQ_LOG(WARN) << "Trying to disable nonexistent component " << ComponentTypeName<C>();
    return;
  }
  C& c = get<C>();
  if (!c.enabled) {
    TQ_LOG(WARN) << "Trying to disable already-disabled component " << ComponentTypeName<C>();
    return;
  }
  c.enabled = false;
  owner->onComponentDisabled<C>(*this, c);
}

template <class C>
void Entity::replace() {
  clearCache(ComponentTypeIndex<C>());
  if (!has<C>()) {
    TQ_LOG(WARN) << "Trying to replace non-existent component " << ComponentTypeName<C>();
    return;
  }
  owner->onComponentDisabled<C>(*this, get<C>());
  owner->onComponentEnabled<C>(*this, get<C>());
}

template <class C>
void Entity::remove() {
  constexpr int i = ComponentTypeIndex<C>();
  clearCache(i);
  if (!has<C>()) {
    TQ_LOG(WARN) << "Trying to remove non-existent component " << ComponentTypeName<C>();
    return;
  }
  owner->destroyComponent<C>(components[i]);
  componentBits.reset(i);
  components[i] = InvalidComponentID;
}

template <class C>
void Entity::mark() {
  clearCache(ComponentTypeIndex<C>());
  if (!has<C>()) {
    TQ_LOG(WARN) << "Trying to mark non-existent component " << ComponentTypeName<C>();
    return;
  }
  get<C>().marked = true;
}

// ---- EntitySystem component operations ----

template <class C>
C& EntitySystem::addComponent(Entity& e, const C& component) {
  constexpr int i = ComponentTypeIndex<C>();
  PackedArray<C>& arr = getComponentArray<C>();
  const auto pair = arr.emplace(component);
  const ComponentID id = pair.first;
  TQ_GCHECK(arr.count(id) > 0);
  TQ_GCHECK(pair.second != nullptr);
  C& c = *pair.second;
  TQ_GCHECK(c.id == id);
  c.entityId = e.id;
  c.enabled = true;
  c.marked = false;
  // A copied owner cache names the source's owner; never trust it.
  c.entityCache = nullptr;
  c.entityCacheStamp = 0;
  e.components[i] = id;
  e.componentBits.set(i);
  e.componentCache[i] = nullptr;
  onComponentEnabled<C>(e, c);
  return getComponent<C>(id);  // a handler may have moved records
}

template <class C>
void EntitySystem::onComponentEnabled(Entity& e, C& c) {
  constexpr int i = ComponentTypeIndex<C>();
  TQ_GCHECK(e.get<C>().id == c.id);
  const ComponentID id = c.id;
  for (std::size_t s = 0; s < mSystems.size(); ++s) {
    if (mSystems[s]->handlesComponentType(i)) mSystems[s]->onComponentEnabled(e, id);
  }
}

template <class C>
void EntitySystem::onComponentDisabled(Entity& e, C& c) {
  constexpr int i = ComponentTypeIndex<C>();
  TQ_GCHECK(e.get<C>().id == c.id);
  const ComponentID id = c.id;
  for (std::size_t s = 0; s < mSystems.size(); ++s) {
    if (mSystems[s]->handlesComponentType(i)) mSystems[s]->onComponentDisabled(e, id);
  }
}

template <class C>
void EntitySystem::destroyComponent(ComponentID id) {
  constexpr int i = ComponentTypeIndex<C>();
  PackedArray<C>& arr = getComponentArray<C>();
  // The null component is never destroyed.
  if (id != InvalidComponentID && arr.count(id) > 0) {
    C* record = arr.lookup(id);
    C& c = *record;
    TQ_GCHECK(c.id == id);
    TQ_GCHECK(mEntities.count(c.entityId) > 0) << "No entity found in component " << ComponentTypeName<C>();
    if (c.enabled) {
      Entity& e = getEntity(c.entityId);
      for (std::size_t s = 0; s < mSystems.size(); ++s) {
        if (mSystems[s]->handlesComponentType(i)) mSystems[s]->onComponentDisabled(e, id);
      }
    }
    // A handler may have moved records of this type.
    if (C* after = arr.lookup(id)) {
      after->entityId = InvalidID;
      arr.erase(id);
    }
  }
  ++mChangeCount;
}

template <class C>
void EntitySystem::queueComponentRemoval(ComponentID id) {
  std::vector<ComponentID>& list = mComponentsToBeRemoved[ComponentTypeIndex<C>()];
  if (list.size() == list.capacity()) {
    TQ_LOG(WARN) << "[EntitySystem] Resizing mComponentsToBeRemoved[" << ComponentTypeName<C>() << "] at size "
                 << list.size();
  }
  list.push_back(id);
}

template <class C>
void EntitySystem::resetComponentArray() {
  constexpr int i = ComponentTypeIndex<C>();
  if (mComponentArrays[i] == nullptr) mComponentArrays[i] = new PackedArray<C>(ComponentTraits<C>::kPageSize);
  PackedArray<C>& arr = getComponentArray<C>();
  arr.reset();
  const C nullComponent{};
  const auto pair = arr.emplace(nullComponent);
  const ComponentID id = pair.first;
  TQ_GCHECK(arr.count(id) > 0);
  TQ_GCHECK(pair.second != nullptr);
  TQ_GCHECK(pair.second->id == InvalidComponentID);
}

// The component operations (add, enable, disable, replace, remove, mark and
// the store's side of them) are compiled once per type, in the entity
// system's own files (entitycomponents_*.cpp), rather than again in every
// file that adds or removes a component: their copies of the big records
// made up much of those files' compile time.
#define TQ_ENTITY_COMPONENT_OPERATIONS(prefix, C)                             \
  prefix template C& Entity::add<C>(const C&);                               \
  prefix template void Entity::enable<C>();                                  \
  prefix template void Entity::disable<C>();                                 \
  prefix template void Entity::replace<C>();                                 \
  prefix template void Entity::remove<C>();                                  \
  prefix template void Entity::mark<C>();                                    \
  prefix template C& EntitySystem::addComponent<C>(Entity&, const C&);       \
  prefix template void EntitySystem::destroyComponent<C>(ComponentID);       \
  prefix template void EntitySystem::queueComponentRemoval<C>(ComponentID);  \
  prefix template void EntitySystem::onComponentEnabled<C>(Entity&, C&);     \
  prefix template void EntitySystem::onComponentDisabled<C>(Entity&, C&);

TQ_ENTITY_COMPONENT_OPERATIONS(extern, Physics)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, AIControl)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Mob)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Animal)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Humanoid)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, PlayerControl)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Inventory)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Interactive)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Shape)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, SimpleSprite)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, SpriteDriver)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, CompositeDriver)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Health)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Renderable)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, WorldObject)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Projectile)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Item)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Breather)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, ParticleEmitter)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Spawner)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Bridge)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Effectable)
TQ_ENTITY_COMPONENT_OPERATIONS(extern, Decoration)

}  // namespace tq
