#pragma once
// Colours written as hex text in data files: "#rrggbb" (opaque) or "#rrggbbaa".

#include <string>

#include <SFML/Graphics/Color.hpp>

namespace tq {

// The character after '#' onwards is read as one hexadecimal number; text that
// is not hexadecimal reads as 0. Seven characters in all give an opaque colour,
// any other length takes alpha from the last two digits.
sf::Color ColorFromHex(const std::string& text);
sf::Color ColorFromHex(const char* text);

}  // namespace tq
