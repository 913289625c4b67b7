// The key mapping menu over an input manager whose bindings come from the
// test's documents: a built-in layout "QWERTY" and the player's custom
// "Mine" from keybindings.json in the temporary user folder.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "system/support/input_fixture.h"
#include "tq/gui/menu.h"
#include "tq/scene/commonmenus/keyboardmenu.h"
#include "tq/system/input/keynames.h"

namespace tq {
namespace {

using gui::Menu;

// One binding document; each entry a (key, command) pair.
std::string KeymapDocument(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string text = R"({"bindings": [{"name": ")" + name + R"(", "keys": [)";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text += (i ? ", " : "") + std::string(R"({"key": ")") + keys[i].first + R"(", "command": ")" + keys[i].second +
            "\"}";
  }
  return text + "]}]}";
}

const std::vector<std::pair<std::string, std::string>> kKeymapKeys = {
    {"Left", "IA_MOVE_LEFT"},   {"Right", "IA_MOVE_RIGHT"},    {"Up", "IA_MOVE_UP"},
    {"Down", "IA_MOVE_DOWN"},   {"Escape", "IA_MENU"},         {"Return", "IA_MENU_CONFIRM"},
    {"Delete", "IA_MENU_DELETE"}, {"Space", "IA_JUMP"},        {"I", "IA_INVENTORY"},
    {"A", "IA_PLAYER_MOVE_LEFT"}};

sf::Event KeymapEvent(sf::Event::EventType type, sf::Keyboard::Key key = sf::Keyboard::Unknown) {
  sf::Event event{};
  event.type = type;
  event.key.code = key;
  return event;
}

class KeyboardMenuTest : public test::InputTest {
 protected:
  // The menu over the layout named (the setting), built as the menus do.
  void build(const std::string& layout) {
    // The core lives across the cases of a table; the setting picks the layout.
    if (gCore == nullptr) start();
    gCore->settings->set("keyboard_mapping", layout);
    make(KeymapDocument("QWERTY", kKeymapKeys), KeymapDocument("Mine", kKeymapKeys));
    gCore->inputManager = input.get();
    Menu::sClickConsumed = false;
    backs = changes = 0;
    built.reset(BuildKeyboardMenu([this] { ++backs; }, [this] { ++changes; }));
    menu = dynamic_cast<KeyboardMappingMenu*>(built.get());
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    built.reset();
    gCore->inputManager = nullptr;
    gCore->controllerMode = false;
    Menu::sClickConsumed = false;
  }

  int row(const std::string& actionName) const {
    for (const Menu::MenuItem& item : menu->mMenuItems) {
      if (item.payload == actionName) return item.index;
    }
    ADD_FAILURE() << "no row for " << actionName;
    return -1;
  }
  const Menu::MenuItem& item(const std::string& actionName) const { return menu->mMenuItems.at(row(actionName)); }
  int layoutRow() const { return menu->getMenuItem("Layout", static_cast<int>(Menu::ItemKind::Options)).index; }

  // Confirms a row the way a player does.
  bool confirm(int index) {
    menu->mSelectedIndex = index;
    return menu->handleInput(IA_MENU_CONFIRM);
  }
  bool press(sf::Keyboard::Key key) { return menu->handleEvent(KeymapEvent(sf::Event::KeyPressed, key)); }

  std::string lastNotification() const {
    const std::vector<Notification> lines = gCore->getNotifications();
    return lines.empty() ? std::string() : lines.back().text;
  }

