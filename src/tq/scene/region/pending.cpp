// ---- the region scene's editor work ----
// What the region editor, its debug console and the stress test bring.
// Until they arrive these do nothing; listed in core_systems.cpp with the
// other calls not built yet.

#include "tq/scene/region/regionscene.h"

namespace tq {

// The editor's item grid, stepped with the in-game GUI (no item grid yet).
void RegionScene::updateEditorItemGrid(float /*seconds*/) {}



}  // namespace tq
