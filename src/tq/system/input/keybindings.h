#pragma once
// Key bindings: named maps from keyboard keys to input actions, the built-in
// default keys, and the document form of "keybindings.json" (and of the
// package's "keybindings" resource):
//
//   { "version": 1,
//     "bindings": [ { "name": "QWERTY",
//                     "keys": [ { "key": "Space", "command": "IA_JUMP" }, ... ] }, ... ] }
//
// "bindings" and "keys" may also be objects, whose member values are taken in
// order; "version" is written but never read.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace tq {

class Dictionary;

// The action a key means and the state of its single-press gate.
struct KeyAction {
  int action = 0;
  bool singlePress = false;
  int pressFrame = -1;  // input frame of the press being held, -1 when armed
  float pressTime = 0.0f;  // input time of that press
};

using KeyMap = std::unordered_map<int, KeyAction>;

struct KeyBinding {
  std::string name;
  KeyMap keys;  // one action per key; several keys may share an action
  bool custom = false;  // read from the player's file
};

struct DefaultKey {
  int key;
  int action;
};

// Keys given to actions that the binding in use lacks, in this order.
extern const std::array<DefaultKey, 35> gDefaultKeys;

// A fresh entry for the action (armed, single-press as the action is).
KeyAction MakeKeyAction(int action);
// The built-in default keys as a key map.
KeyMap DefaultKeyMap();

// The document of the custom bindings among these, in their order. Entries
// whose action has no row are left out; an unknown key is written "Unknown".
void WriteBindingsDocument(const std::vector<KeyBinding>& bindings, Dictionary* document);

}  // namespace tq
