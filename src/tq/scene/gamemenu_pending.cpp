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

void TellCall(const std::string& call) {
  if (MenuSeam()) MenuSeam()(call);
}

}  // namespace

void SetGameMenuHookForTests(GameMenuCallFunction function) { MenuSeam() = std::move(function); }

// The pages.                                                (not built yet)
void GameMenu::openExitMenu(int exitIndex, int a, int b) {
  TellCall("openExitMenu " + std::to_string(exitIndex) + " " + std::to_string(a) + " " + std::to_string(b));
}
void GameMenu::openMenu(int page) { TellCall("openMenu " + std::to_string(page)); }

}  // namespace tq
