// The list menu's input: keys, input actions, mouse, wheel and a virtual
// controller, as a table of short sessions on two menus, each checked for
// the selection, the sounds played and the actions run.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/support/menu_fixture.h"
#include "support/capture_logger.h"
#include "system/support/virtual_pad.h"
#include "tq/gui/menu.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"

namespace {

using sf::Keyboard;
using tq::gui::Menu;

class MenuInputTest : public tq::test::MenuFixture {
 protected:
  using Step = std::function<void(MenuInputTest&, Menu&)>;
  static constexpr int kHover = tq::SFX_MENU_HOVER;
  static constexpr int kSelect = tq::SFX_MENU_SELECT;

  void SetUp() override {
    MenuFixture::SetUp();
    bindKey(Keyboard::Up, tq::IA_MOVE_UP);
    bindKey(Keyboard::Down, tq::IA_MOVE_DOWN);
    bindKey(Keyboard::Left, tq::IA_MOVE_LEFT);
    bindKey(Keyboard::Right, tq::IA_MOVE_RIGHT);
    bindKey(Keyboard::PageUp, tq::IA_PAGE_UP);
    bindKey(Keyboard::PageDown, tq::IA_PAGE_DOWN);
    bindKey(Keyboard::Return, tq::IA_MENU_CONFIRM);
    bindKey(Keyboard::Escape, tq::IA_MENU);
    bindKey(Keyboard::Delete, tq::IA_MENU_DELETE);
    bindKey(Keyboard::W, tq::IA_PLAYER_MOVE_UP);
    bindKey(Keyboard::S, tq::IA_PLAYER_MOVE_DOWN);
    bindKey(Keyboard::Space, tq::IA_JUMP);
  }

  // Every action notes its item in the log.
  Menu::Action note() {
    return [this](Menu*, int i) { log << (log.tellp() > 0 ? " " : "") << i; };
  }

  // 0 Title, 1 Button, 2 Text, 3 CheckBox, 4 Slider of 10 at 5, 5 Options,
  // 6 ActionButton, 7 back Button.
  void buildSettings(Menu& menu) {
    menu.addTitle("Settings");
    menu.addButton("Play", false, note());
    menu.addText("note", false);
    menu.addCheckBox("Music", false, note());
    menu.addSlider("Volume", 10, 5, note(), false);
    menu.addOptions("Quality", {"Low", "High"}, note());
    menu.addActionButton("Apply", note());
    menu.addBackButton("Back", true, note());
  }
  // Thirty buttons; at 1080 the window shows items 0 to 12.
  void buildLong(Menu& menu) {
    for (int i = 0; i < 30; ++i) menu.addButton("b" + std::to_string(i), false, note());
  }

  static Step Key(Keyboard::Key key) {
    return [key](MenuInputTest&, Menu& m) { m.handleEvent(KeyEvent(key)); };
  }
  static Step Act(int code) {
    return [code](MenuInputTest&, Menu& m) { m.handleInput(code); };
  }
  static Step Update(float seconds) {
    return [seconds](MenuInputTest&, Menu& m) { m.update(seconds); };
  }
  static Step Mouse(int x, int y) {
    return [x, y](MenuInputTest& t, Menu&) { t.mouse(x, y); };
  }
  static Step Press() {
    return [](MenuInputTest& t, Menu& m) {
      t.leftHeld = true;
      m.handleEvent(ButtonEvent(true));
    };
  }
  static Step Release() {
    return [](MenuInputTest& t, Menu& m) {
      t.leftHeld = false;
      m.handleEvent(ButtonEvent(false));
    };
  }
  // A tap: the window hands over the press and its release in one batch,
  // and the button no longer reads as held when the press is handled.
  static Step Tap() {
    return [](MenuInputTest& t, Menu& m) {
      t.leftHeld = false;
      m.handleEvent(WindowButtonEvent(true, tq::gCore->mousePosition));
      m.handleEvent(WindowButtonEvent(false, tq::gCore->mousePosition));
    };
  }
  // A tap made at x, y, found in a frame that reads the pointer where it
  // went next (where Mouse last put it).
  static Step TapAt(int x, int y) {
    return [x, y](MenuInputTest& t, Menu& m) {
      t.leftHeld = false;
      m.handleEvent(WindowButtonEvent(true, {x, y}));
      m.handleEvent(WindowButtonEvent(false, {x, y}));
    };
  }
  static Step Wheel(float delta) {
    return [delta](MenuInputTest&, Menu& m) { m.handleEvent(WheelEvent(delta)); };
  }

