#pragma once
// Easing tweens between two sprite poses (position, rotation, offset, scale),
// and the small vector helpers that go with them: a lerp of double vectors, a
// float clamp and the log printers of the two-component vectors.

#include <iosfwd>

#include <SFML/System/Vector2.hpp>

namespace tq {

// A pose. The neutral pose is all zero with scale (1, 1).
struct TweenState {
  sf::Vector2<double> position{0.0, 0.0};
  double rotation = 0.0;  // degrees
  sf::Vector2<float> offset{0.0f, 0.0f};
  sf::Vector2<float> scale{1.0f, 1.0f};
};

// Moves from one pose to another once, over `duration` seconds. Its owner
// restarts it by resetting progress and finished.
struct Tween {
  TweenState from;
  TweenState to;
  float progress = 0.0f;  // 0 to 1
  float duration = 0.0f;  // seconds
  int easing = 0;         // 1 quadratic, anything else linear
  bool pingPong = false;  // to the `to` pose and back within the duration
  bool finished = false;
  bool active = false;  // marks a tween that its owner applies each frame

  // Advances by dt seconds and returns the interpolated pose; a tween that had
  // already finished returns the neutral pose.
  TweenState step(double dt);
};

// The eased fraction of a progress p (see Tween).
double TweenEasing(double p, int easing, bool pingPong);

// The bounce-out curve: 0 at t = 0, 1 at t = 1, with three shrinking bounces
// on the way (used by controllers and the grow-in animation of renderables).
double EaseOutBounce(double t);

// a + (b - a) * t per coordinate.
sf::Vector2<double> LerpVector(sf::Vector2<double> a, double t, sf::Vector2<double> b);

// hi when v > hi, else the larger of lo and v (the upper bound wins when
// lo > hi).
float Clamp(float v, float lo, float hi);

// "vec2f(x, y)", "vec2d(x, y)" and "vec2i(x, y)".
std::ostream& operator<<(std::ostream& out, const sf::Vector2f& v);
std::ostream& operator<<(std::ostream& out, const sf::Vector2<double>& v);
std::ostream& operator<<(std::ostream& out, const sf::Vector2i& v);

}  // namespace tq
