#pragma once
// Small angle helpers for the tunnel diggers: turning a direction, the
// heading of an offset and blending two headings the short way round.

#include <SFML/System/Vector2.hpp>

namespace tq {

// v turned by angle radians (counter-clockwise with y up).
sf::Vector2f Rotate(sf::Vector2f v, double angle);
// The heading of the offset (dx, dy), as atan2(dy, dx).
double AngleOf(int dy, int dx);
// From a towards b by the fraction t, the shorter way round; the result is
// not reduced into [0, 2 pi) again.
double LerpAngle(double a, double b, double t);

}  // namespace tq