  // A mouse-button event as the window gives it, at the pointer.
  static sf::Event WindowButtonEvent(bool pressed, std::pair<int, int> at,
                                     sf::Mouse::Button button = sf::Mouse::Left) {
    sf::Event e;
    e.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    e.mouseButton = sf::Event::MouseButtonEvent{button, at.first, at.second};
    return e;
  }

  std::ostringstream log;
};

TEST_F(MenuInputTest, SessionsOfKeysActionsMouseAndWheel) {
  struct Case {
    const char* what;
    bool longMenu;
    std::function<void(Menu&)> prepare;
    std::vector<Step> steps;
    int selected;
    std::vector<int> sounds;
    std::string actions;
    std::function<void(const Menu&)> check = nullptr;
    std::vector<int> deleted = {};  // what the delete signal carried
  };
  const auto topIs = [](int top) { return [top](const Menu& m) { EXPECT_EQ(m.mTopIndex, top); }; };
  const auto sliderIs = [](int value) {
    return [value](const Menu& m) { EXPECT_EQ(m.mMenuItems[4].sliderValue, value); };
  };

  // clang-format off
  const Case cases[] = {
      // Waking the selection up.
      {"a key with nothing selected only selects the first row", false, nullptr, {Key(Keyboard::Return)}, 1, {}, ""},
      {"Up with nothing selected lands on the window's first row", false, nullptr, {Key(Keyboard::Up)}, 1, {kHover},
       ""},
      {"Down with nothing selected lands on its last row", false, nullptr, {Key(Keyboard::Down)}, 7, {kHover}, ""},
      {"the player's keys move and confirm", false, nullptr,
       {Key(Keyboard::Return), Key(Keyboard::S), Key(Keyboard::Space), Key(Keyboard::W)}, 1,
       {kHover, kSelect, kHover}, "3"},
      // Moving.
      {"items that cannot be selected are skipped", false, nullptr, {Key(Keyboard::Return), Key(Keyboard::Down)}, 3,
       {kHover}, ""},
      {"a text item made selectable is reached", false, [](Menu& m) { m.mMenuItems[2].selectable = true; },
       {Key(Keyboard::Return), Key(Keyboard::Down)}, 2, {kHover}, ""},
      {"Down on the last item plays and stays", false, nullptr, {Key(Keyboard::Down), Key(Keyboard::Down)}, 7,
       {kHover, kHover}, ""},
      {"Down with only unselectable rows below does nothing", false,
       [](Menu& m) {
         for (int i = 3; i < 8; ++i) m.mMenuItems[i].shown = false;
       },
       {Key(Keyboard::Return), Key(Keyboard::Down)}, 1, {}, ""},
      {"a disabled item is reached but not used", false, [](Menu& m) { m.mMenuItems[3].enabled = false; },
       {Key(Keyboard::Return), Key(Keyboard::Down), Key(Keyboard::Return)}, 3, {kHover}, ""},
      {"a dimmed item is used", false, [](Menu& m) { m.mMenuItems[3].dimmed = true; },
       {Key(Keyboard::Return), Key(Keyboard::Down), Key(Keyboard::Return)}, 3, {kHover, kSelect}, "3",
       [](const Menu& m) { EXPECT_TRUE(m.mMenuItems[3].checked); }},
      {"confirming an option list moves to the next option", false, nullptr,
       {Key(Keyboard::Up), Act(4), Act(4), Act(4), Key(Keyboard::Return), Key(Keyboard::Return)}, 5,
       {kHover, kHover, kHover, kHover, kSelect, kSelect}, "5 5",
       [](const Menu& m) { EXPECT_EQ(m.mMenuItems[5].valueText, "Low"); }},
      // Deferred actions.
      {"a button's action runs 0.2 s later and input meanwhile is dropped", false, nullptr,
       {Key(Keyboard::Return), Key(Keyboard::Return), Key(Keyboard::Down), Act(4), Update(0.15f), Act(2),
        Update(0.1f)},
       1, {kSelect}, "1"},
      {"Escape presses a hidden back button", false, [](Menu& m) { m.hideLastItem(); },
       {Key(Keyboard::Escape), Key(Keyboard::Down), Update(0.1f), Update(0.05f), Update(0.06f)}, -1, {kSelect}, "7"},
      {"an action button runs at once", false, nullptr, {Key(Keyboard::Down), Act(3), Key(Keyboard::Return)}, 6,
       {kHover, kHover, kSelect}, "6"},
      // Sliders by key.
      {"Right and Left step a slider and run its action", false, nullptr,
       {Key(Keyboard::Return), Act(4), Act(4), Key(Keyboard::Right), Key(Keyboard::Left), Key(Keyboard::Left)}, 4,
       {kHover, kHover, kHover, kHover, kHover}, "4 4 4", sliderIs(4)},
      {"a slider without zero stops at 1", false, [](Menu& m) { m.mMenuItems[4].sliderValue = 2; },
       {Key(Keyboard::Return), Act(4), Act(4), Act(1), Act(1)}, 4, {kHover, kHover, kHover, kHover}, "4 4",
       sliderIs(1)},
      {"a slider with zero reaches it and no further", false,
       [](Menu& m) {
         m.mMenuItems[4].sliderValue = 1;
         m.mMenuItems[4].allowZero = true;
       },
       {Key(Keyboard::Return), Act(4), Act(4), Act(1), Act(1)}, 4, {kHover, kHover, kHover}, "4", sliderIs(0)},
      {"Left steps a slider the keys woke up on", false,
       [](Menu& m) {
         for (int i = 1; i < 4; ++i) m.mMenuItems[i].shown = false;
       },
       {Key(Keyboard::Return), Key(Keyboard::Left)}, 4, {kHover}, "4", sliderIs(4)},
      {"Right steps a hovered slider by one", false, nullptr,
       {Mouse(50, 90), Update(0.01f), Key(Keyboard::Right), Key(Keyboard::Right)}, 4, {kHover, kHover, kHover}, "4 4",
       sliderIs(7)},
      {"the slider keys stop at the last step", false, [](Menu& m) { m.mMenuItems[4].sliderValue = 10; },
       {Key(Keyboard::Return), Act(4), Act(4), Act(2)}, 4, {kHover, kHover}, "", sliderIs(10)},
      // Delete.
      {"delete asks for the selected item", false, nullptr, {Key(Keyboard::Return), Key(Keyboard::Delete)}, 1,
       {kSelect}, "", nullptr, {1}},
      {"delete without a selection is not used", false, nullptr, {Act(tq::IA_MENU_DELETE_ALT)}, -1, {}, ""},
      // Mouse.
      {"hovering selects once with a sound", false, nullptr, {Mouse(50, 30), Update(0.01f), Update(0.01f)}, 1,
       {kHover}, ""},
      {"leaving the rows falls back to the default", false, nullptr,
       {Mouse(50, 30), Update(0.01f), Mouse(50, 50), Update(0.01f)}, -1, {kHover}, "",
       [](const Menu& m) { EXPECT_EQ(m.mHoverIndex, 1); }},
      {"a disabled item is not hovered", false, [](Menu& m) { m.mMenuItems[1].enabled = false; },
       {Mouse(50, 30), Update(0.01f)}, -1, {}, ""},
      {"the grown hit pass reaches just outside a row", false, nullptr, {Mouse(222, 30), Update(0.01f)}, 1,
       {kHover}, ""},
      {"a click toggles once until the button is released", false, nullptr,
       {Mouse(50, 70), Press(), Press(), Release(), Press()}, -1, {kSelect, kSelect}, "3 3",
       [](const Menu& m) { EXPECT_FALSE(m.mMenuItems[3].checked); }},
      {"clicking a button runs it 0.2 s later", false, nullptr, {Mouse(50, 30), Press(), Update(0.1f), Update(0.11f)},
       1, {kSelect, kHover}, "1"},
      {"clicking an option list moves to the next option", false, nullptr, {Mouse(50, 110), Press()}, -1, {kSelect},
       "5", [](const Menu& m) { EXPECT_EQ(m.mMenuItems[5].valueText, "High"); }},
      {"clicking a slider's label gives 1", false, nullptr, {Mouse(50, 90), Press()}, -1, {kSelect}, "4",
       sliderIs(1)},
      {"clicking a slider's label gives 0 where zero is allowed", false,
       [](Menu& m) { m.mMenuItems[4].allowZero = true; }, {Mouse(50, 90), Press()}, -1, {kSelect}, "4", sliderIs(0)},
      {"clicking right of the last segment gives the maximum", false, nullptr, {Mouse(210, 90), Press()}, -1,
       {kSelect}, "4", sliderIs(10)},
      // Taps: pressed and released before the frame reads its events.
      {"a tap toggles a check box once", false, nullptr, {Mouse(50, 70), Tap(), Update(0.01f)}, 3,
       {kSelect, kHover}, "3", [](const Menu& m) { EXPECT_TRUE(m.mMenuItems[3].checked); }},
      {"a tap on a button runs it 0.2 s later", false, nullptr, {Mouse(50, 30), Tap(), Update(0.1f), Update(0.11f)},
       1, {kSelect, kHover}, "1"},
      {"taps in two frames toggle twice", false, nullptr, {Mouse(50, 70), Tap(), Update(0.01f), Tap()}, 3,
       {kSelect, kHover, kSelect}, "3 3", [](const Menu& m) { EXPECT_FALSE(m.mMenuItems[3].checked); }},
      {"a tap on a slider sets the step under the pointer", false, nullptr, {Mouse(135, 90), Tap()}, -1, {kSelect},
       "4", sliderIs(4)},
      {"a tap outside the menu does nothing", false, nullptr, {Mouse(300, 300), Tap()}, -1, {}, ""},
      {"a tap runs the button it was made on though the pointer moved on to a check box", false, nullptr,
       {Mouse(50, 70), TapAt(50, 30), Update(0.1f), Update(0.11f)}, 3, {kSelect, kHover}, "1",
       [](const Menu& m) { EXPECT_FALSE(m.mMenuItems[3].checked); }},
      {"a tap on a slider sets the step it was made on though the pointer moved on", false, nullptr,
       {Mouse(50, 30), TapAt(135, 90)}, -1, {kSelect}, "4", sliderIs(4)},
      {"a tap outside the menu does nothing though the pointer moved onto a row", false, nullptr,
       {Mouse(50, 30), TapAt(300, 300)}, -1, {}, ""},
      {"a right press while the left button is up does nothing", false, nullptr,
       {Mouse(50, 70), [](MenuInputTest&, Menu& m) {
          m.handleEvent(WindowButtonEvent(true, {50, 70}, sf::Mouse::Right));
        }},
       -1, {}, ""},
      {"dragging a slider follows the mouse", false, nullptr,
       {Mouse(135, 90), Press(), Update(0.01f), Update(0.01f), Mouse(165, 90), Update(0.01f), Mouse(215, 90),
        Update(0.01f), Release(), Mouse(105, 90), Update(0.01f)},
       4, {kSelect, kHover}, "4 4 4 4",
       [](const Menu& m) {
         EXPECT_EQ(m.mMenuItems[4].sliderValue, 10);
         EXPECT_EQ(m.mDragSliderIndex, -1);
       }},
      {"a consumed click keeps a slider from dragging", false, nullptr,
       {Mouse(50, 70), Press(), Mouse(165, 90), Update(0.01f)}, 4, {kSelect, kHover}, "3", sliderIs(5)},
      {"a key leaves mouse mode and moving 20 pixels keeps the keyboard", false, nullptr,
       {Mouse(300, 300), Key(Keyboard::Return), Mouse(320, 300), Update(0.01f)}, 1, {}, ""},
      {"moving 21 pixels gives the selection back to the mouse", false, nullptr,
       {Mouse(300, 300), Key(Keyboard::Return), Mouse(321, 300), Update(0.01f)}, -1, {}, "",
       [](const Menu& m) { EXPECT_FALSE(m.mKeyboardMode); }},
      // Scrolling and pages.
      {"Down past the window scrolls it by a row", true, nullptr,
       {Key(Keyboard::Return), Act(4), Act(4), Act(4), Act(4), Act(4), Act(4), Act(4), Act(4), Act(4), Act(4),
        Act(4), Act(4), Act(4)},
       13, std::vector<int>(13, kHover), "", topIs(1)},
      {"a scroll step moves six items and the window with it", true, nullptr, {Key(Keyboard::Return), Act(6)}, 6,
       {kHover}, "", topIs(6)},
      {"a page down lands on the new window's first row", true, nullptr,
       {Key(Keyboard::Return), Key(Keyboard::PageDown)}, 11, {kHover}, "", topIs(11)},
      {"a page up lands on the new window's last row", true, nullptr,
       {Key(Keyboard::Return), Key(Keyboard::PageDown), Key(Keyboard::PageUp)}, 12, {kHover, kHover}, "",
       topIs(0)},
      {"paging to the end shows the end", true, nullptr,
       {Key(Keyboard::Return), Key(Keyboard::PageDown), Key(Keyboard::PageDown), Key(Keyboard::PageDown),
        Key(Keyboard::PageDown)},
       29, {kHover, kHover, kHover, kHover}, "", topIs(17)},
      {"the wheel scrolls from the window's last row, then waits 0.05 s", true, nullptr,
       {Wheel(-1), Wheel(-1), Update(0.02f), Wheel(-1), Update(0.04f), Wheel(-0.5f), Wheel(-0.5f)}, 24,
       {kHover, kHover}, "", topIs(12)},
      {"Down on the last row of a scrolled list stays there", true, nullptr,
       {Key(Keyboard::Return), Key(Keyboard::PageDown), Key(Keyboard::PageDown), Key(Keyboard::PageDown),
        Key(Keyboard::PageDown), Key(Keyboard::Down), Key(Keyboard::Down)},
       29, {kHover, kHover, kHover, kHover, kHover, kHover}, "", topIs(17)},
      {"Down on the last row with the pointer resting on the list stays there", true, nullptr,
       {Mouse(50, 30), Update(0.01f), Key(Keyboard::PageDown), Key(Keyboard::PageDown), Key(Keyboard::PageDown),
        Key(Keyboard::PageDown), Key(Keyboard::Down), Update(0.01f), Key(Keyboard::Down), Update(0.01f)},
       29, std::vector<int>(7, kHover), "", topIs(17)},
      {"the wheel up scrolls from the hovered item", true, [](Menu& m) { m.mHoverIndex = 20; }, {Wheel(1.5f)}, 14,
       {kHover}, ""},
  };
  // clang-format on

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sounds.clear();
    log.str("");
    leftHeld = false;
    Menu::sClickConsumed = false;
    mouse(-500, -500);
    Menu menu;
    if (c.longMenu) {
      buildLong(menu);
    } else {
      buildSettings(menu);
    }
    if (c.prepare) c.prepare(menu);
    menu.reset(false);
    Geometry(menu);
    menu.update(0.0f);  // the update after a reset only counts time
    std::vector<int> deleted;
    menu.mDeleteSignal.connect([&](int i) { deleted.push_back(i); });
    for (const Step& step : c.steps) step(*this, menu);
    EXPECT_EQ(menu.mSelectedIndex, c.selected);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(log.str(), c.actions);
    if (c.check) c.check(menu);
    EXPECT_EQ(deleted, c.deleted);
  }
}

