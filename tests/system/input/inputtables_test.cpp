// The fixed tables of input: actions and their classes, key names and
// characters, the built-in default keys, a fresh controller record.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keybindings.h"
#include "tq/system/input/keynames.h"

namespace tq {
namespace {

TEST(InputActionTable, FortyTwoActionsInValueOrderWithTheirNames) {
  ASSERT_EQ(gInputActions.size(), 42u);
  struct Row { int action; const char* name; const char* display; };
  const Row expected[] = {
      {0, "IA_NONE", "None"},
      {1, "IA_MOVE_LEFT", "Menu Left"},
      {2, "IA_MOVE_RIGHT", "Menu Right"},
      {3, "IA_MOVE_UP", "Menu Up"},
      {4, "IA_MOVE_DOWN", "Menu Down"},
      {5, "IA_SCROLL_UP", "Menu Scroll Up"},
      {6, "IA_SCROLL_DOWN", "Menu Scroll Down"},
      {7, "IA_PAGE_UP", "Menu Page Up"},
      {8, "IA_PAGE_DOWN", "Menu Page Down"},
      {9, "IA_PLAYER_MOVE_LEFT", "Move Left"},
      {10, "IA_PLAYER_MOVE_RIGHT", "Move Right"},
      {11, "IA_PLAYER_MOVE_UP", "Move Up"},
      {12, "IA_PLAYER_MOVE_DOWN", "Move Down"},
      {13, "IA_JUMP", "Jump"},
      {30, "IA_QUICKBAR_1", "Use Food"},
      {50, "IA_MENU", "Menu Open / Exit"},
      {51, "IA_MENU_CONFIRM", "Menu Confirm"},
      {52, "IA_INVENTORY", "Inventory"},
      {54, "IA_MENU_DELETE", "Menu Delete"},
      {55, "IA_MENU_DELETE_ALT", "Menu Delete (Alt)"},
      {60, "IA_ITEM_PICKUP_ALL", "Pickup All Items"},
      {61, "IA_ITEM_PICKUP_SINGLE", "Pickup Single Item"},
      {62, "IA_ITEM_DROP", "Drop Item"},
      {63, "IA_ITEM_MOVE", "Move Item"},
      {70, "IA_KILL_PLAYER", "Suicide"},
      {71, "IA_TOGGLE_HUD", "Toggle HUD"},
  };
  std::size_t i = 0;
  for (const Row& row : expected) {
    EXPECT_EQ(gInputActions[i].action, row.action) << i;
    EXPECT_STREQ(gInputActions[i].name, row.name) << i;
    EXPECT_STREQ(gInputActions[i].displayName, row.display) << i;
    ++i;
  }
  for (int n = 1; n <= 8; ++n, ++i) {
    EXPECT_EQ(gInputActions[i].action, 90 + n);
    EXPECT_EQ(std::string(gInputActions[i].name), "IA_HOTBAR_" + std::to_string(n));
    EXPECT_EQ(std::string(gInputActions[i].displayName), "Hotbar " + std::to_string(n));
  }
  for (int n = 1; n <= 8; ++n, ++i) {
    EXPECT_EQ(gInputActions[i].action, 100 + n);
    EXPECT_EQ(std::string(gInputActions[i].name), "IA_HOTBAR_" + std::to_string(n) + "_ALT");
    EXPECT_EQ(std::string(gInputActions[i].displayName), "Hotbar " + std::to_string(n) + " (Alt)");
  }
  EXPECT_EQ(i, 42u);

  EXPECT_EQ(StringToInputAction("IA_JUMP"), IA_JUMP);
  EXPECT_EQ(StringToInputAction("ia_jump"), IA_NONE);
  EXPECT_EQ(StringToInputAction("IA_NONE"), IA_NONE);
  EXPECT_STREQ(InputActionDisplayName(14), "Unknown");
  EXPECT_STREQ(InputActionToString(IA_HOTBAR_8_ALT), "IA_HOTBAR_8_ALT");
}

TEST(InputActionTable, ClassesAndAlternates) {
  std::set<int> single, required, optional;
  for (const InputActionInfo& row : gInputActions) {
    if (InputManager::isSinglePressAction(row.action)) single.insert(row.action);
    if (InputManager::isRequiredAction(row.action)) required.insert(row.action);
    if (InputManager::isOptionalAction(row.action)) optional.insert(row.action);
  }
  std::set<int> expectedSingle = {30, 50, 51, 52, 54, 55, 70, 71};
  std::set<int> expectedOptional = {0, 55, 60, 61, 62, 63};
  for (int n = 0; n < 8; ++n) {
    expectedSingle.insert({91 + n, 101 + n});
    expectedOptional.insert(101 + n);
  }
  EXPECT_EQ(single, expectedSingle);
  EXPECT_EQ(required, (std::set<int>{1, 2, 3, 4, 50, 51}));
  EXPECT_EQ(optional, expectedOptional);

  EXPECT_EQ(AlternateInputAction(IA_MENU_DELETE), IA_MENU_DELETE_ALT);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(AlternateInputAction(IA_HOTBAR_1 + n), IA_HOTBAR_1_ALT + n);
  EXPECT_EQ(AlternateInputAction(IA_HOTBAR_1_ALT), IA_NONE);
  EXPECT_EQ(AlternateInputAction(IA_JUMP), IA_NONE);
}

TEST(KeyNames, EveryKeyInValueOrderThenUnknown) {
  ASSERT_EQ(gKeyNames.size(), 102u);
  for (int key = 0; key < kKeyCount; ++key) {
    EXPECT_EQ(gKeyNames[key].key, key);
    EXPECT_EQ(StringToKey(KeyToString(key)), key) << KeyToString(key);
  }
  EXPECT_EQ(gKeyNames[101].key, -1);
  EXPECT_STREQ(gKeyNames[101].name, "Unknown");

  struct Case { int key; const char* name; };
  for (const Case& c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "Num0"}, Case{36, "Escape"}, Case{48, "SemiColon"},
                        Case{53, "BackSlash"}, Case{56, "Dash"}, Case{57, "Space"}, Case{58, "Return"},
                        Case{59, "BackSpace"}, Case{66, "Delete"}, Case{75, "Numpad0"}, Case{84, "Numpad9"},
                        Case{85, "F1"}, Case{99, "F15"}, Case{100, "Pause"}}) {
    EXPECT_STREQ(KeyToString(c.key), c.name);
  }
  EXPECT_STREQ(KeyToString(-1), "Unknown");
  EXPECT_STREQ(KeyToString(101), "Unknown");
  // Names are case-sensitive, and "Unknown" names no key.
  EXPECT_EQ(StringToKey("a"), -1);
  EXPECT_EQ(StringToKey("Unknown"), -1);
  EXPECT_EQ(StringToKey(""), -1);
}

