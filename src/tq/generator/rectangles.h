#pragma once
// Rectangle helpers of world generation. Rectangles are read upward:
// {left, top, width, height} covers columns left .. left + width - 1 and rows
// top - height + 1 .. top (top is the highest row).

#include <SFML/Graphics/Rect.hpp>

namespace tq {

// The smallest rectangle holding both. A rectangle of width 0 counts as
// empty (whatever its other fields), so the other one is the answer.
sf::Rect<int> UnionRect(const sf::Rect<int>& a, const sf::Rect<int>& b);

// True when the two share at least one cell; touching edges do not count.
bool RectsIntersect(const sf::Rect<int>& a, const sf::Rect<int>& b);

// The overlap of the two, not clamped: rectangles that do not overlap give a
// width or height of 0 or below.
sf::Rect<int> IntersectRect(const sf::Rect<int>& a, const sf::Rect<int>& b);

}  // namespace tq
