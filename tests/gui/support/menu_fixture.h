#pragma once
// A list menu over a headless core: a window size of the test's choosing, an
// input manager with the test's keys, the sounds played, the held left
// mouse button and the stick-repeat clock all the test's. Geometry() gives
// the items hand-made rows so that mouse input needs no fonts.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/support/gui_core.h"
#include "tq/gui/menu.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keybindings.h"

namespace tq::test {

class MenuFixture : public GuiCoreTest {
 protected:
  void SetUp() override {
    CoreSystem& core = start();
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;
    core.mousePosition = {-500, -500};
    input = std::make_unique<InputManager>();
    input->setKeyReader([](int) { return false; });
    input->setClock([this] { return inputClock; });
    input->setResourceFinder([](const std::string&) -> const Dictionary* { return nullptr; });
    core.inputManager = input.get();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    savedButton = gui::Menu::sLeftButtonReader;
    savedClock = gui::Menu::sRepeatClock;
    gui::Menu::sLeftButtonReader = [this] { return leftHeld; };
    gui::Menu::sRepeatClock = [this] { return repeatClock; };
    gui::Menu::sClickConsumed = false;
  }

  void TearDown() override {
    SetSoundHookForTests({});
    gui::Menu::sLeftButtonReader = savedButton;
    gui::Menu::sRepeatClock = savedClock;
    gui::Menu::sClickConsumed = false;
    gCore->inputManager = nullptr;
    gCore->controllerMode = false;
  }

  void bindKey(sf::Keyboard::Key key, int action) { input->mKeyMap[static_cast<int>(key)] = MakeKeyAction(action); }

  static sf::Event KeyEvent(sf::Keyboard::Key key, bool pressed = true) {
    sf::Event e;
    e.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    e.key = sf::Event::KeyEvent{key, false, false, false, false};
    return e;
  }
  // A left button event as the window gives it: at the pointer.
  static sf::Event ButtonEvent(bool pressed) {
    sf::Event e;
    e.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    e.mouseButton = sf::Event::MouseButtonEvent{sf::Mouse::Left, gCore->mousePosition.first, gCore->mousePosition.second};
    return e;
  }
  static sf::Event WheelEvent(float delta) {
    sf::Event e;
    e.type = sf::Event::MouseWheelScrolled;
    e.mouseWheelScroll = sf::Event::MouseWheelScrollEvent{sf::Mouse::VerticalWheel, delta, 0, 0};
    return e;
  }

  void mouse(int x, int y) { gCore->mousePosition = {x, y}; }

  // Rows 20 pixels high and 220 wide, one per item from y = 0, laid out
  // for the scrolling window as it stands; a slider's bar runs from x = 100
  // to 200 (10 pixels a step for 10 steps), its segments from textY + 5.
  static void Geometry(gui::Menu& menu) {
    menu.mColumnWidth = 200;
    menu.mSliderWidth = 100;
    menu.mLineHeight = 20;
    const int n = static_cast<int>(menu.mMenuItems.size());
    for (int i = 0; i < n; ++i) {
      gui::Menu::MenuItem& item = menu.mMenuItems[static_cast<std::size_t>(i)];
      item.textX = 0;
      item.textY = 20 * i;
      item.rowRect = item.hitRect = item.altRect = sf::IntRect(0, 20 * i, 220, 20);
    }
    menu.mBounds = sf::IntRect(0, 0, 220, 20 * n);
    menu.mLayoutDirty = false;
  }

  std::unique_ptr<InputManager> input;
  double inputClock = 100.0;
  double repeatClock = 0.0;
  bool leftHeld = false;
  std::vector<int> sounds;

 private:
  std::function<bool()> savedButton;
  std::function<double()> savedClock;
};

}  // namespace tq::test
