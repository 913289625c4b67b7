#pragma once
// The in-game pause menu's pages that using a world object opens. Only the
// operations their first callers need are declared; the menu comes with its
// issue.

#include <functional>
#include <string>

namespace sf {
class Event;
}

namespace tq {

class GameMenu {
 public:
  // The exit page for an exit of the region (the activation passes 1 and 0
  // for the further two).
  void openExitMenu(int exitIndex, int a, int b);
  // A numbered page.
  void openMenu(int page);
  // The pause page.
  void openPausePage();
  // The death's respawn page and the game over's final page.
  void showRespawnPage();
  void showFinalPage();
  // Closes the open page.
  void closeMenu();
  // The suicide confirmation, told whether the player is critically wounded.
  void openSuicideConfirmation(bool criticallyWounded);
  // Whether a page is shown, and whether it is the overworld map's.
  bool isShown() const { return mShown; }
  bool showsOverworldMap() const { return mShown && mOverworldPage; }
  // The open page's own input (keys and mouse buttons), and the overworld
  // map's: whether the event was used.
  bool handleInput(const sf::Event& event);
  bool handleOverworldInput(const sf::Event& event);
  // Keeps the frame time and updates the open page; the overworld map's own
  // update.
  void update(float seconds);
  void updateOverworld(float seconds);
  // The open page's default selection, and the overworld map's.
  void resetSelection();
  void resetOverworldSelection();

  bool mShown = false;
  bool mOverworldPage = false;
  float mFrameTime = 0.0f;
};

// Test seam: while set, the page requests are handed to it as text
// ("openExitMenu 2 1 0", "openMenu 4", "openPausePage",
// "showRespawnPage", "showFinalPage", "closeMenu",
// "openSuicideConfirmation 1", "handleInput", "handleOverworldInput",
// "update", "updateOverworld", "resetSelection", "resetOverworldSelection").
using GameMenuCallFunction = std::function<void(const std::string&)>;
void SetGameMenuHookForTests(GameMenuCallFunction function);
// Test seam: while set, it answers whether the page's input (overworld
// false) or the overworld map's (true) used the event, and may open or
// close pages of the menu it is given.
using GameMenuInputFunction = std::function<bool(GameMenu& menu, bool overworld)>;
void SetGameMenuInputForTests(GameMenuInputFunction function);
// Test seam: while set, it runs in the page update and may open or close
// pages of the menu it is given.
using GameMenuUpdateFunction = std::function<void(GameMenu& menu)>;
void SetGameMenuUpdateForTests(GameMenuUpdateFunction function);

}  // namespace tq
