#include "tq/generator/shapes/rectangles.h"

#include <algorithm>
#include <cstdint>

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
  // The half-open spans of columns and rows, ends sorted (a negative size
  // flips a rectangle), in 64 bits: a rectangle read from a plan may hold
  // any values, and adding or negating them in int could overflow. Rows
  // top - height + 1 .. top are taken as [top - height, top), the same
  // shift for both, which changes no overlap.
  struct Span {
    std::int64_t low;
    std::int64_t high;
  };
  const auto span = [](std::int64_t from, std::int64_t to) { return Span{std::min(from, to), std::max(from, to)}; };
  const auto overlap = [](Span p, Span q) { return std::max(p.low, q.low) < std::min(p.high, q.high); };
  const Span columnsA = span(a.left, std::int64_t{a.left} + a.width);
  const Span columnsB = span(b.left, std::int64_t{b.left} + b.width);
  const Span rowsA = span(a.top, std::int64_t{a.top} - a.height);
  const Span rowsB = span(b.top, std::int64_t{b.top} - b.height);
  return overlap(columnsA, columnsB) && overlap(rowsA, rowsB);
}

sf::Rect<int> IntersectRect(const sf::Rect<int>& a, const sf::Rect<int>& b) {
  const int left = std::max(a.left, b.left);
  const int top = std::min(a.top, b.top);
  const int width = std::min(a.left + a.width, b.left + b.width) - left;
  const int height = top - std::max(a.top - a.height, b.top - b.height);
  return {left, top, width, height};
}

}  // namespace tq
