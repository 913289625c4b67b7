// Window and layer set-up of the core. The window itself is made by the window
// set-up; until a window exists there is nothing to rebuild.

#include "tq/common/log.h"
#include "tq/system/core.h"
#include "tq/system/systemerror.h"

namespace tq {

void CoreSystem::rebuildWindow() {
  if (window == nullptr) return;
  throw SystemError("Couldn't rebuild the window: window set-up is not available in this build");
}

void CoreSystem::rebuildSceneLayers() {
  if (window == nullptr) return;
  throw SystemError("Couldn't rebuild the scene layers: window set-up is not available in this build");
}

}  // namespace tq
