// ---- the region scene's later work ----
// What a region's story and death handling (cutscenes, the inventory screen and game
// menu, wounds, death, respawn, the death stash) and its editor and debug
// console bring. Until they arrive these do nothing; listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/scene/regionscene.h"

#include "tq/scene/gamemenu.h"

namespace tq {

void RegionScene::updatePaintTools() {}
// Only the cutscene step of the screens' update so far: the GUI and menu
// steps come with the inventory screen's work.
void RegionScene::updateScreens(float seconds) {
  if (mInCutscene && (mGameMenu == nullptr || !mGameMenu->isShown())) updateCutscene(seconds);
}
void RegionScene::runStressTest() {}
void RegionScene::updateEditorActions() {}
void RegionScene::updateEditorCamera(float /*seconds*/) {}
void RegionScene::drawEditorOverlay(RenderContext& /*context*/) {}
void RegionScene::drawEditorWindow() {}
void RegionScene::buildConsoleNames() {}
void RegionScene::onInventoryScreenToggled(bool /*open*/, EntityID /*panelEntity*/, int /*sound*/) {}
void RegionScene::toggleGameMenu(bool /*open*/) {}
void RegionScene::removeDeathStashes(bool /*onlyExpired*/) {}
void RegionScene::switchPaintLayer(bool /*flip*/) {}
void RegionScene::openConsole() {}
void RegionScene::handleConsoleKey(const sf::Event& /*event*/) {}
void RegionScene::handleEditorMouseButton(const sf::Event& /*event*/) {}

// The handlers' host: the operations of that later work.
void RegionScene::buildDeathStash() {}
void RegionScene::destroyPlayerStashes(bool onlyOld) { removeDeathStashes(onlyOld); }
void RegionScene::endSpawnProtection() {}
void RegionScene::openInventoryScreen(bool /*open*/, EntityID /*object*/, int /*sound*/) {}
void RegionScene::reportDeathDamage() {}
void RegionScene::showGameMenu(bool open) { toggleGameMenu(open); }
void RegionScene::respawnPlayer(const ExitState& /*exit*/) {}
void RegionScene::createRespawnedPlayer() {}

}  // namespace tq
