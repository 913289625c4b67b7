// The keyboard half of the input manager: settings, key bindings, key events
// to actions, held keys and the edits of the key-mapping menu.

#include "tq/system/input/inputmanager.h"

#include <json/json.h>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/main/folders.h"
#include "tq/system/core/core.h"
#include "tq/system/input/keynames.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/core/settingskeys.h"

namespace tq {

namespace {

namespace fs = std::filesystem;

constexpr float kLostReleaseSeconds = 3.0f;
constexpr double kRearmInterval = 1.0;

double ProcessSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool RealKeyPressed(int key) {
  if (key < 0 || key >= kKeyCount) return false;
  return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
}

const Dictionary& Settings() { return (gCore && gCore->settings) ? *gCore->settings : gNullDictionary; }

void Notify(const std::string& text) {
  if (gCore) {
    gCore->notify(text);
  } else {
    TQ_LOG(INFO) << text;
  }
}

// The member of an object, null when the value is no object or lacks it.
const Json::Value* Member(const Json::Value& value, const char* key) {
  if (!value.isObject()) return nullptr;
  return value.find(key, key + std::strlen(key));
}

// An array, or an object whose member values are taken in order; null
// otherwise.
const Json::Value* ListMember(const Json::Value& value, const char* key) {
  const Json::Value* member = Member(value, key);
  return (member && (member->isArray() || member->isObject())) ? member : nullptr;
}

// A key for the "Keys are" line: the character it types, else its name.
std::string KeyText(int key) {
  const char c = KeyToChar(key, false);
  return c != 0 ? std::string(1, c) : std::string(KeyToString(key));
}

}  // namespace

const Dictionary* FindDictionaryResource(const std::string& name) {
  // The resource table holds the parsed "json" resources of the package;
  // until it is filled there is nothing to find.
  if (gCore == nullptr || gCore->resources == nullptr) return nullptr;
  return gCore->resources->get<Dictionary>(GetResourceID(name));
}

InputManager::InputManager()
    : mKeyReader(&RealKeyPressed), mClock(&ProcessSeconds), mResourceFinder(&FindDictionaryResource) {}

bool InputManager::isSinglePressAction(int action) {
  switch (action) {
    case IA_QUICKBAR_1:
    case IA_MENU:
    case IA_MENU_CONFIRM:
    case IA_INVENTORY:
    case IA_MENU_DELETE:
    case IA_MENU_DELETE_ALT:
    case IA_KILL_PLAYER:
    case IA_TOGGLE_HUD:
      return true;
    default:
      return (action >= IA_HOTBAR_1 && action <= IA_HOTBAR_8) || (action >= IA_HOTBAR_1_ALT && action <= IA_HOTBAR_8_ALT);
  }
}

bool InputManager::isRequiredAction(int action) {
  return (action >= IA_MOVE_LEFT && action <= IA_MOVE_DOWN) || action == IA_MENU || action == IA_MENU_CONFIRM;
}

bool InputManager::isOptionalAction(int action) {
  return action == IA_NONE || action == IA_MENU_DELETE_ALT || (action >= IA_ITEM_PICKUP_ALL && action <= IA_ITEM_MOVE) ||
         (action >= IA_HOTBAR_1_ALT && action <= IA_HOTBAR_8_ALT);
}

void InputManager::initialise() {
  const Dictionary& settings = Settings();
  mJoysticksEnabled = settings::Get(settings, settings::kEnableJoysticks);
  TQ_LOG(INFO) << "Controllers are " << (mJoysticksEnabled ? "enabled." : "disabled.");
  mMouseWheelEnabled = settings::Get(settings, settings::kEnableMouseWheel);
  TQ_LOG(INFO) << "Mouse wheel is " << (mMouseWheelEnabled ? "enabled." : "disabled.");
  mRotateRightStick = settings::Get(settings, settings::kDebugRotateRightStick);

  const Dictionary* defaults = mResourceFinder ? mResourceFinder("keybindings") : nullptr;
  if (defaults != nullptr) {
    loadBindings(*defaults, false);
  } else {
    TQ_LOG(WARN) << "Couldn't find default key bindings!";
  }

  std::error_code ec;
  const std::string path = fs::absolute(fs::path(GetUserPath()) / "keybindings.json", ec).string();
  Dictionary document;
  if (fs::exists(path, ec) && JsonTools::Load(&document, path.c_str())) {
    loadBindings(document, true);
    mCustomBindingsPath = path;
  } else {
    TQ_LOG(WARN) << "Couldn't find " << path << ". No custom keybindings will be available.";
  }

  resolveBindings(settings::Get(settings, settings::kKeyboardMapping));
  mInitialised.exchange(true);
}

void InputManager::loadBindings(const Dictionary& document, bool custom) {
  try {
    const Json::Value* root = document.view();
    const Json::Value* list = root ? ListMember(*root, "bindings") : nullptr;
    if (list == nullptr) return;
    for (const Json::Value& item : *list) {
      const Dictionary bindingDict(&item);
      const std::string name = bindingDict.get<std::string>("name", "UNKNOWN");
      TQ_LOG(INFO) << "Found keybinding " << name;
      if (findBinding(name) != nullptr) {
        TQ_LOG(WARN) << "Keybinding with name " << name << " already exists! Ignoring the new one!";
        continue;
      }
      KeyBinding binding;
      binding.name = name;
      binding.custom = custom;
      if (const Json::Value* keys = ListMember(item, "keys")) {
        for (const Json::Value& entryValue : *keys) {
          const Dictionary entry(&entryValue);
          const std::string keyText = entry.get<std::string>("key", "");
          const std::string command = entry.get<std::string>("command", "");
          const int key = StringToKey(keyText);
          const int action = StringToInputAction(command);
          if (key == kUnknownKey) {
            const std::string text = "Unknown key: " + keyText + " in binding " + name;
            Notify(text);
            TQ_LOG(WARN) << text;
            continue;
          }
          if (action == IA_NONE) {
            const std::string text = "Unknown command: " + command + " in binding " + name;
            Notify(text);
            TQ_LOG(WARN) << text;
            continue;
          }
          if (binding.keys.count(key) != 0) {
            TQ_LOG(WARN) << "Key is assigned to duplicate actions!";
            Notify("Warning: Keybinding " + name + " has multiple actions for " + keyText);
            continue;
          }
          binding.keys.emplace(key, MakeKeyAction(action));
        }
      }
      mBindings.push_back(std::move(binding));
    }
  } catch (const std::exception& e) {
    TQ_LOG(FATAL) << "Couldn't load keybindings: " << e.what();
  }
}

KeyBinding* InputManager::findBinding(const std::string& name) {
  for (KeyBinding& binding : mBindings) {
    if (binding.name == name) return &binding;
  }
  return nullptr;
}

void InputManager::resolveBindings(const std::string& mapping) {
  mKeyboardMapping = mapping;
  mKeyMap.clear();
  mActionKeys.clear();

  if (const KeyBinding* binding = findBinding(mapping)) {
    mKeyMap = binding->keys;
    if (gCore && gCore->settings) gCore->settings->set(settings::kKeyboardMapping.name, mapping);
  } else {
    Notify("Couldn't find keybinding: " + mapping + "!");
    mKeyMap = DefaultKeyMap();
    mKeyboardMapping = settings::kKeyboardMapping.defaultValue;
    if (gCore && gCore->settings) {
      if (Json::Value* value = gCore->settings->value(); value && value->isObject()) {
        value->removeMember(settings::kKeyboardMapping.name);
      }
      gCore->saveSettings();
    }
  }

  // One key per action; with several, the lowest key code stays.
  std::vector<int> keys;
  keys.reserve(mKeyMap.size());
  for (const auto& [key, entry] : mKeyMap) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  for (int key : keys) {
    const int action = mKeyMap[key].action;
    const auto [it, added] = mActionKeys.emplace(action, key);
    if (!added) {
      TQ_LOG(WARN) << "More than one key is assigned to action!";
      TQ_LOG(WARN) << "Keys are: " << KeyText(it->second) << " and " << KeyText(key);
    }
  }

  // A required action that takes its default key from another action can
  // leave that one without a key; when the other is required too, it gets
  // its own default in the next pass. Every such move hands a key to the
  // action whose default it is (the defaults are distinct keys), so the
  // passes end.
  std::vector<bool> done(std::size(gDefaultKeys), false);
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < std::size(gDefaultKeys); ++i) {
      const DefaultKey& row = gDefaultKeys[i];
      if (done[i] || mActionKeys.count(row.action) != 0 || isOptionalAction(row.action)) continue;
      done[i] = true;
      const auto taken = mKeyMap.find(row.key);
      if (taken != mKeyMap.end() && !isRequiredAction(row.action)) {
        TQ_LOG(WARN) << "No key found for action " << InputActionDisplayName(row.action)
                     << " and default key is already assigned!";
        continue;
      }
      TQ_LOG(INFO) << "No key found for action " << InputActionDisplayName(row.action) << "(assigning "
                   << KeyToString(row.key) << ").";
      if (taken != mKeyMap.end()) {
        // The other action loses this key, and with it its key hint.
        const auto other = mActionKeys.find(taken->second.action);
        if (other != mActionKeys.end() && other->second == row.key) {
          mActionKeys.erase(other);
          again = again || isRequiredAction(taken->second.action);
        }
      }
      mActionKeys[row.action] = row.key;
      mKeyMap[row.key] = MakeKeyAction(row.action);
    }
  }
}

