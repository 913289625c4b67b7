#pragma once
// Turning the registered resources of the package into live objects. Each
// type text (the package list, e.g. "png") is bound to a resource class and
// each class to a loader function; one pass on the loading thread hands every
// resource to the loader of its class and records what comes back. The
// records then move into the resource table, where the rest of the program
// finds an object by its ResourceID and class, and a per-class post-load step
// runs over the objects of the classes that have one.
//
// The pass's counters and its cancel flag may be used from the main thread
// while it runs; everything else belongs to the loading thread until the core
// reports that resources are loaded.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tq/common/strongalias.h"
#include "vek/fixed_string.h"

namespace tq {

class ResourcePackage;

// (file path inside the package, resource name, its id) -> a new object of
// the loader's class, or null on failure.
using ResourceLoadFunction = std::function<void*(const std::string& path, const std::string& name, ResourceID id)>;
using ResourcePostLoadFunction = std::function<void(void* object)>;

struct LoadedResource {
  ResourceID id;
  int typeId = 0;
  const std::type_info* classType = nullptr;
  void* object = nullptr;
  vek::fixed_string<256> name;
};

// Who frees the objects a loader returns.
enum class LoadedObjects {
  // Nobody else keeps them: the resource manager frees them when it is
  // destroyed (after everything that reads the table, at shutdown).
  FreedByResourceManager,
  // The loader's own manager keeps them and frees them.
  KeptByLoader,
};

// Loaded resources by (id, class). The objects are not owned: destroying the
// table frees only its entries.
class ResourceTable {
 public:
  explicit ResourceTable(std::size_t reserved = 0) { mEntries.reserve(reserved); }

  // Inserts the record under (id, class) unless that key is taken; true when
  // it was inserted.
  bool insert(const LoadedResource& record);
  const LoadedResource* find(ResourceID id, const std::type_info& classType) const;

  // The object of class T under the id, or null.
  template <typename T>
  T* get(ResourceID id) const {
    const LoadedResource* record = find(id, typeid(T));
    return record ? static_cast<T*>(record->object) : nullptr;
  }

  std::size_t size() const { return mEntries.size(); }

 private:
  struct Key {
    ResourceID id;
    std::type_index classType;
    bool operator==(const Key& other) const { return id == other.id && classType == other.classType; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };
  std::unordered_map<Key, LoadedResource, KeyHash> mEntries;
};

class ResourceManager {
 public:
  ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Empties the records (keeping room for 1024), zeroes the counters and
  // clears the finished flag.
  void reset();

  template <typename T>
  void registerLoader(int typeId, ResourceLoadFunction loader, LoadedObjects objects) {
    mTypes.insert_or_assign(typeId, &typeid(T));
    mLoaders.insert_or_assign(std::type_index(typeid(T)), std::move(loader));
    if (objects == LoadedObjects::FreedByResourceManager) {
      mDeleters.insert_or_assign(std::type_index(typeid(T)), [](void* object) { delete static_cast<T*>(object); });
    } else {
      mDeleters.erase(std::type_index(typeid(T)));
    }
  }
  template <typename T>
  void registerPostLoad(ResourcePostLoadFunction step) {
    mPostLoad.insert_or_assign(std::type_index(typeid(T)), std::move(step));
  }
  // Resources of the type are counted but never loaded.
  void ignoreType(int typeId) { mIgnoredTypes.insert(typeId); }

  // The pass over the package, in package order. False when stopped by the
  // cancel flag; loader failures only warn.
  bool loadAll(ResourcePackage& package);
  // Inserts every record of the pass into the table; a key already present
  // keeps its entry.
  void commit(ResourceTable& table);
  // Runs the post-load steps over the records in load order, then drops them.
  void finalise();

  // Progress of the pass for other threads: 0..1, and 0 before it counts.
  float progress() const;
  int numLoaded() const { return mNumLoaded.load(std::memory_order_relaxed); }
  int numResources() const { return mNumResources.load(std::memory_order_relaxed); }
  bool finished() const { return mFinished; }
  // Stops a running pass before its next resource (main thread).
  void cancel() { mCancel.exchange(true); }
  bool cancelled() const { return mCancel.load(); }

  // The records of the last pass, until finalise.
  const std::vector<LoadedResource>& loaded() const { return mLoaded; }

 private:
  std::unordered_map<std::type_index, ResourceLoadFunction> mLoaders;
  std::unordered_map<std::type_index, ResourcePostLoadFunction> mPostLoad;
  // Classes whose objects this manager frees, and those objects.
  std::unordered_map<std::type_index, void (*)(void*)> mDeleters;
  std::vector<std::unique_ptr<void, void (*)(void*)>> mOwned;
  std::unordered_set<int> mIgnoredTypes;
  std::unordered_map<int, const std::type_info*> mTypes;
  std::vector<LoadedResource> mLoaded;
  std::atomic<int> mNumLoaded{0};
  std::atomic<int> mNumResources{0};
  bool mFinished = false;
  std::atomic<bool> mCancel{false};
};

}  // namespace tq
