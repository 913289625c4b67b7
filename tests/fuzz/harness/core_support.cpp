#include "fuzz/harness/core_support.h"

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicsprobes.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq::fuzz {

void UseScratchFolders() {
  detail::ResetFolders();
  SetWorkingDir(ScratchFolder());
  SetLaunchMode("portable");
}

void StartCore(const std::string& overrides) {
  Dictionary dict;
  JsonTools::LoadString(&dict, overrides);
  const GraphicsProbes probes = HeadlessGraphicsProbes();
  CoreSystem::Initialise(dict, true, &probes);
  if (gCore != nullptr) gCore->statsWait = {std::chrono::milliseconds(1), 1};
}

void StopCore() {
  if (gCore != nullptr) CoreSystem::shutdown();
  platform::steam::Shutdown();
}

ScopedCoreResources::ScopedCoreResources(bool loaded) : mTable(std::make_unique<ResourceTable>()) {
  mSaved = gCore->resources;
  mWasLoaded = gCore->resourcesLoaded.load();
  gCore->resources = mTable.get();
  gCore->resourcesLoaded = loaded;
}

ScopedCoreResources::~ScopedCoreResources() {
  gCore->resources = mSaved;
  gCore->resourcesLoaded = mWasLoaded;
}

void ScopedCoreResources::add(ResourceID id, const std::type_info& type, void* object) {
  LoadedResource record;
  record.id = id;
  record.classType = &type;
  record.object = object;
  mTable->insert(record);
}

void ScopedCoreResources::add(const std::string& name, const std::type_info& type, void* object) {
  add(GetResourceID(name), type, object);
}

}  // namespace tq::fuzz
