#pragma once
// Small helpers on double vectors.

#include <cmath>

#include <SFML/System/Vector2.hpp>

namespace tq {

// The unit vector of v; the zero vector when v is shorter than epsilon.
inline sf::Vector2<double> NormaliseVector(sf::Vector2<double> v, double epsilon) {
  const double length = std::hypot(v.x, v.y);
  if (length < epsilon) return {0.0, 0.0};
  return {v.x / length, v.y / length};
}

}  // namespace tq
