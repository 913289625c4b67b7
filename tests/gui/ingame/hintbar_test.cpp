// Control hints as markup: which device's hints a bar keeps, and what each
// kind of hint reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SFML/Window/Keyboard.hpp>

#include "gui/support/gui_core.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace {

using tq::gui::HintBar;
using tq::gui::HintButton;

class HintBarTest : public tq::test::GuiCoreTest {
 protected:
  // A headless core has no input manager of its own.
  void SetUp() override { start().inputManager = &input; }
  void TearDown() override { tq::gCore->inputManager = nullptr; }
  static void controller(bool on) { tq::gCore->controllerMode = on; }

  tq::InputManager input;
};

TEST_F(HintBarTest, ButtonHintsShowTheButtonsImageOnlyWithAController) {
  struct Case {
    int button;
    std::string markup;
  };
  // The bumpers are wide pictures: a blank more before and one after.
  const std::vector<Case> cases = {
      {0, "Pick Up @(png/gui/button_a)"},   {1, "Pick Up @(png/gui/button_b)"},
      {2, "Pick Up @(png/gui/button_x)"},   {3, "Pick Up @(png/gui/button_y)"},
      {4, "Pick Up  @(png/gui/button_lb) "}, {5, "Pick Up  @(png/gui/button_rb) "},
      {6, "Pick Up @(png/gui/button_r3)"},  {7, "Pick Up @(png/gui/button_a)"},
      {-1, "Pick Up @(png/gui/button_a)"},
  };
  controller(true);
  for (const Case& c : cases) {
    HintBar bar;
    bar.addButtonHint(static_cast<HintButton>(c.button), "Pick Up");
    EXPECT_EQ(bar.mHints, std::vector<std::string>{c.markup}) << c.button;
  }
  controller(false);
  HintBar bar;
  bar.addButtonHint(HintButton::A, "Pick Up");
  EXPECT_TRUE(bar.mHints.empty());
}

TEST_F(HintBarTest, KeyHintsShowTheBoundKeyAsAKeyCap) {
  input.mActionKeys.clear();
  input.mActionKeys[tq::IA_MENU_CONFIRM] = sf::Keyboard::Return;
  input.mActionKeys[tq::IA_INVENTORY] = sf::Keyboard::E;
  input.mActionKeys[tq::IA_MENU] = sf::Keyboard::Escape;
  HintBar bar;
  bar.addKeyHint(tq::IA_MENU_CONFIRM, "Next");
  bar.addKeyHint(tq::IA_INVENTORY, "Close");
  bar.addKeyHint(tq::IA_MENU, "Back");
  bar.addKeyHint(tq::IA_ITEM_MOVE, "Move");  // unbound
  EXPECT_EQ(bar.mHints, (std::vector<std::string>{"Next ^4@<3Enter@>^0", "Close ^4@<3E@>^0", "Back ^4@<3Escape@>^0",
                                                   "Move ^4@<3Unknown@>^0"}));
  controller(true);
  HintBar none;
  none.addKeyHint(tq::IA_MENU_CONFIRM, "Next");
  EXPECT_TRUE(none.mHints.empty());
}

TEST_F(HintBarTest, MouseHintsShowTheButtonsImageAndAKeyToHold) {
  struct Case {
    int button;
    std::string modifier;
    std::vector<std::string> markups;
  };
  const std::vector<Case> cases = {
      {0, "", {"Craft @(png/gui/lmb)"}},
      {1, "", {"Craft @(png/gui/rmb)"}},
      {0, "Shift", {"Craft @(png/gui/lmb) + ^4@<3Shift@>^0"}},
      {2, "", {}},  // no picture for the middle button: no hint at all
      {2, "Shift", {}},
      {-1, "", {}},
  };
  for (const Case& c : cases) {
    HintBar bar;
    bar.addMouseHint("Craft", c.button, c.modifier);
    EXPECT_EQ(bar.mHints, c.markups) << c.button << " " << c.modifier;
  }
  EXPECT_EQ(tq::gui::MouseButtonImage(0), "png/gui/lmb");
  EXPECT_EQ(tq::gui::MouseButtonImage(1), "png/gui/rmb");
  EXPECT_EQ(tq::gui::MouseButtonImage(2), "");
  controller(true);
  HintBar bar;
  bar.addMouseHint("Craft", 0, "Shift");
  EXPECT_TRUE(bar.mHints.empty());
}

}  // namespace
