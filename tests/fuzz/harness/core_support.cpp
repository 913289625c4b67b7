#include "fuzz/harness/core_support.h"

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicsprobes.h"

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

}  // namespace tq::fuzz
