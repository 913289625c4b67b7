// The "Game Statistics" page: quest status, character, time played, the
// counters and, once the game has ended, a few made-up rows, all drawn from
// a random source seeded with the game's seed.

#include "tq/scene/gamemenu/gamemenu.h"

namespace tq {

void GameMenu::openStatistics(QuestMenuSource source) {
  discardPage(mStatisticsMenu);
  mStatisticsSource = source;
  buildStatistics();
  setCurrentMenu(mStatisticsMenu);
}

void GameMenu::buildStatistics() {
  mStatisticsMenu = new gui::Menu();
  mMenus.push_back(mStatisticsMenu);
}

}  // namespace tq
