#pragma once
// Colour arithmetic on sf::Color. Every helper returns a new colour with each
// result channel clamped to 0..255.

#include <cstdint>

#include <SFML/Graphics/Color.hpp>

namespace tq {

// Each of r, g, b, a: (b - a) * t + a, truncated toward zero.
sf::Color LerpColor(const sf::Color& a, double t, const sf::Color& b);
// r, g, b each times (1 + amount), in float, truncated; alpha kept.
sf::Color BrightenColor(const sf::Color& colour, float amount);
// r, g, b each times (1 - amount), in float, truncated; alpha kept.
sf::Color DarkenColor(const sf::Color& colour, float amount);
// r, g, b each plus delta; alpha kept.
sf::Color ShiftColor(const sf::Color& colour, int delta);

// The four bytes in reverse order (an sf::Color read from memory as a
// little-endian word becomes 0xRRGGBBAA).
constexpr std::uint32_t ByteSwap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000ff00u) | ((v << 8) & 0x00ff0000u) | (v << 24);
}

}  // namespace tq
