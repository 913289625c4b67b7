#pragma once
// The rectangle union the copy of a generated region into the world uses.

#include <SFML/Graphics/Rect.hpp>

namespace tq {

// The smallest rectangle (top the highest row) holding both; a rectangle of
// width 0 counts as empty.
sf::Rect<int> UnionRect(const sf::Rect<int>& a, const sf::Rect<int>& b);

}  // namespace tq
