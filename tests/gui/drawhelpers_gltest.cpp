// The sprite makers need textures, and textures need a display.
#include "tq/gui/drawhelpers.h"

#include <gtest/gtest.h>

#include "gui/support/fake_assets.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"

namespace {

class SpriteMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tq::gSpritePolygons.clear();
    auto withIcon = tq::test::Map("sprite/gui/test_icon", {tq::test::Mode("walk", {tq::test::Frame(0, 0, 10, 4)}),
                                                           tq::test::Mode("icon", {tq::test::Frame(20, 0, 16, 12)})});
    auto withoutIcon = tq::test::Map("sprite/gui/test_plain", {tq::test::Mode("walk", {tq::test::Frame(0, 0, 10, 4)}),
                                                               tq::test::Mode("idle", {tq::test::Frame(32, 8, 6, 5)})});
    withoutIcon.header.defaultAnimation = tq::test::Code("idle");
    tq::SpriteDbFile file;
    file.maps = {withIcon, withoutIcon};
    files.setDatabase(tq::test::SpriteDbBytes(file));
    loader.setFileSource(&files);
    ASSERT_TRUE(loader.load());
    tq::SetActiveSpriteLoader(&loader);
    assets.textures["png/spritesheet"];  // never uploaded: enough to make sprites from
    assets.textures["png/blocks"];
    assets.items["item/test_sword"] = "sprite/gui/test_icon";
  }
  void TearDown() override {
    tq::SetActiveSpriteLoader(nullptr);
    tq::gSpritePolygons.clear();
  }

  tq::test::FakeSpriteFiles files;
  tq::SpriteLoader loader;
  tq::test::FakeGuiAssets assets;
};

TEST_F(SpriteMakerTest, AnimationIconOrTheDefault) {
  using tq::GetResourceID;
  tq::Sprite icon = tq::gui::MakeSprite(GetResourceID("sprite/gui/test_icon"), FourCC(), 2);
  ASSERT_NE(icon.getTexture(), nullptr);
  EXPECT_EQ(icon.getTextureRect(), sf::IntRect(20, 0, 16, 12));
  EXPECT_EQ(icon.getScale(), sf::Vector2f(2, 2));
  EXPECT_EQ(icon.getOrigin(), sf::Vector2f(0, 0));

  const tq::Sprite walk = tq::gui::MakeSprite(GetResourceID("sprite/gui/test_icon"), tq::test::Code("walk"), 1);
  EXPECT_EQ(walk.getTextureRect(), sf::IntRect(0, 0, 10, 4));
  // No "icon" (and an unknown animation): the sprite's default.
  EXPECT_EQ(tq::gui::MakeSprite(GetResourceID("sprite/gui/test_plain"), FourCC(), 1).getTextureRect(),
            sf::IntRect(32, 8, 6, 5));
  EXPECT_EQ(tq::gui::MakeSprite(GetResourceID("sprite/gui/test_plain"), tq::test::Code("swim"), 1).getTextureRect(),
            sf::IntRect(32, 8, 6, 5));

  // Without the texture the sprite is empty, silently.
  assets.textures.erase("png/spritesheet");
  tq::test::LogCapture log;
  EXPECT_EQ(tq::gui::MakeSprite(GetResourceID("sprite/gui/test_icon"), FourCC(), 1).getTexture(), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpriteMakerTest, AnUnknownSpriteIsReportedOncePerAnimation) {
  tq::test::LogCapture log;
  const tq::ResourceID missing = tq::GetResourceID("sprite/gui/test_missing");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tq::gui::MakeSprite(missing, FourCC(), 1).getTexture(), nullptr);
  }
  EXPECT_EQ(log.count("Couldn't find sprite "), 1);
  tq::gui::MakeSprite(missing, tq::test::Code("walk"), 1);
  EXPECT_EQ(log.count("Couldn't find sprite "), 2);
}

TEST_F(SpriteMakerTest, ItemAndBlockIcons) {
  const tq::Sprite item = tq::gui::MakeItemSprite(true, 3, tq::GetResourceID("item/test_sword"), FourCC());
  EXPECT_EQ(item.getTextureRect(), sf::IntRect(20, 0, 16, 12));
  EXPECT_EQ(item.getOrigin(), sf::Vector2f(8, 6));
  EXPECT_EQ(item.getScale(), sf::Vector2f(3, 3));
  tq::test::LogCapture log;
  EXPECT_EQ(tq::gui::MakeItemSprite(true, 1, tq::GetResourceID("item/test_unknown"), FourCC()).getTexture(), nullptr);

  const tq::Sprite wall = tq::gui::MakeBlockSprite(false, 2, 3, false);
  EXPECT_EQ(wall.getTextureRect(), sf::IntRect(24, 8, 8, 8));
  EXPECT_EQ(wall.getOrigin(), sf::Vector2f(-1, -1));
  EXPECT_EQ(wall.getScale(), sf::Vector2f(2, 2));
  const tq::Sprite centred = tq::gui::MakeBlockSprite(true, 1, 3, true);
  EXPECT_EQ(centred.getTextureRect(), sf::IntRect(24, 0, 8, 8));
  EXPECT_EQ(centred.getOrigin(), sf::Vector2f(4, 4));
  EXPECT_EQ(tq::gui::MakeBlockSprite(true, 1, 0, true).getTexture(), nullptr);
}

}  // namespace
