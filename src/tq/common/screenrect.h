#pragma once
// Rectangles of the screen and of pictures, read downward: {left, top,
// width, height} with top the smallest row (world generation reads its
// rectangles upward, generator/shapes/rectangles.h).

#include <algorithm>

#include <SFML/Graphics/Rect.hpp>

namespace tq {

// The bounding box of two rectangles, both taking part whatever their size
// (an empty rectangle still pulls the box to its corner).
template <typename T>
sf::Rect<T> BoundingScreenRect(const sf::Rect<T>& a, const sf::Rect<T>& b) {
  const T left = std::min(a.left, b.left);
  const T top = std::min(a.top, b.top);
  const T right = std::max(a.left + a.width, b.left + b.width);
  const T bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

// The bounding box of two rectangles; a rectangle without area takes no part.
template <typename T>
sf::Rect<T> UnionScreenRect(const sf::Rect<T>& a, const sf::Rect<T>& b) {
  if (a.width <= T(0) || a.height <= T(0)) return b;
  if (b.width <= T(0) || b.height <= T(0)) return a;
  return BoundingScreenRect(a, b);
}

}  // namespace tq
