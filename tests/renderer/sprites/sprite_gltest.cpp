#include "tq/renderer/sprites/sprite.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

namespace {

// A texture object needs the GL context even while it holds no pixels.
TEST(SpriteTest, TakesTheTextureRectangleItIsMadeFor) {
  const sf::Texture texture;
  const tq::Sprite sprite(texture, sf::IntRect(8, 16, 24, 32));
  EXPECT_EQ(sprite.getTexture(), &texture);
  EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(8, 16, 24, 32));
  const tq::Sprite copy = sprite;
  EXPECT_EQ(copy.getTextureRect(), sf::IntRect(8, 16, 24, 32));

  const tq::Sprite empty;
  EXPECT_EQ(empty.getTexture(), nullptr);
  EXPECT_EQ(empty.getTextureRect(), sf::IntRect());
}

}  // namespace
