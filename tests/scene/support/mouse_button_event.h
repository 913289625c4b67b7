#pragma once

#include <SFML/Window/Event.hpp>

namespace tq::test {

// A press (or release) of the mouse button, as the window reports it.
inline sf::Event Button(sf::Mouse::Button button, bool pressed) {
  sf::Event event{};
  event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
  event.mouseButton.button = button;
  return event;
}

}  // namespace tq::test
