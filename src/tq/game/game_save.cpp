// ---- the save file and its header ----

#include "tq/game/game.h"

namespace tq {

bool Game::renameSave(const std::string& /*path*/) { return false; }
void Game::saveGame() {}
void Game::backupSave(bool /*numbered*/) {}
void Game::loadSaveHeader() {}
void Game::stopLoadingThread() {}

}  // namespace tq
