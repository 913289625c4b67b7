// The hint column drawn into window-sized targets: its scale follows the
// window height, it stands in the bottom-right corner, and the first hint
// added is the highest.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include "gui/support/fake_assets.h"
#include "gui/support/gui_core.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"

namespace {

using tq::gui::HintBar;
using tq::gui::HintButton;

// The button pictures in three plain colours, so each hint's picture can be
// found in the target.
const sf::Color kColourA(0, 255, 0);
const sf::Color kColourB(255, 0, 0);
const sf::Color kColourX(0, 0, 255);

class HintColumnDrawTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    auto font = std::make_unique<sf::Font>();
    ASSERT_TRUE(font->loadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    core.fonts[0] = font.release();  // the core frees its fonts at shutdown
    // The game's pixel-font settings: whole scales, no smoothing.
    for (int i = 0; i < 5; ++i) core.textStyles[i] = {core.fonts[0], 8, 1.0f, 0.0f, false, false, true};
    core.controllerMode = true;
    for (const auto& [path, colour] : {std::pair{"png/gui/button_a", kColourA}, std::pair{"png/gui/button_b", kColourB},
                                       std::pair{"png/gui/button_x", kColourX}}) {
      sf::Image image;
      image.create(10, 10, colour);  // one cell wide, as the game's pictures
      ASSERT_TRUE(assets.textures[path].loadFromImage(image));
    }
  }

  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }

  // Draws the bar into a target the size of a 16:9 window of that height.
  sf::Image draw(HintBar& bar, unsigned height) {
    tq::gCore->windowSettings.width = static_cast<int>(height * 16 / 9);
    tq::gCore->windowSettings.height = static_cast<int>(height);
    tq::gRenderHost.windowSize = {height * 16 / 9, height};  // the screen view's size
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(height * 16 / 9, height));
    {
      tq::RenderContext context(&target, "hints");
      context.clear(sf::Color::Black);
      const int before = context.mPiecesDrawn;
      bar.draw(context);
      piecesDrawn = context.mPiecesDrawn - before;
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  // What a drawing function leaves in a target like the one draw uses.
  sf::Image drawWith(unsigned height,
                     const std::function<void(tq::gui::GuiCanvas& canvas, sf::Vector2f view)>& paint) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(height * 16 / 9, height));
    target.clear(sf::Color::Black);
    tq::gui::TargetCanvas canvas(target);
    paint(canvas, canvas.getViewSize());
    target.display();
    return target.getTexture().copyToImage();
  }

  static bool Same(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) return false;
    const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
    return std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
  }

  // The box of the pixels of one colour; empty when there are none.
  static sf::IntRect Find(const sf::Image& image, sf::Color colour) {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) {
        if (image.getPixel(x, y) != colour) continue;
        left = std::min(left, static_cast<int>(x));
        top = std::min(top, static_cast<int>(y));
        right = std::max(right, static_cast<int>(x) + 1);
        bottom = std::max(bottom, static_cast<int>(y) + 1);
      }
    }
    return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left, bottom - top);
  }

  tq::test::FakeGuiAssets assets;
  int piecesDrawn = 0;
};

// The one label a lone hint draws, placed by hand: scale s, its bottom-right
// corner 2s in from the view's corner.
TEST_F(HintColumnDrawTest, ALoneHintStandsInTheCornerAtTheWindowHeightsScale) {
  struct Case {
    unsigned height;
    float scale;
  };
  for (const Case& c : {Case{360, 1.5f}, Case{1080, 3.0f}, Case{2160, 6.0f}, Case{200, 1.5f}}) {
    SCOPED_TRACE(c.height);
    HintBar bar;
    bar.addButtonHint(HintButton::X, "Close");
    ASSERT_EQ(bar.mHints.size(), 1u);
    const sf::Image drawn = draw(bar, c.height);
    const std::string markup = bar.mHints[0];
    const sf::Image expected = drawWith(c.height, [&](tq::gui::GuiCanvas& canvas, sf::Vector2f view) {
      tq::gui::RichLabel label;
      label.mMarkup = markup;
      label.mScale = c.scale;
      label.draw(canvas, {view.x - 2 * c.scale, view.y - 2 * c.scale}, {1, 1}, 1, sf::Transform::Identity);
    });
    ASSERT_GT(Find(drawn, kColourX).width, 0);
    EXPECT_TRUE(Same(drawn, expected));
  }
}

TEST_F(HintColumnDrawTest, TheFirstHintAddedStandsHighestAndTheLastInTheCorner) {
  HintBar bar;
  bar.addButtonHint(HintButton::A, "Pick Up");
  bar.addButtonHint(HintButton::B, "Drop");
  bar.addButtonHint(HintButton::X, "Close");
  const sf::Image image = draw(bar, 1080);
  const sf::IntRect a = Find(image, kColourA), b = Find(image, kColourB), x = Find(image, kColourX);
  ASSERT_GT(a.width, 0);
  ASSERT_GT(b.width, 0);
  ASSERT_GT(x.width, 0);
  // Top to bottom in the order added, each label's box standing on the one
  // below, so the pictures never overlap.
  EXPECT_LE(a.top + a.height, b.top);
  EXPECT_LE(b.top + b.height, x.top);
  // Right-aligned: every line ends in its picture at the same column.
  EXPECT_EQ(a.left + a.width, x.left + x.width);
  EXPECT_EQ(b.left + b.width, x.left + x.width);
  // The lowest hint stands where it would stand alone.
  HintBar alone;
  alone.addButtonHint(HintButton::X, "Close");
  EXPECT_EQ(Find(draw(alone, 1080), kColourX), x);
}

TEST_F(HintColumnDrawTest, ABarLeftEmptyDrawsNothing) {
  HintBar bar;
  bar.addKeyHint(1, "Walk");  // a keyboard hint while the controller is in use
  ASSERT_TRUE(bar.mHints.empty());
  const sf::Image image = draw(bar, 1080);
  EXPECT_EQ(piecesDrawn, 0);
  EXPECT_EQ(Find(image, sf::Color::White), sf::IntRect());
}

}  // namespace