TEST(KeyNames, CharactersOfAUsKeyboard) {
  struct Case { const char* name; char plain; char shifted; };
  for (const Case& c : {Case{"A", 'a', 'A'}, Case{"Z", 'z', 'Z'}, Case{"Num0", '0', ')'}, Case{"Num1", '1', '!'},
                        Case{"Num2", '2', '@'}, Case{"Num3", '3', '#'}, Case{"Num4", '4', '$'},
                        Case{"Num5", '5', '%'}, Case{"Num6", '6', '^'}, Case{"Num7", '7', '&'},
                        Case{"Num8", '8', '*'}, Case{"Num9", '9', '('}, Case{"Numpad0", '0', ')'},
                        Case{"Numpad7", '7', '&'}, Case{"Comma", ',', '<'}, Case{"Period", '.', '>'},
                        Case{"Quote", '\'', '"'}, Case{"Slash", '/', '?'}, Case{"Dash", '-', '_'},
                        Case{"Space", ' ', ' '}, Case{"Escape", 0, 0}, Case{"SemiColon", 0, 0}, Case{"F1", 0, 0}}) {
    EXPECT_EQ(KeyToChar(StringToKey(c.name), false), c.plain) << c.name;
    EXPECT_EQ(KeyToChar(StringToKey(c.name), true), c.shifted) << c.name;
  }
  EXPECT_EQ(KeyToChar(-1, false), 0);
}

TEST(DefaultKeys, ThirtyFiveRowsInOrder) {
  struct Row { const char* key; int action; };
  const Row expected[] = {
      {"A", IA_PLAYER_MOVE_LEFT}, {"D", IA_PLAYER_MOVE_RIGHT}, {"S", IA_PLAYER_MOVE_DOWN},
      {"W", IA_PLAYER_MOVE_UP},   {"E", IA_INVENTORY},         {"Space", IA_JUMP},
      {"Left", IA_MOVE_LEFT},     {"Right", IA_MOVE_RIGHT},    {"Down", IA_MOVE_DOWN},
      {"Up", IA_MOVE_UP},         {"PageDown", IA_PAGE_DOWN},  {"PageUp", IA_PAGE_UP},
      {"Q", IA_QUICKBAR_1},       {"Escape", IA_MENU},         {"Return", IA_MENU_CONFIRM},
      {"Delete", IA_MENU_DELETE}, {"BackSpace", IA_MENU_DELETE_ALT}, {"K", IA_KILL_PLAYER},
      {"H", IA_TOGGLE_HUD},
  };
  ASSERT_EQ(gDefaultKeys.size(), 35u);
  std::size_t i = 0;
  for (const Row& row : expected) {
    EXPECT_STREQ(KeyToString(gDefaultKeys[i].key), row.key) << i;
    EXPECT_EQ(gDefaultKeys[i].action, row.action) << i;
    ++i;
  }
  for (int n = 1; n <= 8; ++n, ++i) {
    EXPECT_EQ(KeyToString(gDefaultKeys[i].key), "Num" + std::to_string(n));
    EXPECT_EQ(gDefaultKeys[i].action, IA_HOTBAR_1 + n - 1);
  }
  for (int n = 1; n <= 8; ++n, ++i) {
    EXPECT_EQ(KeyToString(gDefaultKeys[i].key), "Numpad" + std::to_string(n));
    EXPECT_EQ(gDefaultKeys[i].action, IA_HOTBAR_1_ALT + n - 1);
  }

  const KeyMap map = DefaultKeyMap();
  EXPECT_EQ(map.size(), 35u);
  for (const auto& [key, entry] : map) {
    EXPECT_EQ(entry.singlePress, InputManager::isSinglePressAction(entry.action)) << KeyToString(key);
    EXPECT_EQ(entry.pressFrame, -1);
  }
}

TEST(ControllerRecords, FreshStateAndDescription) {
  const ControllerState state;
  for (bool b : state.buttons) EXPECT_FALSE(b);
  for (bool b : state.dpad) EXPECT_FALSE(b);
  EXPECT_FALSE(state.leftTrigger || state.rightTrigger || state.previousLeftTrigger || state.previousRightTrigger);
  EXPECT_EQ(state.leftStick.x, 0.0f);
  EXPECT_EQ(state.triggerValue, 0.0f);
  for (float zone : state.deadZones) EXPECT_EQ(zone, 40.0f);

  ControllerRecord record{nullptr, 3, "Pad X"};
  EXPECT_EQ(DescribeController(record), "Game Controller \"Pad X\" (Pad X)");
}

}  // namespace
}  // namespace tq
