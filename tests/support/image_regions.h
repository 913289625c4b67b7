#pragma once
// Reading drawn pictures by region: how many pixels of a rectangle pass a
// test, the rectangle clipped to the picture.

#include <algorithm>
#include <functional>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

namespace tq::test {

inline int CountPixels(const sf::Image& image, sf::IntRect rect, const std::function<bool(sf::Color)>& test) {
  int count = 0;
  const sf::Vector2u size = image.getSize();
  for (int y = std::max(rect.top, 0); y < std::min<int>(rect.top + rect.height, static_cast<int>(size.y)); ++y) {
    for (int x = std::max(rect.left, 0); x < std::min<int>(rect.left + rect.width, static_cast<int>(size.x)); ++x) {
      if (test(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) ++count;
    }
  }
  return count;
}

}  // namespace tq::test