std::vector<std::pair<std::string, bool>> InputManager::bindingList() const {
  std::vector<std::pair<std::string, bool>> list;
  list.reserve(mBindings.size());
  for (const KeyBinding& binding : mBindings) list.emplace_back(binding.name, binding.custom);
  return list;
}

bool InputManager::rebind(int key, int action) {
  const auto bound = mKeyMap.find(key);
  if (bound != mKeyMap.end()) {
    const int previous = bound->second.action;
    if (previous == action) return true;
    if (isRequiredAction(previous)) return false;
    mKeyMap.erase(bound);
    const auto hint = mActionKeys.find(previous);
    if (hint != mActionKeys.end() && hint->second == key) mActionKeys.erase(hint);
  }

  const auto old = mActionKeys.find(action);
  if (old != mActionKeys.end()) {
    const auto oldEntry = mKeyMap.find(old->second);
    if (oldEntry != mKeyMap.end() && oldEntry->second.action == action) mKeyMap.erase(oldEntry);
    mActionKeys.erase(old);
  }

  mKeyMap[key] = MakeKeyAction(action);
  mActionKeys[action] = key;

  if (KeyBinding* binding = findBinding(mKeyboardMapping)) binding->keys = mKeyMap;
  return true;
}

bool InputManager::unbind(int action) {
  if (isRequiredAction(action)) return false;
  const auto hint = mActionKeys.find(action);
  if (hint != mActionKeys.end()) {
    const auto entry = mKeyMap.find(hint->second);
    if (entry != mKeyMap.end() && entry->second.action == action) mKeyMap.erase(entry);
    mActionKeys.erase(hint);
  }
  // The binding follows, so that saving keeps the removal.
  if (KeyBinding* binding = findBinding(mKeyboardMapping)) binding->keys = mKeyMap;
  return true;
}

