#pragma once
// The input actions: what the game asks of the keyboard instead of raw keys.
// Each action has a name (the "command" text of the key bindings files) and a
// display name (the key-mapping menu and messages).

#include <array>
#include <string>

namespace tq {

enum InputAction : int {
  IA_NONE = 0,
  IA_MOVE_LEFT = 1,
  IA_MOVE_RIGHT = 2,
  IA_MOVE_UP = 3,
  IA_MOVE_DOWN = 4,
  IA_SCROLL_UP = 5,
  IA_SCROLL_DOWN = 6,
  IA_PAGE_UP = 7,
  IA_PAGE_DOWN = 8,
  IA_PLAYER_MOVE_LEFT = 9,
  IA_PLAYER_MOVE_RIGHT = 10,
  IA_PLAYER_MOVE_UP = 11,
  IA_PLAYER_MOVE_DOWN = 12,
  IA_JUMP = 13,
  IA_QUICKBAR_1 = 30,
  IA_MENU = 50,
  IA_MENU_CONFIRM = 51,
  IA_INVENTORY = 52,
  IA_MENU_DELETE = 54,
  IA_MENU_DELETE_ALT = 55,
  IA_ITEM_PICKUP_ALL = 60,
  IA_ITEM_PICKUP_SINGLE = 61,
  IA_ITEM_DROP = 62,
  IA_ITEM_MOVE = 63,
  IA_KILL_PLAYER = 70,
  IA_TOGGLE_HUD = 71,
  IA_HOTBAR_1 = 91,
  IA_HOTBAR_2 = 92,
  IA_HOTBAR_3 = 93,
  IA_HOTBAR_4 = 94,
  IA_HOTBAR_5 = 95,
  IA_HOTBAR_6 = 96,
  IA_HOTBAR_7 = 97,
  IA_HOTBAR_8 = 98,
  IA_HOTBAR_1_ALT = 101,
  IA_HOTBAR_2_ALT = 102,
  IA_HOTBAR_3_ALT = 103,
  IA_HOTBAR_4_ALT = 104,
  IA_HOTBAR_5_ALT = 105,
  IA_HOTBAR_6_ALT = 106,
  IA_HOTBAR_7_ALT = 107,
  IA_HOTBAR_8_ALT = 108,
};

struct InputActionInfo {
  int action;
  const char* name;         // "IA_JUMP"
  const char* displayName;  // "Jump"
};

// Every action, in value order (IA_NONE first).
extern const std::array<InputActionInfo, 42> gInputActions;

// The row of an action, or null when the value has none.
const InputActionInfo* FindInputAction(int action);
// The action whose name equals the text exactly, IA_NONE when none.
int StringToInputAction(const std::string& name);
// The name of an action, "IA_NONE" for a value without a row.
const char* InputActionToString(int action);
// The display name of an action, "Unknown" for a value without a row.
const char* InputActionDisplayName(int action);
// The action that isActionDown also tries (hotbar n's numpad twin, the second
// delete key), IA_NONE when there is none.
int AlternateInputAction(int action);

}  // namespace tq
