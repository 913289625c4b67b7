#include "tq/system/entity/entity.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "tq/component/allcomponents.h"
#include "tq/platform/memory.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

// The name of a live entity for the text form of event records.
std::string NameEntityForEvents(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || id == InvalidID) return "";
  EntitySystem& system = *gCore->entitySystem;
  if (system.mEntities.count(id) == 0) return "";
  return system.getEntity(id).name.str();
}

// Hands back the pages of a store's storage past its first `live` records.
template <class T>
void DiscardPastLive(const vek::storage_pool_fixed<T>& storage, std::int32_t live) {
  for (const auto& page : storage.pages()) {
    const std::int32_t kept = std::clamp(live - page.first, 0, page.count);
    platform::DiscardPages(page.objects + kept, static_cast<std::size_t>(page.count - kept) * sizeof(T));
  }
}

}  // namespace

EntitySystem::EntitySystem() : mEntities(kEntitiesPerPage) {
  mRemovalQueue.reserve(kReserved);
  mPendingRemoval.reserve(kReserved);
  for (std::vector<ComponentID>& list : mComponentsToBeRemoved) list.reserve(kReserved);
  mChangeCount = 0xFFFFFFFFu;
  SetEventEntityNamer(&NameEntityForEvents);
  clear();
}

EntitySystem::~EntitySystem() {
  for (std::vector<ComponentID>& list : mComponentsToBeRemoved) std::vector<ComponentID>().swap(list);
  mPendingRemoval.clear();
  std::vector<PendingRemoval>().swap(mRemovalQueue);
  std::vector<ComponentSystem*>().swap(mSystems);
  for (int i = kComponentTypeCount - 1; i >= 0; --i) {
    delete mComponentArrays[i];
    mComponentArrays[i] = nullptr;
  }
}

void EntitySystem::clear() {
  for (std::size_t s = 0; s < mSystems.size(); ++s) mSystems[s]->clearFrameState();
  clearComponentArrays();
  mEntities.reset();
  const auto pair = mEntities.emplace(Entity(this));
  const EntityID id = pair.first;
  TQ_GCHECK(id == InvalidID);
  mRemovalQueue.clear();
  mPendingRemoval.clear();
  for (std::vector<ComponentID>& list : mComponentsToBeRemoved) list.clear();
  resetComponentArrays();
}

void EntitySystem::releaseUnusedStorage() {
  DiscardPastLive(mEntities.storage(), mEntities.size());
  ForEachComponentType([this]<class C>() {
    const PackedArray<C>& arr = getComponentArray<C>();
    DiscardPastLive(arr.storage(), arr.size());
  });
}

void EntitySystem::clearComponentArrays() {
  for (vek::object_pool_base* pool : mComponentArrays) {
    if (pool != nullptr) pool->reset();
  }
}

void EntitySystem::resetComponentArrays() {
  ForEachComponentType([this]<class C>() { resetComponentArray<C>(); });
}

void EntitySystem::applyComponentRemovals() {
  // Removals queued by the systems meanwhile are applied in the same pass.
  ForEachComponentType([this]<class C>() {
    std::vector<ComponentID>& list = mComponentsToBeRemoved[ComponentTypeIndex<C>()];
    for (std::size_t k = 0; k < list.size(); ++k) destroyComponent<C>(list[k]);
    list.clear();
  });
}

Entity& EntitySystem::createEntity() {
  const auto pair = mEntities.emplace(Entity(this));
  TQ_GCHECK(pair.second != nullptr);
  return *pair.second;
}

void EntitySystem::removeEntity(EntityID id, int frames) {
  if (id == InvalidID) {
    TQ_LOG(WARN) << "Tried to remove invalid entity";
    return;
  }
  Entity& e = getEntity(id);
  if (e.id == id && !e.removing) {
    e.removing = true;
    e.markAll();
  }
  mRemovalQueue.push_back(PendingRemoval{id, frames});
  mPendingRemoval.insert(id);
}

void EntitySystem::update() {
  // 1. Queued component removals, type by type, each list in queued order.
  applyComponentRemovals();

  // 2. Every cache filled before this point is stale from here on.
  ++mChangeCount;

  // 3. Due entity removals.
  for (std::size_t k = 0; k < mRemovalQueue.size();) {
    mRemovalQueue[k].frames -= 1;
    if (mRemovalQueue[k].frames > 0) {
      ++k;
      continue;
    }
    const EntityID id = mRemovalQueue[k].id;
    if (mEntities.count(id) > 0) {
      Entity& e = mEntities.at(mEntities.dense_of(id));
      for (void*& cached : e.componentCache) cached = nullptr;
      removeAllComponents(e);
      mEntities.erase(id);
      EvRemovedEntity event;
      event.entity = id;
      stream(event, 0);
    }
    mPendingRemoval.erase(id);
    // The queue may have grown while the components were removed.
    mRemovalQueue[k] = mRemovalQueue.back();
    mRemovalQueue.pop_back();
  }
}

bool EntitySystem::has(EntityID id) const {
  if (id == InvalidID || mEntities.count(id) == 0) return false;
  return !isMarkedForRemoval(id);
}

bool EntitySystem::isMarkedForRemoval(EntityID id) const {
  if (mPendingRemoval.empty()) return false;
  return mPendingRemoval.count(id) > 0;
}

void EntitySystem::removeAllComponents(Entity& e) {
  ForEachComponentType([&e]<class C>() {
    if (e.has<C>()) e.remove<C>();
  });
}

void Entity::markAll() {
  ForEachComponentType([this]<class C>() {
    if (has<C>()) mark<C>();
  });
}

void Entity::printComponents(std::ostream& out) const {
  if (owner == nullptr) return;
  EntitySystem& system = *owner;
  ForEachComponentType([&]<class C>() {
    if (!has<C>()) return;
    const C& c = system.getComponent<C>(components[ComponentTypeIndex<C>()]);
    out << "  " << (c.enabled ? "+ " : "- ") << ComponentTypeName<C>() << " ComponentID(" << c.id.value << ")\n";
  });
}

std::ostream& operator<<(std::ostream& out, const Entity& entity) {
  out << "Entity " << entity.id << "\n";
  entity.printComponents(out);
  return out;
}

Entity& GetEntity(EntityID id) { return gCore->entitySystem->getEntity(id); }

Entity* FindLiveEntity(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(id)) return nullptr;
  return &gCore->entitySystem->getEntity(id);
}

}  // namespace tq
