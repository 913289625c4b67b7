#include "tq/scene/menuscene/menuscene.h"

namespace tq {

const std::vector<int> gDebugMusicTags = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

void MenuScene::buildMenus(bool) {}
void MenuScene::showAchievements() {}
void MenuScene::showGraphicsDetected() {}
void MenuScene::resetProgressAndReturn() {}
void MenuScene::startDebugGame(GameMode) {}
void MenuScene::unlockAllAchievements() {}
void MenuScene::applyPendingAchievementUnlocks() {}
void MenuScene::showDebugMenu() {}
void MenuScene::showDebugMusicMenu() {}
void MenuScene::buildDebugMusicMenu() {}
void MenuScene::drawDebugMusicPage(RenderContext&) {}

}  // namespace tq
