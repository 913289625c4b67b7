#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include "tq/gui/gui.h"
#include "tq/gui/widget.h"

namespace {

struct Panel : tq::gui::Widget {
  void draw(tq::RenderContext&, sf::Transform) override {}
};

// Overrides only the two-int setters, as the in-game panels do.
struct Snapping : Panel {
  void setPosition(int x, int y) override { Panel::setPosition(x / 10 * 10, y / 10 * 10); }
  void setSize(int width, int height) override { Panel::setSize(width * 2, height * 2); }
  using Panel::setPosition;
  using Panel::setSize;
};

TEST(WidgetTest, StartsEmptyAndKeepsBoundsWithPositionAndSize) {
  Panel panel;
  EXPECT_EQ(panel.mBounds, sf::IntRect());
  EXPECT_EQ(panel.mSpriteShader, nullptr);
  EXPECT_EQ(panel.mMaskShader, nullptr);
  panel.setPosition(10, 20);
  panel.setSize(sf::Vector2i(30, 40));
  EXPECT_EQ(panel.mBounds, sf::IntRect(10, 20, 30, 40));
  panel.setPosition(sf::Vector2i(-5, 7));
  EXPECT_EQ(panel.mBounds, sf::IntRect(-5, 7, 30, 40));
  EXPECT_EQ(panel.mX, -5);
  EXPECT_EQ(panel.mHeight, 40);
  EXPECT_FALSE(panel.handleInput(sf::Event()));
}

TEST(WidgetTest, VectorSettersRunTheOverriddenTwoIntForms) {
  Snapping panel;
  panel.setPosition(sf::Vector2i(27, 33));
  panel.setSize(sf::Vector2i(4, 5));
  EXPECT_EQ(panel.mBounds, sf::IntRect(20, 30, 8, 10));
}

TEST(WidgetTest, MouseOverUsesAMarginOfTwiceTheScale) {
  Panel panel;
  panel.setScale(2);  // margin 4
  panel.setPosition(100, 100);
  panel.setSize(50, 50);
  struct Case {
    int x, y;
    bool over;
  };
  const Case cases[] = {{95, 120, false}, {96, 120, true}, {153, 120, true}, {154, 120, false},
                        {120, 96, true},  {120, 95, false}, {120, 153, true}, {120, 154, false}};
  for (const Case& c : cases) {
    tq::gui::gMousePosition = {c.x, c.y};
    EXPECT_EQ(panel.isMouseOver(), c.over) << c.x << ", " << c.y;
  }
  panel.setScale(1.9f);  // trunc(3.8): margin 3
  tq::gui::gMousePosition = {96, 120};
  EXPECT_FALSE(panel.isMouseOver());
}

}  // namespace
