#include "tq/common/hexcolour.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace tq {

namespace {

sf::Color ColorFromHexText(const char* text, std::size_t length) {
  std::uint32_t v = 0;
  if (length > 1) {
    // Leading hex digits are taken; no digits or too many leave v at 0.
    std::uint32_t parsed = 0;
    const auto result = std::from_chars(text + 1, text + length, parsed, 16);
    if (result.ec == std::errc()) v = parsed;
  }
  if (length == 7) {
    return sf::Color(static_cast<sf::Uint8>(v >> 16), static_cast<sf::Uint8>(v >> 8),
                     static_cast<sf::Uint8>(v), 255);
  }
  return sf::Color(static_cast<sf::Uint8>(v >> 24), static_cast<sf::Uint8>(v >> 16),
                   static_cast<sf::Uint8>(v >> 8), static_cast<sf::Uint8>(v));
}

}  // namespace

sf::Color ColorFromHex(const std::string& text) { return ColorFromHexText(text.data(), text.size()); }

sf::Color ColorFromHex(const char* text) {
  if (text == nullptr) return ColorFromHexText("", 0);
  return ColorFromHexText(text, std::strlen(text));
}

}  // namespace tq
