#pragma once
// Keyboard key codes (SFML's key values: A = 0 ... Pause = 100, -1 unknown)
// and their names, which are the "key" texts of the key bindings files.

#include <array>
#include <string>

namespace tq {

struct KeyName {
  int key;
  const char* name;
};

inline constexpr int kUnknownKey = -1;
inline constexpr int kKeyCount = 101;  // key codes 0 ... 100

// Every key in value order, then -1 "Unknown".
extern const std::array<KeyName, 102> gKeyNames;

// The key's name, "Unknown" when the code has none.
const char* KeyToString(int key);
// The name a key cap shows: the key's name, with "Return" read as "Enter".
std::string KeyCapName(int key);
// The key whose name equals the text exactly (names are case-sensitive), -1
// when none ("Unknown" included).
int StringToKey(const std::string& name);
// The character a key types on a US keyboard (letters, digits of both rows,
// a few punctuation keys and space), 0 for every other key.
char KeyToChar(int key, bool shift);

}  // namespace tq
