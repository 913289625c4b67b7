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

class GameMenuTest : public PhysicsWorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets "debug_mode" (and any other setting given) and builds the pages.
  void build(bool debugMode = false);
  GameMenu& menu();

  // A page's items as "kind label" rows ("3 Main Menu", "4 Back").
  static std::vector<std::string> rows(gui::Menu& page);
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
