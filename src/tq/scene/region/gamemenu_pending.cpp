// The pause menu is not built yet (see core_systems.cpp): its pages open
// nowhere unless a test listens.

#include "tq/scene/region/gamemenu.h"

#include <SFML/Window/Event.hpp>

#include <utility>

#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"

namespace tq {

namespace {

GameMenuCallFunction& MenuSeam() {
  static GameMenuCallFunction function;
  return function;
}

GameMenuInputFunction& InputSeam() {
  static GameMenuInputFunction function;
  return function;
}

GameMenuUpdateFunction& UpdateSeam() {
  static GameMenuUpdateFunction function;
  return function;
}

void TellCall(const std::string& call) {
  if (MenuSeam()) MenuSeam()(call);
}

}  // namespace

void SetGameMenuHookForTests(GameMenuCallFunction function) { MenuSeam() = std::move(function); }
void SetGameMenuInputForTests(GameMenuInputFunction function) { InputSeam() = std::move(function); }
void SetGameMenuUpdateForTests(GameMenuUpdateFunction function) { UpdateSeam() = std::move(function); }

// The pages.                                                (not built yet)
void GameMenu::openExitMenu(int exitIndex, int a, int b) {
  TellCall("openExitMenu " + std::to_string(exitIndex) + " " + std::to_string(a) + " " + std::to_string(b));
}

// Until the pages are built the numbered pages, the pause page and the
// confirmation are shown as open, drawing nothing, so that the game stays
// paused while they are up and Escape closes them again.
void GameMenu::openMenu(int page) {
  TellCall("openMenu " + std::to_string(page));
  mShown = true;
}
void GameMenu::openPausePage() {
  TellCall("openPausePage");
  mShown = true;
}
void GameMenu::showRespawnPage() {
  TellCall("showRespawnPage");
  mShown = true;
}
void GameMenu::showFinalPage() {
  TellCall("showFinalPage");
  mShown = true;
}
void GameMenu::closeMenu() {
  TellCall("closeMenu");
  mShown = mOverworldPage = false;
}
void GameMenu::openSuicideConfirmation(bool criticallyWounded) {
  TellCall(std::string("openSuicideConfirmation ") + (criticallyWounded ? "1" : "0"));
  mShown = true;
}

// No page takes input yet but Escape, which closes it.        (not built yet)
bool GameMenu::handleInput(const sf::Event& event) {
  TellCall("handleInput");
  if (InputSeam()) return InputSeam()(*this, false);
  if (mShown && event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
    mShown = mOverworldPage = false;
    return true;
  }
  return false;
}
bool GameMenu::handleOverworldInput(const sf::Event& event) {
  TellCall("handleOverworldInput");
  if (InputSeam()) return InputSeam()(*this, true);
  return gCore != nullptr && gCore->overworld != nullptr && gCore->overworld->handleInput(event);
}

// The pages' update and selection, and the overworld map's. (not built yet)
void GameMenu::update(float seconds) {
  mFrameTime = seconds;
  TellCall("update");
  if (UpdateSeam()) UpdateSeam()(*this);
}
void GameMenu::updateOverworld(float seconds) {
  TellCall("updateOverworld");
  if (gCore != nullptr && gCore->overworld != nullptr) gCore->overworld->update(seconds);
}
void GameMenu::resetSelection() { TellCall("resetSelection"); }
void GameMenu::resetOverworldSelection() {
  TellCall("resetOverworldSelection");
  if (gCore != nullptr && gCore->overworld != nullptr) gCore->overworld->resetSelection();
}

}  // namespace tq