TEST_F(MenuInputTest, EverySelectionIsSignalledEvenWhenItStays) {
  Menu menu;
  buildSettings(menu);
  menu.reset(false);
  std::vector<int> signalled;
  menu.mSelectionSignal.connect([&](Menu*, int i) { signalled.push_back(i); });
  menu.handleEvent(KeyEvent(Keyboard::Down));  // pre-selects 6, then moves
  menu.handleEvent(KeyEvent(Keyboard::Down));
  EXPECT_EQ(signalled, (std::vector<int>{6, 7, 7}));
  EXPECT_FALSE(menu.handleEvent(KeyEvent(Keyboard::Down, false)));  // releases are not used
}

// A page opened from the keyboard selects its first row; when that is a
// slider, Left and Right step it from its value (Right once jumped it to
// the first step, Left did nothing).
TEST_F(MenuInputTest, ThePageOpeningOnASliderStepsItFromItsValue) {
  Menu menu;
  menu.addTitle("Sound");
  menu.addSlider("Effects", 20, 20, note(), true);
  menu.addSlider("Music", 10, 5, note(), true);
  menu.addBackButton("Back", true, note());
  menu.reset(true);
  ASSERT_EQ(menu.mSelectedIndex, 1);
  menu.handleEvent(KeyEvent(Keyboard::Left));
  menu.handleEvent(KeyEvent(Keyboard::Left, false));
  menu.handleEvent(KeyEvent(Keyboard::Left));
  EXPECT_EQ(menu.mMenuItems[1].sliderValue, 18);
  menu.handleEvent(KeyEvent(Keyboard::Down));
  menu.handleEvent(KeyEvent(Keyboard::Right));
  EXPECT_EQ(menu.mMenuItems[2].sliderValue, 6);
  EXPECT_EQ(log.str(), "1 1 2");
}

