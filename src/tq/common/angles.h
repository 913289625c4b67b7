#pragma once
// Small angle and vector helpers: turning a direction, the heading of an
// offset, blending two headings the short way round, unit vectors.

#include <SFML/System/Vector2.hpp>

namespace tq {

// v turned by angle radians (counter-clockwise with y up).
sf::Vector2f Rotate(sf::Vector2f v, double angle);
// v turned by angle (radians), anticlockwise with y up.
sf::Vector2<double> RotateVector(sf::Vector2<double> v, double angle);
// The length of v.
double VectorLength(sf::Vector2<double> v);
// The length of an offset between cells, as a double (truncate for a whole
// number of cells).
double VectorLengthI(sf::Vector2<int> v);
// The unit vector of v; the zero vector when v is shorter than epsilon.
sf::Vector2<double> NormaliseVector(sf::Vector2<double> v, double epsilon);
// The heading of the offset (dx, dy), as atan2(dy, dx).
double AngleOf(int dy, int dx);
// From a towards b by the fraction t, the shorter way round; the result is
// not reduced into [0, 2 pi) again.
double LerpAngle(double a, double b, double t);

}  // namespace tq
