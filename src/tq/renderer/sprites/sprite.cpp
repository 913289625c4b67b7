#include "tq/renderer/sprites/sprite.h"

namespace tq {

Sprite::Sprite(const sf::Texture& texture, const sf::IntRect& rectangle) : sf::Sprite(texture, rectangle) {}

Sprite::~Sprite() = default;

}  // namespace tq
