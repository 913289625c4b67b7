#pragma once
// A started main menu over a headless core: a fresh portable user folder,
// the settings overrides of the test, a window size of the test's choosing
// (no window: the GUI reads the configured size), an input manager that
// reads no real keys, the in-memory clipboard and a fixed date far from a
// full moon. Helpers read a menu's items in order.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <memory>
#include <string>
#include <vector>

#include "system/support/core_fixture.h"
#include "tq/gui/menu.h"
#include "tq/platform/clipboard.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {

class MenuSceneTest : public CoreTest {
 protected:
  MenuSceneTest();
  ~MenuSceneTest() override;

  // Starts the core with the overrides (JSON object text), then a new scene
  // (also gMenuScene) of that window size. A test may set things up on the
  // core between startCore and startScene.
  CoreSystem& startCore(const std::string& overrides = "{}", int width = 1280, int height = 720);
  MenuScene& startScene();
  MenuScene& start(const std::string& overrides = "{}", int width = 1280, int height = 720) {
    startCore(overrides, width, height);
    return startScene();
  }

  // Today for the next start (the default: 2026-03-18, two weeks from the
  // nearest full moon).
  void setToday(int year, int month, int day);

  void bindKey(sf::Keyboard::Key key, int action);
  static sf::Event KeyEvent(sf::Keyboard::Key key, bool pressed = true);

  std::unique_ptr<MenuScene> scene;
  std::unique_ptr<InputManager> input;
  platform::MemoryClipboard clipboard;
  int today[3] = {2026, 3, 18};
};

// The labels of a menu's items in order; spacers show as "-" when asked for.
std::vector<std::string> MenuLabels(const gui::Menu& menu, bool withSpacers = false);
// The label of every selectable, enabled button or check box, in order.
std::vector<std::string> MenuButtons(const gui::Menu& menu);
// The index of the first item with the label, -1 when there is none.
int MenuIndexOf(const gui::Menu& menu, const std::string& label);

}  // namespace tq::test
