// The block pictures handed to items and the GUI, cut from a real sheet
// texture: the item picture is inset by a pixel, the GUI picture whole.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

#include "renderer/blocksprites_fixture.h"
#include "renderer/support/gltest.h"

namespace tq::test {
namespace {

class BlockPicturesTest : public BlockSpritesTest {
 protected:
  BlockPicturesTest() {
    TestWindow();
    image.image = std::make_unique<sf::Image>();
    image.image->create(64, 64, sf::Color::White);
    sheetImage = &image;
    resolve();
    assign();
  }

  ImageResource image;
};

TEST_F(BlockPicturesTest, ItemPicturesAreInsetAndGuiPicturesWhole) {
  struct Case {
    const char* block;
    bool wall;
    sf::IntRect item;
    sf::IntRect gui;
  };
  const Case cases[] = {
      {"stone", false, {41, 17, 6, 6}, {40, 16, 8, 8}},
      {"brick", true, {25, 33, 6, 6}, {24, 32, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    const std::uint16_t id = c.wall ? blocks.wallId(c.block) : blocks.id(c.block);
    const sf::Sprite item = c.wall ? sprites.getWallSprite(id) : sprites.getBlockSprite(id);
    const sf::Sprite gui = c.wall ? sprites.makeWallSprite(id) : sprites.makeBlockSprite(id);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(item.getTexture(), image.texture.get());
    EXPECT_EQ(item.getTextureRect(), c.item);
    EXPECT_EQ(gui.getTexture(), image.texture.get());
    EXPECT_EQ(gui.getTextureRect(), c.gui);
  }
}

}  // namespace
}  // namespace tq::test
