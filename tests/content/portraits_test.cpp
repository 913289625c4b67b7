// The default package's character portraits fit the choice screen: each
// portrait, overlay and card picture is the 60 x 98 card the screen's hit box
// and skin arrows are measured on, drawn on a clear background round an
// opaque middle.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <set>
#include <string>
#include <vector>

#include "content/support/package_files.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq::test {
namespace {

TEST(PackagedPortraits, EveryCardPictureIsTheSizeOfTheHitBox) {
  std::vector<PlayableCharacter> roster;
  BuildCharacterList(roster);
  std::set<std::string> cards = {"png/portraits/back", "png/portraits/frame", "png/portraits/lock",
                                 "png/portraits/zevo_add", "png/portraits/zava_add"};
  for (const PlayableCharacter& c : roster) cards.insert(GetResourceName(c.portrait));
  for (const std::string& name : cards) {
    SCOPED_TRACE(name);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((kPackage / (name + ".png")).string())) << "build the package first (ninja)";
    EXPECT_EQ(image.getSize(), sf::Vector2u(60, 98));
  }
  // The back plate fills its card (the screen tints it), the frame leaves
  // the portrait inside visible.
  sf::Image back, frame;
  ASSERT_TRUE(back.loadFromFile((kPackage / "png/portraits/back.png").string()));
  ASSERT_TRUE(frame.loadFromFile((kPackage / "png/portraits/frame.png").string()));
  EXPECT_EQ(back.getPixel(30, 49), sf::Color::White);
  EXPECT_EQ(frame.getPixel(30, 49).a, 0);
  EXPECT_EQ(frame.getPixel(1, 49).a, 255);
}

}  // namespace
}  // namespace tq::test
