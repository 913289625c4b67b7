#include "tq/system/input/keynames.h"

#include <SFML/Window/Keyboard.hpp>

namespace tq {

// The codes are SFML's; the names are its enumerator names (the older
// spellings "SemiColon", "BackSlash", "Dash", "Return" and "BackSpace").
static_assert(sf::Keyboard::A == 0 && sf::Keyboard::Z == 25 && sf::Keyboard::Num0 == 26);
static_assert(sf::Keyboard::Escape == 36 && sf::Keyboard::SemiColon == 48 && sf::Keyboard::Dash == 56);
static_assert(sf::Keyboard::Space == 57 && sf::Keyboard::Return == 58 && sf::Keyboard::BackSpace == 59);
static_assert(sf::Keyboard::Delete == 66 && sf::Keyboard::Left == 71 && sf::Keyboard::Numpad0 == 75);
static_assert(sf::Keyboard::F1 == 85 && sf::Keyboard::F15 == 99 && sf::Keyboard::Pause == 100);
static_assert(sf::Keyboard::Unknown == kUnknownKey && sf::Keyboard::KeyCount == kKeyCount);

const std::array<KeyName, 102> gKeyNames = {{
    {0, "A"},
    {1, "B"},
    {2, "C"},
    {3, "D"},
    {4, "E"},
    {5, "F"},
    {6, "G"},
    {7, "H"},
    {8, "I"},
    {9, "J"},
    {10, "K"},
    {11, "L"},
    {12, "M"},
    {13, "N"},
    {14, "O"},
    {15, "P"},
    {16, "Q"},
    {17, "R"},
    {18, "S"},
    {19, "T"},
    {20, "U"},
    {21, "V"},
    {22, "W"},
    {23, "X"},
    {24, "Y"},
    {25, "Z"},
    {26, "Num0"},
    {27, "Num1"},
    {28, "Num2"},
    {29, "Num3"},
    {30, "Num4"},
    {31, "Num5"},
    {32, "Num6"},
    {33, "Num7"},
    {34, "Num8"},
    {35, "Num9"},
    {36, "Escape"},
    {37, "LControl"},
    {38, "LShift"},
    {39, "LAlt"},
    {40, "LSystem"},
    {41, "RControl"},
    {42, "RShift"},
    {43, "RAlt"},
    {44, "RSystem"},
    {45, "Menu"},
    {46, "LBracket"},
    {47, "RBracket"},
    {48, "SemiColon"},
    {49, "Comma"},
    {50, "Period"},
    {51, "Quote"},
    {52, "Slash"},
    {53, "BackSlash"},
    {54, "Tilde"},
    {55, "Equal"},
    {56, "Dash"},
    {57, "Space"},
    {58, "Return"},
    {59, "BackSpace"},
    {60, "Tab"},
    {61, "PageUp"},
    {62, "PageDown"},
    {63, "End"},
    {64, "Home"},
    {65, "Insert"},
    {66, "Delete"},
    {67, "Add"},
    {68, "Subtract"},
    {69, "Multiply"},
    {70, "Divide"},
    {71, "Left"},
    {72, "Right"},
    {73, "Up"},
    {74, "Down"},
    {75, "Numpad0"},
    {76, "Numpad1"},
    {77, "Numpad2"},
    {78, "Numpad3"},
    {79, "Numpad4"},
    {80, "Numpad5"},
    {81, "Numpad6"},
    {82, "Numpad7"},
    {83, "Numpad8"},
    {84, "Numpad9"},
    {85, "F1"},
    {86, "F2"},
    {87, "F3"},
    {88, "F4"},
    {89, "F5"},
    {90, "F6"},
    {91, "F7"},
    {92, "F8"},
    {93, "F9"},
    {94, "F10"},
    {95, "F11"},
    {96, "F12"},
    {97, "F13"},
    {98, "F14"},
    {99, "F15"},
    {100, "Pause"},
    {-1, "Unknown"},
}};

const char* KeyToString(int key) {
  if (key >= 0 && key < kKeyCount) return gKeyNames[static_cast<std::size_t>(key)].name;
  return "Unknown";
}

std::string KeyCapName(int key) {
  const std::string name = KeyToString(key);
  return name == "Return" ? "Enter" : name;
}

int StringToKey(const std::string& name) {
  for (const KeyName& row : gKeyNames) {
    if (row.key != kUnknownKey && name == row.name) return row.key;
  }
  return kUnknownKey;
}

char KeyToChar(int key, bool shift) {
  if (key >= sf::Keyboard::A && key <= sf::Keyboard::Z) {
    return static_cast<char>((shift ? 'A' : 'a') + (key - sf::Keyboard::A));
  }
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  int digit = -1;
  if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9) digit = key - sf::Keyboard::Num0;
  if (key >= sf::Keyboard::Numpad0 && key <= sf::Keyboard::Numpad9) digit = key - sf::Keyboard::Numpad0;
  if (digit >= 0) return shift ? kShiftedDigits[digit] : static_cast<char>('0' + digit);
  switch (key) {
    case sf::Keyboard::Comma: return shift ? '<' : ',';
    case sf::Keyboard::Period: return shift ? '>' : '.';
    case sf::Keyboard::Quote: return shift ? '"' : '\'';
    case sf::Keyboard::Slash: return shift ? '?' : '/';
    case sf::Keyboard::Dash: return shift ? '_' : '-';
    case sf::Keyboard::Space: return ' ';
    default: return 0;
  }
}

}  // namespace tq
