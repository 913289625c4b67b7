#include "tq/common/angles.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tq {

sf::Vector2<double> RotateVector(sf::Vector2<double> v, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {v.x * c - v.y * s, v.y * c + v.x * s};
}

sf::Vector2f Rotate(sf::Vector2f v, double angle) {
  const sf::Vector2<double> r = RotateVector({v.x, v.y}, angle);
  return sf::Vector2f(static_cast<float>(r.x), static_cast<float>(r.y));
}

double VectorLength(sf::Vector2<double> v) { return std::hypot(v.x, v.y); }

double VectorLengthI(sf::Vector2<int> v) { return std::hypot(static_cast<double>(v.x), static_cast<double>(v.y)); }

sf::Vector2<double> NormaliseVector(sf::Vector2<double> v, double epsilon) {
  const double length = std::hypot(v.x, v.y);
  if (length < epsilon) return {0.0, 0.0};
  return {v.x / length, v.y / length};
}

double AngleOf(int dy, int dx) { return std::atan2(static_cast<double>(dy), static_cast<double>(dx)); }

double LerpAngle(double a, double b, double t) {
  constexpr double kTurn = 2.0 * std::numbers::pi;
  a = std::fmod(a, kTurn);
  b = std::fmod(b, kTurn);
  if (a > b) {
    std::swap(a, b);
    t = 1.0 - t;
  }
  if (b - a <= std::numbers::pi) return a + (b - a) * t;
  return a - (kTurn - (b - a)) * t;
}

}  // namespace tq
