#pragma once
// A four-character code, the first character in the lowest byte; 0 is invalid.

#include <cstdint>
#include <ostream>
#include <string>

struct FourCC {
  std::uint32_t value = 0;

  constexpr FourCC() = default;
  constexpr explicit FourCC(std::uint32_t v) : value(v) {}
  // A FATAL check unless the text has exactly four characters.
  explicit FourCC(const std::string& str);

  friend constexpr bool operator==(FourCC a, FourCC b) { return a.value == b.value; }
  friend constexpr bool operator!=(FourCC a, FourCC b) { return a.value != b.value; }
};

std::ostream& operator<<(std::ostream& out, const FourCC& code);

// The code of a four-character literal, at compile time: FourCCOf("side").
constexpr FourCC FourCCOf(const char (&text)[5]) {
  return FourCC(static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
                static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
                static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
                static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24);
}
