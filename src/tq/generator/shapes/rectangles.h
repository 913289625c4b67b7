#pragma once
// Rectangle helpers of world generation. Rectangles are read upward:
// {left, top, width, height} covers columns left .. left + width - 1 and rows
// top - height + 1 .. top (top is the highest row).

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

// The smallest rectangle holding both. A rectangle of width 0 counts as
// empty (whatever its other fields), so the other one is the answer.
sf::Rect<int> UnionRect(const sf::Rect<int>& a, const sf::Rect<int>& b);

// True when the two share at least one cell; touching edges do not count.
// A negative size flips a rectangle; any values are safe (64-bit sums).
bool RectsIntersect(const sf::Rect<int>& a, const sf::Rect<int>& b);

// The overlap of the two, not clamped: rectangles that do not overlap give a
// width or height of 0 or below.
sf::Rect<int> IntersectRect(const sf::Rect<int>& a, const sf::Rect<int>& b);

// The rect grown by n on every side (shrunk for a negative n); a width or
// height that would be 0 or less becomes 1.
inline sf::IntRect GrowRect(const sf::IntRect& rect, int n) {
  const int width = rect.width + 2 * n;
  const int height = rect.height + 2 * n;
  return {rect.left - n, rect.top + n, width > 0 ? width : 1, height > 0 ? height : 1};
}

// The rect grown by dx columns and dy rows on each side, each size at least
// minSize.
inline sf::IntRect GrowRect(const sf::IntRect& rect, int dx, int dy, int minSize) {
  const int width = rect.width + 2 * dx;
  const int height = rect.height + 2 * dy;
  return {rect.left - dx, rect.top + dy, width > minSize ? width : minSize, height > minSize ? height : minSize};
}

// Whether the point lies inside the rect at least margin cells from its edges.
inline bool InsideRect(const sf::IntRect& rect, const sf::Vector2i& point, int margin) {
  return rect.left + margin <= point.x && point.x < rect.left + rect.width - margin &&
         rect.top - rect.height + margin < point.y && point.y <= rect.top - margin;
}

}  // namespace tq
