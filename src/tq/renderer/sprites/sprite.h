#pragma once
// The drawable every subsystem builds by value to put a textured rectangle on
// screen: an sf::Sprite with a virtual destructor of its own. A sprite made
// for a frame takes the frame's rectangle as its texture rectangle.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace sf {
class Texture;
}

namespace tq {

class Sprite : public sf::Sprite {
 public:
  Sprite() = default;
  Sprite(const sf::Texture& texture, const sf::IntRect& rectangle);
  Sprite(const Sprite&) = default;
  Sprite& operator=(const Sprite&) = default;
  Sprite(Sprite&&) = default;
  Sprite& operator=(Sprite&&) = default;
  virtual ~Sprite();
};

}  // namespace tq
