#pragma once
// A colour as "(r, g, b, a)", for the messages of failed pixel checks.

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace tq::test {

inline std::string Text(sf::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace tq::test
