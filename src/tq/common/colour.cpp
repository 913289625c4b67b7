#include "tq/common/colour.h"

namespace tq {

namespace {

// Truncates toward zero and clamps to a channel; NaN gives 0.
template <typename Real>
sf::Uint8 Channel(Real v) {
  if (!(v > Real(0))) return 0;
  if (v >= Real(255)) return 255;
  return static_cast<sf::Uint8>(v);
}

sf::Uint8 Channel(long long v) { return static_cast<sf::Uint8>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

sf::Color ScaleRgb(const sf::Color& c, float factor) {
  return sf::Color(Channel(static_cast<float>(c.r) * factor), Channel(static_cast<float>(c.g) * factor),
                   Channel(static_cast<float>(c.b) * factor), c.a);
}

}  // namespace

sf::Color LerpColor(const sf::Color& a, double t, const sf::Color& b) {
  auto lerp = [t](sf::Uint8 from, sf::Uint8 to) {
    return Channel((static_cast<double>(to) - static_cast<double>(from)) * t + static_cast<double>(from));
  };
  return sf::Color(lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a));
}

sf::Color BrightenColor(const sf::Color& colour, float amount) { return ScaleRgb(colour, 1.0f + amount); }

sf::Color DarkenColor(const sf::Color& colour, float amount) { return ScaleRgb(colour, 1.0f - amount); }

sf::Color ShiftColor(const sf::Color& colour, int delta) {
  const long long d = delta;
  return sf::Color(Channel(colour.r + d), Channel(colour.g + d), Channel(colour.b + d), colour.a);
}

}  // namespace tq
