#include "tq/common/tween.h"

#include <algorithm>
#include <ostream>

namespace tq {

double TweenEasing(double p, int easing, bool pingPong) {
  if (!pingPong) return easing == 1 ? -(p - 2.0) * p : p;
  if (easing == 1) return p < 0.5 ? 2.0 * p * p : 4.0 * p - 2.0 * p * p - 1.0;
  return p <= 0.5 ? 2.0 * p : 2.0 * (1.0 - p);
}

TweenState Tween::step(double dt) {
  TweenState result;
  if (progress >= 1.0f) return result;

  progress += dt / duration;
  // A tween without duration (or a NaN step) goes straight to its end rather
  // than leaving NaN in the pose.
  if (!(progress < 1.0f)) {
    progress = 1.0f;
    finished = true;
  }

  const double e = TweenEasing(progress, easing, pingPong);
  const float ef = static_cast<float>(e);
  result.position = from.position + (to.position - from.position) * e;
  result.rotation = from.rotation + (to.rotation - from.rotation) * e;
  result.offset = from.offset + (to.offset - from.offset) * ef;
  result.scale = from.scale + (to.scale - from.scale) * ef;
  return result;
}

double EaseOutBounce(double t) {
  if (t < 4.0 / 11.0) return 7.5625 * t * t;
  if (t < 8.0 / 11.0) return 9.075 * t * t - 9.9 * t + 3.4;
  if (t < 0.9) return 12.066481994459833 * t * t - 19.63545706371191 * t + 8.898060941828255;
  return 10.8 * t * t - 20.52 * t + 10.72;
}

sf::Vector2<double> LerpVector(sf::Vector2<double> a, double t, sf::Vector2<double> b) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float Clamp(float v, float lo, float hi) {
  if (v > hi) return hi;
  return std::max(lo, v);
}

std::ostream& operator<<(std::ostream& out, const sf::Vector2f& v) {
  return out << "vec2f(" << v.x << ", " << v.y << ")";
}

std::ostream& operator<<(std::ostream& out, const sf::Vector2<double>& v) {
  return out << "vec2d(" << v.x << ", " << v.y << ")";
}

std::ostream& operator<<(std::ostream& out, const sf::Vector2i& v) {
  return out << "vec2i(" << v.x << ", " << v.y << ")";
}

}  // namespace tq
