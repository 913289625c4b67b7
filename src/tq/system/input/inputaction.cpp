#include "tq/system/input/inputaction.h"

namespace tq {

const std::array<InputActionInfo, 42> gInputActions = {{
    {IA_NONE, "IA_NONE", "None"},
    {IA_MOVE_LEFT, "IA_MOVE_LEFT", "Menu Left"},
    {IA_MOVE_RIGHT, "IA_MOVE_RIGHT", "Menu Right"},
    {IA_MOVE_UP, "IA_MOVE_UP", "Menu Up"},
    {IA_MOVE_DOWN, "IA_MOVE_DOWN", "Menu Down"},
    {IA_SCROLL_UP, "IA_SCROLL_UP", "Menu Scroll Up"},
    {IA_SCROLL_DOWN, "IA_SCROLL_DOWN", "Menu Scroll Down"},
    {IA_PAGE_UP, "IA_PAGE_UP", "Menu Page Up"},
    {IA_PAGE_DOWN, "IA_PAGE_DOWN", "Menu Page Down"},
    {IA_PLAYER_MOVE_LEFT, "IA_PLAYER_MOVE_LEFT", "Move Left"},
    {IA_PLAYER_MOVE_RIGHT, "IA_PLAYER_MOVE_RIGHT", "Move Right"},
    {IA_PLAYER_MOVE_UP, "IA_PLAYER_MOVE_UP", "Move Up"},
    {IA_PLAYER_MOVE_DOWN, "IA_PLAYER_MOVE_DOWN", "Move Down"},
    {IA_JUMP, "IA_JUMP", "Jump"},
    {IA_QUICKBAR_1, "IA_QUICKBAR_1", "Use Food"},
    {IA_MENU, "IA_MENU", "Menu Open / Exit"},
    {IA_MENU_CONFIRM, "IA_MENU_CONFIRM", "Menu Confirm"},
    {IA_INVENTORY, "IA_INVENTORY", "Inventory"},
    {IA_MENU_DELETE, "IA_MENU_DELETE", "Menu Delete"},
    {IA_MENU_DELETE_ALT, "IA_MENU_DELETE_ALT", "Menu Delete (Alt)"},
    {IA_ITEM_PICKUP_ALL, "IA_ITEM_PICKUP_ALL", "Pickup All Items"},
    {IA_ITEM_PICKUP_SINGLE, "IA_ITEM_PICKUP_SINGLE", "Pickup Single Item"},
    {IA_ITEM_DROP, "IA_ITEM_DROP", "Drop Item"},
    {IA_ITEM_MOVE, "IA_ITEM_MOVE", "Move Item"},
    {IA_KILL_PLAYER, "IA_KILL_PLAYER", "Suicide"},
    {IA_TOGGLE_HUD, "IA_TOGGLE_HUD", "Toggle HUD"},
    {IA_HOTBAR_1, "IA_HOTBAR_1", "Hotbar 1"},
    {IA_HOTBAR_2, "IA_HOTBAR_2", "Hotbar 2"},
    {IA_HOTBAR_3, "IA_HOTBAR_3", "Hotbar 3"},
    {IA_HOTBAR_4, "IA_HOTBAR_4", "Hotbar 4"},
    {IA_HOTBAR_5, "IA_HOTBAR_5", "Hotbar 5"},
    {IA_HOTBAR_6, "IA_HOTBAR_6", "Hotbar 6"},
    {IA_HOTBAR_7, "IA_HOTBAR_7", "Hotbar 7"},
    {IA_HOTBAR_8, "IA_HOTBAR_8", "Hotbar 8"},
    {IA_HOTBAR_1_ALT, "IA_HOTBAR_1_ALT", "Hotbar 1 (Alt)"},
    {IA_HOTBAR_2_ALT, "IA_HOTBAR_2_ALT", "Hotbar 2 (Alt)"},
    {IA_HOTBAR_3_ALT, "IA_HOTBAR_3_ALT", "Hotbar 3 (Alt)"},
    {IA_HOTBAR_4_ALT, "IA_HOTBAR_4_ALT", "Hotbar 4 (Alt)"},
    {IA_HOTBAR_5_ALT, "IA_HOTBAR_5_ALT", "Hotbar 5 (Alt)"},
    {IA_HOTBAR_6_ALT, "IA_HOTBAR_6_ALT", "Hotbar 6 (Alt)"},
    {IA_HOTBAR_7_ALT, "IA_HOTBAR_7_ALT", "Hotbar 7 (Alt)"},
    {IA_HOTBAR_8_ALT, "IA_HOTBAR_8_ALT", "Hotbar 8 (Alt)"},
}};

const InputActionInfo* FindInputAction(int action) {
  for (const InputActionInfo& row : gInputActions) {
    if (row.action == action) return &row;
  }
  return nullptr;
}

int StringToInputAction(const std::string& name) {
  for (const InputActionInfo& row : gInputActions) {
    if (name == row.name) return row.action;
  }
  return IA_NONE;
}

const char* InputActionToString(int action) {
  const InputActionInfo* row = FindInputAction(action);
  return row ? row->name : "IA_NONE";
}

const char* InputActionDisplayName(int action) {
  const InputActionInfo* row = FindInputAction(action);
  return row ? row->displayName : "Unknown";
}

int AlternateInputAction(int action) {
  if (action == IA_MENU_DELETE) return IA_MENU_DELETE_ALT;
  if (action >= IA_HOTBAR_1 && action <= IA_HOTBAR_8) return action - IA_HOTBAR_1 + IA_HOTBAR_1_ALT;
  return IA_NONE;
}

}  // namespace tq
