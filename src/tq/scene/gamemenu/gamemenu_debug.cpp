// The developers' pages, only with the setting "debug_mode": "Debug" with
// renderer, weather, time and lighting switches, "Debug: Sound" and the
// region's tags.

#include "tq/scene/gamemenu/gamemenu.h"

namespace tq {

void GameMenu::showRegionInfo() {}
void GameMenu::fillDebugSoundMenu() {}
void GameMenu::buildDebugMenu() { mDebugMenu = new gui::Menu(); }

}  // namespace tq
