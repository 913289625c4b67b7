// Crafting icons on real textures: the icon of a list draws its own part of
// the sprite sheet.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

#include "renderer/sprite_fixtures.h"
#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/texturemanager.h"

namespace tq {
namespace {

TEST(CraftListIcon, DrawsItsPartOfTheSpriteSheet) {
  // The food icon is red at (0, 0), the clothing icon green at (8, 0), each
  // 8 x 8 with its origin in the middle.
  SpriteDbFile db;
  db.maps.push_back(test::Map("sprite/gui/i_craft_food", {test::Mode("icon", {test::Frame(0, 0, 8, 8, 4, 4)})}));
  db.maps.push_back(test::Map("sprite/gui/i_craft_armour", {test::Mode("icon", {test::Frame(8, 0, 8, 8, 4, 4)})}));
  test::FakeSpriteFiles files;
  files.setDatabase(test::SpriteDbBytes(db));
  SpriteLoader loader;
  loader.setFileSource(&files);
  ASSERT_TRUE(loader.load());
  SetActiveSpriteLoader(&loader);

  ImageResource sheet;
  sheet.path = "png/spritesheet.png";
  sheet.image = std::make_unique<sf::Image>();
  sheet.image->create(16, 8, sf::Color::Red);
  for (unsigned x = 8; x < 16; ++x) {
    for (unsigned y = 0; y < 8; ++y) sheet.image->setPixel(x, y, sf::Color::Green);
  }
  const ResourceID sheetId = GetResourceID(spriteSheetResourceName);
  gRenderHost.findImage = [&](ResourceID id) { return id == sheetId ? &sheet : nullptr; };

  const sf::Sprite food = GetCraftListIcon(RL_CAULDRON);
  const sf::Sprite clothing = GetCraftListIcon(RL_LOOM);
  ASSERT_NE(food.getTexture(), nullptr);
  EXPECT_EQ(food.getTexture(), TextureManager::getTexture(sheetId));
  EXPECT_EQ(clothing.getTexture(), food.getTexture());
  EXPECT_EQ(food.getOrigin(), sf::Vector2f(4, 4));

  sf::RenderTexture target;
  ASSERT_TRUE(target.create(16, 8));
  target.clear(sf::Color::Black);
  sf::Sprite left = food;
  left.setPosition(4, 4);
  sf::Sprite right = clothing;
  right.setPosition(12, 4);
  target.draw(left);
  target.draw(right);
  target.display();
  const sf::Image drawn = target.getTexture().copyToImage();
  EXPECT_EQ(drawn.getPixel(2, 2), sf::Color::Red);
  EXPECT_EQ(drawn.getPixel(13, 5), sf::Color::Green);

  gRenderHost = RenderHost();
  SetActiveSpriteLoader(nullptr);
}

}  // namespace
}  // namespace tq
