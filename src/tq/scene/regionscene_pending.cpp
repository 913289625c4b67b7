// ---- the region scene's later work ----
// What playing a region (input, dispatch, targeting, markers and the HUD),
// its story and death handling (cutscenes, the inventory screen and game
// menu, wounds, death, respawn, the death stash) and its editor and debug
// console bring. Until they arrive these do nothing; listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/scene/regionscene.h"

namespace tq {

void RegionScene::updatePlayerInput() {}
void RegionScene::updatePaintTools() {}
void RegionScene::updateScreens(float /*seconds*/) {}
void RegionScene::updateEditorActions() {}
void RegionScene::updateEditorCamera(float /*seconds*/) {}
void RegionScene::updateHoverText() {}
void RegionScene::drawWorldMarkers(float /*seconds*/, RenderContext& /*context*/) {}
void RegionScene::drawCutscene(RenderContext& /*context*/, int /*layer*/) {}
void RegionScene::onInventoryScreenToggled(bool /*open*/, EntityID /*panelEntity*/, int /*sound*/) {}
bool RegionScene::performInputAction(int /*action*/, bool /*released*/) { return false; }
void RegionScene::handleKeyPress(const sf::Event& /*event*/) {}
void RegionScene::handleMouseButton(const sf::Event& /*event*/) {}
void RegionScene::toggleGameMenu(bool /*open*/) {}
void RegionScene::removeDeathStashes(bool /*onlyExpired*/) {}
void RegionScene::startCutscene(int /*kind*/) {}

// The handlers' host: the operations of that later work.
void RegionScene::flashHitBlock(int /*x*/, int /*y*/) {}
bool RegionScene::isInPlayerSight(EntityID /*ignore*/, double /*x*/, double /*y*/) { return false; }
void RegionScene::refreshAutoTarget(int /*mode*/) {}
void RegionScene::setAutoTargetMode(int /*mode*/, bool /*flag*/) {}
int RegionScene::wieldedItemClass() { return 0; }
void RegionScene::buildDeathStash() {}
void RegionScene::destroyPlayerStashes(bool onlyOld) { removeDeathStashes(onlyOld); }
void RegionScene::endSpawnProtection() {}
void RegionScene::openInventoryScreen(bool /*open*/, EntityID /*object*/, int /*sound*/) {}
void RegionScene::refreshTargetMarks(bool /*force*/) {}
void RegionScene::reportDeathDamage() {}
void RegionScene::showGameMenu(bool open) { toggleGameMenu(open); }
void RegionScene::startStoryDialogue(int /*number*/) {}
void RegionScene::respawnPlayer(const ExitState& /*exit*/) {}
void RegionScene::createRespawnedPlayer() {}

}  // namespace tq
