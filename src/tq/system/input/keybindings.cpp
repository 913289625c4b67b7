#include "tq/system/input/keybindings.h"

#include <json/json.h>

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

#include "tq/common/data/dictionary.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"

namespace tq {

using Key = sf::Keyboard;

const std::array<DefaultKey, 35> gDefaultKeys = {{
    {Key::A, IA_PLAYER_MOVE_LEFT},
    {Key::D, IA_PLAYER_MOVE_RIGHT},
    {Key::S, IA_PLAYER_MOVE_DOWN},
    {Key::W, IA_PLAYER_MOVE_UP},
    {Key::E, IA_INVENTORY},
    {Key::Space, IA_JUMP},
    {Key::Left, IA_MOVE_LEFT},
    {Key::Right, IA_MOVE_RIGHT},
    {Key::Down, IA_MOVE_DOWN},
    {Key::Up, IA_MOVE_UP},
    {Key::PageDown, IA_PAGE_DOWN},
    {Key::PageUp, IA_PAGE_UP},
    {Key::Q, IA_QUICKBAR_1},
    {Key::Escape, IA_MENU},
    {Key::Return, IA_MENU_CONFIRM},
    {Key::Delete, IA_MENU_DELETE},
    {Key::BackSpace, IA_MENU_DELETE_ALT},
    {Key::K, IA_KILL_PLAYER},
    {Key::H, IA_TOGGLE_HUD},
    {Key::Num1, IA_HOTBAR_1},
    {Key::Num2, IA_HOTBAR_2},
    {Key::Num3, IA_HOTBAR_3},
    {Key::Num4, IA_HOTBAR_4},
    {Key::Num5, IA_HOTBAR_5},
    {Key::Num6, IA_HOTBAR_6},
    {Key::Num7, IA_HOTBAR_7},
    {Key::Num8, IA_HOTBAR_8},
    {Key::Numpad1, IA_HOTBAR_1_ALT},
    {Key::Numpad2, IA_HOTBAR_2_ALT},
    {Key::Numpad3, IA_HOTBAR_3_ALT},
    {Key::Numpad4, IA_HOTBAR_4_ALT},
    {Key::Numpad5, IA_HOTBAR_5_ALT},
    {Key::Numpad6, IA_HOTBAR_6_ALT},
    {Key::Numpad7, IA_HOTBAR_7_ALT},
    {Key::Numpad8, IA_HOTBAR_8_ALT},
}};

KeyAction MakeKeyAction(int action) {
  KeyAction entry;
  entry.action = action;
  entry.singlePress = InputManager::isSinglePressAction(action);
  return entry;
}

KeyMap DefaultKeyMap() {
  KeyMap map;
  for (const DefaultKey& row : gDefaultKeys) map[row.key] = MakeKeyAction(row.action);
  return map;
}

void WriteBindingsDocument(const std::vector<KeyBinding>& bindings, Dictionary* document) {
  Json::Value root(Json::objectValue);
  root["version"] = 1;
  Json::Value& list = root["bindings"] = Json::Value(Json::arrayValue);
  for (const KeyBinding& binding : bindings) {
    if (!binding.custom) continue;
    Json::Value item(Json::objectValue);
    item["name"] = binding.name;
    Json::Value& keys = item["keys"] = Json::Value(Json::arrayValue);
    // In key order, so that the same binding always gives the same file.
    std::vector<std::pair<int, int>> entries;
    for (const auto& [key, entry] : binding.keys) entries.emplace_back(key, entry.action);
    std::sort(entries.begin(), entries.end());
    for (const auto& [key, action] : entries) {
      if (FindInputAction(action) == nullptr) continue;
      Json::Value e(Json::objectValue);
      e["key"] = KeyToString(key);
      e["command"] = InputActionToString(action);
      keys.append(e);
    }
    list.append(item);
  }
  document->populate(root);
}

}  // namespace tq
