#include "tq/generator/shapes/rectangles.h"

#include <algorithm>

namespace tq {

sf::Rect<int> UnionRect(const sf::Rect<int>& a, const sf::Rect<int>& b) {
  if (a.width == 0) return b;
  if (b.width == 0) return a;
  const int left = std::min(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top - a.height, b.top - b.height);
  return {left, top, right - left, top - bottom};
}

bool RectsIntersect(const sf::Rect<int>& a, const sf::Rect<int>& b) {
  // SFML's test reads rectangles downward; a negative height flips them.
  const sf::Rect<int> down1(a.left, a.top, a.width, -a.height);
  const sf::Rect<int> down2(b.left, b.top, b.width, -b.height);
  return down1.intersects(down2);
}

sf::Rect<int> IntersectRect(const sf::Rect<int>& a, const sf::Rect<int>& b) {
  const int left = std::max(a.left, b.left);
  const int top = std::min(a.top, b.top);
  const int width = std::min(a.left + a.width, b.left + b.width) - left;
  const int height = top - std::max(a.top - a.height, b.top - b.height);
  return {left, top, width, height};
}

}  // namespace tq
