// ---- the region scene's editor work ----
// What the region editor, its debug console and the stress test bring.
// Until they arrive these do nothing; listed in core_systems.cpp with the
// other calls not built yet.

#include "tq/scene/regionscene.h"

namespace tq {

void RegionScene::updatePaintTools() {}
void RegionScene::runStressTest() {}
void RegionScene::updateEditorActions() {}
void RegionScene::updateEditorCamera(float /*seconds*/) {}
void RegionScene::updateEditorItemGrid(float /*seconds*/) {}
void RegionScene::drawEditorOverlay(RenderContext& /*context*/) {}
void RegionScene::drawEditorWindow() {}
void RegionScene::buildConsoleNames() {}
void RegionScene::switchPaintLayer(bool /*flip*/) {}
void RegionScene::openConsole() {}
void RegionScene::handleConsoleKey(const sf::Event& /*event*/) {}
void RegionScene::handleEditorMouseButton(const sf::Event& /*event*/) {}

// The handlers' host: the operations of that later work.

}  // namespace tq
