// The pause menu is not built yet (see core_systems.cpp): its pages open
// nowhere unless a test listens.

#include "tq/scene/gamemenu.h"

#include <utility>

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

void TellCall(const std::string& call) {
  if (MenuSeam()) MenuSeam()(call);
}

}  // namespace

void SetGameMenuHookForTests(GameMenuCallFunction function) { MenuSeam() = std::move(function); }
void SetGameMenuInputForTests(GameMenuInputFunction function) { InputSeam() = std::move(function); }

// The pages.                                                (not built yet)
void GameMenu::openExitMenu(int exitIndex, int a, int b) {
  TellCall("openExitMenu " + std::to_string(exitIndex) + " " + std::to_string(a) + " " + std::to_string(b));
}
void GameMenu::openMenu(int page) { TellCall("openMenu " + std::to_string(page)); }

void GameMenu::openPausePage() { TellCall("openPausePage"); }
void GameMenu::openSuicideConfirmation(bool criticallyWounded) {
  TellCall(std::string("openSuicideConfirmation ") + (criticallyWounded ? "1" : "0"));
}

// No page takes input yet.                                   (not built yet)
bool GameMenu::handleInput(const sf::Event& /*event*/) {
  TellCall("handleInput");
  return InputSeam() ? InputSeam()(*this, false) : false;
}
bool GameMenu::handleOverworldInput(const sf::Event& /*event*/) {
  TellCall("handleOverworldInput");
  return InputSeam() ? InputSeam()(*this, true) : false;
}

}  // namespace tq
