#include "tq/scene/menuscene/menuscene.h"

namespace tq {

void MenuScene::refreshSaveList() {}
void MenuScene::loadSaveFileEntry(SaveFileEntry&) {}
void MenuScene::showContinueMenu() {}
void MenuScene::showDevModeContinueMenu() {}
void MenuScene::loadVisibleSaveEntries() {}
void MenuScene::fillVisibleSaveItems() {}
void MenuScene::loadGame(int) {}
void MenuScene::onDeleteRequested(gui::Menu*, int) {}
void MenuScene::showDeleteWarning(gui::Menu*, const std::string&) {}
void MenuScene::deleteSave() {}
void MenuScene::cancelDelete() {}
const SaveFileEntry& MenuScene::selectedSaveEntry() const { return mSaveFiles.front(); }
bool MenuScene::isSaveList(const gui::Menu*) const { return false; }

}  // namespace tq