TEST_F(MenuInputTest, AKeyboardResetSelectsTheFirstRowAndAControllerOneRefusesKeyboardMode) {
  Menu menu;
  buildSettings(menu);
  menu.reset(true);
  EXPECT_TRUE(menu.mKeyboardMode);
  EXPECT_EQ(menu.mSelectedIndex, 1);
  menu.handleInput(4);
  menu.reset(true);  // the same scale: the selection stays
  EXPECT_EQ(menu.mSelectedIndex, 3);
  tq::gCore->windowSettings.height = 2160;  // a new scale: back to the first row
  menu.reset(true);
  EXPECT_EQ(menu.mSelectedIndex, 1);
  EXPECT_EQ(menu.mScale, 6.0f);
  EXPECT_EQ(menu.mVisibleRows, 10);
  menu.handleInput(4);

  tq::test::LogCapture capture;
  tq::gCore->controllerMode = true;
  menu.reset(true);
  EXPECT_TRUE(capture.contains("Controller mode and keyboard mode are both true?"));
  EXPECT_FALSE(menu.mKeyboardMode);
  menu.setKeyboardMode(true);
  EXPECT_TRUE(capture.contains("Menu:: keyboard and controller mode are both active! Disabling keyboard mode."));
  EXPECT_FALSE(menu.mKeyboardMode);
}