void InputManager::saveBindings() {
  std::error_code ec;
  if (mCustomBindingsPath.empty() || !fs::exists(mCustomBindingsPath, ec)) return;
  try {
    Dictionary document;
    WriteBindingsDocument(mBindings, &document);
    if (!JsonTools::SaveToFile(&document, mCustomBindingsPath.c_str())) {
      throw std::runtime_error("couldn't write " + mCustomBindingsPath);
    }
  } catch (const std::exception& e) {
    const std::string text = std::string("Couldn't save bindings! Exception: ") + e.what();
    if (gCore) {
      gCore->notifyError(text);
    } else {
      TQ_LOG(WARN) << text;
    }
  }
}

void InputManager::noteKeyEvent(const sf::Event& event) {
  const int key = static_cast<int>(event.key.code);
  const auto held = std::find(mKeysHeld.begin(), mKeysHeld.end(), key);
  if (event.type == sf::Event::KeyPressed) {
    mLastPressRepeats = held != mKeysHeld.end();
    if (!mLastPressRepeats) mKeysHeld.push_back(key);
  } else if (event.type == sf::Event::KeyReleased && held != mKeysHeld.end()) {
    mKeysHeld.erase(held);
  }
}

int InputManager::actionForKeyEvent(const sf::Event& event) {
  const bool pressed = event.type == sf::Event::KeyPressed;
  if (!pressed && event.type != sf::Event::KeyReleased) return IA_NONE;
  const auto found = mKeyMap.find(static_cast<int>(event.key.code));
  if (found == mKeyMap.end()) return IA_NONE;
  KeyAction& entry = found->second;

  if (!entry.singlePress) return pressed ? entry.action : IA_NONE;
  if (!pressed) {
    entry.pressFrame = -1;
    return entry.action;
  }
  if (entry.pressFrame == -1) {
    entry.pressFrame = mFrame;
    entry.pressTime = mTime;
    return entry.action;
  }
  // Several consumers may ask about the same event in one frame.
  if (entry.pressFrame == mFrame) return entry.action;
  return IA_NONE;  // held: key repeat
}

