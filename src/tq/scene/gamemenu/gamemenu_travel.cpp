// The pages the region scene opens at moments of play: the world map and
// quick travel between obelisks (or the checkpoint list of a game without a
// map), the respawn confirmation, the respawn page and the game-over page.

#include "tq/scene/gamemenu/gamemenu.h"

namespace tq {

void GameMenu::openMap(int /*from*/, bool quickTravel, bool /*fromPauseMenu*/) {
  mQuickTravelEnabled = quickTravel;
}
gui::Menu* GameMenu::buildTravelList(int /*from*/, int /*region*/, bool /*selectable*/) { return new gui::Menu(); }
void GameMenu::openRegionTravel(int /*from*/, int /*region*/) {}
void GameMenu::quickTravelTo(int /*region*/, int /*checkpoint*/) {}
void GameMenu::openRespawnConfirm(bool /*criticalWound*/) { setCurrentMenu(mRespawnConfirmMenu); }
void GameMenu::confirmRespawn() {}
void GameMenu::openRespawnLocation() {}
void GameMenu::respawn(bool /*respawnAtStart*/) {}
void GameMenu::openGameOver() {}
void GameMenu::leaveGameOver() {}
void GameMenu::buildRespawnConfirm() { mRespawnConfirmMenu = new gui::Menu(); }

}  // namespace tq
