#pragma once
// A game menu over a headless core with its systems: a game of the test's
// own (Beta mode, no regions until the test adds them), a bare region scene
// over it that owns the menu, and the sounds played. build() builds the
// pages as entering a region does.

#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/gui/menu.h"
#include "tq/scene/gamemenu/gamemenu.h"

namespace tq {
class RegionScene;
}

namespace tq::test {

// Binds the menu keys on the core's input manager, as the package's default
// bindings do: Escape IA_MENU, Return IA_MENU_CONFIRM, the arrows.
void BindMenuKeysForTests();
// The current page by its member's name ("mMainMenu", "mStatisticsMenu", ...),
// "none" while the menu is closed and "other" for a page no member holds.
std::string CurrentPageName(const GameMenu& menu);

class GameMenuTest : public PhysicsWorldTest {
 public:
  // A page's items as "kind label" rows ("3 Main Menu", "4 Back").
  static std::vector<std::string> rows(gui::Menu& page);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets "debug_mode" (and any other setting given) and builds the pages.
  void build(bool debugMode = false);
  GameMenu& menu();

  // The first item of any kind with the label; fails the test when none.
  static int indexOf(gui::Menu& page, const std::string& label);
  // Runs the item's action as using it would (a check box or option list
  // is stepped first); deferred button actions run at once.
  static void use(gui::Menu& page, const std::string& label);

  FakeGame game;
  std::unique_ptr<RegionScene> scene;
  std::vector<int> sounds;
};

}  // namespace tq::test
