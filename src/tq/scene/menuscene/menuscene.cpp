#include "tq/scene/menuscene/menuscene.h"

#include "tq/gui/menu.h"

namespace tq {

MenuScene* gMenuScene = nullptr;

MenuScene::MenuScene() = default;

MenuScene::~MenuScene() {
  // The debug unlock task ends at its next step; the future then waits.
  mAchievementTaskStop = true;
  for (gui::Menu* menu : mAllMenus) delete menu;
  mAllMenus.clear();
}

bool MenuScene::start() { return true; }
bool MenuScene::shutdown() { return true; }
void MenuScene::update(float) {}
void MenuScene::draw(RenderContext&, int) {}
void MenuScene::handleEvent(const sf::Event&) {}
void MenuScene::onWindowResized(unsigned, unsigned) {}
void MenuScene::onInputDeviceChanged() {}
void MenuScene::setKeyboardMode(bool keyboardMode) { mKeyboardMode = keyboardMode; }
bool MenuScene::showsMouseCursor() { return true; }

void MenuScene::openMenu(gui::Menu*, bool) {}
void MenuScene::relayoutMenus() {}
void MenuScene::registerMenu(gui::Menu*) {}
void MenuScene::setDescription(const std::string&) {}
void MenuScene::onSelectionChanged(gui::Menu*, int) {}

void MenuScene::startCharacterSelect(gui::Menu*, int) {}
void MenuScene::startNewGame(std::uint16_t, std::vector<std::uint8_t>, std::vector<std::uint8_t>) {}
void MenuScene::startCredits() {}
void MenuScene::showError(const std::string&) {}
void MenuScene::showControllerActivated() {}
void MenuScene::quit() {}

std::function<void(gui::Menu*, int)> MakeOpenMenuAction(MenuScene*, gui::Menu**) { return {}; }
std::function<void()> MakeOpenMenuCallback(MenuScene*, gui::Menu**) { return {}; }

}  // namespace tq
