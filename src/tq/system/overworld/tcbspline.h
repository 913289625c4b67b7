#pragma once
// A Kochanek-Bartels (tension, continuity, bias) spline through 2D keys at
// increasing times: the curve of the overworld's smoothed paths. Each segment
// is a cubic Hermite piece whose end tangents come from the neighbouring
// keys; an end key is its own outer neighbour. Tangents are scaled for
// uneven key spacing, so even spacing needs no correction.

#include <vector>

#include <SFML/System/Vector2.hpp>

namespace tq {

class TcbSpline {
 public:
  // All arrays hold one value per key. The spline is not built (isBuilt
  // false) with fewer than two keys, arrays of other lengths, times that do
  // not increase, or values that are not finite.
  TcbSpline(const std::vector<sf::Vector2f>& keys, const std::vector<float>& times,
            const std::vector<float>& tension, const std::vector<float>& continuity, const std::vector<float>& bias);

  bool isBuilt() const { return mBuilt; }

  // The curve's point at time t, clamped to the key times; the keys at their
  // own times. (0, 0) when the spline is not built.
  sf::Vector2f position(float t) const;

 private:
  std::vector<sf::Vector2f> mKeys;
  std::vector<float> mTimes;
  // Per key: the tangent arriving at it and the one leaving it.
  std::vector<sf::Vector2f> mIncoming;
  std::vector<sf::Vector2f> mOutgoing;
  bool mBuilt = false;
};

}  // namespace tq
