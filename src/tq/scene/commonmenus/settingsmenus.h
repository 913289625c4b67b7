#pragma once
// The sound, input and gameplay menus of the settings tree, shared by the
// main menu and the in-game menu. Each builder returns a new menu that the
// caller owns. Every item changes its owner at once and stores the value in
// the core's settings; the menus show the values read when they were built.

#include <functional>
#include <string>

namespace tq {

namespace gui {
class Menu;
}

// A new, empty menu centred on its position (both menu scenes' pages).
gui::Menu* NewCentredMenu();
// Volumes, music behaviour and spatial sound.
gui::Menu* BuildSoundMenu(std::function<void()> back);
// The keyboard and controller pages, the mouse wheel and controller switches.
gui::Menu* BuildInputMenu(std::function<void()> back, std::function<void()> openKeyboardConfiguration,
                          std::function<void()> openControllerConfiguration);
// One label of the controller picture page: its text, its point on the
// picture (in picture pixels from the top left) and the fraction of its box
// placed there.
struct ControllerPictureLabel {
  const char* text;
  float x, y;
  float originX, originY;
};
extern const ControllerPictureLabel kControllerPictureLabels[11];

// "Press <the menu key> to exit controller mode." as markup, the key as a
// key cap: the text of both controller-activated pages.
std::string ControllerModeExitText();
// Tooltips, hints, camera, health bars, hotbar and damage display. In game
// (mainMenu false) changes also reach the running region and its GUI.
gui::Menu* BuildGameplayMenu(bool mainMenu, std::function<void()> back);

}  // namespace tq