// A virtual controller through the input manager's poll, as the frame loop
// drives it.
class MenuPadTest : public MenuInputTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(tq::test::StartVirtualControllers());
  }
  static void TearDownTestSuite() { tq::ShutdownGameControllers(); }

  void frame(Menu* menu, double seconds = 1.0 / 60.0) {
    inputClock += seconds;
    repeatClock += seconds;
    input->updateControllers(static_cast<float>(seconds));
    tq::gCore->controllerMode = input->isControllerActive();
    if (menu != nullptr) menu->update(static_cast<float>(seconds));
  }
};

TEST_F(MenuPadTest, TheStickRepeatsAndTheButtonsConfirmAndGoBack) {
  input->initialise();
  tq::gCore->windowFocused = true;
  tq::test::VirtualPad pad;
  for (int i = 0; i < 11; ++i) frame(nullptr);  // the hot-plug scan finds it
  pad.button(SDL_CONTROLLER_BUTTON_A, true);    // the press that makes it active
  frame(nullptr);
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  frame(nullptr);
  ASSERT_TRUE(tq::gCore->isControllerMode());

  Menu menu;
  buildLong(menu);
  menu.addCheckBox("Music", false, note());  // item 30
  menu.reset(false);
  EXPECT_EQ(menu.mSelectedIndex, 0);  // a controller always has a selection
  frame(&menu);                       // the update after a reset only counts time

  // Held down: a move at once, then one per 0.15 s of the repeat clock.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  frame(&menu, 0.05);
  EXPECT_EQ(menu.mSelectedIndex, 1);
  frame(&menu, 0.05);
  frame(&menu, 0.05);
  EXPECT_EQ(menu.mSelectedIndex, 1);
  frame(&menu, 0.06);
  EXPECT_EQ(menu.mSelectedIndex, 2);
  // Let go and pushed again at once: the repeat clock still decides.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frame(&menu, 0.01);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  frame(&menu, 0.01);
  EXPECT_EQ(menu.mSelectedIndex, 2);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frame(&menu, 0.2);

  // The d-pad moves once per press.
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  frame(&menu);
  frame(&menu);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  frame(&menu);
  EXPECT_EQ(menu.mSelectedIndex, 1);

  // A confirms, Y means back only when asked to, X asks for a delete.
  menu.scrollTo(-1);
  menu.mSelectedIndex = 30;
  std::vector<int> deleted;
  menu.mDeleteSignal.connect([&](int i) { deleted.push_back(i); });
  sounds.clear();
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_X}) {
    pad.button(b, true);
    frame(&menu);
    pad.button(b, false);
    frame(&menu);
  }
  EXPECT_TRUE(menu.mMenuItems[30].checked);
  EXPECT_EQ(log.str(), "30");
  EXPECT_EQ(deleted, std::vector<int>{30});
  EXPECT_EQ(sounds, (std::vector<int>{kSelect, kSelect}));
  EXPECT_FALSE(menu.mActionPending);

  menu.addButton("Back", true, note());  // item 31
  menu.mYButtonBack = true;
  pad.button(SDL_CONTROLLER_BUTTON_Y, true);
  frame(&menu);
  pad.button(SDL_CONTROLLER_BUTTON_Y, false);
  EXPECT_TRUE(menu.mActionPending);
  EXPECT_EQ(menu.mActivatedIndex, 31);
  frame(&menu, 0.25);
  EXPECT_EQ(log.str(), "30 31");
}

}  // namespace