bool InputManager::isActionDown(int action) const {
  const int key = keyForAction(action);
  if (key != kUnknownKey && mKeyReader && mKeyReader(key)) return true;
  const int alternate = AlternateInputAction(action);
  if (alternate == IA_NONE) return false;
  const int alternateKey = keyForAction(alternate);
  return alternateKey != kUnknownKey && mKeyReader && mKeyReader(alternateKey);
}

bool InputManager::isKeyDown(int key) const { return key != kUnknownKey && mKeyReader && mKeyReader(key); }

int InputManager::keyForAction(int action) const {
  const auto found = mActionKeys.find(action);
  return found == mActionKeys.end() ? kUnknownKey : found->second;
}

void InputManager::setMouseWheelEnabled(bool enabled) {
  mMouseWheelEnabled = enabled;
  if (gCore && gCore->settings) gCore->settings->set(settings::kEnableMouseWheel.name, enabled);
  TQ_LOG(INFO) << "Mouse wheel is now " << (enabled ? "enabled." : "disabled.");
}

void InputManager::updateControllers(float seconds) {
  if (!mInitialised.load()) return;

  mFrame = mFrame == INT_MAX ? 0 : mFrame + 1;
  mTime += seconds;
  if (mTime < 0.0f) mTime = 0.0f;

  const double now = mClock ? mClock() : ProcessSeconds();
  if (!mRearmChecked || now - mLastRearmCheck >= kRearmInterval) {
    mRearmChecked = true;
    mLastRearmCheck = now;
    rearmStaleKeys();
  }

  updateControllerHalf();
}

void InputManager::rearmStaleKeys() {
  // A key whose release never arrived (focus lost while held) would block
  // its action for good.
  for (auto& [key, entry] : mKeyMap) {
    if (entry.singlePress && entry.pressFrame != -1 && std::fabs(mTime - entry.pressTime) > kLostReleaseSeconds) {
      entry.pressFrame = -1;
    }
  }
}

void SetControllerCursorVisible(bool visible) {
  if (gCore != nullptr && gCore->inputManager != nullptr) gCore->inputManager->mControllerCursorVisible = visible;
}

void SetControllerCursorPosition(int x, int y) {
  if (gCore == nullptr || gCore->inputManager == nullptr) return;
  gCore->inputManager->mControllerCursorX = x;
  gCore->inputManager->mControllerCursorY = y;
}

}  // namespace tq