  std::unique_ptr<Menu> built;
  KeyboardMappingMenu* menu = nullptr;
  int backs = 0;
  int changes = 0;
};

TEST_F(KeyboardMenuTest, ABuiltInLayoutShowsEveryKeyOnARowThatCannotBeUsed) {
  build("QWERTY");
  EXPECT_EQ(menu->mMenuItems[0].kind, static_cast<int>(Menu::ItemKind::Title));
  EXPECT_EQ(menu->mMenuItems[0].label, "Keyboard Configuration");
  const Menu::MenuItem& layout = menu->mMenuItems.at(layoutRow());
  EXPECT_EQ(layout.options, (std::vector<std::string>{"QWERTY", "Mine"}));
  EXPECT_EQ(layout.selectedOption, 0);
  EXPECT_TRUE(layout.enabled);
  EXPECT_EQ(menu->mLayoutName, "QWERTY");
  EXPECT_FALSE(menu->mLayoutEditable);

  // One action row per entry, in order, labelled and keyed by the action.
  int previous = layoutRow();
  for (const KeyMappingEntry& entry : sKeyMappingActions) {
    const std::string name = InputActionToString(entry.action);
    const int index = row(name);
    EXPECT_GT(index, previous) << name;
    previous = index;
    const Menu::MenuItem& r = menu->mMenuItems.at(index);
    EXPECT_EQ(r.kind, static_cast<int>(Menu::ItemKind::ActionButton));
    EXPECT_EQ(r.label, InputActionDisplayName(entry.action));
    EXPECT_FALSE(r.enabled) << name;
    const int key = input->keyForAction(entry.action);
    EXPECT_EQ(r.valueText, key == -1 ? std::string() : std::string(KeyToString(key))) << name;
  }
  EXPECT_EQ(item("IA_JUMP").valueText, "Space");
  EXPECT_EQ(item("IA_HOTBAR_1_ALT").valueText, "");  // no key, no default

  const Menu::MenuItem& back = menu->mMenuItems.back();
  EXPECT_EQ(back.label, "Back");
  EXPECT_TRUE(back.isBackTarget);
  EXPECT_TRUE(back.enabled);

  // Confirming a disabled row starts nothing.
  confirm(row("IA_JUMP"));
  EXPECT_FALSE(menu->mCapturing);
}

TEST_F(KeyboardMenuTest, ACustomLayoutOpensTheRebindableRowsButNeverTheMenuKeys) {
  build("Mine");
  EXPECT_EQ(menu->mMenuItems.at(layoutRow()).selectedOption, 1);
  EXPECT_TRUE(menu->mLayoutEditable);
  for (std::size_t i = 0; i < sKeyMappingActions.size(); ++i) {
    const KeyMappingEntry& entry = sKeyMappingActions[i];
    // Rows 10 to 13 of the list: confirm, menu open or exit and the two deletes.
    const bool menuKey = i >= 9 && i <= 12;
    EXPECT_EQ(entry.rebindable, !menuKey) << i;
    EXPECT_EQ(item(InputActionToString(entry.action)).enabled, !menuKey) << i;
  }
}

TEST_F(KeyboardMenuTest, AKeyPressEndsTheCaptureAndBindsTheKeyUnlessItIsRefused) {
  const struct {
    const char* name;
    const char* action;
    sf::Keyboard::Key key;
    const char* shown;       // the captured row's key afterwards
    const char* otherRow;    // another row to look at, and its key afterwards
    const char* otherShown;
    int changes;
    const char* notification;
  } cases[] = {
      {"a free key", "IA_JUMP", sf::Keyboard::G, "G", "IA_INVENTORY", "I", 1, ""},
      {"another action's key moves", "IA_JUMP", sf::Keyboard::I, "I", "IA_INVENTORY", "", 1, ""},
      {"a menu key is refused", "IA_JUMP", sf::Keyboard::Return, "Space", "IA_MENU_CONFIRM", "Return", 0,
       "Key \"Return\" already mapped!"},
      {"a menu move key is rebound", "IA_MOVE_LEFT", sf::Keyboard::G, "G", "IA_JUMP", "Space", 1, ""},
      {"escape changes nothing", "IA_JUMP", sf::Keyboard::Escape, "Space", "IA_MENU", "Escape", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build("Mine");
    const int captured = row(c.action);
    EXPECT_TRUE(confirm(captured));
    ASSERT_TRUE(menu->mCapturing);
    EXPECT_EQ(menu->mCaptureAction, StringToInputAction(c.action));
    EXPECT_EQ(menu->mCaptureItem, captured);
    EXPECT_TRUE(menu->mMenuItems.at(captured).highlighted);
    Menu::sClickConsumed = true;
    const std::size_t notificationsBefore = gCore->getNotifications().size();

    EXPECT_TRUE(press(c.key));
    EXPECT_FALSE(menu->mCapturing);
    EXPECT_EQ(item(c.action).valueText, c.shown);
    EXPECT_EQ(item(c.otherRow).valueText, c.otherShown);
    EXPECT_EQ(changes, c.changes);
    if (*c.notification != '\0') {
      EXPECT_EQ(lastNotification(), c.notification);
    } else {
      EXPECT_EQ(gCore->getNotifications().size(), notificationsBefore);
    }
    for (const Menu::MenuItem& r : menu->mMenuItems) EXPECT_FALSE(r.highlighted) << r.label;
    EXPECT_FALSE(Menu::sClickConsumed);
    // The layout's stored keys follow the map.
    const KeyMap& stored = input->mBindings[1].keys;
    const bool storedForAction = stored.count(c.key) != 0 && stored.at(c.key).action == StringToInputAction(c.action);
    EXPECT_EQ(storedForAction, std::string(c.shown) == KeyToString(c.key));
    TearDown();
  }
}

TEST_F(KeyboardMenuTest, MouseReleasesAndTextKeepTheCaptureAndReachNothing) {
  build("Mine");
  const int jump = row("IA_JUMP");
  confirm(jump);
  ASSERT_TRUE(menu->mCapturing);
  Menu::sClickConsumed = true;
  gCore->mousePosition = {0, 0};
  menu->mSelectedIndex = jump;

  sf::Event text{};
  text.type = sf::Event::TextEntered;
  text.text.unicode = 'g';
  sf::Event wheel{};
  wheel.type = sf::Event::MouseWheelScrolled;
  wheel.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
  wheel.mouseWheelScroll.delta = -3.0f;
  const sf::Event kept[] = {KeymapEvent(sf::Event::MouseButtonPressed), KeymapEvent(sf::Event::MouseButtonReleased),
                            KeymapEvent(sf::Event::KeyReleased, sf::Keyboard::Return), text, wheel};
  for (const sf::Event& event : kept) {
    EXPECT_TRUE(menu->handleEvent(event)) << event.type;
    EXPECT_TRUE(menu->mCapturing) << event.type;
  }
  // A release would have cleared the latch in the menu.
  EXPECT_TRUE(Menu::sClickConsumed);
  EXPECT_EQ(menu->mSelectedIndex, jump);
  EXPECT_TRUE(menu->mMenuItems.at(jump).highlighted);
  for (int action : {IA_MOVE_DOWN, IA_MENU_CONFIRM, IA_MENU, IA_MENU_DELETE}) {
    EXPECT_FALSE(menu->handleInput(action)) << action;
  }
  EXPECT_EQ(menu->mSelectedIndex, jump);
  const float time = menu->mTime;
  menu->update(1.0f);
  EXPECT_EQ(menu->mTime, time);
  EXPECT_EQ(item("IA_JUMP").valueText, "Space");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(backs, 0);

  EXPECT_TRUE(press(sf::Keyboard::Escape));
  EXPECT_FALSE(menu->mCapturing);
  EXPECT_FALSE(Menu::sClickConsumed);
  EXPECT_EQ(item("IA_JUMP").valueText, "Space");
}

TEST_F(KeyboardMenuTest, NoCaptureStartsWhileAControllerIsTheInputDevice) {
  build("Mine");
  gCore->controllerMode = true;
  menu->startCapture(row("IA_JUMP"));
  EXPECT_FALSE(menu->mCapturing);
  EXPECT_FALSE(item("IA_JUMP").highlighted);
  // Rows without an action name start nothing either.
  gCore->controllerMode = false;
  menu->startCapture(layoutRow());
  EXPECT_FALSE(menu->mCapturing);
}

TEST_F(KeyboardMenuTest, TheDeleteKeyRemovesARowsKeyUnlessTheActionNeedsOne) {
  const struct {
    const char* name;
    const char* layout;
    const char* action;
    const char* shown;
    int changes;
    const char* notification;
  } cases[] = {
      {"a rebindable key", "Mine", "IA_JUMP", "", 1, ""},
      {"a menu move key", "Mine", "IA_MOVE_LEFT", "Left", 0, "Cannot delete keybinding \"Menu Left\""},
      // The selection can rest on a disabled row; its key stays.
      {"a menu key's disabled row", "Mine", "IA_MENU_DELETE", "Delete", 0, ""},
      {"a built-in layout's row", "QWERTY", "IA_JUMP", "Space", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.layout);
    const std::size_t notificationsBefore = gCore->getNotifications().size();
    menu->mSelectedIndex = row(c.action);
    EXPECT_TRUE(menu->handleInput(IA_MENU_DELETE));
    EXPECT_EQ(item(c.action).valueText, c.shown);
    EXPECT_EQ(changes, c.changes);
    if (*c.notification != '\0') {
      EXPECT_EQ(lastNotification(), c.notification);
    } else {
      EXPECT_EQ(gCore->getNotifications().size(), notificationsBefore);
    }
    TearDown();
  }

  // Rows without an action name delete nothing.
  build("Mine");
  menu->deleteBindingAt(layoutRow());
  menu->deleteBindingAt(static_cast<int>(menu->mMenuItems.size()) - 1);
  EXPECT_EQ(changes, 0);
}

TEST_F(KeyboardMenuTest, ChoosingALayoutSwitchesTheBindingsAndTheRows) {
  build("QWERTY");
  confirm(layoutRow());
  EXPECT_EQ(input->mKeyboardMapping, "Mine");
  EXPECT_EQ(gCore->settings->get<std::string>("keyboard_mapping", ""), "Mine");
  EXPECT_EQ(menu->mLayoutName, "Mine");
  EXPECT_TRUE(menu->mLayoutEditable);
  EXPECT_TRUE(item("IA_JUMP").enabled);
  EXPECT_EQ(changes, 1);

  // Rebinding in "Mine" shows only there.
  confirm(row("IA_JUMP"));
  press(sf::Keyboard::G);
  EXPECT_EQ(item("IA_JUMP").valueText, "G");
  confirm(layoutRow());  // wraps back to the first
  EXPECT_EQ(input->mKeyboardMapping, "QWERTY");
  EXPECT_EQ(item("IA_JUMP").valueText, "Space");
  EXPECT_FALSE(item("IA_JUMP").enabled);
  EXPECT_EQ(changes, 3);

  // An option outside the list changes nothing but is still announced.
  menu->selectLayout(2);
  menu->selectLayout(-1);
  EXPECT_EQ(input->mKeyboardMapping, "QWERTY");
  EXPECT_EQ(menu->mLayoutName, "QWERTY");
  EXPECT_EQ(changes, 5);
}

TEST_F(KeyboardMenuTest, LeavingWritesTheBindingsFileEvenWhenNothingChanged) {
  const struct {
    const char* name;
    bool byExitKey;
    bool rebound;
  } cases[] = {
      {"back, unchanged", false, false},
      {"the menu-exit key, unchanged", true, false},
      {"back after a rebind", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build("Mine");
    const std::filesystem::path file = folder / "keybindings.json";
    const std::string before = test::ReadFileBytes(file);
    if (c.rebound) {
      confirm(row("IA_JUMP"));
      press(sf::Keyboard::G);
    }
    if (c.byExitKey) {
      EXPECT_TRUE(menu->handleInput(IA_MENU));
    } else {
      EXPECT_TRUE(confirm(static_cast<int>(menu->mMenuItems.size()) - 1));
    }
    EXPECT_EQ(backs, 0);  // the back button waits for its press to show
    menu->update(0.3f);
    EXPECT_EQ(backs, 1);

    const std::string after = test::ReadFileBytes(file);
    EXPECT_NE(after, before);  // written in the input manager's form
    Dictionary saved;
    ASSERT_TRUE(JsonTools::LoadString(&saved, after));
    EXPECT_EQ(saved.get<int>("version", 0), 1);
    const std::unique_ptr<InputManager> reread = makeManager();
    reread->loadBindings(saved, true);
    ASSERT_EQ(reread->mBindings.size(), 1u);
    EXPECT_EQ(reread->mBindings[0].name, "Mine");
    const KeyMap& keys = reread->mBindings[0].keys;
    const sf::Keyboard::Key jumpKey = c.rebound ? sf::Keyboard::G : sf::Keyboard::Space;
    ASSERT_EQ(keys.count(jumpKey), 1u);
    EXPECT_EQ(keys.at(jumpKey).action, IA_JUMP);
    TearDown();
  }
}

TEST_F(KeyboardMenuTest, TheConfirmKeyThatStartedACaptureWorksAgainAfterIt) {
  build("Mine");
  step();
  menu->mSelectedIndex = row("IA_JUMP");
  EXPECT_TRUE(press(sf::Keyboard::Return));
  ASSERT_TRUE(menu->mCapturing);
  // The release arrives while the capture waits.
  EXPECT_TRUE(menu->handleEvent(KeymapEvent(sf::Event::KeyReleased, sf::Keyboard::Return)));
  step();
  EXPECT_TRUE(press(sf::Keyboard::G));
  ASSERT_FALSE(menu->mCapturing);
  step();
  menu->mSelectedIndex = row("IA_INVENTORY");
  EXPECT_TRUE(press(sf::Keyboard::Return));
  EXPECT_TRUE(menu->mCapturing);
  EXPECT_EQ(menu->mCaptureAction, IA_INVENTORY);
}

}  // namespace
}  // namespace tq
