#pragma once
// An S-shaped easing of [0, 1] onto itself.

namespace tq {

// Through (0, 0), (0.5, 0.5) and (1, 1), symmetric about the middle
// (Gain(1 - t, b) = 1 - Gain(t, b)): flat at both ends and steep in the
// middle for a small b > 0, nearly straight for a large one.
inline double Gain(double t, double b) {
  if (t < 0.5) {
    const double c = 2.0 * t;
    return c * b / (b - c + 1.0) * 0.5;
  }
  const double c = 2.0 * (t - 0.5);
  const double e = -1.0 - b;
  return c * e / (e - c + 1.0) * 0.5 + 0.5;
}

}  // namespace tq
