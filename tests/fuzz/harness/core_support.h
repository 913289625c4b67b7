#pragma once
// A headless core for the drivers whose loaders read through it: portable
// mode over the child's scratch folder, so the user folder (settings, key
// bindings, app.dat) and the resource folder are that folder.

#include <memory>
#include <string>
#include <typeinfo>

#include "tq/common/strongalias.h"

namespace tq {
class ResourceTable;
}

namespace tq::fuzz {

// Points the folders at the scratch folder (once per child).
void UseScratchFolders();
// Makes tq::gCore with the overrides (JSON object text; "{}" for none).
void StartCore(const std::string& overrides = "{}");
// Shuts it down again (nothing when there is none).
void StopCore();

// A table of the driver's own records standing in for the core's resource
// table while it lives (with the loaded flag set as given); the core's own
// comes back however the scope ends.
class ScopedCoreResources {
 public:
  explicit ScopedCoreResources(bool loaded);
  ~ScopedCoreResources();
  ScopedCoreResources(const ScopedCoreResources&) = delete;
  ScopedCoreResources& operator=(const ScopedCoreResources&) = delete;

  // Adds the driver's object under the resource name (not owned).
  template <class T>
  void add(const std::string& name, T& object) {
    add(name, typeid(T), &object);
  }
  void add(ResourceID id, const std::type_info& type, void* object);

 private:
  void add(const std::string& name, const std::type_info& type, void* object);

  std::unique_ptr<ResourceTable> mTable;
  ResourceTable* mSaved = nullptr;
  bool mWasLoaded = false;
};

}  // namespace tq::fuzz
